#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/timer.h"

namespace platform {
namespace {

class SchedulerTest : public ::testing::Test {
 protected:
  VirtualClock clock;
  Scheduler scheduler{clock};
  std::vector<std::string> fired;

  std::unique_ptr<Timer> Make(const std::string& name, int interval, bool enabled = true,
                              bool only_while_active = false) {
    auto t = std::make_unique<Timer>(scheduler, name, interval, enabled, only_while_active);
    t->OnTimer = [this, name] { fired.push_back(name + "@" + std::to_string(clock.NowMs())); };
    return t;
  }
  void AdvanceTo(int64_t ms) { scheduler.AdvanceTo(clock, ms); }
};

TEST_F(SchedulerTest, TimersDueTogetherFireInOrderOfAddition) {
  auto frame = Make("DXTimer1", 20, true, true);
  auto logic = Make("Timer1", 15);
  auto fast = Make("Timer2", 100);
  auto slow = Make("Timer3", 500);
  auto life = Make("Timer4", 100);
  AdvanceTo(100);
  std::vector<std::string> at100(fired.end() - 3, fired.end());
  EXPECT_EQ(at100, (std::vector<std::string>{"DXTimer1@100", "Timer2@100", "Timer4@100"}));
  // Every tick of the first 60 ms, earliest first; at 60 the logic tick follows the frame.
  std::vector<std::string> first(fired.begin(), fired.begin() + 6);
  EXPECT_EQ(first, (std::vector<std::string>{"Timer1@15", "DXTimer1@20", "Timer1@30", "DXTimer1@40",
                                             "Timer1@45", "DXTimer1@60"}));
  EXPECT_EQ(logic->TickCount(), 6);
  EXPECT_EQ(frame->TickCount(), 5);
}

TEST_F(SchedulerTest, LateTimerFiresOnceAndKeepsItsRhythm) {
  auto t = Make("T", 20);
  // Slightly late: the next tick stays on the 20 ms grid.
  clock.Set(25);
  EXPECT_EQ(scheduler.RunDue(), 1);
  EXPECT_EQ(t->DueMs(), 40);
  // Very late: one tick, not a burst, and the next a full interval from now.
  clock.Set(200);
  EXPECT_EQ(scheduler.RunDue(), 1);
  EXPECT_EQ(t->DueMs(), 220);
  EXPECT_EQ(scheduler.RunDue(), 0);
}

TEST_F(SchedulerTest, SlowHandlersCannotHoldTheLoopInOneCall) {
  // Each tick takes longer than the interval, as on a machine that cannot keep up.
  auto t = Make("T", 1);
  t->OnTimer = [&] { clock.Advance(5); };
  clock.Set(1);
  EXPECT_EQ(scheduler.RunDue(), 1);
  EXPECT_EQ(clock.NowMs(), 6);
  // Due again already: the next call fires it once, due a full interval after that call.
  EXPECT_EQ(scheduler.RunDue(), 1);
  EXPECT_EQ(clock.NowMs(), 11);
  EXPECT_EQ(t->DueMs(), 7);
}

TEST_F(SchedulerTest, SwitchingOnStartsAFreshIntervalAndTheSameValueChangesNothing) {
  auto t = Make("T", 100);
  AdvanceTo(50);
  t->SetEnabled(true);  // already on: still due at 100
  EXPECT_EQ(t->DueMs(), 100);
  t->SetEnabled(false);
  AdvanceTo(170);
  EXPECT_TRUE(fired.empty());
  t->SetEnabled(true);
  AdvanceTo(269);
  EXPECT_TRUE(fired.empty());
  AdvanceTo(270);
  EXPECT_EQ(fired, (std::vector<std::string>{"T@270"}));
  t->SetInterval(100);  // same value
  EXPECT_EQ(t->DueMs(), 370);
}

TEST_F(SchedulerTest, ChangesFromAHandlerTakeEffectForTheNextTick) {
  auto a = Make("A", 100);
  auto b = Make("B", 100);
  auto c = Make("C", 100, false);
  // A stops B, which is due at the same instant, and starts C.
  a->OnTimer = [&] {
    fired.push_back("A");
    b->SetEnabled(false);
    c->SetEnabled(true);
  };
  AdvanceTo(100);
  EXPECT_EQ(fired, (std::vector<std::string>{"A"}));
  EXPECT_EQ(c->DueMs(), 200);
  AdvanceTo(200);
  EXPECT_EQ(fired, (std::vector<std::string>{"A", "A", "C@200"}));
}

TEST_F(SchedulerTest, AHandlerMayDestroyItsOwnTimer) {
  std::unique_ptr<Timer> t = Make("T", 10);
  t->OnTimer = [&] { t.reset(); };
  AdvanceTo(100);
  EXPECT_EQ(t, nullptr);
  EXPECT_TRUE(scheduler.Timers().empty());
}

TEST_F(SchedulerTest, StoppedOrIntervalZeroTimersNeverFire) {
  auto stopped = Make("stopped", 10, false);
  auto zero = Make("zero", 0);
  EXPECT_FALSE(scheduler.NextDue().has_value());
  AdvanceTo(10'000);
  EXPECT_TRUE(fired.empty());
}

TEST_F(SchedulerTest, FrameTimerTicksOnlyWhileActive) {
  auto frame = Make("frame", 20, true, true);
  auto logic = Make("logic", 15);
  scheduler.SetActive(false);
  AdvanceTo(300);
  EXPECT_EQ(frame->TickCount(), 0);
  EXPECT_EQ(logic->TickCount(), 20);
  EXPECT_EQ(scheduler.NextDue(), 315);
  // Back in front: a fresh interval.
  scheduler.SetActive(true);
  AdvanceTo(319);
  EXPECT_EQ(frame->TickCount(), 0);
  AdvanceTo(320);
  EXPECT_EQ(frame->TickCount(), 1);
}

TEST_F(SchedulerTest, DispatchWrapsEveryHandler) {
  auto t = Make("T", 10);
  int wrapped = 0;
  scheduler.Dispatch = [&](const std::function<void()>& fn) {
    ++wrapped;
    fn();
  };
  AdvanceTo(30);
  EXPECT_EQ(wrapped, 3);
  EXPECT_EQ(fired.size(), 3u);
}

TEST(SchedulerLifetimeTest, ATimerMayOutliveItsScheduler) {
  VirtualClock clock;
  auto scheduler = std::make_unique<Scheduler>(clock);
  Timer timer(*scheduler, "Timer4", 100, true);
  scheduler.reset();
  timer.SetEnabled(false);
  timer.SetInterval(50);
  EXPECT_EQ(timer.Interval(), 100);
}

TEST(WallClockTest, RunsForward) {
  WallClock clock;
  const int64_t start = clock.NowMs();
  EXPECT_GE(start, 0);
  EXPECT_LT(start, 1000);
  EXPECT_GE(clock.NowMs(), start);
}

}  // namespace
}  // namespace platform
