#include "platform/detail/wav_check.h"

#include "platform/detail/wav_length.h"
#include "platform/error.h"

namespace platform::detail {

namespace {

constexpr uint32_t kLowestRate = 8000, kHighestRate = 96000;

void Put(std::string& bytes, uint32_t value, int size) {
  for (int i = 0; i < size; ++i) bytes += static_cast<char>(value >> (8 * i));
}

}  // namespace

// Mended: the game's sounds are 8- or 16-bit PCM, mono or stereo, at ordinary rates; anything
// else is refused before SDL sees it, so no header can make SDL convert a second of sound into
// gigabytes or crash in its converter.
std::string GameFormatFault(uint16_t channels, uint32_t rate, uint16_t bits) {
  if (channels < 1 || channels > 2)
    return std::to_string(channels) + " channels; the game plays 1 or 2";
  if (rate < kLowestRate || rate > kHighestRate)
    return "a sample rate of " + std::to_string(rate) + " Hz; the game plays " +
           std::to_string(kLowestRate) + " to " + std::to_string(kHighestRate) + " Hz";
  if (bits != 8 && bits != 16)
    return std::to_string(bits) + "-bit samples; the game plays 8 or 16 bits";
  return {};
}

// Mended: a data chunk longer than the file is refused, where it was read as far as the file
// went; SDL would have allocated what the chunk claims first.
std::string DataFault(uint64_t claimed, uint64_t present) {
  if (claimed <= present) return {};
  return "the data chunk claims " + std::to_string(claimed) + " bytes, the file holds " +
         std::to_string(present);
}

std::string CheckedWavBytes(FILE* file, const WavLength& wav, const std::string& path) {
  // No larger than the file (DataFault), whose bytes a size_t counts in every build.
  std::string samples(static_cast<size_t>(wav.DataBytes), '\0');
  if (std::fseek(file, wav.DataStart, SEEK_SET) != 0 ||
      std::fread(samples.data(), 1, samples.size(), file) != samples.size())
    throw Error("Cannot load sound \"" + path + "\": the samples cannot be read");
  std::string body = "WAVEfmt ";
  Put(body, wav.FormatSize, 4);
  body.append(reinterpret_cast<const char*>(wav.Format), wav.FormatSize);
  body += "data";
  Put(body, static_cast<uint32_t>(samples.size()), 4);
  body += samples;
  if (samples.size() % 2) body += '\0';
  std::string bytes = "RIFF";
  Put(bytes, static_cast<uint32_t>(body.size()), 4);
  return bytes + body;
}

}  // namespace platform::detail
