#include "files/hall_of_fame.h"
#include "menus/leave_question.h"
#include "missions/enemy_fire.h"
#include "platform/keys.h"
#include "presentation/text.h"
#include "shell/form.h"
#include "sound/sound.h"
#include "world/kinds.h"
#include "world/world.h"

using namespace platform;

namespace {

// Up and Down step to the neighbouring heavy weapon, which clicks only when it really switches:
// one with none in stock is not taken.
void StepHeavyWeapon(int step) {
  const PlayerWeapon* next = HeavyWeaponRow(static_cast<int16_t>(HeavyWeapon + step));
  if (!next || HeavyWeaponRow(HeavyWeapon) == nullptr || Ship.*next->Stock <= 0) return;
  PlaySound("tumbler");
  HeavyWeapon = next->Heavy;
  UpdateStatusPanel();
}

// A cursor one step on from `at` round the entries first .. last.
int16_t Wrapped(int16_t at, int step, int first, int last) {
  if (step < 0) return static_cast<int16_t>(at == first ? last : at - 1);
  return static_cast<int16_t>(at == last ? first : at + 1);
}

// The three cursor rules; none changes GameState, so at most one of them applies.
// step is -1 for Up and +1 for Down.
void MoveCursors(int step) {
  if (GameState == Menu) {
    MenuItem = static_cast<int16_t>(MenuItem + step);
    PlaySound("tumbler");
    if (MenuItem == 0) MenuItem = static_cast<int16_t>(MenuEntries.size());
    if (MenuItem == static_cast<int16_t>(MenuEntries.size()) + 1) MenuItem = 1;
  }
  if (GameState == Battle) StepHeavyWeapon(step);
  if (GameState == AtBase) {
    ShopCursor = Wrapped(ShopCursor, step, 0, static_cast<int>(ShopEntries.size()) - 1);
    PlaySound("tumbler");
  }
}

}  // namespace

// Every auto-repeated key-down counts as a fresh press.
void TForm1::FormKeyDown(int key) {
  // A key that types nothing answers the question before leaving a battle with "back".
  if (LeaveQuestionAsked() && key != VK_RETURN && key != VK_ESCAPE && key != VK_BACK)
    AnswerLeaveQuestion(false);
  switch (key) {
    case VK_CONTROL:
      HeavyFireHeld = true;
      break;
    case VK_SPACE:
      FireHeld = true;
      break;
    case VK_LEFT:
      LeftHeld = true;
      break;
    case VK_RIGHT:
      RightHeld = true;
      break;
    case VK_UP:
      MoveCursors(-1);
      break;
    case VK_DOWN:
      MoveCursors(+1);
      break;
    case VK_F2:
      SelfDestructHeld = true;
      break;
    case VK_F4:
      // Kept: the music stops either way; it is heard again only from the next tune started.
      if (SoundEnabled) {
        MusicOn = !MusicOn;
        StopMusic();
      }
      break;
    case VK_F5:
      if (SoundEnabled) EffectsOn = !EffectsOn;
      break;
    case VK_F6:
      if (GameState == Battle) SpawnMeteor();
      break;
    case VK_PICK_PREV:
      NameEntryPick(-1);
      break;
    case VK_PICK_NEXT:
      NameEntryPick(+1);
      break;
    case VK_PICK_TAKE:
      NameEntryTake();
      break;
    case VK_PICK_DROP:
      if (NameEntryActive) NameEntryKey(BackspaceKey);
      break;
    default:
      break;
  }
}

void TForm1::FormKeyUp(int key) {
  switch (key) {
    case VK_CONTROL:
      HeavyFireHeld = false;
      break;
    case VK_SPACE:
      FireHeld = false;
      break;
    case VK_LEFT:
      LeftHeld = false;
      break;
    case VK_RIGHT:
      RightHeld = false;
      break;
    case VK_F2:
      SelfDestructHeld = false;
      break;
    default:
      break;
  }
}
