/*
 * Parses a wave file chunk by chunk and measures the levels of 16-bit samples. ReadWave reports a
 * fault in the error field and returns at once, keeping what it had filled in by then. It reads
 * the data as 16-bit values whatever the format fields say, so those need checks of their own.
 */
#include "wave_file.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace {

// Little-endian, last byte first: 44 AC in hex gives 0xAC44, 44100. The caller keeps at + bytes
// within b.
uint32_t Le(const std::vector<unsigned char>& b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b[at + i];
  return v;
}
uint16_t Le16(const std::vector<unsigned char>& b, size_t at) {
  return static_cast<uint16_t>(Le(b, at, 2));
}

// The floor keeps silence finite, at about -270 dB.
double Db(double amplitude) {
  return 20 * std::log10(std::max(amplitude, 1e-9) / 32768.0);
}

}  // namespace

WaveFile ReadWave(const std::filesystem::path& path) {
  WaveFile w;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    w.error = "cannot open";
    return w;
  }
  const std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), {});
  if (b.size() < 12 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
      std::string(b.begin() + 8, b.begin() + 12) != "WAVE") {
    w.error = "not a RIFF WAVE file";
    return w;
  }
  // The RIFF size leaves out its own 8-byte header.
  if (Le(b, 4, 4) + 8 != b.size()) {
    w.error = "RIFF size does not match the file";
    return w;
  }
  bool have_format = false;
  for (size_t at = 12; at + 8 <= b.size();) {
    const std::string id(b.begin() + at, b.begin() + at + 4);
    const uint32_t size = Le(b, at + 4, 4);
    if (at + 8 + size > b.size()) {
      w.error = "chunk " + id + " runs past the end";
      return w;
    }
    if (id == "fmt " && size >= 16) {
      w.format = Le16(b, at + 8);
      w.channels = Le16(b, at + 10);
      w.rate = Le(b, at + 12, 4);
      w.byte_rate = Le(b, at + 16, 4);
      w.block_align = Le16(b, at + 20);
      w.bits = Le16(b, at + 22);
      have_format = true;
    } else if (id == "data") {
      if (!have_format) {
        w.error = "data before fmt";
        return w;
      }
      for (size_t i = 0; i + 1 < size; i += 2)
        w.samples.push_back(static_cast<int16_t>(Le(b, at + 8 + i, 2)));
    }
    // Chunks of odd size carry a pad byte: size 5 advances 8 + 5 + 1 = 14.
    at += 8 + size + (size & 1);
  }
  if (!have_format) w.error = "no fmt chunk";
  return w;
}

double PeakDb(const std::vector<int16_t>& s) {
  int peak = 0;
  for (int16_t v : s) peak = std::max(peak, std::abs(static_cast<int>(v)));
  return Db(peak);
}

double RmsDb(const std::vector<int16_t>& s) {
  double power = 0;
  for (int16_t v : s) power += static_cast<double>(v) * v;
  return Db(std::sqrt(power / static_cast<double>(std::max<size_t>(1, s.size()))));
}

double PunchDb(const std::vector<int16_t>& s, uint32_t rate) {
  // At 44100 the window is 4410 samples; a shorter sound is measured as one window.
  const size_t window = std::min<size_t>(rate / 10, s.size());
  double sum = 0, best = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    sum += static_cast<double>(s[i]) * s[i];
    if (i >= window) sum -= static_cast<double>(s[i - window]) * s[i - window];
    // Only full windows compete, each by its running sum of squares.
    if (i + 1 >= window) best = std::max(best, sum);
  }
  return Db(std::sqrt(best / static_cast<double>(std::max<size_t>(1, window))));
}
