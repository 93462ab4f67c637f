#pragma once
// Internal to the platform library: the sound device, the game's mixer and its channels.
#include <cstdint>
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

// Samples in the mix's own format (16-bit mono at 44.1 kHz).
using MixSamples = std::vector<int16_t>;

// A tune played from its file as it sounds, a piece at a time, on the mixing thread.
class TuneStream {
 public:
  virtual ~TuneStream() = default;
  // Up to `count` samples from where the tune stands; fewer only at its end.
  virtual int Read(int16_t* out, int count) = 0;
  // Back to its first sample.
  virtual void Rewind() = 0;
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

  // A channel: started from the first sample, halted (silent, rewound), paused and resumed.
  // Playing holds from the start until the last sample or a halt, paused or not.
  void Start(int channel, std::shared_ptr<const MixSamples> samples);
  void Halt(int channel);
  void Pause(int channel, bool paused);
  bool Playing(int channel) const;
  bool Paused(int channel) const;
  // The tune stream, with the same rules; SetTune gives it the tune to play (or none).
  void SetTune(std::shared_ptr<TuneStream> tune);
  void StartTune();
  void HaltTune();
  void PauseTune(bool paused);
  bool TunePlaying() const;
  bool TunePaused() const;

  // Mixes `count` samples of whatever sounds into `out`, as the device's thread does.
  void Mix(int16_t* out, int count);

 private:
  struct Voice {
    std::shared_ptr<const MixSamples> samples;
    size_t at = 0;
    bool playing = false, paused = false;
  };
  class Locked;
  uint32_t id_ = 0;
  std::string failure_;
  std::vector<Voice> voices_;
  std::shared_ptr<TuneStream> tune_;
  bool tune_playing_ = false, tune_paused_ = false;
  std::vector<int16_t> tune_buffer_;
  const void* music_holder_ = nullptr;
  std::vector<WaitingSamples*> waiting_;
  float envelope_ = 0;  // the limiter's, on the mixing thread
};

std::unique_ptr<SoundChannel> NewMixerChannel(const std::shared_ptr<AudioDevice>& device);

}  // namespace platform::detail
