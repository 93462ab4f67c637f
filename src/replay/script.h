#pragma once
// The script language of irventa-sim: one command a line, '#' starts a comment.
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
  // writes_files: shot and dump may write files (not so for a replay in the window, whose
  // script may come from anyone).
  Runner(platform::DrivenBackend& backend, bool realtime, bool writes_files = true);
  // Runs the script's lines; messages about failures go to err.
  Outcome Run(const std::string& script_name, std::istream& script, std::ostream& err);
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

  void Wait(int64_t ms);
  void WaitRealtime(int64_t ms);
  void WatchTimers();

  platform::DrivenBackend& backend_;
  Names names_;
  bool realtime_;
  bool writes_files_;
  std::map<std::string, TimerFigures> figures_;
  double wall_start_ms_ = 0;
  double last_sample_ms_ = 0;
  int line_number_ = 0;
  std::string line_text_;
};

}  // namespace sim
