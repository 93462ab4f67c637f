// Writes the seed files of the sound-file fuzzer into the folder given: the formats the game
// plays, one it refuses, and a header with a chunk before its format.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

namespace {

// Appends the low `bytes` bytes of v, lowest first, as RIFF stores its numbers: Put(s, 44100, 4)
// adds 44 AC 00 00. `bytes` may go up to 4, the width of v.
void Put(std::string& s, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) s += static_cast<char>(v >> (8 * i));
}

std::string Wav(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits, uint32_t samples,
                bool list_first) {
  const uint16_t align = channels * bits / 8;
  std::string body = "WAVE";
  // The length is given because the literal holds zero bytes, and a plain C string would end at
  // the first of them. The chunk is 12 bytes: its name, the size 4 and "INFO".
  if (list_first) body += std::string("LIST\x04\x00\x00\x00INFO", 12);
  body += "fmt ";
  Put(body, 16, 4);
  Put(body, tag, 2);
  Put(body, channels, 2);
  Put(body, rate, 4);
  Put(body, rate * align, 4);
  Put(body, align, 2);
  Put(body, bits, 2);
  body += "data";
  Put(body, samples * align, 4);
  for (uint32_t i = 0; i < samples * align; ++i) body += static_cast<char>(i * 37);
  std::string wav = "RIFF";
  // Counts from "WAVE" on, without "RIFF" and the size field itself: 164 for mono16.wav, whose
  // samples take 128 of them.
  Put(wav, static_cast<uint32_t>(body.size()), 4);
  return wav + body;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: fuzz_wav_seeds DIR\n";
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::filesystem::create_directories(dir);
  const struct {
    const char* name;
    std::string bytes;
  } seeds[] = {
      {"mono16.wav", Wav(1, 1, 44100, 16, 64, false)},
      {"stereo8.wav", Wav(1, 2, 8000, 8, 64, false)},
      {"stereo16-96k.wav", Wav(1, 2, 96000, 16, 32, true)},
      {"alaw.wav", Wav(6, 1, 22050, 8, 64, false)},
      {"rate1.wav", Wav(1, 1, 1, 8, 64, false)},
  };
  for (const auto& seed : seeds) std::ofstream(dir / seed.name, std::ios::binary) << seed.bytes;
  return 0;
}
