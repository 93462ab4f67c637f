#pragma once
// Files the platform tests make for themselves: a fresh folder per test and small WAV files.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace platform::testing {

// A fixture whose test gets its own empty folder, removed afterwards.
class TempDirTest : public ::testing::Test {
 protected:
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() /
      ("irventa-" + std::string(::testing::UnitTest::GetInstance()->current_test_suite()->name()) +
       "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
  void SetUp() override {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
};

// A mono 8-bit WAV of 8000 samples a second, `ms` milliseconds long, a square wave. With
// `extra_chunk` a LIST chunk stands before the format, as many editors write one.
inline void WriteWav(const std::filesystem::path& path, int ms, bool extra_chunk = false) {
  const uint32_t data = 8 * ms;
  std::ofstream o(path, std::ios::binary);
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) o.put(static_cast<char>(v >> (8 * i)));
  };
  auto u16 = [&](uint16_t v) {
    o.put(static_cast<char>(v & 0xFF));
    o.put(static_cast<char>(v >> 8));
  };
  o << "RIFF";
  u32(36 + (extra_chunk ? 12 : 0) + data);
  o << "WAVE";
  if (extra_chunk) {
    o << "LIST";
    u32(4);
    o << "INFO";
  }
  o << "fmt ";
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(8000);
  u32(8000);  // bytes a second
  u16(1);
  u16(8);
  o << "data";
  u32(data);
  for (uint32_t i = 0; i < data; ++i) o.put(static_cast<char>(i % 32 < 16 ? 0x90 : 0x70));
}

}  // namespace platform::testing
