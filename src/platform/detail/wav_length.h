#pragma once
// Internal to the platform library: how long a WAV file sounds, from its RIFF header.
#include <cstdint>
#include <cstdio>
#include <string>

namespace platform::detail {

struct WavLength {
  uint64_t DataBytes = 0;  // the samples of the data chunk
  uint32_t BytesPerSecond = 0;
  // The samples' format (an extensible header's sub-format in Tag) and where they start.
  uint16_t Tag = 0, Channels = 0, Bits = 0;
  uint32_t Rate = 0;
  long DataStart = 0;
  // The format chunk as the file has it (its first 40 bytes at most), for SDL's reading.
  unsigned char Format[40] = {};
  uint32_t FormatSize = 0;
  // Still sounding after elapsed_ms of playback.
  bool SoundingAfter(int64_t elapsed_ms) const {
    if (elapsed_ms < 0) return false;
    const uint64_t elapsed = static_cast<uint64_t>(elapsed_ms);
    return elapsed < DataBytes * 1000 && elapsed * BytesPerSecond < DataBytes * 1000;
  }
};

// Throws Error naming the file and what is wrong: it will not open, it is no WAV file, or one
// the game does not play (platform/detail/wav_check.h).
WavLength ReadWavLength(const std::string& path);
// The same of a file already open, read from where it stands.
WavLength ReadWavLength(FILE* file, const std::string& path);

}  // namespace platform::detail
