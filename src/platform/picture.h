#pragma once
// One named RGBA image of an image list.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

struct Picture {
  std::string Name;  // code page 1251, as stored in the list
  int Width = 0;
  int Height = 0;
  // Width * Height * 4 bytes, straight (not premultiplied) alpha. A picture of a list file is
  // read from Source when first looked up, and a window lets go of its pixels once its texture
  // holds them (they are read again should it need them).
  mutable std::vector<uint8_t> Rgba;
  // The list file the pixels are in and where they start; empty for pictures made in memory.
  std::shared_ptr<const std::string> Source;
  uint64_t Offset = 0;
  // The renderer's copy of the pixels, made on first draw.
  mutable std::shared_ptr<void> Texture;
};

}  // namespace platform
