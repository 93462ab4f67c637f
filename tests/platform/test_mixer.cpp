// The game's own mixer, driven block by block with its own clock: what it sums, how a cut sound
// ends, and how long a sound counts as still sounding.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/detail/mixer.h"

namespace platform::detail {
namespace {

constexpr int kRate = Mixer::kRate;

// A tune of one constant level, `count` samples long.
class LevelTune : public TuneStream {
 public:
  LevelTune(int16_t level, int count) : level_(level), count_(count) {}
  int Read(int16_t* out, int count) override {
    const int n = std::min(count, count_ - at_);
    std::fill_n(out, n, level_);
    at_ += n;
    return n;
  }
  void Rewind() override { at_ = 0; }

 private:
  int16_t level_;
  int count_, at_ = 0;
};

std::shared_ptr<const MixSamples> Level(int16_t level, int count) {
  return std::make_shared<const MixSamples>(count, level);
}

// What the limiter makes of a steady sum below its ceiling: the make-up gain alone.
int16_t MadeUp(int sum) {
  return static_cast<int16_t>(std::lrint(static_cast<float>(sum) * (1.6f / 32768.0f) * 32767.0f));
}

// Mixes `count` samples in blocks of `block`, the n-th block at n block lengths after `start`.
class Blocks {
 public:
  Blocks(Mixer& mixer, int block, int64_t start = 1'000'000'000)
      : mixer_(mixer), block_(block), start_(start) {}
  std::vector<int16_t> Mix(int count) {
    std::vector<int16_t> out(count);
    for (int done = 0; done < count; done += block_) {
      mixer_.Mix(out.data() + done, std::min(block_, count - done), NextTime());
      ++mixed_;
    }
    return out;
  }
  int64_t NextTime() const { return start_ + mixed_ * block_ * 1'000'000'000LL / kRate; }
  static int64_t Ms(double ms) { return static_cast<int64_t>(ms * 1e6); }

 private:
  Mixer& mixer_;
  int block_;
  int64_t start_;
  int64_t mixed_ = 0;
};

// The tune and four effects whose sum passes 16 bits on the way (15 000 at half level each:
// +45 000 after three of them) and comes back to 15 000: the sum is what it is on paper.
TEST(MixerTest, PartialSumsBeyondSixteenBitsCancelAsOnPaper) {
  Mixer mixer;
  mixer.SetTune(std::make_shared<LevelTune>(30000, 4000));
  mixer.StartTune();
  for (const int16_t level : {int16_t{30000}, int16_t{30000}, int16_t{-30000}, int16_t{-30000}}) {
    const int voice = mixer.NewVoice();
    mixer.Start(voice, Level(level, 4000));
  }
  const auto out = Blocks(mixer, 1024).Mix(2048);
  EXPECT_EQ(std::count(out.begin(), out.end(), MadeUp(15000)), 2048);
}

// A sound cut while it sounds falls away over ten milliseconds, with no step a click is made of,
// and then nothing of it is heard; one that was not sounding adds nothing.
TEST(MixerTest, ACutSoundFadesOutWithoutAStep) {
  struct Case {
    std::string name;
    std::function<void(Mixer&)> cut;
    int left = 100000;  // samples the cut sound had left
    int16_t after = 0;  // the level once the fade is over
  };
  const std::vector<Case> cases = {
      {"effect halted", [](Mixer& m) { m.Halt(0); }},
      {"effect paused", [](Mixer& m) { m.Pause(0, true); }},
      // Ends where the sound itself would have, so with its own last step.
      {"effect halted near its end", [](Mixer& m) { m.Halt(0); }, 88},
      {"effect started again while mixing", [](Mixer& m) { m.Start(0, Level(8000, 100000)); },
       100000, MadeUp(4000)},
      {"tune halted", [](Mixer& m) { m.HaltTune(); }},
      {"tune paused", [](Mixer& m) { m.PauseTune(true); }},
      {"tune replaced", [](Mixer& m) { m.SetTune(nullptr); }},
      {"tune halted and started over",
       [](Mixer& m) {
         m.HaltTune();
         m.StartTune();
       },
       100000, MadeUp(4000)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Mixer mixer;
    const bool on_tune = c.name.starts_with("tune");
    mixer.NewVoice();
    if (on_tune) {
      mixer.SetTune(std::make_shared<LevelTune>(8000, 100000));
      mixer.StartTune();
    } else {
      mixer.Start(0, Level(8000, 512 + c.left));
    }
    Blocks blocks(mixer, 512);
    EXPECT_EQ(blocks.Mix(512).back(), MadeUp(4000));
    c.cut(mixer);
    const auto out = blocks.Mix(1024);
    // What the cut sound adds, over what sounds after it (a sound started at once starts with a
    // step of its own).
    int step = std::abs(out[0] - c.after - MadeUp(4000));
    for (size_t i = 1; i < out.size(); ++i) step = std::max(step, std::abs(out[i] - out[i - 1]));
    if (c.left > Mixer::kFadeSamples) {
      EXPECT_LT(step, 40);
    }
    const int faded = std::min(c.left, Mixer::kFadeSamples);
    EXPECT_TRUE(
        std::all_of(out.begin() + faded, out.end(), [&](int16_t s) { return s == c.after; }));
    EXPECT_FALSE(mixer.Fading());
    // Nothing sounds on it now, so a second cut makes no fade.
    if (c.after == 0) {
      c.cut(mixer);
      EXPECT_FALSE(mixer.Fading());
    }
  }
}

// A sound of 100 ms, mixed in blocks of 23 ms: a block is mixed up to a block ahead of what is
// heard, yet a request in the sound's last milliseconds lets it go on, as the rules do, and one
// after its end starts it again. An effect and the tune alike.
TEST(MixerTest, ASoundAskedForInItsLastMillisecondsGoesOn) {
  constexpr int kBlock = 1024, kLength = kRate / 10;
  for (bool on_tune : {false, true}) {
    for (double before_end : {20.0, 15.0, 10.0, 5.0, -1.0}) {
      SCOPED_TRACE((on_tune ? "tune, " : "effect, ") + std::to_string(before_end) + " ms");
      Mixer mixer;
      mixer.NewVoice();
      auto playing = [&](int64_t now) {
        return on_tune ? mixer.TunePlaying(now) : mixer.Playing(0, now);
      };
      auto request = [&](int64_t now) {
        if (playing(now)) return;
        if (on_tune) {
          mixer.StartTune();
        } else {
          mixer.Start(0, Level(8000, kLength));
        }
      };
      if (on_tune) mixer.SetTune(std::make_shared<LevelTune>(8000, kLength));
      Blocks blocks(mixer, kBlock);
      request(blocks.NextTime() - Blocks::Ms(3));
      const int64_t heard_end = blocks.NextTime() + Blocks::Ms(100);
      const int64_t asked = heard_end - Blocks::Ms(before_end);
      std::vector<int16_t> out;
      while (blocks.NextTime() < asked) {
        const auto block = blocks.Mix(kBlock);
        out.insert(out.end(), block.begin(), block.end());
      }
      EXPECT_EQ(playing(asked), before_end > 0);
      request(asked);
      const auto rest = blocks.Mix(8 * kBlock);
      out.insert(out.end(), rest.begin(), rest.end());
      const auto heard = std::count(out.begin(), out.end(), MadeUp(4000));
      EXPECT_EQ(heard, before_end > 0 ? kLength : 2 * kLength);
    }
  }
}

}  // namespace
}  // namespace platform::detail
