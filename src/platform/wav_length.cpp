#include "platform/detail/wav_length.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/detail/wav_check.h"
#include "platform/error.h"
#include "platform/files.h"

namespace platform::detail {

namespace {
uint32_t Le32(const unsigned char* p) {
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}

uint16_t Le16(const unsigned char* p) {
  return static_cast<uint16_t>(p[0] | p[1] << 8);
}

constexpr uint16_t kPcm = 1, kFloat = 3, kALaw = 6, kMuLaw = 7, kExtensible = 0xFFFE;
// The tail of every standard sub-format GUID of an extensible header.
constexpr unsigned char kGuidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                         0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// The sample format as the mixer judges it when it loads the file, in its words: what it
// refuses, the game refuses with or without a sound device, so the headless window stops at the
// same file as the real one. Compressed formats (ADPCM) are refused by both.
std::string FormatFault(const unsigned char* format, uint32_t size) {
  uint16_t tag = Le16(format);
  const uint16_t channels = Le16(format + 2);
  const uint32_t rate = Le32(format + 4);
  const uint16_t align = Le16(format + 12);
  const uint16_t bits = Le16(format + 14);
  if (tag == kExtensible) {
    if (size < 40) return "Extensible WAVE header too small";
    if (const unsigned char* g = format + 24; std::memcmp(g + 2, kGuidTail, sizeof kGuidTail)) {
      char guid[40];
      std::snprintf(guid, sizeof guid, "%08x-%04x-%04x-%02x%02x%02x%02x%02x%02x%02x%02x", Le32(g),
                    Le16(g + 4), Le16(g + 6), g[8], g[9], g[10], g[11], g[12], g[13], g[14], g[15]);
      return std::string("Unknown WAVE format GUID: ") + guid;
    }
    tag = Le16(format + 24);
  }
  if (channels == 0) return "Invalid number of channels";
  if (channels > 255) return "Number of channels exceeds limit of 255";
  if (rate == 0) return "Invalid sample rate";
  if (rate > 2147483647u) return "Sample rate exceeds limit of 2147483647";
  const bool known = tag == kPcm || tag == kFloat || tag == kALaw || tag == kMuLaw;
  if (known && bits == 0) return "Invalid bits per sample";
  if (known && align == 0) return "Invalid block alignment";
  const std::string width = std::to_string(bits);
  switch (tag) {
    case kPcm:
      if (bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return width + "-bit PCM format not supported";
      break;
    case kFloat:
      if (bits != 32) return width + "-bit IEEE floating-point format not supported";
      break;
    case kALaw:
    case kMuLaw:
      if (bits != 8) return "Invalid companded bits per sample of " + width;
      break;
    case 0x50:
    case 0x55:
      return "MPEG formats not supported";
    default: {
      char hex[8];
      std::snprintf(hex, sizeof hex, "0x%04x", tag);
      return std::string(tag == 2 || tag == 0x11 ? "ADPCM WAVE format not supported: "
                                                 : "Unknown WAVE format tag: ") +
             hex;
    }
  }
  if ((uint32_t{channels} * bits) % (uint32_t{align} * 8) != 0)
    return "Unsupported block alignment";
  // The mixer converts every file to its own format, and its converter takes no more.
  if (channels > 8) return "Invalid source channels";
  if (rate >= 4194303) return "Source rate is too high";
  return {};
}

}  // namespace

WavLength ReadWavLength(const std::string& path) {
  return ReadWavLength(OpenRegularFile(path).get(), path);
}

WavLength ReadWavLength(FILE* file, const std::string& path) {
  auto fail = [&](const std::string& what) -> void {
    throw Error("Cannot load sound \"" + path + "\": " + what);
  };
  unsigned char riff[12];
  if (std::fread(riff, 1, 12, file) != 12 || std::memcmp(riff, "RIFF", 4) != 0 ||
      std::memcmp(riff + 8, "WAVE", 4) != 0)
    fail("not a WAV file");
  WavLength length;
  bool have_format = false;
  // Chunks follow one another, each padded to an even size; the data chunk ends the search.
  for (int chunks = 0; chunks < 1000; ++chunks) {
    unsigned char head[8];
    if (std::fread(head, 1, 8, file) != 8) break;
    const uint32_t size = Le32(head + 4);
    if (std::memcmp(head, "fmt ", 4) == 0) {
      unsigned char format[40] = {};
      const uint32_t kept = std::min<uint32_t>(size, sizeof format);
      if (size < 16 || std::fread(format, 1, kept, file) != kept) fail("a damaged format chunk");
      if (const std::string fault = FormatFault(format, size); !fault.empty()) fail(fault);
      // The length the mixer plays: whole sample frames at the file's rate.
      length.BytesPerSecond = Le32(format + 4) * Le16(format + 2) * (Le16(format + 14) / 8);
      length.Tag = Le16(format) == kExtensible ? Le16(format + 24) : Le16(format);
      length.Channels = Le16(format + 2);
      length.Rate = Le32(format + 4);
      length.Bits = Le16(format + 14);
      std::copy_n(format, kept, length.Format);
      length.FormatSize = kept;
      if (const std::string fault = GameFormatFault(length.Channels, length.Rate, length.Bits);
          !fault.empty())
        fail(fault);
      have_format = true;
      if (std::fseek(file, (size - kept) + (size & 1), SEEK_CUR) != 0) break;
    } else if (std::memcmp(head, "data", 4) == 0) {
      if (!have_format) fail("the samples come before their format");
      const long start = std::ftell(file);
      length.DataStart = start;
      std::fseek(file, 0, SEEK_END);
      const long end = std::ftell(file);
      if (const std::string fault = DataFault(size, end > start ? end - start : 0); !fault.empty())
        fail(fault);
      length.DataBytes = size;
      return length;
    } else if (std::fseek(file, static_cast<long>(size) + (size & 1), SEEK_CUR) != 0) {
      break;
    }
  }
  fail(have_format ? "no samples" : "no format chunk");
  return length;
}

}  // namespace platform::detail
