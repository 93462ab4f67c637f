// The window loop's two ways of dispatching: play hands everything on at the wall clock's time;
// record holds the timers' clock still through each dispatch and tells the recording of it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/detail/loop_dispatch.h"

namespace platform {
namespace {

// A recording that writes down what it is told.
class Heard : public LoopObserver {
 public:
  void Ticks(int64_t now, bool retimed) override {
    said.push_back("ticks " + std::to_string(now) + (retimed ? " retimed" : ""));
  }
  void Input(int64_t now, const LoopInput& input, bool retimed) override {
    said.push_back("input " + std::to_string(static_cast<int>(input.What)) + " " +
                   std::to_string(input.Value) + " " + std::to_string(now) +
                   (retimed ? " retimed" : ""));
  }
  std::vector<std::string> said;
};

TEST(LoopDispatchTest, RecordHoldsTheClockThroughEachDispatchAndTellsTheRecording) {
  VirtualClock wall;
  wall.Set(1000);
  Heard heard;
  auto dispatch = detail::RecordDispatch(wall, heard);
  Scheduler timers(dispatch->TimerClock());
  // Made during the start-up: the clock stands at 0 whatever the wall says.
  Timer frame(timers, "DXTimer1", 20, true);
  Timer logic(timers, "Timer1", 15, false);
  EXPECT_EQ(frame.DueMs(), 20);
  std::vector<int64_t> seen;
  frame.OnTimer = [&] {
    seen.push_back(dispatch->TimerClock().NowMs());
    wall.Advance(7);  // a slow handler: the held clock does not move
    seen.push_back(dispatch->TimerClock().NowMs());
  };

  dispatch->Ticks(timers);  // late: fires once, its rhythm already past, retimed
  wall.Set(1010);
  dispatch->Ticks(timers);  // nothing due: nothing told
  dispatch->Input(timers, {LoopInput::Kind::KeyDown, 37},
                  [&] { seen.push_back(dispatch->TimerClock().NowMs()); });
  wall.Set(1020);
  dispatch->Input(timers, {LoopInput::Kind::Char, 13}, [&] { logic.SetEnabled(true); });

  EXPECT_EQ(seen, (std::vector<int64_t>{1000, 1000, 1010}));
  EXPECT_EQ(heard.said, (std::vector<std::string>{"ticks 1000 retimed", "input 0 37 1010",
                                                  "input 2 13 1020 retimed"}));
  EXPECT_EQ(logic.DueMs(), 1035);
}

TEST(LoopDispatchTest, PlayRunsTheTimersOnTheWallClockAndHandsInputsOn) {
  VirtualClock wall;
  auto dispatch = detail::PlayDispatch(wall);
  EXPECT_EQ(&dispatch->TimerClock(), &wall);
  Scheduler timers(dispatch->TimerClock());
  Timer frame(timers, "DXTimer1", 20, true);
  wall.Set(45);
  dispatch->Ticks(timers);
  EXPECT_EQ(frame.TickCount(), 1);
  EXPECT_EQ(frame.DueMs(), 65);  // its rhythm already past: one interval from now
  int delivered = 0;
  dispatch->Input(timers, {LoopInput::Kind::Focus, 1}, [&] { ++delivered; });
  EXPECT_EQ(delivered, 1);
}

}  // namespace
}  // namespace platform
