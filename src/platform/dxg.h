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

}  // namespace platform
