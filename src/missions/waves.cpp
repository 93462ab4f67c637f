#include "missions/waves.h"

#include <algorithm>

#include "presentation/sprite.h"
#include "presentation/text.h"
#include "sound/sound.h"
#include "world/kinds.h"
#include "world/random.h"
#include "world/window.h"
#include "world/world.h"

// Three lines of ten; the two flank places of the back line and the two group leaders behind
// it are set apart from the grid.
double FormationX(int i) {
  switch (i) {
    case 1:
      return 40;
    case 10:
      return 425;
    case LeftLeader:
      return 145;
    case RightLeader:
      return 320;
    default:
      return 75 + 35 * ((i - 1) % 10);
  }
}

double FormationY(int i) {
  switch (i) {
    case 1:
    case 10:
      return 50;
    case LeftLeader:
    case RightLeader:
      return 25;
    default:
      return 100 - 25 * ((i - 1) / 10);
  }
}

namespace {

void PlaceEnemy(int i, int32_t type) {
  const EnemyKind& kind = EnemyKindOf(type);
  Enemy& e = Enemies[i];
  e.X = FormationX(i);
  e.Y = FormationY(i);
  e.VelocityX = e.VelocityY = 0;
  e.SteerX = e.SteerY = 0;
  e.Angle = 0;
  e.Attacking = false;
  e.Alive = true;
  e.Type = type;
  e.HitPoints = kind.HitPoints;
  e.ScoreValue = kind.ScoreValue;
}

// A mission's first wave brings a fresh sky: three near stars and no meteors left over.
void RenewSky() {
  for (int j = 1; j <= std::min(StarCount, 3); ++j) {
    Star& s = Stars[j];
    s.X = Random(500);
    s.Y = Random(400);
    s.Image = Random(4) + 1;
    s.Speed = Random(20) / 10.0 + 0.5;
    s.Active = true;
    SpawnSprite("zvezda", j);
  }
  for (int k = 1; k <= 5; ++k) Meteors[k].Active = false;
}

}  // namespace

void StartWave() {
  WaveIndex += 1;
  // Kept: the banner's counter is not reset, so a wave cleared while the warning still shows
  // gets a shorter warning of its own.
  AlertBanner.Active = true;
  SpawnSprite("vnim", 1);
  if (WaveIndex % 2 == 1) PlaySound("melody1");
  // Play never passes wave 100; a wave index set past the table (by the sim) fails here
  // and is reported, instead of reading outside it.
  const std::string& row = MissionRows.at(WaveIndex);
  // A digit with no enemy type is refused before anything is placed.
  for (char digit : row) EnemyKindOf(digit - '0');
  EnemySlots = EnemiesLeft = static_cast<int32_t>(row.size());
  for (int i = 1; i <= EnemySlots; ++i) PlaceEnemy(i, row[i - 1] - '0');
  UpdateStatusPanel();
  for (int i = 1; i <= EnemySlots; ++i) SpawnSprite("en", i);
  if (WaveIndex % 5 == 1) RenewSky();
}

// Kept: it does not look at GameState; shells still flying after the last ship was lost can
// clear a wave, and the next one comes all the same.
void NextWave() {
  if (EnemiesLeft != 0 || WaveIndex % 5 == 0) return;
  HoldPending = true;
  HoldLength = 1;
  StartWave();
}

// Kept: raised again, with a fresh sprite, on every tick until the banner's end takes the game
// home; its counter runs on.
// Mended: a pause draws it once. Its banner starts over and stays up, so a fresh sprite every
// tick would pile up for as long as the pause lasts.
void RaiseReturnBanner() {
  if (EnemiesLeft != 0 || WaveIndex % 5 != 0 || GameState != Battle) return;
  if (ReturnBanner.Active && BattlePaused()) return;
  ReturnBanner.Active = true;
  SpawnSprite("vozvr1", 1);
}

// Kept: HoldTicks is cleared only when a hold runs out, so a hold cut short leaves its count to
// the next one.
void HoldStep() {
  if (!HoldPending) return;
  Window->Timer(1).SetEnabled(false);
  HoldTicks += 1;
  if (HoldTicks <= HoldLength) return;
  Window->Timer(1).SetEnabled(true);
  HoldTicks = 0;
  HoldPending = false;
  Ship.Active = true;
  ShowShip();
}
