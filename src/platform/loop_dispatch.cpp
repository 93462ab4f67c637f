#include "platform/detail/loop_dispatch.h"

namespace platform::detail {

namespace {

class Play final : public LoopDispatch {
 public:
  explicit Play(Clock& wall) : wall_(wall) {}
  Clock& TimerClock() override { return wall_; }
  void Ticks(Scheduler& timers) override { timers.RunDue(); }
  void Input(Scheduler&, const LoopInput&, const std::function<void()>& deliver) override {
    deliver();
  }

 private:
  Clock& wall_;
};

class Record final : public LoopDispatch {
 public:
  Record(Clock& wall, LoopObserver& recorder) : wall_(wall), recorder_(recorder) {}
  Clock& TimerClock() override { return held_; }

  void Ticks(Scheduler& timers) override {
    int fired = 0;
    int64_t now = 0;
    const bool retimed = Held(timers, now, [&] { fired = timers.RunDue(); });
    if (fired > 0) recorder_.Ticks(now, retimed);
  }

  void Input(Scheduler& timers, const LoopInput& input,
             const std::function<void()>& deliver) override {
    int64_t now = 0;
    const bool retimed = Held(timers, now, deliver);
    recorder_.Input(now, input, retimed);
  }

 private:
  // One dispatch with the clock held at the moment it starts (`now`); true when a due time was
  // taken from the clock on the way, so that a replay must run it at exactly that time.
  bool Held(Scheduler& timers, int64_t& now, const std::function<void()>& fn) {
    now = wall_.NowMs();
    held_.Set(now);
    const int64_t before = timers.Retimings();
    fn();
    return timers.Retimings() != before;
  }

  Clock& wall_;
  LoopObserver& recorder_;
  VirtualClock held_;
};

}  // namespace

std::unique_ptr<LoopDispatch> PlayDispatch(Clock& wall) {
  return std::make_unique<Play>(wall);
}

std::unique_ptr<LoopDispatch> RecordDispatch(Clock& wall, LoopObserver& recorder) {
  return std::make_unique<Record>(wall, recorder);
}

}  // namespace platform::detail
