#include "missions/enemy_fire.h"
#include "platform/keys.h"
#include "presentation/text.h"
#include "shell/form.h"
#include "sound/sound.h"
#include "world/world.h"

using namespace platform;

namespace {

// The three cursor rules; none changes GameState, so at most one of them applies.
// step is -1 for Up and +1 for Down.
void MoveCursors(int step) {
  if (GameState == Menu) {
    MenuItem += step;
    PlaySound("tumbler");
    if (MenuItem == 0) MenuItem = 4;
    if (MenuItem == 5) MenuItem = 1;
  }
  if (GameState == Battle) {
    // The weapon clicks only when it really switches.
    if (step < 0 && HeavyWeapon == 2 && Ship.MissileCount > 0) {
      PlaySound("tumbler");
      HeavyWeapon = 1;
      UpdateStatusPanel();
    }
    if (step > 0 && HeavyWeapon == 1 && Ship.TorpedoCount > 0) {
      PlaySound("tumbler");
      HeavyWeapon = 2;
      UpdateStatusPanel();
    }
  }
  if (GameState == AtBase) {
    if (step < 0)
      ShopCursor = ShopCursor == 0 ? 7 : ShopCursor - 1;
    else
      ShopCursor = ShopCursor == 7 ? 0 : ShopCursor + 1;
    PlaySound("tumbler");
  }
}

}  // namespace

// Every auto-repeated key-down counts as a fresh press.
void TForm1::FormKeyDown(int key) {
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
