#pragma once
// A fixed-capacity table numbered from 1, as the game's rules number it:
//   for (int i = 1; i <= EnemySlots; ++i) Enemies[i] ...
#include <array>
#include <cstdlib>

template <typename T, int N>
class Table {
 public:
  static constexpr int Capacity = N;
  T& operator[](int i) {
    if (i < 1 || i > N) std::abort();  // never write outside a table
    return items_[i - 1];
  }
  const T& operator[](int i) const {
    if (i < 1 || i > N) std::abort();
    return items_[i - 1];
  }
  T* begin() { return items_.data(); }
  T* end() { return items_.data() + N; }
  const T* begin() const { return items_.data(); }
  const T* end() const { return items_.data() + N; }

 private:
  std::array<T, N> items_{};
};
