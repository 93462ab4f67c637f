/*
 * Draws from one 64-bit Mersenne Twister, which starts from seed 1 just as last_seed does. Later
 * seeds pass through RandSeed, which keeps the two in step, so RandomSeed's value can replay the
 * same draws.
 */
#include "world/random.h"

#include <chrono>
#include <random>

namespace {
std::mt19937_64& Generator() {
  static std::mt19937_64 gen(1);
  return gen;
}
uint64_t last_seed = 1;
}  // namespace

void Randomize() {
  RandSeed(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
           static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
}

void RandSeed(uint64_t seed) {
  last_seed = seed;
  Generator().seed(seed);
}

uint64_t RandomSeed() {
  return last_seed;
}

int32_t Random(int32_t n) {
  // Returns before drawing, so an empty range does not move the sequence on.
  if (n <= 0) return 0;
  return static_cast<int32_t>(Generator()() % static_cast<uint64_t>(n));
}
