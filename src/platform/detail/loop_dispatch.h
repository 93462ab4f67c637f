#pragma once
// How the window's loop hands the game its timer ticks and its inputs: as they come (play), or
// with the timers' clock standing still through each dispatch and every dispatch told to a
// recording (record). The window reads the events and waits; this piece only dispatches.
#include <functional>
#include <memory>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/timer.h"

namespace platform::detail {

class LoopDispatch {
 public:
  virtual ~LoopDispatch() = default;
  // The clock the timers run on.
  virtual Clock& TimerClock() = 0;
  // Fires every timer due.
  virtual void Ticks(Scheduler& timers) = 0;
  // Hands the game one input; `deliver` does it.
  virtual void Input(Scheduler& timers, const LoopInput& input,
                     const std::function<void()>& deliver) = 0;
};

// Play: the timers on the wall clock, everything handed on as it comes.
std::unique_ptr<LoopDispatch> PlayDispatch(Clock& wall);
// Record: the timers' clock stands at 0 until the loop starts (the start-up sees the time a
// replay sees), and through each dispatch at the wall clock's time when it began, so that
// every handler of one dispatch sees the same time; each dispatch is told to `recorder`.
std::unique_ptr<LoopDispatch> RecordDispatch(Clock& wall, LoopObserver& recorder);

}  // namespace platform::detail
