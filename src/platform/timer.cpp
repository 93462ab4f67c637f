#include "platform/timer.h"

#include <algorithm>

#include "platform/clock.h"

namespace platform {

Timer::Timer(Scheduler& scheduler, std::string name, int interval_ms, bool enabled,
             bool only_while_active)
    : scheduler_(scheduler),
      name_(std::move(name)),
      interval_ms_(interval_ms),
      enabled_(enabled),
      only_while_active_(only_while_active) {
  due_ms_ = scheduler_.GetClock().NowMs() + interval_ms_;
  scheduler_.Add(this);
}

Timer::~Timer() {
  if (!detached_) scheduler_.Remove(this);
}

void Timer::SetInterval(int ms) {
  if (ms == interval_ms_ || detached_) return;
  // A new interval restarts the count, as a window timer does when it is set again.
  interval_ms_ = ms;
  due_ms_ = scheduler_.GetClock().NowMs() + interval_ms_;
  ++scheduler_.retimings_;
}

void Timer::SetEnabled(bool on) {
  if (on == enabled_ || detached_) return;
  enabled_ = on;
  if (!on) return;
  due_ms_ = scheduler_.GetClock().NowMs() + interval_ms_;
  ++scheduler_.retimings_;
}

Scheduler::Scheduler(Clock& clock) : clock_(clock) {}

Scheduler::~Scheduler() {
  for (Timer* t : timers_) t->detached_ = true;
}

void Scheduler::SetActive(bool active) {
  if (active == active_) return;
  active_ = active;
  if (!active) return;
  // The frame timer counts a fresh interval from the moment the window is active again.
  const int64_t now = clock_.NowMs();
  for (Timer* t : timers_)
    if (t->only_while_active_) t->due_ms_ = now + t->interval_ms_;
  ++retimings_;
}

namespace {
// A timer with no interval never fires, as a window timer with interval 0 does not.
bool MayTick(const Timer& t, bool active) {
  return t.Enabled() && t.Interval() > 0 && (active || !t.OnlyWhileActive());
}
}  // namespace

std::optional<int64_t> Scheduler::NextDue() const {
  std::optional<int64_t> best;
  for (const Timer* t : timers_)
    if (MayTick(*t, active_) && (!best || t->DueMs() < *best)) best = t->DueMs();
  return best;
}

int Scheduler::RunDue() {
  // What is due at the start of the call fires, each timer once at most, so slow handlers on the
  // wall clock cannot keep the loop from its events.
  const int64_t now = clock_.NowMs();
  int fired = 0;
  for (;;) {
    Timer* next = nullptr;
    // The earliest due wins; among equals the first added, since only a strictly earlier one
    // replaces it.
    for (Timer* t : timers_)
      if (MayTick(*t, active_) && t->due_ms_ <= now && (!next || t->due_ms_ < next->due_ms_))
        next = t;
    if (!next) return fired;
    // A late timer fires once; the next tick keeps the rhythm unless that too is already past.
    const int64_t late_now = std::max(now, clock_.NowMs());
    int64_t due = next->due_ms_ + next->interval_ms_;
    if (due <= late_now) {
      due = late_now + next->interval_ms_;
      ++retimings_;
    }
    next->due_ms_ = due;
    ++next->ticks_;
    ++fired;
    // The handler may switch timers, make new ones or destroy this one: nothing of `next` is
    // touched after the call.
    std::function<void()> handler = next->OnTimer;
    if (!handler) continue;
    if (Dispatch)
      Dispatch(handler);
    else
      handler();
  }
}

void Scheduler::AdvanceTo(VirtualClock& clock, int64_t until,
                          const std::function<bool(int64_t)>& pace) {
  const auto paced = [&](int64_t to) { return !pace || pace(to); };
  if (!paced(clock.NowMs())) return;
  for (;;) {
    RunDue();
    std::optional<int64_t> due = NextDue();
    if (!due || *due > until) break;
    const int64_t to = std::max(*due, clock.NowMs());
    if (!paced(to)) return;
    clock.Set(to);
  }
  if (clock.NowMs() < until) {
    if (!paced(until)) return;
    clock.Set(until);
  }
  RunDue();
}

void Scheduler::Add(Timer* t) {
  timers_.push_back(t);
}

void Scheduler::Remove(Timer* t) {
  std::erase(timers_, t);
}

}  // namespace platform
