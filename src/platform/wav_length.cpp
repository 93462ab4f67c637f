#include "platform/detail/wav_length.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/error.h"
#include "platform/files.h"

namespace platform::detail {

namespace {
uint32_t Le32(const unsigned char* p) {
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}
}  // namespace

WavLength ReadWavLength(const std::string& path) {
  FileStream f = OpenRegularFile(path);
  auto fail = [&](const std::string& what) -> void {
    throw Error("Cannot play \"" + path + "\": " + what);
  };
  unsigned char riff[12];
  if (std::fread(riff, 1, 12, f.get()) != 12 || std::memcmp(riff, "RIFF", 4) != 0 ||
      std::memcmp(riff + 8, "WAVE", 4) != 0)
    fail("not a WAV file");
  WavLength length;
  bool have_format = false;
  // Chunks follow one another, each padded to an even size; the data chunk ends the search.
  for (int chunks = 0; chunks < 1000; ++chunks) {
    unsigned char head[8];
    if (std::fread(head, 1, 8, f.get()) != 8) break;
    const uint32_t size = Le32(head + 4);
    if (std::memcmp(head, "fmt ", 4) == 0) {
      unsigned char format[16];
      if (size < 16 || std::fread(format, 1, 16, f.get()) != 16) fail("a damaged format chunk");
      length.BytesPerSecond = Le32(format + 8);
      have_format = true;
      if (std::fseek(f.get(), (size - 16) + (size & 1), SEEK_CUR) != 0) break;
    } else if (std::memcmp(head, "data", 4) == 0) {
      if (!have_format) fail("the samples come before their format");
      if (length.BytesPerSecond == 0) fail("a format of 0 bytes a second");
      // A file cut short sounds only as long as the samples it still holds.
      const long start = std::ftell(f.get());
      std::fseek(f.get(), 0, SEEK_END);
      const long end = std::ftell(f.get());
      length.DataBytes = std::min<uint64_t>(size, end > start ? end - start : 0);
      return length;
    } else if (std::fseek(f.get(), static_cast<long>(size) + (size & 1), SEEK_CUR) != 0) {
      break;
    }
  }
  fail(have_format ? "no samples" : "no format chunk");
  return length;
}

}  // namespace platform::detail
