// Timer4: the lifetimes of explosions, banners and bonus signs, counted in 100 ms ticks in
// every state (a pause stops only the logic step, so explosions finish during it), and the
// timed transitions at the end of a mission.
#include "missions/debriefing.h"
#include "presentation/sprite.h"
#include "presentation/text.h"
#include "shell/form.h"
#include "sound/sound.h"
#include "world/window.h"
#include "world/world.h"

namespace {

// One tick of a timed record: true in the tick its life ends.
template <typename Ends>
bool Age(Effect& e, Ends ends) {
  if (!e.Active) return false;
  e.Frame += 1;
  return ends(e.Frame);
}

void End(Effect& e, int32_t frame) {
  e.Frame = frame;
  e.Active = false;
}

void AgeExplosions() {
  for (Effect& e : EnemyExplosions)
    if (Age(e, [](int32_t f) { return f == 6; })) End(e, 0);
  for (Effect& e : ShellExplosions)
    if (Age(e, [](int32_t f) { return f > 4; })) End(e, 1);
  if (Age(ShipExplosion, [](int32_t f) { return f == 6; })) End(ShipExplosion, 0);
}

// The pause banner never ends by itself: it cycles 1 .. 10 until the pause is lifted.
// Kept: the return banner's Frame goes back to 0, not to the 1 a new game gives it, so every
// return banner after the first of a game lasts a tick longer.
void AgeBanners() {
  if (Age(AlertBanner, [](int32_t f) { return f > 14; })) End(AlertBanner, 0);
  if (Age(PauseBanner, [](int32_t f) { return f > 10; })) PauseBanner.Frame = 1;
  if (Age(ReturnBanner, [](int32_t f) { return f > 28; })) {
    // Mended: a paused battle keeps its banner up and starts it over: on the way home no key could
    // lift the pause, and a banner down for a moment would let Esc throw the won mission away.
    if (GameState == Battle && BattlePaused()) {
      ReturnBanner.Frame = 0;
    } else {
      End(ReturnBanner, 0);
      // Mended: only a battle still being fought flies home; a game lost under the banner stays
      // lost.
      if (GameState == Battle) EnterReturnToBase();
    }
  }
}

void AgeWeaponBlasts() {
  for (Effect& e : MissileExplosions)
    if (Age(e, [](int32_t f) { return f > 5; })) End(e, 1);
  if (Age(TorpedoExplosion, [](int32_t f) { return f > 7; })) End(TorpedoExplosion, 1);
  // A bonus sign keeps its last Frame.
  for (Effect& e : Bonuses)
    if (Age(e, [](int32_t f) { return f > 10; })) e.Active = false;
}

// The two endings are tested one after the other; the first resets Frame to 1, so at most
// one of them fires.
void AgeArrivalBanner() {
  if (!ArrivalBanner.Active) return;
  ArrivalBanner.Frame += 1;
  if (ArrivalBanner.Frame > 32 && WaveIndex < 100) {
    End(ArrivalBanner, 1);
    EndMission();
  }
  if (ArrivalBanner.Frame > 32 && WaveIndex == 100) {
    End(ArrivalBanner, 1);
    EnterVictory();
  }
}

// Meteors stop turning while the game is paused.
// Mended: only a meteor whose entry is Active turns, like every other timed record.
void SpinMeteors() {
  if (PauseBanner.Active) return;
  for (Projectile& m : Meteors)
    if (m.Active) m.SpinFrame = m.SpinFrame == 8 ? 1 : m.SpinFrame + 1;
}

}  // namespace

void TForm1::Timer4Timer() {
  AgeExplosions();
  AgeBanners();
  AgeWeaponBlasts();
  AgeArrivalBanner();
  SpinMeteors();
}

void EnterReturnToBase() {
  GameState = ReturnToBase;
  ShopCursor = 0;
  Ship.EnergyPending = Ship.Energy < FullEnergy ? FullEnergy - Ship.Energy : 0;
}

// Timer3 stays on: it steps the debriefing from now on.
void EndMission() {
  Form1->Timer1.SetEnabled(false);
  Form1->Timer2.SetEnabled(false);
  EnterDebriefing();
}

void EnterVictory() {
  StopBattleTimers();
  GameState = Victory;
  TextGeneration += 1;
  if (MusicOn) StopMusic();
  PlaySound("triumph");
  SpawnSprite("pozdr", 1);
}
