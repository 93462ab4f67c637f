// A game recorded on a loop that runs late replays on the virtual clock to the same state.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <regex>
#include <sstream>

#include "files/hall_of_fame.h"
#include "platform/keys.h"
#include "replay/dump.h"
#include "replay/names.h"
#include "replay/record.h"
#include "replay/script.h"
#include "support/game_fixture.h"
#include "world/random.h"

namespace {

using platform::LoopInput;
using Kind = platform::LoopInput::Kind;

struct TimedInput {
  int64_t at;
  LoopInput input;
};

// The window's recorded loop, on a wall clock of its own: each batch wakes after its due time
// by a little, now and then by a lot (a slow frame, a busy machine), handlers take time, and
// every input is handled at its own time between two batches, with the clock standing still
// during each dispatch as in the recorded window.
class LateLoop {
 public:
  LateLoop(platform::HeadlessBackend& backend, sim::Recorder& recorder)
      : backend_(backend), recorder_(recorder) {}

  void Play(std::vector<TimedInput> inputs, int64_t until) {
    std::size_t next = 0;
    while (wall_ < until && !backend_.Closed()) {
      const int64_t due = backend_.Timers().NextDue().value_or(wall_ + 500);
      const int64_t wake = std::max(wall_, due) + Lateness();
      if (next < inputs.size() && inputs[next].at <= wake) {
        wall_ = std::max(wall_, inputs[next].at);
        Input(inputs[next++].input);
        wall_ += Pick(0, 2);
      } else {
        wall_ = wake;
        Batch();
        wall_ += Pick(0, 3) == 0 ? Pick(0, 12) : 0;  // the handlers' own time
      }
    }
  }

 private:
  int64_t Pick(int from, int to) { return std::uniform_int_distribution<int>(from, to)(rng_); }
  int64_t Lateness() {
    const int64_t roll = Pick(0, 99);
    return roll < 70 ? Pick(0, 2) : roll < 95 ? Pick(3, 25) : Pick(40, 160);
  }

  template <typename Fn>
  bool Dispatch(Fn&& fn) {
    backend_.Clock().Set(wall_);
    const int64_t before = backend_.Timers().Retimings();
    fn();
    return backend_.Timers().Retimings() != before;
  }
  void Batch() {
    int fired = 0;
    const bool retimed = Dispatch([&] { fired = backend_.Timers().RunDue(); });
    if (fired > 0) recorder_.Ticks(wall_, retimed);
  }
  void Input(const LoopInput& in) {
    const bool retimed = Dispatch([&] {
      switch (in.What) {
        case Kind::KeyDown:
          return backend_.SendKeyDown(in.Value);
        case Kind::KeyUp:
          return backend_.SendKeyUp(in.Value);
        case Kind::Char:
          return backend_.SendChar(static_cast<char>(in.Value));
        case Kind::Focus:
          return backend_.SetActive(in.Value != 0);
        case Kind::Close:
          return backend_.RequestClose();
      }
    });
    recorder_.Input(wall_, in, retimed);
  }

  platform::HeadlessBackend& backend_;
  sim::Recorder& recorder_;
  std::mt19937 rng_{20261218};
  int64_t wall_ = 0;
};

// A battle: a new game, fire held with auto-repeat, the ship steered, a pause, the window
// losing and regaining the focus, a ship blown up, Esc back to the menu, a second game, and the
// close box.
std::vector<TimedInput> Battle() {
  using namespace platform;
  std::vector<TimedInput> in = {
      {300, {Kind::Char, '\r'}},
      {1000, {Kind::KeyDown, VK_SPACE}},
      {1303, {Kind::KeyDown, VK_RIGHT}},
      {1717, {Kind::KeyUp, VK_RIGHT}},
      {1751, {Kind::KeyDown, VK_LEFT}},
      {2298, {Kind::KeyUp, VK_LEFT}},
      {2501, {Kind::Char, 'p'}},
      {3207, {Kind::Char, 'p'}},
      {3611, {Kind::Focus, 0}},
      {4109, {Kind::Focus, 1}},
      {4500, {Kind::KeyDown, VK_F2}},
      {4623, {Kind::KeyUp, VK_F2}},
      {5000, {Kind::KeyUp, VK_SPACE}},
      {8000, {Kind::Char, '\x1b'}},
      {8400, {Kind::Char, '\r'}},
      {9100, {Kind::KeyDown, VK_SPACE}},
      {11000, {Kind::Close}},
  };
  for (int64_t at = 1500; at < 2000; at += 33) in.push_back({at, {Kind::KeyDown, VK_SPACE}});
  std::stable_sort(in.begin(), in.end(), [](auto& a, auto& b) { return a.at < b.at; });
  return in;
}

// The dump without the sound log's times: a tick replayed at its due time plays its sound
// then, where the window played it at the moment its late batch ran.
nlohmann::json State(platform::HeadlessBackend& backend) {
  nlohmann::json state = nlohmann::json::parse(sim::DumpState(sim::Names(backend), backend));
  for (auto& sound : state["sounds"]) sound.erase("time");
  return state;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The game in a copy of the run files: a replay rewrites the hall of fame it starts from.
class ReplayTest : public GameInCopyTest {
 protected:
  // A recording of this game: Enter, and the close box a moment later.
  std::string RecordShortGame() {
    {
      sim::Recorder recorder(path_);
      recorder.Start(RandomSeed(), HallOfFameText());
      LateLoop(Backend(), recorder).Play({{200, {Kind::Char, '\r'}}, {900, {Kind::Close}}}, 2000);
      recorder.Finish();
    }
    return ReadAll(path_);
  }
  const std::string path_ = "recording.sim";
  sim::Outcome Replay(const std::string& script, std::string* errors = nullptr) {
    Restart();
    std::istringstream in(script);
    std::ostringstream err;
    // What the recorder writes is a recording: the language a stranger's file is held to.
    sim::Runner runner(Backend(), false, sim::Language::Recording);
    const sim::Outcome outcome = runner.Run("recording", in, err);
    if (errors) *errors = err.str();
    return outcome;
  }
};

TEST_F(ReplayTest, LateLoopReplaysToTheSameState) {
  {
    sim::Recorder recorder(path_);
    recorder.Start(RandomSeed(), HallOfFameText());
    LateLoop(Backend(), recorder).Play(Battle(), 20000);
    recorder.Finish();
  }
  ASSERT_TRUE(Backend().Closed());
  const nlohmann::json recorded = State(Backend());
  ASSERT_EQ(recorded["GameState"], 2) << "the second game runs at the close";
  const std::string script = ReadAll(path_);
  // The loop really ran late: whole batches had to be fired at their own moment.
  EXPECT_NE(script.find("\nbusy "), std::string::npos);
  EXPECT_NE(script.find("\nexpect Ship.Score == "), std::string::npos);

  std::string errors;
  EXPECT_EQ(Replay(script, &errors), sim::Done) << errors;
  EXPECT_EQ(State(Backend()), recorded);

  // The control: the same inputs at the same times, with the late batches fired at their
  // due times instead, end elsewhere.
  const std::string on_time = std::regex_replace(script, std::regex("\nbusy "), "\nwait ");
  EXPECT_EQ(Replay(on_time), sim::ExpectFailed);
  EXPECT_NE(State(Backend()), recorded);
}

// With autopause on, the focus lost mid-battle pauses the game: the recording says so, and its
// replay pauses at the same moment; without that line it would fight on and end elsewhere.
TEST_F(ReplayTest, AutopauseIsRecordedAndReplayedWithTheGame) {
  Form().AutoPause = true;
  {
    sim::Recorder recorder(path_);
    recorder.Start(RandomSeed(), HallOfFameText());
    recorder.Set("AutoPause", "true");
    LateLoop(Backend(), recorder).Play(Battle(), 20000);
    recorder.Finish();
  }
  const nlohmann::json recorded = State(Backend());
  const std::string script = ReadAll(path_);
  ASSERT_NE(script.find("\nset AutoPause true\n"), std::string::npos) << script;
  EXPECT_EQ(Replay(script), sim::Done);
  EXPECT_EQ(State(Backend()), recorded);
  const std::string unpaused =
      std::regex_replace(script, std::regex("\nset AutoPause true\n"), "\n");
  EXPECT_EQ(Replay(unpaused), sim::ExpectFailed);
}

TEST_F(ReplayTest, RecordingStartsWithTheSeedAndNotesEachScreen) {
  RandSeed(987654321);
  const std::string script = RecordShortGame();
  EXPECT_NE(script.find("\nseed 987654321\nscor \"ирвента\" "), std::string::npos) << script;
  EXPECT_NE(script.find(" \"100\"\n# GameState 1\n"), std::string::npos) << script;
  EXPECT_NE(script.find("char Enter\n# GameState 2\n"), std::string::npos) << script;
  EXPECT_EQ(script.substr(script.rfind("\nclose\n")).find("wait"), std::string::npos)
      << "nothing fires after the close";
  EXPECT_EQ(Replay(script), sim::Done);
}

// The hall of fame decides whether a final score enters it: the replay starts from the table
// the recorded game found, whatever the table where it is replayed holds.
TEST_F(ReplayTest, ReplayStartsFromTheRecordedHallOfFame) {
  const std::string table = ReadAll("scor");
  const std::string script = RecordShortGame();
  files_.Write("scor", "x\n1\n");
  EXPECT_EQ(Replay(script), sim::Done);
  EXPECT_EQ(ReadAll("scor"), table);
}

// A line a script cannot carry leaves the table out; the replay reads its own.
TEST_F(ReplayTest, HallOfFameWithAQuoteIsLeftOut) {
  files_.Write("scor", "a \"b\"\n100\n");
  const std::string script = RecordShortGame();
  EXPECT_EQ(script.find("\nscor "), std::string::npos) << script;
  EXPECT_NE(script.find("# The hall of fame could not be recorded"), std::string::npos);
  EXPECT_EQ(Replay(script), sim::Done);
  EXPECT_EQ(ReadAll("scor"), "a \"b\"\n100\n");
}

TEST_F(ReplayTest, UnwritableRecordingIsRefusedWithTheReason) {
  try {
    sim::Recorder recorder("/nonexistent-dir/rec.sim");
    FAIL() << "no error";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("/nonexistent-dir/rec.sim"), std::string::npos);
    EXPECT_NE(std::string(e.what()).find("No such file"), std::string::npos);
  }
}

}  // namespace
