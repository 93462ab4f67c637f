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
  std::vector<uint8_t> Rgba;  // Width * Height * 4 bytes, straight (not premultiplied) alpha
  // The renderer's copy of the pixels, made on first draw.
  mutable std::shared_ptr<void> Texture;
};

}  // namespace platform
