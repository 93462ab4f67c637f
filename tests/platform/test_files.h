#pragma once
// Files the platform tests make for themselves: a fresh folder per test and small WAV files.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace platform::testing {

// A new empty folder of its own in the temporary directory, made by mkdtemp: two users, two
// clones or two runs of one test never meet in it, and nothing another left behind is in the
// way. `what` only names it for a person looking into the temporary directory.
inline std::filesystem::path MakeTempDir(std::string what) {
  std::replace(what.begin(), what.end(), '/', '-');
  std::string pattern = (std::filesystem::temp_directory_path() / ("irventa-" + what + "-XXXXXX"));
  if (::mkdtemp(pattern.data()) == nullptr)
    throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
  return pattern;
}

// A fixture whose test gets its own empty folder, removed whole afterwards.
class TempDirTest : public ::testing::Test {
 protected:
  std::filesystem::path dir =
      MakeTempDir(std::string(::testing::UnitTest::GetInstance()->current_test_suite()->name()) +
                  "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
};

// Writes the RIFF header of a mono PCM WAV whose `data_bytes` of samples follow. With
// `extra_chunk` a LIST chunk stands before the format, as many editors write one.
inline void PutWavHeader(std::ostream& o, uint32_t rate, uint16_t bits, uint32_t data_bytes,
                         bool extra_chunk = false) {
  auto put = [&](uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) o.put(static_cast<char>(v >> (8 * i)));
  };
  o << "RIFF";
  put(36 + (extra_chunk ? 12 : 0) + data_bytes, 4);
  o << "WAVE";
  if (extra_chunk) {
    o << "LIST";
    put(4, 4);
    o << "INFO";
  }
  o << "fmt ";
  put(16, 4);
  put(1, 2);  // PCM
  put(1, 2);  // mono
  put(rate, 4);
  put(rate * (bits / 8), 4);  // bytes a second
  put(bits / 8, 2);
  put(bits, 2);
  o << "data";
  put(data_bytes, 4);
}

// A mono 8-bit WAV of 8000 samples a second, `ms` milliseconds long, a square wave.
inline void WriteWav(const std::filesystem::path& path, int ms, bool extra_chunk = false) {
  const uint32_t data = 8 * ms;
  std::ofstream o(path, std::ios::binary);
  PutWavHeader(o, 8000, 8, data, extra_chunk);
  for (uint32_t i = 0; i < data; ++i) o.put(static_cast<char>(i % 32 < 16 ? 0x90 : 0x70));
}

// A 16-bit mono WAV at 44.1 kHz, `ms` milliseconds of one constant `level`.
inline void WriteLevelWav(const std::filesystem::path& path, int16_t level, int ms) {
  const uint32_t samples = 44100 / 1000 * ms;
  std::ofstream o(path, std::ios::binary);
  PutWavHeader(o, 44100, 16, samples * 2);
  for (uint32_t i = 0; i < samples; ++i) {
    o.put(static_cast<char>(level & 0xFF));
    o.put(static_cast<char>((level >> 8) & 0xFF));
  }
}

}  // namespace platform::testing
