// The values a stranger's script could reach for: every variable at each end of what `set`
// takes for it, in a battle and before one, and the lines that once aborted the game. The game
// plays on (the sanitized build stops at any fault), and what `set` refuses is a script error.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "replay/names.h"
#include "replay/script.h"
#include "support/game_fixture.h"
#include "world/world.h"

namespace {

struct Played {
  sim::Outcome outcome;
  std::string err;
};

// On a copy of the game's files: a value may well end a game into the hall of fame.
class HostileValuesTest : public GameInCopyTest {
 protected:
  Played Play(const std::string& script) {
    sim::Runner runner(Backend(), false);
    std::ostringstream err;
    const sim::Outcome outcome = runner.Run("hostile", script, err);
    return {outcome, err.str()};
  }
};

// The names to try: every scalar and single record, the first entry of each table (the others
// are alike) and the mission rows the first two waves read.
std::vector<std::string> SweptNames(const sim::Names& names) {
  const std::regex entry(R"(^(\w+)\[(\d+)\](.*)$)");
  std::vector<std::string> all = names.Writable();
  std::smatch m;
  std::vector<std::string> out;
  for (const std::string& name : all) {
    if (!std::regex_match(name, m, entry)) {
      out.push_back(name);
      continue;
    }
    const int i = std::stoi(m[2]);
    if (i == 1 || (m[1] == "MissionRows" && i == 2)) out.push_back(name);
  }
  return out;
}

// The literals at the ends of what `set` takes for the name.
std::vector<std::string> Extremes(const sim::Names& names, const std::string& name) {
  const sim::Value now = *names.Get(name);
  if (now.type == sim::Value::Type::Flag) return {"true", "false"};
  if (name.starts_with("MissionRows"))
    return {"\"" + std::string(EnemyCapacity, '7') + "\"",
            "\"" + std::string(EnemyCapacity, '1') + "\"", "\"\""};
  if (now.type == sim::Value::Type::Text)
    return {"\"" + std::string(sim::NameTextLimit, 'W') + "\"", "\"\""};
  const sim::Bounds b = *names.BoundsOf(name);
  return {sim::Value::Int(b.low).Show(), sim::Value::Int(b.high).Show()};
}

// In a battle with every weapon firing, into the next wave; and set before a game starts.
constexpr const char* InBattle =
    "newgame\nwait 200\nset {}\ndown Space\ndown Ctrl\ndown Left\nwait 500\nup Left\n"
    "down Right\nwait 300\nup Space\nup Ctrl\nup Right\nkill all\nwait 600\nchar p\nchar p\n"
    "wait 100\n";
constexpr const char* BeforeBattle = "set {}\nchar Enter\nwait 600\nchar Esc\nwait 200\n";

std::string With(const char* script, const std::string& assignment) {
  std::string s = script;
  return s.replace(s.find("{}"), 2, assignment);
}

TEST_F(HostileValuesTest, EveryVariableAtEachEndOfItsRangePlaysOn) {
  std::vector<std::string> assignments;
  {
    const sim::Names names(Backend());
    for (const std::string& name : SweptNames(names))
      for (const std::string& value : Extremes(names, name))
        assignments.push_back(name + " " + value);
  }
  ASSERT_GT(assignments.size(), 300u);
  for (const std::string& assignment : assignments) {
    for (const char* script : {InBattle, BeforeBattle}) {
      Restart();
      const Played played = Play(With(script, assignment));
      EXPECT_NE(played.outcome, sim::ScriptError) << assignment << ": " << played.err;
    }
  }
}

// The lines that took the game down before `set` knew the ranges, and values just past them.
TEST_F(HostileValuesTest, ValuesPastTheirRangeAreRefusedWithTheLine) {
  struct Case {
    std::string script;
    const char* error;
  };
  const Case cases[] = {
      {"newgame\nset EnemySlots 51\nwait 5000\n", "hostile:2: error: a number 0 ... 50"},
      {"newgame\nset StarCount 51\n", "hostile:2: error: a number 0 ... 50"},
      {"newgame\nset ShellLimit 101\n", "hostile:2: error: a number 0 ... 100"},
      {"set EnemyShellLimit 51\n", "a number 0 ... 50"},
      {"set EnemyShell2Limit 21\n", "a number 0 ... 20"},
      {"set EnemyShell3Limit 11\n", "a number 0 ... 10"},
      {"set Ship.Energy 10000000\n", "a number -1000 ... 1000"},
      {"set Ship.EnergyPending -1\n", "a number 0 ... 1000"},
      {"set MissionRows[1] \"" + std::string(51, '1') + "\"\n", "at most 50 digits"},
      {"set MissionRows[1] \"12x\"\n", "only the enemy types 1 ... 7"},
      {"set PlayerName \"" + std::string(65, 'W') + "\"\n", "at most 64 bytes"},
      {"set Ship.Score 2147483648\n", "a number 0 ... 1000000000"},
      {"set HoldLength -2147483649\n", "a number -1000000000 ... 1000000000"},
      {"set Enemies[1].Type 8\n", "a number 1 ... 7"},
      {"set Ship.X 1e300\n", "a number -1000000 ... 1000000"},
      {"set GameState 13\n", "a number 0 ... 12"},
      {"set Enemies[1].Type 9223372036854775808\n", "a number"},
      {"wait 100000000000\n",
       "hostile:1: error: wait needs a number of milliseconds 0 ... 3600000"},
      {"wait 9223372036854775808\n", "wait needs a number of milliseconds"},
      {"busy 9223372036854775807\n", "busy needs a number of milliseconds"},
      {"wait -1\n", "wait needs a number of milliseconds"},
      {"busy 3600000\nwait 0\n", ""},
      {"pad 17 press A\n", "pad needs"},
      {"pad 99999999999999999999 press A\n", "pad needs"},
      {"seed 18446744073709551616\n", "seed needs a whole number"},
      {"kill 9223372036854775808\n", "kill needs all or an enemy number"},
      {"down 1e300\n", "down needs a key"},
      {"type " + std::string(257, 'W') + "\n", "type types at most 256 characters"},
      {"scor \"" + std::string(65, 'W') + "\"\n", "hostile:1: error: scor needs"},
      {"wait 0\n# " + std::string(70000, 'W') + "\n", "hostile:2: error: a line of at most 65536"},
  };
  for (const Case& c : cases) {
    Restart();
    const Played played = Play(c.script);
    if (*c.error == '\0') {
      EXPECT_EQ(played.outcome, sim::Done) << c.script << played.err;
      continue;
    }
    EXPECT_EQ(played.outcome, sim::ScriptError) << c.script;
    EXPECT_NE(played.err.find(c.error), std::string::npos) << c.script << " said: " << played.err;
  }
}

// A day of waits in all: a script past it stops at the line that passes it.
TEST_F(HostileValuesTest, TheWaitsOfAScriptTogetherAreCapped) {
  std::string script;
  for (int i = 0; i < 24; ++i) script += "busy 3600000\n";
  EXPECT_EQ(Play(script + "wait 0\n").outcome, sim::Done);
  Restart();
  const Played played = Play(script + "wait 1\n");
  EXPECT_EQ(played.outcome, sim::ScriptError);
  EXPECT_NE(played.err.find("hostile:25: error: the script's waits and busy times come to more"),
            std::string::npos)
      << played.err;
}

}  // namespace

namespace {

// A recording holds only what a player's game did; every line of the developer's language is
// refused by its number, however it is dressed.
TEST(RecordingLanguageTest, TheDevelopersLinesAreRefusedByTheirNumber) {
  const char* developers[] = {"set Ship.Score 5", "set AutoPause", "set PlayerName \"x\"",
                              "newgame",          "kill all",      "type abc",
                              "shot x.png",       "dump -",        "  dump out.json # a dump"};
  for (const char* line : developers) {
    const std::string refused = sim::FirstLineNotOfARecording(
        "r.sim", "seed 1\n# a comment: dump x\n\n" + std::string(line));
    EXPECT_NE(refused.find("r.sim:4: error: '"), std::string::npos) << line << ": " << refused;
  }
  EXPECT_EQ(sim::FirstLineNotOfARecording(
                "r.sim",
                "seed 1\nscor\nset AutoPause true\nwait 5\nbusy 3\ndown Left\nup Left\n"
                "press Space\nchar #\npad 2 press A\nfocus off\nclose\nexpect GameState == 1\n"),
            "");
}

}  // namespace
