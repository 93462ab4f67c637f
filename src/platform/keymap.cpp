/*
 * Translates SDL key codes and text input into the virtual keys and characters the game reads,
 * keeping no state between calls. Enter, Esc and Backspace yield both a key and a character; Space
 * yields only its key here, its character coming through the text.
 */
#include "platform/keymap.h"

#include <SDL_keycode.h>

#include "platform/keys.h"

namespace platform {

int VirtualKeyOf(int32_t sdl_keycode) {
  switch (sdl_keycode) {
    case SDLK_LEFT:
      return VK_LEFT;
    case SDLK_UP:
      return VK_UP;
    case SDLK_RIGHT:
      return VK_RIGHT;
    case SDLK_DOWN:
      return VK_DOWN;
    case SDLK_SPACE:
      return VK_SPACE;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
      // Both Ctrl keys become one virtual key, so the game cannot tell left from right.
      return VK_CONTROL;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return VK_RETURN;
    case SDLK_ESCAPE:
      return VK_ESCAPE;
    case SDLK_BACKSPACE:
      return VK_BACK;
    case SDLK_F1:
      return VK_F1;
    case SDLK_F2:
      return VK_F2;
    case SDLK_F3:
      return VK_F3;
    case SDLK_F4:
      return VK_F4;
    case SDLK_F5:
      return VK_F5;
    case SDLK_F6:
      return VK_F6;
    default:
      return 0;
  }
}

char TypedCharOfKey(int32_t sdl_keycode) {
  switch (sdl_keycode) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return 13;
    case SDLK_ESCAPE:
      return 27;
    case SDLK_BACKSPACE:
      return 8;
    default:
      return 0;
  }
}

bool TogglesFullscreen(int32_t sdl_keycode, uint16_t sdl_keymod) {
  if (sdl_keycode == SDLK_F11) return true;
  // KMOD_ALT covers both Alt bits, so either one is enough, whatever other modifiers are held.
  return (sdl_keycode == SDLK_RETURN || sdl_keycode == SDLK_KP_ENTER) && (sdl_keymod & KMOD_ALT);
}

std::string TypedCharsOfText(const char* utf8) {
  // Control characters and DEL (0x7F) are dropped too.
  std::string chars;
  if (!utf8) return chars;
  // Bytes of a multi-byte sequence are all 0x80 or above, so they fall out here whole.
  for (const char* p = utf8; *p; ++p)
    if (*p >= 0x20 && *p <= 0x7E) chars += *p;
  return chars;
}

}  // namespace platform
