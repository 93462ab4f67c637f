#pragma once
#include <string>

// The first line of "tovek.cfg", or "nomusik" when the file is missing.
std::string ReadSettings();
// The nine image lists, in table order.
void LoadImageLists();
