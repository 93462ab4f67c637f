#pragma once
// The .dxg image-list file format (docs/dxg-format.md): read and write whole files.
#include <string>
#include <vector>

#include "platform/picture.h"

namespace platform {

// Throws Error with a message that names the file and what is wrong.
std::vector<Picture> ReadDxgFile(const std::string& path);
std::vector<Picture> ReadDxgBytes(const std::string& bytes, const std::string& name_for_errors);
void WriteDxgFile(const std::string& path, const std::vector<Picture>& pictures);
std::string WriteDxgBytes(const std::vector<Picture>& pictures);

// PNG helpers for the tools and for snapshots. Throw Error on failure.
Picture ReadPng(const std::string& path);
void WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

// A folder of PNGs, one a picture, each file named by its picture's name in UTF-8 + ".png".
// Reading takes every *.png in file-name order and refuses two names equal but for case (the
// list would find only one of them) and names code page 1251 cannot spell; writing refuses
// names that cannot be file names. Throw Error.
std::vector<Picture> ReadPngFolder(const std::string& dir);
void WritePngFolder(const std::string& dir, const std::vector<Picture>& pictures);

}  // namespace platform
