#pragma once
// Reads a PCM wave file the way a strict player would, so the tests see what the game's mixer
// and the headless backend see.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct WaveFile {
  uint16_t format = 0;
  uint16_t channels = 0;
  uint32_t rate = 0;
  uint32_t byte_rate = 0;
  uint16_t block_align = 0;
  uint16_t bits = 0;
  std::vector<int16_t> samples;
  std::string error;  // empty when the file is whole and well-formed

  double Seconds() const { return rate ? static_cast<double>(samples.size()) / rate : 0; }
};

WaveFile ReadWave(const std::filesystem::path& path);

// Levels in dBFS: the highest sample, the RMS of the whole file, the RMS of its loudest 100 ms.
double PeakDb(const std::vector<int16_t>& s);
double RmsDb(const std::vector<int16_t>& s);
double PunchDb(const std::vector<int16_t>& s, uint32_t rate);
