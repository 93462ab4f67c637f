// Arbitrary bytes as a sound file, read as the window's mixer reads an effect: the game's own
// check (ReadWavLength), then SDL's reading and conversion of the checked copy (DecodeWav).
// A file is refused or decoded, never a crash, and what is decoded is no longer than the
// file's samples can make at the lowest rate the game plays, so no header can make SDL
// allocate more than the file holds.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/detail/sdl_sound.h"
#include "platform/detail/wav_length.h"
#include "platform/error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::unique_ptr<FILE, int (*)(FILE*)> file(fmemopen(bytes.data(), size, "rb"),
                                                   &std::fclose);
  if (!file) return 0;
  platform::detail::WavLength wav;
  try {
    wav = platform::detail::ReadWavLength(file.get(), "fuzz.wav");
  } catch (const platform::Error&) {
    return 0;
  }
  if (wav.DataBytes > size) std::abort();
  try {
    const auto samples = platform::detail::DecodeWav(file.get(), wav, "fuzz.wav");
    // One byte a sample at 8000 Hz, as 16-bit samples at 44 100 Hz: at most 5.6 times as many.
    if (samples->size() > wav.DataBytes * 44100 / 8000 + 64) std::abort();
  } catch (const platform::Error&) {
  }
  return 0;
}
