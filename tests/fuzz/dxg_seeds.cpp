// Writes the seed files of the image-list fuzzer into the folder given.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "platform/dxg.h"

namespace {

// The pixel bytes count w * h * 4, four to a pixel, so Rgba matches the stated size: 16 bytes for
// 2 by 2, 12 for 1 by 3.
platform::Picture Made(std::string name, int w, int h) {
  platform::Picture p;
  p.Name = std::move(name);
  p.Width = w;
  p.Height = h;
  // Steps of 13 keep the bytes of these small pictures distinct: 0, 13, 26 up to 195 for 16 bytes,
  // with no wrap at 256.
  for (int i = 0; i < w * h * 4; ++i) p.Rgba.push_back(static_cast<uint8_t>(i * 13));
  return p;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: fuzz_dxg_seeds DIR\n";
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::filesystem::create_directories(dir);
  const std::string two = platform::WriteDxgBytes({Made("vzryv1", 2, 2), Made("\xC6", 1, 3)});
  std::string cut = two.substr(0, two.size() / 2);
  std::string bad_block = two;
  bad_block[24] = 5;
  const std::vector<std::pair<std::string, std::string>> seeds = {
      {"two.dxg", two},
      {"empty.dxg", platform::WriteDxgBytes({})},
      {"cut.dxg", cut},
      {"bad-block.dxg", bad_block},
  };
  // Binary mode keeps newline translation from altering the bytes; each temporary stream closes at
  // the end of its statement.
  for (const auto& [name, bytes] : seeds) std::ofstream(dir / name, std::ios::binary) << bytes;
  return 0;
}
