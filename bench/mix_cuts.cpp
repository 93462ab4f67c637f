// The game's mixer driven block by block without a device (`mix_cuts MODE RUN_DIR`), the way the
// sound device's thread drives it, so that every figure is exact and repeatable:
//
//   cuts    every way the game cuts a sound while it sounds (a tune cut by the next one, a tune
//           stopped, an effect halted as the window closes), each at hundreds of random places:
//           how loud the click is. The click is the loudest 3 ms of the mix's high frequencies
//           (its second difference, what lies mostly above 5 kHz) from 2 ms before the cut to
//           12 ms after it, over the loudest 3 ms of the same stretch mixed without the cut (the
//           sound's own) or the median 3 ms of the 100 ms before the cut, whichever is louder, in
//           dB.
//   sums    every effect and the battle tune started at once (and every effect again 40 ms later
//           on voices of its own): the samples where the running sum of tune and voices, in the
//           mixer's order, passes 16 bits; with MIX, each mix written raw to MIX.25 and MIX.50,
//           to be set beside another build's.
//   steady  the battle tune with every effect started a third of a second apart, no sum near
//           16 bits and nothing cut, written raw to stdout: its bytes are what they were before
//           the fades and the wide sums.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/detail/sdl_sound.h"

namespace {

using platform::detail::AudioDevice;
using platform::detail::MixSamples;
using Samples = std::shared_ptr<const MixSamples>;
constexpr int kRate = 44100, kBlock = 1024;

constexpr const char* kChannelFiles[] = {
    "vystrel",  "vzryven", "vzryvfl",  "vzryvsn",  "pusk",    "energy2",  "nachalo",
    "vzryven2", "vzryvt",  "laser",    "puskt",    "tumbler", "vystrel2", "zhizn",
    "vzryven3", "almaz",   "tumbler2", "almaz2",   "almaz3",  "otkaz",    "uluch",
    "vzryvsn2", "triumph", "vystren",  "vystren2", "uluch2",
};
constexpr int kMusicChannel = 6;  // the seventh, which holds the current tune

// The samples of one of the game's sound files (16-bit mono at 44.1 kHz, as the generator
// writes them all).
Samples Read(const std::string& dir, const std::string& name) {
  static std::map<std::string, Samples> read;
  if (auto it = read.find(name); it != read.end()) return it->second;
  std::ifstream in(dir + "/sounds/" + name + ".wav", std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
  auto samples = std::make_shared<MixSamples>();
  for (size_t at = 12; at + 8 <= bytes.size();) {
    const uint32_t size = static_cast<uint8_t>(bytes[at + 4]) |
                          static_cast<uint8_t>(bytes[at + 5]) << 8 |
                          static_cast<uint8_t>(bytes[at + 6]) << 16 |
                          static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 7])) << 24;
    if (std::string(&bytes[at], 4) == "data") {
      samples->resize(std::min<size_t>(size, bytes.size() - at - 8) / 2);
      std::copy_n(&bytes[at + 8], samples->size() * 2, reinterpret_cast<char*>(samples->data()));
      break;
    }
    at += 8 + size + (size & 1);
  }
  if (samples->empty()) {
    std::cerr << "no samples in " << dir << "/sounds/" << name << ".wav\n";
    std::exit(2);
  }
  return read[name] = samples;
}

// A tune streamed from memory, as the mixer streams one from its file. Its first start stands at
// `from`, as if it had played up to there; every later one at its beginning.
class MemoryTune : public platform::detail::TuneStream {
 public:
  MemoryTune(Samples samples, size_t from = 0) : samples_(std::move(samples)), from_(from) {}
  int Read(int16_t* out, int count) override {
    const size_t n = std::min<size_t>(count, samples_->size() - at_);
    std::copy_n(samples_->data() + at_, n, out);
    at_ += n;
    return static_cast<int>(n);
  }
  void Rewind() override {
    at_ = from_;
    from_ = 0;
  }

 private:
  Samples samples_;
  size_t from_, at_ = 0;
};

// A mixer with no device behind it (no sound driver by that name), and every channel.
struct Bench {
  Bench() {
    setenv("SDL_AUDIODRIVER", "no-device-for-the-bench", 1);
    device = std::make_unique<AudioDevice>();
    for (int i = 0; i < 26; ++i) device->NewChannelNumber();
  }
  void Mix(std::vector<int16_t>& out, int count) {
    const size_t at = out.size();
    out.resize(at + count);
    for (int done = 0; done < count; done += kBlock)
      device->Mix(out.data() + at + done, std::min(kBlock, count - done));
  }
  std::unique_ptr<AudioDevice> device;
};

constexpr size_t kWindow = kRate * 3 / 1000;

// The root mean square of the high frequencies (the second difference) of 3 ms from `from`.
double HighRms(const std::vector<int16_t>& x, size_t from) {
  double e = 0;
  for (size_t i = from; i < from + kWindow; ++i) {
    const double d = x[i] - 2.0 * x[i - 1] + x[i - 2];
    e += d * d;
  }
  return std::sqrt(e / kWindow);
}

// The loudest 3 ms of high frequencies from 2 ms before `at` to 12 ms after it.
double Burst(const std::vector<int16_t>& x, size_t at) {
  double burst = 0;
  for (size_t i = at - kRate * 2 / 1000; i <= at + kRate * 12 / 1000; i += 11)
    burst = std::max(burst, HighRms(x, i));
  return burst;
}

// How much louder the high frequencies are around the cut than the sound had there uncut, than
// what follows the cut has of its own, or than the median 3 ms of the 100 ms before the cut,
// whichever of these is loudest, in dB.
double ClickDb(const std::vector<int16_t>& cut, const std::vector<int16_t>& uncut,
               const std::vector<int16_t>& following, size_t at) {
  std::vector<double> before;
  for (size_t i = at - kRate / 10; i + kWindow <= at - kRate * 3 / 1000; i += kWindow / 2)
    before.push_back(HighRms(cut, i));
  std::nth_element(before.begin(), before.begin() + before.size() / 2, before.end());
  const double ground =
      std::max({before[before.size() / 2], Burst(uncut, at), Burst(following, at), 1.0});
  return 20 * std::log10(std::max(Burst(cut, at), 1e-3) / ground);
}

struct Figures {
  int count = 0, above = 0;
  double median = 0, max = -1e9;
};
Figures Summary(std::vector<double> db) {
  Figures f;
  f.count = static_cast<int>(db.size());
  for (double d : db) {
    f.above += d > 6;
    f.max = std::max(f.max, d);
  }
  std::nth_element(db.begin(), db.begin() + db.size() / 2, db.end());
  f.median = db[db.size() / 2];
  return f;
}

// One way of cutting what sounds: starts it at a place, and cuts it.
struct Cut {
  const char* name;
  const char* sound;  // the file that sounds when it is cut
  bool tune;          // on the tune stream (a megabyte or more) or on a channel
  void (*cut)(Bench&, const std::string& dir);
};

const Cut kCuts[] = {
    {"title tune, a game started (battle tune)", "nachalo", true,
     [](Bench& b, const std::string& dir) {
       b.device->HaltTune();
       b.device->SetTune(nullptr);
       b.device->SetTune(std::make_shared<MemoryTune>(Read(dir, "mus1")));
       b.device->StartTune();
     }},
    {"title tune, started over", "nachalo", true,
     [](Bench& b, const std::string&) {
       b.device->HaltTune();
       b.device->StartTune();
     }},
    {"game-over tune, a new game (battle tune)", "gameover", false,
     [](Bench& b, const std::string& dir) {
       b.device->Halt(kMusicChannel);
       b.device->SetTune(std::make_shared<MemoryTune>(Read(dir, "mus1")));
       b.device->StartTune();
     }},
    {"battle tune, game over (game-over tune)", "mus1", true,
     [](Bench& b, const std::string& dir) {
       b.device->HaltTune();
       b.device->SetTune(nullptr);
       b.device->Start(kMusicChannel, Read(dir, "gameover"));
     }},
    {"battle tune, stopped (F4, victory)", "mus1", true,
     [](Bench& b, const std::string&) { b.device->PauseTune(true); }},
};

// The mix from 300 ms before `at` in the sound to 100 ms after it: cut at `at`, not cut, or
// only what follows the cut (the sound itself never started).
enum class Mixed { kCut, kUncut, kFollowing };
std::vector<int16_t> MixAround(const std::string& dir, const Cut& c, size_t at, Mixed what) {
  Bench b;
  const size_t from = at - kRate * 3 / 10;
  if (c.tune) {
    b.device->SetTune(
        std::make_shared<MemoryTune>(Read(dir, c.sound), what == Mixed::kFollowing ? 0 : from));
    if (what != Mixed::kFollowing) b.device->StartTune();
  } else if (what != Mixed::kFollowing) {
    const auto& all = *Read(dir, c.sound);
    b.device->Start(kMusicChannel, std::make_shared<MixSamples>(all.begin() + from, all.end()));
  }
  std::vector<int16_t> out;
  b.Mix(out, kRate * 3 / 10);
  if (what != Mixed::kUncut) c.cut(b, dir);
  b.Mix(out, kRate / 10);
  return out;
}

void Print(const char* name, const Figures& f) {
  std::printf("%-44s %4d cuts: %3d above +6 dB, median %+5.1f dB, max %+5.1f dB\n", name, f.count,
              f.above, f.median, f.max);
}

int Cuts(const std::string& dir, int count) {
  std::mt19937 random(27);
  for (const Cut& c : kCuts) {
    const size_t length = Read(dir, c.sound)->size();
    std::uniform_int_distribution<size_t> place(kRate / 2, length - kRate / 2);
    std::vector<double> clicks;
    for (int i = 0; i < count; ++i) {
      const size_t at = place(random);
      clicks.push_back(ClickDb(MixAround(dir, c, at, Mixed::kCut),
                               MixAround(dir, c, at, Mixed::kUncut),
                               MixAround(dir, c, at, Mixed::kFollowing), kRate * 3 / 10));
    }
    Print(c.name, Summary(clicks));
  }
  // Every effect halted part-way through, as the window's close halts whatever sounds: a place
  // between its first and last tenth, on its own channel; what follows is the tune alone.
  std::vector<double> clicks;
  for (int k = 0; k < 26; ++k) {
    if (k == kMusicChannel) continue;
    const auto samples = Read(dir, kChannelFiles[k]);
    for (int i = 0; i < count / 25; ++i) {
      std::uniform_int_distribution<size_t> place(samples->size() / 10, samples->size() * 9 / 10);
      const size_t at = place(random);
      std::vector<int16_t> mixes[2];
      size_t cut_at = 0;
      for (bool halt : {true, false}) {
        Bench b;
        // The battle tune under it, as in a battle.
        b.device->SetTune(std::make_shared<MemoryTune>(Read(dir, "mus1"), kRate * 20));
        b.device->StartTune();
        std::vector<int16_t> out;
        b.Mix(out, kRate / 10 + 200);
        const size_t started = out.size();
        b.device->Start(k, samples);
        b.Mix(out, static_cast<int>(at));
        if (halt) b.device->Halt(k);
        b.Mix(out, kRate / 10);
        mixes[halt] = out;
        cut_at = started + at;
      }
      clicks.push_back(ClickDb(mixes[1], mixes[0], mixes[0], cut_at));  // uncut: at least the tune
    }
  }
  Print("every effect, halted (the window's close)", Summary(clicks));
  return 0;
}

// Every effect of the game and the battle tune at once, and then every effect again 40 ms
// later on voices of its own (52 voices).
int Sums(const std::string& dir, const char* mix_to) {
  for (int rounds : {1, 2}) {
    Bench b;
    for (int i = 26; i < 26 * rounds; ++i) b.device->NewChannelNumber();
    const auto tune = Read(dir, "mus1");
    b.device->SetTune(std::make_shared<MemoryTune>(tune, kRate * 30));
    b.device->StartTune();
    std::vector<std::pair<Samples, size_t>> started;  // each voice's sound and where it began
    std::vector<int16_t> out;
    for (int round = 0; round < rounds; ++round) {
      for (int k = 0; k < 26; ++k) {
        if (k == kMusicChannel) continue;
        b.device->Start(26 * round + k, Read(dir, kChannelFiles[k]));
        started.emplace_back(Read(dir, kChannelFiles[k]), out.size());
      }
      b.Mix(out, kRate * 40 / 1000);
    }
    b.Mix(out, kRate * 3);
    long beyond = 0;
    for (size_t i = 0; i < out.size(); ++i) {
      // The running sum in the mixer's order: the tune, then the voices.
      long sum = (*tune)[kRate * 30 + i] * 64 / 128;
      bool passed = false;
      for (const auto& [samples, from] : started) {
        if (i < from || i - from >= samples->size()) continue;
        sum += (*samples)[i - from] * 64 / 128;
        passed |= sum > 32767 || sum < -32768;
      }
      beyond += passed;
    }
    std::printf(
        "%2zu effects and the battle tune at once: %5ld samples whose running sum passes "
        "16 bits\n",
        started.size(), beyond);
    if (mix_to) {
      std::ofstream(std::string(mix_to) + "." + std::to_string(started.size()), std::ios::binary)
          .write(reinterpret_cast<const char*>(out.data()), out.size() * sizeof(int16_t));
    }
  }
  return 0;
}

int Steady(const std::string& dir) {
  Bench b;
  b.device->SetTune(std::make_shared<MemoryTune>(Read(dir, "mus1")));
  b.device->StartTune();
  std::vector<int16_t> out;
  for (int k = 0; k < 26; ++k) {
    if (k == kMusicChannel) continue;
    b.device->Start(k, Read(dir, kChannelFiles[k]));
    b.Mix(out, kRate / 3);
  }
  b.Mix(out, kRate * 2);
  std::fwrite(out.data(), sizeof(int16_t), out.size(), stdout);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 2 ? argv[1] : "";
  if (mode == "cuts") return Cuts(argv[2], argc > 3 ? std::atoi(argv[3]) : 300);
  if (mode == "sums") return Sums(argv[2], argc > 3 ? argv[3] : nullptr);
  if (mode == "steady") return Steady(argv[2]);
  std::cerr << "usage: mix_cuts cuts RUN_DIR [COUNT] | mix_cuts sums RUN_DIR [MIX] | mix_cuts "
               "steady RUN_DIR\n";
  return 2;
}
