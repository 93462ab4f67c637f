#pragma once
// Internal to the platform library: the SDL_mixer device and its channels.
#include <memory>
#include <string>
#include <vector>

#include "platform/sound_channel.h"

namespace platform::detail {

// A sound file checked when it was loaded whose samples are still to be read.
class WaitingSamples {
 public:
  virtual ~WaitingSamples() = default;
  // Reads them. Throws Error as a load does when the mixer refuses them.
  virtual void ReadSamples() = 0;
};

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
  // The effects are checked as they are loaded and their samples read afterwards, oldest
  // first, while the window waits between its frames; one that is played before its turn is
  // read at once.
  void Wait(WaitingSamples* samples) { waiting_.push_back(samples); }
  void Forget(WaitingSamples* samples) { std::erase(waiting_, samples); }
  // Reads the oldest waiting samples; false when none wait. Throws as ReadSamples.
  bool ReadWaitingSamples() {
    if (waiting_.empty()) return false;
    waiting_.front()->ReadSamples();
    return true;
  }

 private:
  bool open_ = false;
  std::string failure_;
  int allocated_ = 0;
  int next_channel_ = 0;
  const void* music_holder_ = nullptr;
  std::vector<WaitingSamples*> waiting_;
  float envelope_ = 0;  // the limiter's, on the mixer's thread
};

std::unique_ptr<SoundChannel> NewMixerChannel(const std::shared_ptr<AudioDevice>& device);

}  // namespace platform::detail
