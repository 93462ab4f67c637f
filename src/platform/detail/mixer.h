#pragma once
// Internal to the platform library: the game's own mixer, without a device. Every sound is
// 16-bit mono at 44.1 kHz; the sound device's thread asks it for one block at a time.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace platform::detail {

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

// Voices (one sound each) and the one tune stream, summed without limit and brought under the
// limiter's ceiling. A sound that is cut, stopped or halted while it sounds fades out over a
// few milliseconds instead of stopping dead, which clicks. Whether a sound still sounds is judged
// by how much of it has been heard: a block is heard from when it is mixed, at the sound's
// rate, so a sound asked for again in its last milliseconds goes on, as it does in the rules,
// although the mixer has already mixed its end. Times are a steady clock's nanoseconds.
class Mixer {
 public:
  static constexpr int kRate = 44100;
  // Ten milliseconds of fade.
  static constexpr int kFadeSamples = kRate / 100;

  int NewVoice();
  // A voice: started from the first sample, halted (silent, rewound), paused and resumed.
  // Playing holds from the start until its last sample has been heard, or a halt, paused or not.
  void Start(int voice, std::shared_ptr<const MixSamples> samples);
  void Halt(int voice);
  void Pause(int voice, bool paused);
  bool Playing(int voice, int64_t now) const;
  bool Paused(int voice) const;
  // The tune stream, with the same rules; SetTune gives it the tune to play (or none).
  void SetTune(std::shared_ptr<TuneStream> tune);
  void StartTune();
  void HaltTune();
  void PauseTune(bool paused);
  bool TunePlaying(int64_t now) const;
  bool TunePaused() const;

  // Mixes the next `count` samples into `out`, the block handed to the device at `now`.
  void Mix(int16_t* out, int count, int64_t now);
  // Some cut sound's fade is still to be mixed.
  bool Fading() const;

 private:
  // How much of a sound has been mixed, and how much of that was mixed before the latest block.
  struct Progress {
    uint64_t mixed = 0, before_block = 0;
  };
  // The fading end of sounds that were cut, as they add to the sum.
  struct Fade {
    std::array<int32_t, kFadeSamples> sum{};
    int at = 0, count = 0;
  };
  // The level a sound plays at, of 128: half, for headroom. A volume setting would set each
  // channel's level (the tune's, and the voice's of the channel that holds the tune when it is
  // short enough to be read whole) and the mix scales every sound of it by that level.
  static constexpr int kLevel = 64;
  struct Voice {
    std::shared_ptr<const MixSamples> samples;
    Progress progress;
    bool playing = false, paused = false;
    int level = kLevel;
    Fade fade;
    bool Mixing() const { return playing && !paused && progress.mixed < samples->size(); }
  };
  static void AddFade(Fade& fade, const int16_t* samples, int count, int volume);
  uint64_t Heard(const Progress& p, int64_t now) const;
  void Cut(Voice& voice);
  void CutTune();
  void MixTune(int count);
  void MixFades(int count);

  std::vector<Voice> voices_;
  std::shared_ptr<TuneStream> tune_;
  bool tune_playing_ = false, tune_paused_ = false, tune_ended_ = false;
  Progress tune_progress_;
  Fade tune_fade_;
  int tune_level_ = kLevel;
  int64_t block_time_ = 0;      // when the latest block was mixed
  std::vector<int32_t> sum_;    // the block's sum, wide enough for every sound at full scale
  std::vector<int16_t> piece_;  // the tune's samples as they are read
  float envelope_ = 0;          // the limiter's
};

}  // namespace platform::detail
