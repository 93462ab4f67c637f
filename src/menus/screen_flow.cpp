#include "menus/screen_flow.h"

#include "combat/weapons.h"
#include "files/hall_of_fame.h"
#include "menus/leave_question.h"
#include "menus/shop.h"
#include "missions/debriefing.h"
#include "missions/new_game.h"
#include "presentation/sprite.h"
#include "presentation/text.h"
#include "sound/sound.h"
#include "world/kinds.h"
#include "world/window.h"
#include "world/world.h"

namespace {

constexpr char PauseKey = 'p';  // lower case only

// The pause only stops the logic step; enemies go on being launched and firing, their shots
// stand still until the game moves on.
// Kept: the banner follows the logic timer, so a press during a hold wakes the logic without
// showing it.
void TogglePause() {
  const bool was_showing = PauseBanner.Active;
  platform::Timer& logic = Window->Timer(1);
  logic.SetEnabled(!logic.Enabled());
  PauseBanner.Active = !logic.Enabled();
  // Mended: the picture comes only as the banner goes from hidden to shown.
  if (PauseBanner.Active && !was_showing) SpawnSprite("pause", 1);
}

// Enter on the menu entry under MenuItem; one outside the entries does nothing.
void ChooseMenuEntry(bool& handled) {
  if (MenuItem < 1 || MenuItem > static_cast<int16_t>(MenuEntries.size())) return;
  switch (MenuEntries[static_cast<size_t>(MenuItem) - 1]) {
    case MenuChoice::NewGame:
      handled = true;
      GameState = Battle;
      NewGame();
      break;
    case MenuChoice::MissionOrder:
      ShowMissionOrder();
      GameState = InfoScreen;
      handled = true;
      break;
    case MenuChoice::HallOfFame:
      ShowHallOfFame();
      GameState = InfoScreen;
      handled = true;
      break;
    case MenuChoice::Quit:
      Window->Close();
      break;
  }
}

}  // namespace

// Only a battle whose logic runs is paused; a paused one, and one held before the ship comes
// in, are left alone (the hold's end runs the logic again, and the next call pauses it then).
void PauseRunningBattle() {
  if (GameState == Battle && Window->Timer(1).Enabled()) TogglePause();
}

// Any key at all takes the player from the congratulations to the hall of fame.
bool LeaveVictory() {
  if (GameState != Victory) return false;
  GameState = HallOfFame;
  UpdateHallOfFame();
  return true;
}

// Kept: the tests look at GameState as it is at each of them, so one Enter can pass through
// several screens: the dismissal leads to the hall of fame and, when no name is asked for, on to
// the menu. `handled` stops the screens that must not see the same Enter twice.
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
  if (GameState == Menu && !handled) ChooseMenuEntry(handled);
  if (GameState == HallOfFame && !NameEntryActive) BackToMenu();
  if (GameState == GameOver) {
    GameState = HallOfFame;
    UpdateHallOfFame();
  }
  if (GameState == AtBase && !handled) ShopPurchase();
}

void EscPressed() {
  if (GameState == Menu) Window->Close();
  // Once the return banner is up the mission is won and cannot be walked away from.
  if (GameState == Battle && !ReturnBanner.Active && AskToLeave()) return;
  if ((GameState == Battle && !ReturnBanner.Active) || GameState == GameOver ||
      GameState == InfoScreen) {
    BackToMenu();
  }
}

void BattleKeyPressed(char key) {
  for (const PlayerWeapon& weapon : PlayerWeapons)
    if (weapon.Key != 0 && key == weapon.Key) LaunchByKey(weapon);
  if (key == PauseKey) TogglePause();
}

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
  StopBattleTimers();
  ShowMenuScreen();
}
