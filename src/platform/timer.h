#pragma once
// Timers of the window, fired one at a time on the one thread by a Scheduler.
//
// Rules kept by every backend:
// - switching a stopped timer on starts a fresh interval; setting the value it already has
//   changes nothing;
// - a late timer fires once, and its next tick is due one interval after the missed due time,
//   or one interval from now when that is already past: the mean rate stays exact and a slow
//   machine slows the game instead of bursting ticks;
// - timers due at the same instant fire in the order they were added to the scheduler
//   (the window adds DXTimer1, Timer1, Timer2, Timer3, Timer4);
// - a timer made "only while active" (the frame timer) ticks only while the window is the
//   active application.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class Clock;
class Scheduler;

class Timer {
 public:
  Timer(Scheduler& scheduler, std::string name, int interval_ms, bool enabled,
        bool only_while_active = false);
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  const std::string& Name() const { return name_; }
  int Interval() const { return interval_ms_; }
  void SetInterval(int ms);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool on);
  bool OnlyWhileActive() const { return only_while_active_; }

  // The tick handler.
  std::function<void()> OnTimer;

  // Ticks fired so far, and the due time of the next one (for reports and tests).
  int64_t TickCount() const { return ticks_; }
  int64_t DueMs() const { return due_ms_; }

 private:
  friend class Scheduler;
  Scheduler& scheduler_;
  std::string name_;
  int interval_ms_;
  bool enabled_;
  bool only_while_active_;
  int64_t due_ms_ = 0;
  int64_t ticks_ = 0;
  bool detached_ = false;  // the scheduler went first
};

class Scheduler {
 public:
  explicit Scheduler(Clock& clock);
  // Timers still alive stop ticking and may be destroyed later.
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;
  Clock& GetClock() const { return clock_; }

  // The window is the active application (the frame timer runs only then).
  void SetActive(bool active);
  bool Active() const { return active_; }

  // Wraps every handler call: the event loop puts its error report here.
  std::function<void(const std::function<void()>&)> Dispatch;

  // The earliest due time of an enabled timer that may tick now, if any.
  std::optional<int64_t> NextDue() const;
  // Fires every timer due at the clock's now, earliest first, ties in order of addition.
  // Returns the number of ticks fired.
  int RunDue();
  // Virtual clocks only: advances the clock to `until`, stopping at each due time on the way
  // and firing what is due there. `pace`, when given, is called with each time before the clock
  // reaches it (a replay in the window waits there for the wall clock); when it returns false
  // the clock stops where it is.
  void AdvanceTo(class VirtualClock& clock, int64_t until,
                 const std::function<bool(int64_t)>& pace = {});

  // How many times a due time was taken from the clock: a timer switched on or given a new
  // interval, the frame timer restarted by the window becoming active, a late tick whose
  // rhythm was already past. A recording notes exactly the handlers during which this moved.
  int64_t Retimings() const { return retimings_; }

  const std::vector<Timer*>& Timers() const { return timers_; }

 private:
  friend class Timer;
  void Add(Timer* t);
  void Remove(Timer* t);
  Clock& clock_;
  bool active_ = true;
  std::vector<Timer*> timers_;
  int64_t retimings_ = 0;
};

}  // namespace platform
