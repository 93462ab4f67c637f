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
  // No larger than the file (DataFault), whose bytes a size_t counts in every build. The
  // samples are read straight into their place behind the header: an effect is copied once.
  const auto data = static_cast<size_t>(wav.DataBytes);
  const size_t pad = data % 2;
  const size_t riff = 4 + 8 + wav.FormatSize + 8 + data + pad;
  std::string bytes;
  bytes.reserve(8 + riff);
  bytes += "RIFF";
  Put(bytes, static_cast<uint32_t>(riff), 4);
  bytes += "WAVEfmt ";
  Put(bytes, wav.FormatSize, 4);
  bytes.append(reinterpret_cast<const char*>(wav.Format), wav.FormatSize);
  bytes += "data";
  Put(bytes, static_cast<uint32_t>(data), 4);
  const size_t at = bytes.size();
  bytes.resize(at + data + pad, '\0');
  if (std::fseek(file, wav.DataStart, SEEK_SET) != 0 ||
      std::fread(bytes.data() + at, 1, data, file) != data)
    throw Error("Cannot load sound \"" + path + "\": the samples cannot be read");
  return bytes;
}

}  // namespace platform::detail
