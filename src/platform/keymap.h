#pragma once
// How the window's key events become the game's keys and typed characters. Pure functions over
// SDL key codes (passed as plain integers, so this header needs no SDL), tested without a window.
#include <cstdint>
#include <string>

namespace platform {

// The virtual key (platform/keys.h) of an SDL key code, or 0 when the game has none for it.
int VirtualKeyOf(int32_t sdl_keycode);
// The typed character a key event itself gives: Enter 13, Esc 27, Backspace 8; otherwise 0
// (printable characters come from text input instead).
char TypedCharOfKey(int32_t sdl_keycode);
// F11, or Enter with either Alt: the window's own fullscreen switch, which the game never sees.
bool TogglesFullscreen(int32_t sdl_keycode, uint16_t sdl_keymod);
// The typed characters of one text-input event: its printable ASCII, nothing else; with keys
// by position on, a letter of the Russian layout also gives the Latin character of the key it
// shares ("з" the key p, "и" the key b, "Ж" the key ":"), so the game's keys work whatever
// layout is active.
std::string TypedCharsOfText(const char* utf8);
// Keys by position (irventa.cfg's keys_by_position), off unless the player turns it on.
void SetKeysByPosition(bool on);
bool KeysByPosition();

}  // namespace platform
