#pragma once
// Internal to the platform library: the SDL_mixer device and its channels.
#include <memory>
#include <string>

#include "platform/sound_channel.h"

namespace platform::detail {

// The mixer, opened once; channels hold it, so it closes after the last of them.
class AudioDevice {
 public:
  AudioDevice();
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;
  bool Open() const { return open_; }
  // Why the device would not open (empty when it did).
  const std::string& Failure() const { return failure_; }
  int NewChannelNumber();
  // SDL_mixer has one music stream: the channel that takes it holds it until it gives it back.
  bool TakeMusic(const void* channel) {
    if (music_holder_ && music_holder_ != channel) return false;
    music_holder_ = channel;
    return true;
  }
  void GiveBackMusic(const void* channel) {
    if (music_holder_ == channel) music_holder_ = nullptr;
  }

 private:
  bool open_ = false;
  std::string failure_;
  int allocated_ = 0;
  int next_channel_ = 0;
  const void* music_holder_ = nullptr;
  float envelope_ = 0;  // the limiter's, on the mixer's thread
};

std::unique_ptr<SoundChannel> NewMixerChannel(const std::shared_ptr<AudioDevice>& device);

}  // namespace platform::detail
