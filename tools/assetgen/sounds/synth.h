#pragma once
// Turns a parsed source into 16-bit samples and writes them as a wave file.
#include <cstdint>
#include <filesystem>
#include <vector>

#include "score.h"

namespace soundgen {

// Every voice and track mixed, with the echo and the room, before any levelling: one unit is
// full scale at a level of 0 dB. Throws SourceError when the source asks for more than
// kMaxSeconds.
std::vector<double> Mix(const Score& score);

// The finished samples at kSampleRate, mono: the mix levelled and faded.
std::vector<int16_t> Render(const Score& score);

// A canonical 44-byte-header PCM wave file; written beside the target and renamed over it, so a
// failed run never leaves half a file that looks finished.
void WriteWave(const std::filesystem::path& path, const std::vector<int16_t>& samples);

}  // namespace soundgen
