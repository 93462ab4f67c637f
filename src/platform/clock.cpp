/*
 * Counts milliseconds from the object's construction on the steady clock, so changing the system
 * time never makes it jump.
 */
#include "platform/clock.h"

#include <chrono>

namespace platform {

namespace {
int64_t SteadyNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
}  // namespace

WallClock::WallClock() : start_ns_(SteadyNs()) {}

int64_t WallClock::NowMs() const {
  return (SteadyNs() - start_ns_) / 1'000'000;
}

}  // namespace platform
