#pragma once
// The game's one random generator: Random(n) is 0 .. n-1, Random(0) is 0.
// FormCreate seeds it from the clock; the sim tool and the tests seed it themselves.
#include <cstdint>

void Randomize();  // seeds from the clock
void RandSeed(uint64_t seed);
// The seed given last (a recording starts with the one FormCreate drew).
uint64_t RandomSeed();
int32_t Random(int32_t n);
