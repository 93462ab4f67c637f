#pragma once
// The scheduler's clock is injected: the wall clock for the game, a virtual clock for tests
// and the sim tool. Game logic never reads a clock itself.
#include <cstdint>

namespace platform {

class Clock {
 public:
  virtual ~Clock() = default;
  // Milliseconds since an arbitrary start.
  virtual int64_t NowMs() const = 0;
};

class VirtualClock : public Clock {
 public:
  int64_t NowMs() const override { return now_; }
  void Set(int64_t ms) { now_ = ms; }
  void Advance(int64_t ms) { now_ += ms; }

 private:
  int64_t now_ = 0;
};

class WallClock : public Clock {
 public:
  WallClock();
  int64_t NowMs() const override;

 private:
  int64_t start_ns_;
};

}  // namespace platform
