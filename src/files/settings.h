#pragma once
#include <string>
#include <string_view>

// The setting that turns the sound on.
constexpr std::string_view SoundOnSetting = "musik1";

// The first line of "tovek.cfg", or "nomusik" when the file is missing.
std::string ReadSettings();
// The nine image lists, in table order.
void LoadImageLists();
