#pragma once
// The script language of irventa-sim: one command a line, '#' starts a comment.
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "replay/names.h"

namespace sim {

// How a run ends: 0 every line done, 1 an expectation failed, 2 a script error.
enum Outcome { Done = 0, ExpectFailed = 1, ScriptError = 2 };

// The two kinds of script. A recording is what `irventa --record` writes: the seed, the hall
// of fame and the options the game started with, the inputs, the waits and the expectations;
// it changes nothing but what a player could, and is what a stranger's file may hold. The
// developer's language adds the lines that write the game's variables and files (set, kill,
// newgame, type, shot, dump ...), for the project's own tests and scripts.
enum class Language { Recording, Developer };

// The caps on one script's time: a wait or busy line, and all of them together (virtual
// milliseconds).
constexpr int64_t WaitLimitMs = 3'600'000;
constexpr int64_t TotalWaitLimitMs = 86'400'000;
// The most characters one type line types, and the longest line of the table a scor line gives.
constexpr std::size_t TypeLimit = 256;
// The longest line of a script: a scor line of twenty full texts is under 1.5 KiB.
constexpr std::size_t LineLimit = 64 * 1024;
constexpr std::size_t ScorTextLimit = 64;
// The options of the game a recording sets as its game had them.
bool IsRecordedOption(const std::string& name);
// The first line of the script that a recording may not hold, as "NAME:LINE: error: ..."; empty
// when every line is a recording's.
std::string FirstLineNotOfARecording(const std::string& script_name, const std::string& script);

// How a script spells a key code for down / up, and a typed character for char (empty when
// the window never delivers it).
std::string KeyWord(int code);
std::optional<std::string> CharWord(char ch);

// Wall-clock figures of one timer in --realtime.
struct TimerFigures {
  int64_t fired = 0;
  double due = 0;                 // ticks due over the time it was enabled
  std::vector<double> intervals;  // ms between consecutive ticks while it stayed enabled
  double last_tick_ms = -1;
};

class Runner {
 public:
  // A recording runs only a recording's lines, and every one is checked before the first runs.
  // The developer's shot and dump write only below the working directory (no absolute name,
  // no "..", no link on the way).
  Runner(platform::DrivenBackend& backend, bool realtime, Language language = Language::Developer);
  // Runs the script's lines; messages about failures go to err.
  Outcome Run(const std::string& script_name, std::istream& script, std::ostream& err);
  // The same over a script held whole in memory.
  Outcome Run(const std::string& script_name, const std::string& script, std::ostream& err);
  // The --realtime figures: ticks fired against due, mean and 99th-percentile interval.
  void ReportTimers(std::ostream& out) const;

 private:
  // Empty on success, else the error text (a script error).
  std::string Execute(const std::string& command, const std::string& rest, std::ostream& err,
                      Outcome& outcome);
  // One line's command, its arguments as written and as words.
  struct Args {
    const std::string& command;
    const std::string& rest;
    std::vector<std::string> words;
    std::ostream& err;
    Outcome& outcome;
  };
  std::string DoWait(const Args& a);
  std::string DoKey(const Args& a);
  std::string DoChar(const Args& a);
  std::string DoType(const Args& a);
  std::string DoText(const Args& a);
  std::string DoFocus(const Args& a);
  std::string DoPad(const Args& a);
  std::string DoSet(const Args& a);
  std::string DoNewGame(const Args& a);
  std::string DoKill(const Args& a);
  std::string DoShot(const Args& a);
  std::string DoDump(const Args& a);
  std::string DoExpect(const Args& a);
  std::string DoSeed(const Args& a);
  std::string DoBusy(const Args& a);
  std::string DoClose(const Args& a);
  std::string DoScor(const Args& a);

  // The milliseconds of a wait or busy line, counted against the caps; empty with the error.
  std::optional<int64_t> TimeOf(const Args& a, std::string& error);
  void Wait(int64_t ms);
  void WaitRealtime(int64_t ms);
  void WatchTimers();

  platform::DrivenBackend& backend_;
  Names names_;
  bool realtime_;
  Language language_;
  int64_t waited_ms_ = 0;
  std::map<std::string, TimerFigures> figures_;
  double wall_start_ms_ = 0;
  double last_sample_ms_ = 0;
  int line_number_ = 0;
  std::string line_text_;
};

}  // namespace sim
