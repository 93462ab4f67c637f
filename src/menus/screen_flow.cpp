#include "menus/screen_flow.h"

#include "combat/weapons.h"
#include "files/hall_of_fame.h"
#include "menus/shop.h"
#include "missions/debriefing.h"
#include "presentation/sprite.h"
#include "presentation/text.h"
#include "shell/form.h"
#include "shell/keys.h"
#include "sound/sound.h"
#include "world/world.h"

namespace {

constexpr char EnterKey = 13;
constexpr char EscKey = 27;
constexpr char MissileKey = '1';
constexpr char TorpedoKey = '2';
constexpr char PauseKey = 'p';  // lower case only

// Any key at all takes the player from the congratulations to the hall of fame.
bool LeaveVictory() {
  if (GameState != Victory) return false;
  GameState = HallOfFame;
  UpdateHallOfFame();
  return true;
}

// The tests look at GameState as it is at each of them, so one Enter can pass through several
// screens: the dismissal leads to the hall of fame and, when no name is asked for, on to the
// menu. `handled` stops the screens that must not see the same Enter twice.
void EnterPressed(bool& handled) {
  if (GameState == DismissalPending) {
    PlaySound("gameover");
    TextGeneration += 1;
    SpawnSprite("otstr", 1);
    GameState = Dismissed;
    handled = true;
  }
  if (GameState == Dismissed && !handled) {
    GameState = HallOfFame;
    UpdateHallOfFame();
  }
  // The results are read to the end before the base opens.
  if (GameState == Debriefing && DebriefStep > 7 && !handled) {
    handled = true;
    GameState = AtBase;
    ShowBaseScreen();
    UpdateStatusPanel();
  }
  if (GameState == InfoScreen && !handled) {
    handled = true;
    GameState = Menu;
    ShowMenuScreen();
  }
  if (GameState == Menu && MenuItem == 1 && !handled) {
    handled = true;
    GameState = Battle;
    NewGame();
  }
  if (GameState == Menu && MenuItem == 2 && !handled) {
    ShowMissionOrder();
    GameState = InfoScreen;
    handled = true;
  }
  if (GameState == Menu && MenuItem == 3 && !handled) {
    ShowHallOfFame();
    GameState = InfoScreen;
    handled = true;
  }
  if (GameState == Menu && MenuItem == 4 && !handled) Form1->Close();
  if (GameState == HallOfFame && !NameEntryActive) BackToMenu();
  if (GameState == GameOver) {
    GameState = HallOfFame;
    UpdateHallOfFame();
  }
  if (GameState == AtBase && !handled) ShopPurchase();
}

void EscPressed() {
  if (GameState == Menu) Form1->Close();
  // Once the return banner is up the mission is won and cannot be walked away from.
  if ((GameState == Battle && !ReturnBanner.Active) || GameState == GameOver ||
      GameState == InfoScreen) {
    BackToMenu();
  }
}

// One press fires both missiles when both slots are free and the stock allows.
void MissileKeyPressed() {
  if (Ship.MissileCount <= 0) return;
  for (int slot = 1; slot <= MissileCapacity; ++slot) {
    if (!Missiles[slot].Active && Ship.MissileCount > 0) LaunchMissile(slot);
  }
}

void TorpedoKeyPressed() {
  if (Ship.TorpedoCount > 0 && !Torpedo.Active) LaunchTorpedo();
}

// The pause only stops the logic step; enemies go on being launched and firing, their shots
// stand still until the game moves on. The banner follows the logic timer, so a press during a
// hold wakes the logic without showing it.
void TogglePause() {
  const bool was_showing = PauseBanner.Active;
  Form1->Timer1.SetEnabled(!Form1->Timer1.Enabled());
  PauseBanner.Active = !Form1->Timer1.Enabled();
  if (PauseBanner.Active && !was_showing) SpawnSprite("pause", 1);
}

void BattleKeyPressed(char key) {
  if (key == MissileKey) MissileKeyPressed();
  if (key == TorpedoKey) TorpedoKeyPressed();
  if (key == PauseKey) TogglePause();
}

}  // namespace

void ShowMissionOrder() {
  SpawnSprite("mission", 1);
}

void ShowBaseScreen() {
  SpawnSprite("baza1", 1);
  SpawnSprite("men2", 1);
  SpawnSprite("info1", 1);
}

void BackToMenu() {
  GameState = Menu;
  Form1->Timer1.SetEnabled(false);
  Form1->Timer2.SetEnabled(false);
  Form1->Timer3.SetEnabled(false);
  ShowMenuScreen();
}

void TForm1::FormKeyPress(char key) {
  bool handled = LeaveVictory();
  // On the way home every character key is ignored.
  if (!handled && GameState != ReturnToBase) {
    if (key == EnterKey) EnterPressed(handled);
    if (key == EscKey) EscPressed();
  }
  if (GameState == Battle) BattleKeyPressed(key);
  // The same key that opened the name prompt is already its first key.
  if (NameEntryActive) NameEntryKey(key);
}
