#pragma once
// Internal to the platform library: the sound device, the game's mixer and its channels.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/detail/mixer.h"
#include "platform/sound_channel.h"

namespace platform::detail {

// A sound file checked when it was loaded whose samples are still to be read.
class WaitingSamples {
 public:
  virtual ~WaitingSamples() = default;
  // Reads them. Throws Error as a load does when the mixer refuses them.
  virtual void ReadSamples() = 0;
};

// SDL's sound device and the game's own mixer over it, opened once; channels hold it, so it
// closes after the last of them. Each channel number plays one sound at a time; the one tune
// stream plays beside them. Everything a channel asks is done under the device's lock, so the
// mixing thread sees each change whole.
class AudioDevice {
 public:
  AudioDevice();
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;
  bool Open() const { return id_ != 0; }
  // Why the device would not open (empty when it did).
  const std::string& Failure() const { return failure_; }
  int NewChannelNumber();
  // The one tune stream: the channel that takes it holds it until it gives it back.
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

  // The mixer's voices and tune (detail/mixer.h), each asked under the device's lock.
  void Start(int channel, std::shared_ptr<const MixSamples> samples);
  void Halt(int channel);
  void Pause(int channel, bool paused);
  bool Playing(int channel) const;
  bool Paused(int channel) const;
  void SetTune(std::shared_ptr<TuneStream> tune);
  void StartTune();
  void HaltTune();
  void PauseTune(bool paused);
  bool TunePlaying() const;
  bool TunePaused() const;

  // Mixes `count` samples of whatever sounds into `out`, as the device's thread does.
  void Mix(int16_t* out, int count);

 private:
  class Locked;
  uint32_t id_ = 0;
  std::string failure_;
  Mixer mixer_;
  const void* music_holder_ = nullptr;
  std::vector<WaitingSamples*> waiting_;
};

std::unique_ptr<SoundChannel> NewMixerChannel(const std::shared_ptr<AudioDevice>& device);

struct WavLength;
// The whole of a sound file's samples, judged already by ReadWavLength (what `wav` holds), in
// the mix's format; throws Error naming the file when SDL refuses them.
std::shared_ptr<const MixSamples> DecodeWav(FILE* file, const WavLength& wav,
                                            const std::string& path);

}  // namespace platform::detail
