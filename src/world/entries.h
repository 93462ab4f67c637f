#pragma once
// Small helpers the rules share: the search for a free entry of a table, and rounding to a
// place.
#include <cmath>
#include <cstdint>

#include "world/table.h"

// The first entry among 1..last whose Active flag is clear, or 0 when every one is taken.
template <typename T, int N>
int FirstFreeEntry(const Table<T, N>& table, int last = N) {
  for (int i = 1; i <= last; ++i)
    if (!table[i].Active) return i;
  return 0;
}

// A double as the nearest integer, a value exactly halfway going to the even neighbour: the
// place of an effect or a diamond, a sprite's turn.
inline int32_t Nearest(double value) {
  return static_cast<int32_t>(std::nearbyint(value));
}
