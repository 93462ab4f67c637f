// Sound channels over SDL_mixer: one chunk on one mixer channel each.
#include "platform/detail/sdl_sound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/detail/wav_length.h"
#include "platform/error.h"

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
}

AudioDevice::~AudioDevice() {
  if (!open_) return;
  Mix_HaltChannel(-1);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int AudioDevice::NewChannelNumber() {
  const int number = next_channel_++;
  if (open_ && number >= allocated_) allocated_ = Mix_AllocateChannels(number + 1);
  return number;
}

namespace {

class MixerChannel : public SoundChannel {
 public:
  MixerChannel(std::shared_ptr<AudioDevice> device)
      : device_(std::move(device)), number_(device_->NewChannelNumber()) {}
  ~MixerChannel() override { Close(); }

  void Load(const std::string& path) override {
    Close();
    path_ = path;
    // The file is checked first, so a missing or damaged one is reported in the same words
    // with or without a sound device.
    ReadWavLength(path);
    if (!device_->Open()) return;
    chunk_ = Mix_LoadWAV(path.c_str());
    if (!chunk_) throw Error("Cannot load sound \"" + path + "\": " + Mix_GetError());
  }

  void Play() override {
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
    if (chunk_) Mix_Pause(number_);
  }

  void Close() override {
    if (chunk_) {
      Mix_HaltChannel(number_);
      Mix_FreeChunk(chunk_);
      chunk_ = nullptr;
    }
  }

  bool Sounding() const override { return chunk_ && Mix_Playing(number_) && !Mix_Paused(number_); }
  const std::string& Path() const override { return path_; }

 private:
  std::shared_ptr<AudioDevice> device_;
  int number_;
  std::string path_;
  Mix_Chunk* chunk_ = nullptr;
};

}  // namespace

std::unique_ptr<SoundChannel> NewMixerChannel(const std::shared_ptr<AudioDevice>& device) {
  return std::make_unique<MixerChannel>(device);
}

}  // namespace platform::detail
