#pragma once
#include <string>
#include <vector>

#include "platform/picture.h"

// A contact sheet: every picture on a neutral checkerboard with its name under it, as a PNG.
// Throws platform::Error when the file cannot be written.
void WriteContactSheet(const std::vector<platform::Picture>& pictures, const std::string& png);
