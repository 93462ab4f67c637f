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

namespace {

bool ByPosition = false;

// The Russian typewriter layout over the Latin keys: the letters а … я (and ё) in the order of
// their code points, each with the character its key types on the Latin layout.
constexpr char SmallKeys[] = "f,dult;pbqrkvyjghcnea[wxio]sm'.z";
constexpr char CapitalKeys[] = "F<DULT:PBQRKVYJGHCNEA{WXIO}SM\">Z";
static_assert(sizeof(SmallKeys) == 33 && sizeof(CapitalKeys) == 33);

// The Latin key of one Cyrillic code point, or 0.
char KeyOfLetter(uint32_t cp) {
  if (cp >= 0x0410 && cp < 0x0430) return CapitalKeys[cp - 0x0410];
  if (cp >= 0x0430 && cp < 0x0450) return SmallKeys[cp - 0x0430];
  if (cp == 0x0451) return '`';  // ё
  if (cp == 0x0401) return '~';  // Ё
  return 0;
}

}  // namespace

std::string TypedCharsOfText(const char* utf8) {
  std::string chars;
  if (!utf8) return chars;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(utf8); *p; ++p) {
    if (*p >= 0x20 && *p <= 0x7E) chars += static_cast<char>(*p);
    // Every Cyrillic letter is two bytes, 0xD0 or 0xD1 and a continuation byte; the bytes of
    // every other sequence are 0x80 or above and fall out here whole.
    if (ByPosition && (p[0] == 0xD0 || p[0] == 0xD1) && (p[1] & 0xC0) == 0x80) {
      const uint32_t cp = ((p[0] & 0x1Fu) << 6) | (p[1] & 0x3Fu);
      if (const char key = KeyOfLetter(cp)) chars += key;
      ++p;
    }
  }
  return chars;
}

void SetKeysByPosition(bool on) {
  ByPosition = on;
}

bool KeysByPosition() {
  return ByPosition;
}

}  // namespace platform
