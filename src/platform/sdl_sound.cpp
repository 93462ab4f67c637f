// Sound channels over SDL_mixer: one chunk on one mixer channel each, or a tune streamed on the
// music stream.
#include "platform/detail/sdl_sound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "platform/detail/wav_length.h"
#include "platform/error.h"
#include "platform/files.h"

namespace platform::detail {

namespace {
// Enough mixer channels for the game's 26 players and the music, with room to spare.
constexpr int kMixerChannels = 32;
// The mixer works in the sound files' own format (every one is 16-bit mono at 44.1 kHz), so a
// loaded file is kept as it is, not converted and doubled into stereo. Whatever the device
// wants instead, SDL makes of the mixed sound as it plays.
constexpr int kRate = 44100;
constexpr Uint16 kFormat = AUDIO_S16SYS;
constexpr int kChannels = 1;

// Headroom. Every channel plays at half its level, so the 16-bit mix has room for twice a
// file's full scale before it clips; the mixed sound is then brought up again to 0.8 of the
// files' level and goes through a peak limiter whose ceiling stands below -1 dBFS. A battle at
// its loudest (music, both big blasts, explosions on every channel, shells) no longer reaches
// full scale, and ordinary passages are only a little quieter than before.
constexpr int kChannelVolume = MIX_MAX_VOLUME / 2;
constexpr float kMakeUp = 1.6f;
constexpr float kCeiling = 0.84f;  // -1.5 dBFS
// The limiter lets go over about a tenth of a second.
const float kRelease = std::exp(-1.0f / (0.1f * kRate));

// Rounds to the nearest, ties to even, as std::lrint does under the default rounding; the
// mixing thread does it 44 100 times a second, and the library call costs more than the rest of
// the limiter.
inline int RoundToInt(float x) {
#if defined(__SSE2__)
  return _mm_cvtss_si32(_mm_set_ss(x));
#else
  return static_cast<int>(std::lrint(x));
#endif
}

// A peak limiter without look-ahead: the envelope follows a louder sample at once, so no
// sample leaves above the ceiling, and falls back smoothly.
void Limit(void* state, Uint8* stream, int bytes) {
  float& envelope = *static_cast<float*>(state);
  auto* samples = reinterpret_cast<Sint16*>(stream);
  for (int i = 0; i < bytes / 2; ++i) {
    const float x = samples[i] * (kMakeUp / 32768.0f);
    envelope = std::max(std::fabs(x), envelope * kRelease);
    const float y = envelope > kCeiling ? x * (kCeiling / envelope) : x;
    samples[i] = static_cast<Sint16>(RoundToInt(y * 32767.0f));
  }
}

}  // namespace

AudioDevice::AudioDevice() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    failure_ = SDL_GetError();
    return;
  }
  if (Mix_OpenAudioDevice(kRate, kFormat, kChannels, 1024, nullptr, 0) != 0) {
    failure_ = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  open_ = true;
  allocated_ = Mix_AllocateChannels(kMixerChannels);
  Mix_MasterVolume(kChannelVolume);
  Mix_VolumeMusic(kChannelVolume);
  Mix_SetPostMix(&Limit, &envelope_);
}

AudioDevice::~AudioDevice() {
  if (!open_) return;
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  Mix_SetPostMix(nullptr, nullptr);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int AudioDevice::NewChannelNumber() {
  const int number = next_channel_++;
  if (open_ && number >= allocated_) allocated_ = Mix_AllocateChannels(number + 1);
  return number;
}

namespace {

// A file this large (the tunes, megabytes each) is played from the disk as it sounds rather
// than decoded whole into memory, on SDL_mixer's one music stream while no other channel holds
// it. The effects are small and decoded, so that many can sound at once; their samples are read
// after the window has shown its first picture (or when first played, if that comes sooner).
constexpr uint64_t kStreamFrom = 1 << 20;

class MixerChannel : public SoundChannel, public WaitingSamples {
 public:
  MixerChannel(std::shared_ptr<AudioDevice> device)
      : device_(std::move(device)), number_(device_->NewChannelNumber()) {}
  ~MixerChannel() override {
    Close();
    Free();
  }

  void Load(const std::string& path) override {
    Close();
    path_ = path;
    // The file is checked first, so a missing or damaged one is reported in the same words
    // with or without a sound device; the mixer then reads the same open file, which cannot
    // have become a FIFO in between.
    FileStream file = OpenRegularFile(path);
    const WavLength length = ReadWavLength(file.get(), path);
    if (!device_->Open()) return;
    // The same file again (a tune closed and loaded anew to start over): what was loaded is
    // taken up again, not read a second time.
    if (loaded_path_ == path && (chunk_ || music_ || waiting_file_)) {
      closed_ = false;
      return;
    }
    Free();
    std::rewind(file.get());
    if (length.DataBytes >= kStreamFrom && device_->TakeMusic(this)) {
      // The stream reads the open file as it plays, and closes it with the tune.
      music_ = Mix_LoadMUS_RW(SDL_RWFromFP(file.release(), SDL_TRUE), 1);
      if (!music_) {
        device_->GiveBackMusic(this);
        throw Error("Cannot load sound \"" + path + "\": " + Mix_GetError());
      }
    } else {
      // The samples are read later from the file held open, before this channel first plays.
      waiting_file_ = std::move(file);
      device_->Wait(this);
    }
    loaded_path_ = path;
    closed_ = false;
  }

  void ReadSamples() override {
    device_->Forget(this);
    const FileStream file = std::move(waiting_file_);
    chunk_ = Mix_LoadWAV_RW(SDL_RWFromFP(file.get(), SDL_FALSE), 1);
    if (!chunk_) {
      // Silent until it is loaded again.
      loaded_path_.clear();
      closed_ = true;
      throw Error("Cannot load sound \"" + path_ + "\": " + Mix_GetError());
    }
  }

  void Play() override {
    if (closed_) return;
    if (waiting_file_) ReadSamples();
    if (music_) {
      if (Mix_PlayingMusic()) {
        if (Mix_PausedMusic()) Mix_ResumeMusic();
        return;
      }
      if (Mix_PlayMusic(music_, 0) < 0)
        throw Error("Cannot play \"" + path_ + "\": " + Mix_GetError());
      return;
    }
    if (!chunk_) return;
    if (Mix_Playing(number_)) {
      // A stopped sound goes on from where it was halted; a sounding one is left alone.
      if (Mix_Paused(number_)) Mix_Resume(number_);
      return;
    }
    if (Mix_PlayChannel(number_, chunk_, 0) < 0)
      throw Error("Cannot play \"" + path_ + "\": " + Mix_GetError());
  }

  void Stop() override {
    if (closed_) return;
    if (music_) Mix_PauseMusic();
    if (chunk_) Mix_Pause(number_);
  }

  // Silent and rewound; what was loaded is kept until another file is loaded, in case the
  // same one comes again.
  void Close() override {
    if (music_) Mix_HaltMusic();
    if (chunk_) Mix_HaltChannel(number_);
    closed_ = true;
  }

  bool Sounding() const override {
    if (closed_) return false;
    if (music_) return Mix_PlayingMusic() && !Mix_PausedMusic();
    return chunk_ && Mix_Playing(number_) && !Mix_Paused(number_);
  }
  const std::string& Path() const override { return path_; }

 private:
  void Free() {
    if (music_) {
      Mix_HaltMusic();
      Mix_FreeMusic(music_);
      music_ = nullptr;
      device_->GiveBackMusic(this);
    }
    if (chunk_) {
      Mix_HaltChannel(number_);
      Mix_FreeChunk(chunk_);
      chunk_ = nullptr;
    }
    if (waiting_file_) {
      device_->Forget(this);
      waiting_file_.reset();
    }
    loaded_path_.clear();
  }

  std::shared_ptr<AudioDevice> device_;
  int number_;
  std::string path_;
  std::string loaded_path_;  // the file chunk_ or music_ holds
  bool closed_ = true;       // closed (or never loaded): nothing plays until the next load
  Mix_Chunk* chunk_ = nullptr;
  Mix_Music* music_ = nullptr;
  FileStream waiting_file_{nullptr, &std::fclose};  // checked, its samples not read yet
};

}  // namespace

std::unique_ptr<SoundChannel> NewMixerChannel(const std::shared_ptr<AudioDevice>& device) {
  return std::make_unique<MixerChannel>(device);
}

}  // namespace platform::detail
