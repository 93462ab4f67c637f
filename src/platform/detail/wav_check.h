#pragma once
// Internal to the platform library: the game's own judgement of a sound file, made before SDL
// reads a byte of it. SDL's reader believes the file's header: a rate of 1 Hz or a data chunk
// claiming 4 GB makes it allocate gigabytes. The game plays only what it could have shipped.
#include <cstdint>
#include <cstdio>
#include <string>

namespace platform::detail {

struct WavLength;

// What the game refuses in a format of these channels, samples a second and bits a sample
// (empty when it plays it): 1 or 2 channels, 8 000 to 96 000 Hz, 8 or 16 bits.
std::string GameFormatFault(uint16_t channels, uint32_t rate, uint16_t bits);
// A data chunk that claims more bytes than the file holds after its header is refused.
std::string DataFault(uint64_t claimed, uint64_t present);

// The checked file as SDL is to read it, made anew in memory: the file's own format chunk and a
// data chunk of exactly the checked samples, read from `file`. Throws Error naming the file
// when they cannot be read.
std::string CheckedWavBytes(FILE* file, const WavLength& wav, const std::string& path);

}  // namespace platform::detail
