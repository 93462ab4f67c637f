// The sound's side of a key, measured from outside with bench/block_clock.cpp's log of the mixed
// blocks (bench/measure_ear.sh runs it all):
//
//   ear_probe keys N LOG         presses Down N times through XTest, to the window that has the
//                                keyboard, a quarter of a second apart plus a random part of a
//                                block; each press's time (the steady clock, in nanoseconds, once
//                                the X server has taken it) goes to LOG
//   ear_probe latency KEYS BLOCKS  for each press made in silence, the time to the first block
//                                that sounds: "press I MS", then the median, p90, least, most
//   ear_probe gaps BLOCKS         whether a device that holds two blocks, fed as the blocks were
//                                handed over, would ever have run dry: how late the mixing
//                                thread came for each block, and every block that came too late
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kRate = 44100;
// A block louder than this sounds (the quietest effect's first block is far louder).
constexpr int kSilence = 64;

int64_t NowNs() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

struct Block {
  int64_t time;
  int samples, peak;
};

std::vector<Block> ReadBlocks(const char* path) {
  std::ifstream in(path);
  std::vector<Block> blocks;
  for (Block b; in >> b.time >> b.samples >> b.peak;) blocks.push_back(b);
  return blocks;
}

double Ms(int64_t ns) {
  return static_cast<double>(ns) / 1e6;
}

int Keys(int count, const char* log) {
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::cerr << "no X display\n";
    return 1;
  }
  const KeyCode down = XKeysymToKeycode(d, XK_Down);
  std::ofstream out(log);
  std::mt19937 random(31);
  std::uniform_int_distribution<int> part(0, 23'000);
  for (int i = 0; i < count; ++i) {
    std::this_thread::sleep_for(std::chrono::microseconds(250'000 + part(random)));
    XTestFakeKeyEvent(d, down, True, 0);
    XSync(d, False);
    out << NowNs() << '\n' << std::flush;
    XTestFakeKeyEvent(d, down, False, 0);
    XSync(d, False);
  }
  XCloseDisplay(d);
  return 0;
}

void PrintSpread(std::vector<double> ms) {
  if (ms.empty()) {
    std::printf("no press was timed\n");
    return;
  }
  std::sort(ms.begin(), ms.end());
  std::printf("%zu presses: median %.1f ms, p90 %.1f ms, least %.1f ms, most %.1f ms\n", ms.size(),
              ms[ms.size() / 2], ms[ms.size() * 9 / 10], ms.front(), ms.back());
}

int Latency(const char* keys_path, const char* blocks_path) {
  const auto blocks = ReadBlocks(blocks_path);
  std::ifstream in(keys_path);
  std::vector<double> ms;
  int i = 0;
  for (int64_t press; in >> press; ++i) {
    const auto after =
        std::find_if(blocks.begin(), blocks.end(), [&](const Block& b) { return b.time > press; });
    // The block before the press must be silent, or the press's own sound cannot be told.
    if (after == blocks.begin() || after == blocks.end() || after[-1].peak > kSilence) {
      std::printf("press %d not in silence\n", i);
      continue;
    }
    const auto sounds =
        std::find_if(after, blocks.end(), [](const Block& b) { return b.peak > kSilence; });
    if (sounds == blocks.end() || sounds->time - press > 1'000'000'000) {
      std::printf("press %d none\n", i);
      continue;
    }
    ms.push_back(Ms(sounds->time - press));
    std::printf("press %d %.2f\n", i, ms.back());
  }
  PrintSpread(ms);
  return 0;
}

// Whether a device that holds two blocks would have run dry. Such a device wakes the mixing
// thread when one block has played and one is left, so a block is in time when the thread comes
// back within a block's length of being woken. SDL's disk driver wakes it by sleeping a fixed
// whole number of milliseconds after each block (the block's length, rounded down), so a block's
// lateness is its interval from the one before less that sleep.
int Gaps(const char* blocks_path) {
  const auto blocks = ReadBlocks(blocks_path);
  if (blocks.size() < 2) {
    std::cerr << "no blocks in " << blocks_path << '\n';
    return 1;
  }
  const int block = blocks.front().samples;
  const int64_t block_ns = int64_t{block} * 1'000'000'000 / kRate;
  const int64_t sleep_ns = int64_t{block} * 1000 / kRate * 1'000'000;
  std::vector<double> late;
  int gaps = 0;
  for (size_t i = 1; i < blocks.size(); ++i) {
    const int64_t lateness = blocks[i].time - blocks[i - 1].time - sleep_ns;
    late.push_back(Ms(lateness));
    if (lateness > block_ns) {
      ++gaps;
      std::printf("gap at block %zu (%.1f s): %.1f ms late\n", i,
                  Ms(blocks[i].time - blocks.front().time) / 1000, Ms(lateness));
    }
  }
  std::sort(late.begin(), late.end());
  auto at = [&](double q) {
    return late[static_cast<size_t>(q * static_cast<double>(late.size() - 1))];
  };
  std::printf(
      "%zu blocks of %d samples (%.1f ms) over %.1f s: late by %.2f ms at the median, "
      "%.2f at p99, %.2f at p99.9, %.2f at most; %d gaps\n",
      blocks.size(), block, Ms(block_ns), Ms(blocks.back().time - blocks.front().time) / 1000,
      at(0.5), at(0.99), at(0.999), late.back(), gaps);
  return gaps > 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "keys" && argc == 4) return Keys(std::atoi(argv[2]), argv[3]);
  if (mode == "latency" && argc == 4) return Latency(argv[2], argv[3]);
  if (mode == "gaps" && argc == 3) return Gaps(argv[2]);
  std::cerr << "usage: ear_probe keys N LOG | ear_probe latency KEYS BLOCKS | ear_probe gaps "
               "BLOCKS\n";
  return 2;
}
