// The headless window judges a sound file as the real mixer does: a file the window's mixer
// refuses to read (SDL's own reading of WAV files) stops the sim's start-up too, in the same
// words, and one it reads passes. Before SDL sees a file, the game's own check refuses the
// formats it does not play and data chunks longer than the file, in its own words, in both.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/backend.h"
#include "platform/error.h"
#include "test_files.h"

namespace platform {
namespace {

// tag, channels, rate, bits, block size, and the bytes after the 16 of a plain format chunk
struct Format {
  uint16_t tag = 1, channels = 1;
  uint32_t rate = 44100;
  uint16_t bits = 16;
  int align = -1;  // -1: channels × bits / 8
  std::string extension;
};

// The data chunk's size, and the bytes after its header.
struct Data {
  uint32_t claimed = 960, present = 960;
};

void Put(std::string& s, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) s += static_cast<char>(v >> (8 * i));
}

std::string Wav(const Format& f, Data d = {}) {
  const auto align = static_cast<uint16_t>(f.align >= 0 ? f.align : f.channels * f.bits / 8);
  std::string format;
  Put(format, f.tag, 2);
  Put(format, f.channels, 2);
  Put(format, f.rate, 4);
  Put(format, f.rate * align, 4);
  Put(format, align, 2);
  Put(format, f.bits, 2);
  format += f.extension;
  std::string body = "WAVEfmt ";
  Put(body, static_cast<uint32_t>(format.size()), 4);
  body += format + "data";
  Put(body, d.claimed, 4);
  body += std::string(d.present, '\0');
  std::string wav = "RIFF";
  Put(wav, static_cast<uint32_t>(body.size()), 4);
  return wav + body;
}

// An extensible header (40 bytes) whose sub-format is `tag` with the standard GUID tail.
std::string Extension(uint16_t tag, bool standard_tail = true) {
  std::string e;
  Put(e, 22, 2);  // the size of what follows
  Put(e, 16, 2);  // valid bits
  Put(e, 4, 4);   // the speaker mask
  Put(e, tag, 2);
  e += std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
  if (!standard_tail) e[e.size() - 1] = 0x72;
  return e;
}

class WavJudgement : public testing::TempDirTest {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
};

TEST_F(WavJudgement, TheSimRefusesWhatTheMixerRefusesInTheMixersWords) {
  const struct {
    const char* what;
    Format format;
    const char* ours;  // the game's own refusal, of a file SDL would read; empty when it plays it
    Data data = {};
  } cases[] = {
      {"16-bit mono, the game's own", {1, 1, 44100, 16, -1, ""}, ""},
      {"8-bit", {1, 1, 44100, 8, -1, ""}, ""},
      {"16-bit stereo", {1, 2, 44100, 16, -1, ""}, ""},
      {"24-bit stereo", {1, 2, 44100, 24, -1, ""}, "24-bit samples; the game plays 8 or 16 bits"},
      {"32-bit", {1, 1, 44100, 32, -1, ""}, "32-bit samples; the game plays 8 or 16 bits"},
      {"12-bit", {1, 1, 44100, 12, -1, ""}, ""},
      {"0 bits", {1, 1, 44100, 0, -1, ""}, ""},
      {"4 bits", {1, 1, 44100, 4, -1, ""}, ""},
      {"64 bits", {1, 1, 44100, 64, -1, ""}, ""},
      {"no channel", {1, 0, 44100, 16, -1, ""}, ""},
      {"3 channels", {1, 3, 44100, 16, -1, ""}, "3 channels; the game plays 1 or 2"},
      {"8 channels", {1, 8, 44100, 16, -1, ""}, "8 channels; the game plays 1 or 2"},
      {"9 channels", {1, 9, 44100, 16, -1, ""}, ""},
      {"300 channels", {1, 300, 44100, 16, -1, ""}, ""},
      {"rate 0", {1, 1, 0, 16, -1, ""}, ""},
      {"rate 1", {1, 1, 1, 16, -1, ""}, "a sample rate of 1 Hz; the game plays 8000 to 96000 Hz"},
      {"rate 7999",
       {1, 1, 7999, 16, -1, ""},
       "a sample rate of 7999 Hz; the game plays 8000 to 96000 Hz"},
      {"rate 8000", {1, 1, 8000, 16, -1, ""}, ""},
      {"rate 96000", {1, 2, 96000, 16, -1, ""}, ""},
      {"rate 96001",
       {1, 1, 96001, 16, -1, ""},
       "a sample rate of 96001 Hz; the game plays 8000 to 96000 Hz"},
      {"rate 192000",
       {1, 1, 192000, 16, -1, ""},
       "a sample rate of 192000 Hz; the game plays 8000 to 96000 Hz"},
      {"rate 4194303", {1, 1, 4194303, 16, -1, ""}, ""},
      {"rate 2^31", {1, 1, 0x80000000u, 16, -1, ""}, ""},
      {"float", {3, 1, 44100, 32, -1, ""}, "32-bit samples; the game plays 8 or 16 bits"},
      {"16-bit float", {3, 1, 44100, 16, -1, ""}, ""},
      {"a-law", {6, 1, 44100, 8, -1, ""}, ""},
      {"16-bit mu-law", {7, 1, 44100, 16, -1, ""}, ""},
      {"tag 0", {0, 1, 44100, 16, -1, ""}, ""},
      {"mpeg layer 3", {0x55, 1, 44100, 16, -1, ""}, ""},
      {"tag 0x1234", {0x1234, 1, 44100, 16, -1, ""}, ""},
      {"block of 1 byte", {1, 1, 44100, 16, 1, ""}, ""},
      {"block of 0 bytes", {1, 1, 44100, 16, 0, ""}, ""},
      {"block of 3 bytes", {1, 1, 44100, 16, 3, ""}, ""},
      {"extensible too small", {0xFFFE, 1, 44100, 16, -1, ""}, ""},
      {"extensible pcm", {0xFFFE, 1, 44100, 16, -1, Extension(1)}, ""},
      {"extensible float 16", {0xFFFE, 1, 44100, 16, -1, Extension(3)}, ""},
      {"extensible unknown guid", {0xFFFE, 1, 44100, 16, -1, Extension(1, false)}, ""},
      // A 10 KB effect at 1 Hz took the window to 3 GB and crashed in SDL's converter.
      {"8-bit effect at 1 Hz",
       {1, 1, 1, 8, -1, ""},
       "a sample rate of 1 Hz; the game plays 8000 to 96000 Hz",
       {10000, 10000}},
      // A tune is played from its file as it sounds: at 1 Hz it took 945 MB.
      {"tune at 1 Hz",
       {1, 1, 1, 16, -1, ""},
       "a sample rate of 1 Hz; the game plays 8000 to 96000 Hz",
       {1 << 21, 1 << 21}},
      // 444 bytes whose data chunk claims 4 GB: SDL allocated what it claims.
      {"data chunk of 4 GB in 444 bytes",
       {1, 1, 44100, 16, -1, ""},
       "the data chunk claims 4294967295 bytes, the file holds 400",
       {0xFFFFFFFFu, 400}},
      {"data chunk a byte past the end",
       {1, 1, 44100, 16, -1, ""},
       "the data chunk claims 961 bytes, the file holds 960",
       {961, 960}},
  };
  auto headless = CreateHeadlessBackend(64, 64);
  auto channel = headless->NewSoundChannel();
  // SDL's reading of the file and its conversion to the mix's format, as the window's mixer
  // reads an effect; and the window's own channel, loaded and played.
  auto sdl_says = [](const std::string& path) -> std::string {
    SDL_AudioSpec read_as;
    Uint8* data = nullptr;
    Uint32 bytes = 0;
    if (!SDL_LoadWAV(path.c_str(), &read_as, &data, &bytes)) return SDL_GetError();
    SDL_FreeWAV(data);
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, read_as.format, read_as.channels, read_as.freq, AUDIO_S16SYS, 1,
                          44100) < 0)
      return SDL_GetError();
    return "";
  };
  auto window = CreateSdlBackend(64, 64);
  auto real = window->NewSoundChannel();
  auto real_says = [&](const std::string& path) -> std::string {
    try {
      real->Load(path);
      real->Play();
    } catch (const Error& e) {
      return e.what();
    }
    return "";
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = (dir / "sound.wav").string();
    std::ofstream(path, std::ios::binary | std::ios::trunc) << Wav(c.format, c.data);
    // SDL is not asked about a file the game refuses: it would allocate what the file claims.
    const std::string mixer_says = *c.ours ? std::string(c.ours) : sdl_says(path);
    std::string sim_says;
    try {
      channel->Load(path);
    } catch (const Error& e) {
      sim_says = e.what();
    }
    if (mixer_says.empty()) {
      EXPECT_EQ(sim_says, "");
    } else {
      EXPECT_EQ(sim_says, "Cannot load sound \"" + path + "\": " + mixer_says);
    }
    EXPECT_EQ(real_says(path), sim_says);
  }
}

}  // namespace
}  // namespace platform
