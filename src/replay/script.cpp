#include "replay/script.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <numeric>
#include <sstream>
#include <thread>

#include "combat/hits.h"
#include "files/hall_of_fame.h"
#include "missions/new_game.h"
#include "platform/cp1251.h"
#include "platform/keys.h"
#include "replay/dump.h"
#include "shell/form.h"
#include "world/random.h"
#include "world/world.h"

namespace sim {

namespace {

double WallMs() {
  using namespace std::chrono;
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

// Cuts a comment off: '#' at the start or after a blank, outside double quotes.
std::string Uncommented(const std::string& s) {
  bool quoted = false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '"') quoted = !quoted;
    if (s[i] == '#' && !quoted && (i == 0 || s[i - 1] == ' ' || s[i - 1] == '\t'))
      return s.substr(0, i);
  }
  return s;
}

// Words separated by blanks; a text in double quotes is one word, quotes included.
std::vector<std::string> Words(const std::string& s) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    if (i >= s.size()) break;
    std::size_t j = i;
    if (s[i] == '"') {
      j = s.find('"', i + 1);
      j = j == std::string::npos ? s.size() : j + 1;
    } else {
      while (j < s.size() && s[j] != ' ' && s[j] != '\t') ++j;
    }
    out.push_back(s.substr(i, j - i));
    i = j;
  }
  return out;
}

// The text after the command: for type everything after the one blank that follows it, as
// written (comment signs and trailing blanks included); for the others the words before a
// comment.
std::string Arguments(const std::string& command, const std::string& line, std::string raw) {
  if (!raw.empty() && raw.back() == '\r') raw.pop_back();
  if (command == "type" || command == "char" || command == "text") {
    std::string after = raw.substr(raw.find(command) + command.size());
    if (!after.empty() && (after[0] == ' ' || after[0] == '\t')) after.erase(0, 1);
    return command == "char" ? Trim(after) : after;
  }
  return Trim(line.substr(command.size()));
}

const std::vector<std::pair<std::string, int>>& KeyNames() {
  static const std::vector<std::pair<std::string, int>> keys = {
      {"Left", platform::VK_LEFT},
      {"Right", platform::VK_RIGHT},
      {"Up", platform::VK_UP},
      {"Down", platform::VK_DOWN},
      {"Space", platform::VK_SPACE},
      {"Ctrl", platform::VK_CONTROL},
      {"F1", platform::VK_F1},
      {"F2", platform::VK_F2},
      {"F3", platform::VK_F3},
      {"F4", platform::VK_F4},
      {"F5", platform::VK_F5},
      {"F6", platform::VK_F6},
      {"Enter", platform::VK_RETURN},
      {"Esc", platform::VK_ESCAPE},
      {"Backspace", platform::VK_BACK},
      {"PickPrev", platform::VK_PICK_PREV},
      {"PickNext", platform::VK_PICK_NEXT},
      {"PickTake", platform::VK_PICK_TAKE},
      {"PickDrop", platform::VK_PICK_DROP}};
  return keys;
}

// The typed characters that have a name of their own.
const std::vector<std::pair<std::string, char>>& CharNames() {
  static const std::vector<std::pair<std::string, char>> chars = {
      {"Enter", '\r'}, {"Esc", '\x1b'}, {"Backspace", '\b'}, {"Space", ' '}};
  return chars;
}

std::optional<int> KeyCode(const std::string& name) {
  for (const auto& [n, code] : KeyNames())
    if (n == name) return code;
  auto v = ParseLiteral(name);
  if (v && v->type == Value::Type::Int && v->number >= 0 && v->number <= 255)
    return static_cast<int>(v->number);
  return std::nullopt;
}

std::optional<char> TypedChar(const std::string& name) {
  for (const auto& [n, ch] : CharNames())
    if (n == name) return ch;
  if (name.size() == 1 && name[0] > ' ' && name[0] < 0x7F) return name[0];
  return std::nullopt;
}

// Mended: parsed as a whole number and held to its range, never through a double whose
// conversion back is undefined past 2^63.
// A whole number written in decimal, low ... high; empty for anything else.
std::optional<int64_t> WholeNumber(const std::string& text, int64_t low, int64_t high) {
  int64_t v = 0;
  const char* begin = text.data() + (text.starts_with('+') ? 1 : 0);
  const char* end = text.data() + text.size();
  auto [stop, ec] = std::from_chars(begin, end, v);
  if (begin == end || ec != std::errc() || stop != end || v < low || v > high) return std::nullopt;
  return v;
}

// The lines a recording holds: what a player's game did, and the state to expect of it.
bool RecordingCommand(const std::string& command, const std::vector<std::string>& words) {
  static const char* const inputs[] = {"seed",  "scor", "wait",  "busy",  "down", "up",
                                       "press", "char", "focus", "close", "pad",  "expect"};
  for (const char* c : inputs)
    if (command == c) return true;
  return command == "set" && words.size() == 2 && IsRecordedOption(words[0]);
}

// Mended: the developer's writes stay below the work directory.
// Why shot or dump may not write the file; empty when it may. A script writes only below the
// work directory: a relative name without "..", through no link, onto a new or regular file.
std::string RefusedPath(const std::string& name) {
  namespace fs = std::filesystem;
  const fs::path path(name);
  const std::string quoted = "\"" + name + "\"";
  if (path.is_absolute()) return quoted + " is not below the work directory";
  fs::path at;
  std::error_code ec;
  for (const fs::path& part : path) {
    if (part == "..") return quoted + " leaves the work directory";
    at /= part;
    if (fs::is_symlink(fs::symlink_status(at, ec))) return quoted + " goes through a link";
  }
  const fs::file_status status = fs::status(at, ec);
  if (fs::exists(status) && !fs::is_regular_file(status)) return quoted + " is not a plain file";
  return {};
}

// Numbers and flags compare as numbers, texts as texts; a text never meets a number.
std::optional<bool> Compare(const Value& a, const std::string& op, const Value& b) {
  const bool ta = a.type == Value::Type::Text, tb = b.type == Value::Type::Text;
  if (ta != tb) return std::nullopt;
  const int c = ta ? a.text.compare(b.text) : (a.number < b.number ? -1 : a.number > b.number);
  if (op == "==") return c == 0;
  if (op == "!=") return c != 0;
  if (op == "<") return c < 0;
  if (op == "<=") return c <= 0;
  if (op == ">") return c > 0;
  if (op == ">=") return c >= 0;
  return std::nullopt;
}

}  // namespace

std::string KeyWord(int code) {
  for (const auto& [n, c] : KeyNames())
    if (c == code) return n;
  return std::to_string(code);
}

std::optional<std::string> CharWord(char ch) {
  for (const auto& [n, c] : CharNames())
    if (c == ch) return n;
  if (ch > ' ' && ch < 0x7F) return std::string(1, ch);
  return std::nullopt;
}

bool IsRecordedOption(const std::string& name) {
  return name == "AutoPause";
}

namespace {

// The script's next line from `at` on (without its newline), or empty at the end; a line past
// LineLimit is an error, said as `refused`.
std::optional<std::string> NextLine(const std::string& script, std::size_t& at, int number,
                                    const std::string& script_name, std::string& refused) {
  if (at >= script.size()) return std::nullopt;
  std::size_t end = script.find('\n', at);
  if (end == std::string::npos) end = script.size();
  const std::size_t from = at;
  at = end + 1;
  if (end - from > LineLimit) {
    refused = script_name + ":" + std::to_string(number) + ": error: a line of at most " +
              std::to_string(LineLimit) + " bytes is needed";
    return std::nullopt;
  }
  return script.substr(from, end - from);
}

}  // namespace

// Mended: a recording is data, not a program: a file from anyone is refused whole when one of
// its lines would write a variable or a file, before the first line runs.
std::string FirstLineNotOfARecording(const std::string& script_name, const std::string& script) {
  std::size_t at = 0;
  std::string refused;
  for (int number = 1;; ++number) {
    const std::optional<std::string> raw = NextLine(script, at, number, script_name, refused);
    if (!raw) return refused;
    const std::string line = Trim(Uncommented(Trim(*raw)));
    if (line.empty()) continue;
    const std::string command = line.substr(0, line.find_first_of(" \t"));
    if (!RecordingCommand(command, Words(line.substr(command.size()))))
      return script_name + ":" + std::to_string(number) + ": error: '" + command +
             "' is not a line of a recording (a developer's script runs with irventa-sim "
             "--trusted)";
  }
}

Runner::Runner(platform::DrivenBackend& backend, bool realtime, Language language)
    : backend_(backend), names_(backend), realtime_(realtime), language_(language) {
  if (!realtime_) return;
  wall_start_ms_ = last_sample_ms_ = WallMs();
  backend_.Clock().Set(0);
  for (platform::Timer* t : backend_.Timers().Timers()) {
    TimerFigures* f = &figures_[t->Name()];
    auto handler = t->OnTimer;
    t->OnTimer = [f, handler] {
      const double now = WallMs();
      if (f->last_tick_ms >= 0) f->intervals.push_back(now - f->last_tick_ms);
      f->last_tick_ms = now;
      ++f->fired;
      if (handler) handler();
    };
  }
}

Outcome Runner::Run(const std::string& script_name, std::istream& script, std::ostream& err) {
  std::ostringstream whole;
  whole << script.rdbuf();
  return Run(script_name, whole.str(), err);
}

Outcome Runner::Run(const std::string& script_name, const std::string& script, std::ostream& err) {
  if (language_ == Language::Recording) {
    const std::string refused = FirstLineNotOfARecording(script_name, script);
    if (!refused.empty()) {
      err << refused << "\n";
      return ScriptError;
    }
  }
  std::size_t at = 0;
  while (!backend_.Interrupted()) {
    std::string refused;
    const std::optional<std::string> raw =
        NextLine(script, at, line_number_ + 1, script_name, refused);
    if (!raw) {
      if (refused.empty()) break;
      err << refused << "\n";
      return ScriptError;
    }
    const std::string& raw_line = *raw;
    ++line_number_;
    line_text_ = Trim(raw_line);
    const std::string line = Trim(Uncommented(line_text_));
    if (line.empty()) continue;
    const std::string command = line.substr(0, line.find_first_of(" \t"));
    const std::string rest = Arguments(command, line, raw_line);
    Outcome outcome = Done;
    const std::string error = Execute(command, rest, err, outcome);
    if (!error.empty()) {
      err << script_name << ":" << line_number_ << ": error: " << error << "\n";
      return ScriptError;
    }
    if (outcome != Done) return outcome;
  }
  return Done;
}

void Runner::Wait(int64_t ms) {
  if (backend_.Closed()) return;  // the program has ended: no timer fires any more
  if (realtime_)
    WaitRealtime(ms);
  else
    backend_.Advance(ms);
}

// The virtual clock follows the wall clock: the loop sleeps until the next due tick and
// fires what is due, so a slow handler makes later ticks late, as in the game.
void Runner::WaitRealtime(int64_t ms) {
  const double until = WallMs() + static_cast<double>(ms);
  for (;;) {
    const double now = WallMs();
    WatchTimers();
    backend_.Clock().Set(static_cast<int64_t>(now - wall_start_ms_));
    backend_.Timers().RunDue();
    if (now >= until || backend_.Closed()) break;
    double next = until;
    if (auto due = backend_.Timers().NextDue())
      next = std::min(next, wall_start_ms_ + static_cast<double>(*due));
    const double sleep = next - WallMs();
    if (sleep > 0) std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(sleep));
  }
}

// Counts the time each timer was enabled since the last look, for its ticks due.
void Runner::WatchTimers() {
  const double now = WallMs();
  const double span = now - last_sample_ms_;
  last_sample_ms_ = now;
  const bool active = backend_.Timers().Active();
  for (platform::Timer* t : backend_.Timers().Timers()) {
    TimerFigures& f = figures_[t->Name()];
    const bool running = t->Enabled() && (active || !t->OnlyWhileActive());
    if (running && t->Interval() > 0)
      f.due += span / t->Interval();
    else
      f.last_tick_ms = -1;  // a stopped timer starts a fresh interval
  }
}

void Runner::ReportTimers(std::ostream& out) const {
  out << "timer     fired   due      mean ms  p99 ms\n";
  for (platform::Timer* t : backend_.Timers().Timers()) {
    const TimerFigures& f = figures_.at(t->Name());
    std::vector<double> iv = f.intervals;
    std::sort(iv.begin(), iv.end());
    const double mean =
        iv.empty() ? 0
                   : std::accumulate(iv.begin(), iv.end(), 0.0) / static_cast<double>(iv.size());
    const double p99 =
        iv.empty()
            ? 0
            : iv[std::min(
                  iv.size() - 1,
                  static_cast<std::size_t>(std::ceil(static_cast<double>(iv.size()) * 0.99)) - 1)];
    char row[128];
    std::snprintf(row, sizeof row, "%-9s %-7lld %-8.0f %-8.2f %.2f\n", t->Name().c_str(),
                  static_cast<long long>(f.fired), std::floor(f.due), mean, p99);
    out << row;
  }
}

std::string Runner::Execute(const std::string& command, const std::string& rest, std::ostream& err,
                            Outcome& outcome) {
  using Handler = std::string (Runner::*)(const Args&);
  static const std::vector<std::pair<std::string, Handler>> commands = {
      {"wait", &Runner::DoWait},       {"down", &Runner::DoKey},      {"up", &Runner::DoKey},
      {"press", &Runner::DoKey},       {"char", &Runner::DoChar},     {"type", &Runner::DoType},
      {"text", &Runner::DoText},       {"focus", &Runner::DoFocus},   {"set", &Runner::DoSet},
      {"newgame", &Runner::DoNewGame}, {"kill", &Runner::DoKill},     {"shot", &Runner::DoShot},
      {"dump", &Runner::DoDump},       {"expect", &Runner::DoExpect}, {"seed", &Runner::DoSeed},
      {"busy", &Runner::DoBusy},       {"close", &Runner::DoClose},   {"scor", &Runner::DoScor},
      {"pad", &Runner::DoPad},
  };
  if (language_ == Language::Recording && !RecordingCommand(command, Words(rest)))
    return "'" + command + "' is not a line of a recording";
  for (const auto& [name, handler] : commands)
    if (name == command) return (this->*handler)(Args{command, rest, Words(rest), err, outcome});
  return "unknown command '" + command + "'";
}

// Mended: a wait or busy line and all of them together are capped, so no script runs for days
// or moves the clock past what it can count.
std::optional<int64_t> Runner::TimeOf(const Args& a, std::string& error) {
  auto ms = a.words.size() == 1 ? WholeNumber(a.words[0], 0, WaitLimitMs) : std::nullopt;
  if (!ms) {
    error = a.command + " needs a number of milliseconds 0 ... " + std::to_string(WaitLimitMs);
    return std::nullopt;
  }
  if (*ms > TotalWaitLimitMs - waited_ms_) {
    error = "the script's waits and busy times come to more than " +
            std::to_string(TotalWaitLimitMs) + " ms";
    return std::nullopt;
  }
  waited_ms_ += *ms;
  return ms;
}

std::string Runner::DoWait(const Args& a) {
  std::string error;
  if (auto ms = TimeOf(a, error)) Wait(*ms);
  return error;
}

// The loop was busy: the clock moves on and nothing fires; what fell due meanwhile fires at
// the next wait, each timer once, as the window's loop fires its late timers.
std::string Runner::DoBusy(const Args& a) {
  std::string error;
  auto ms = TimeOf(a, error);
  if (ms && !backend_.Closed()) backend_.Clock().Advance(*ms);
  return error;
}

std::string Runner::DoSeed(const Args& a) {
  uint64_t seed = 0;
  const std::string w = a.words.size() == 1 ? a.words[0] : "";
  auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), seed);
  if (w.empty() || ec != std::errc() || end != w.data() + w.size())
    return "seed needs a whole number 0 ... 18446744073709551615";
  RandSeed(seed);
  return {};
}

// What the window's close box does.
std::string Runner::DoClose(const Args& a) {
  if (!a.words.empty()) return "close takes nothing";
  backend_.RequestClose();
  return {};
}

// The hall of fame the recorded game found, in the place of the table: rewritten in the work
// directory as the game rewrites it (held in memory by a replay in the window).
// Mended: a game that found the table empty recorded a bare scor, which replays; a line of the
// table is at most ScorTextLimit bytes.
std::string Runner::DoScor(const Args& a) {
  const std::string usage =
      "scor needs the table's lines: 0 ... 20 texts in double quotes, of at most " +
      std::to_string(ScorTextLimit) + " bytes each";
  if (a.words.size() > 20) return usage;
  std::string table;
  for (const std::string& word : a.words) {
    auto text = ParseLiteral(word);
    if (!text || text->type != Value::Type::Text || text->text.size() > ScorTextLimit) return usage;
    table += platform::Utf8To1251(text->text) + '\n';
  }
  backend_.Guarded([&] { ReplaceHallOfFame(table); });
  return {};
}

std::string Runner::DoKey(const Args& a) {
  auto key = a.words.size() == 1 ? KeyCode(a.words[0]) : std::nullopt;
  if (!key) return a.command + " needs a key: Left Right Up Down Space Ctrl F1 ... F6 or a code";
  if (a.command != "up") backend_.SendKeyDown(*key);
  if (a.command != "down") backend_.SendKeyUp(*key);
  return {};
}

std::string Runner::DoChar(const Args& a) {
  auto ch = TypedChar(a.rest);
  if (!ch) return "char needs Enter, Esc, Backspace, Space or one ASCII character";
  backend_.SendChar(*ch);
  return {};
}

// Mended: at most TypeLimit characters a line.
std::string Runner::DoType(const Args& a) {
  if (a.rest.empty()) return "type needs a text";
  if (a.rest.size() > TypeLimit)
    return "type types at most " + std::to_string(TypeLimit) + " characters a line";
  for (char ch : a.rest) backend_.SendChar(ch);
  return {};
}

// Typed as the window's text input delivers it: letters of another layout are dropped, or
// follow their keys with keys by position on.
std::string Runner::DoText(const Args& a) {
  if (a.rest.empty()) return "text needs a text";
  if (a.rest.size() > TypeLimit)
    return "text types at most " + std::to_string(TypeLimit) + " bytes a line";
  backend_.SendText(a.rest);
  return {};
}

std::string Runner::DoFocus(const Args& a) {
  if (a.words.size() != 1 || (a.words[0] != "on" && a.words[0] != "off"))
    return "focus needs on or off";
  backend_.SetActive(a.words[0] == "on");
  return {};
}

// A gamepad through the window's mapping: `pad [N] press|down|up BUTTON`, `pad [N] stick X Y`
// (the left stick, -32768 .. 32767, down positive), `pad [N] unplug`; N is the pad, 1 when left
// out.
std::string Runner::DoPad(const Args& a) {
  const std::string usage =
      "pad needs [N] press|down|up BUTTON, [N] stick X Y or [N] unplug; BUTTON is one of"
      " A B X LB RB Start Back Up Down Left Right";
  std::vector<std::string> w = a.words;
  int pad = 1;
  if (!w.empty() && !w[0].empty() && std::isdigit(static_cast<unsigned char>(w[0][0]))) {
    const auto n = WholeNumber(w[0], 1, 16);
    if (!n) return usage;
    pad = static_cast<int>(*n);
    w.erase(w.begin());
  }
  if (w.size() == 1 && w[0] == "unplug") {
    backend_.SendPadRemoved(pad);
    return {};
  }
  if (w.size() == 3 && w[0] == "stick") {
    int x = 0, y = 0;
    for (auto [text, to] : {std::pair{w[1], &x}, std::pair{w[2], &y}}) {
      auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *to);
      if (ec != std::errc() || end != text.data() + text.size() || *to < -32768 || *to > 32767)
        return usage;
    }
    backend_.SendPadAxis(pad, platform::PadAxis::LeftX, x);
    backend_.SendPadAxis(pad, platform::PadAxis::LeftY, y);
    return {};
  }
  platform::PadButton button;
  if (w.size() != 2 || !platform::PadButtonNamed(w[1], button)) return usage;
  if (w[0] != "press" && w[0] != "down" && w[0] != "up") return usage;
  if (w[0] != "up") backend_.SendPadButton(pad, button, true);
  if (w[0] != "down") backend_.SendPadButton(pad, button, false);
  return {};
}

std::string Runner::DoSet(const Args& a) {
  if (a.words.size() != 2) return "set needs a name and a value";
  auto v = ParseLiteral(a.words[1]);
  if (!v) return "malformed value '" + a.words[1] + "'";
  return names_.Set(a.words[0], *v).value_or("");
}

// What Enter on the menu's first item does.
std::string Runner::DoNewGame(const Args& a) {
  if (!a.words.empty()) return "newgame takes nothing";
  backend_.Guarded([] {
    GameState = Battle;
    NewGame();
  });
  return {};
}

std::string Runner::DoKill(const Args& a) {
  if (a.words.size() != 1) return "kill needs all or an enemy number";
  if (a.words[0] == "all") {
    // The wave's own entries, as every scan over enemies covers them: entries past EnemySlots
    // may still hold a stale Alive from an earlier game's longer waves.
    for (int i = 1; i <= EnemySlots; ++i)
      if (Enemies[i].Alive) backend_.Guarded([i] { DestroyEnemy(i); });
    return {};
  }
  auto n = ParseLiteral(a.words[0]);
  if (!n || n->type != Value::Type::Int || n->number < 1 || n->number > EnemyCapacity)
    return "kill needs all or an enemy number 1 ... 50";
  backend_.Guarded([i = static_cast<int>(n->number)] { DestroyEnemy(i); });
  return {};
}

std::string Runner::DoShot(const Args& a) {
  if (a.words.size() != 1) return "shot needs a file name";
  if (const std::string refused = RefusedPath(a.words[0]); !refused.empty())
    return "shot: " + refused;
  try {
    backend_.Draw().SaveSnapshotPng(a.words[0]);
  } catch (const std::exception& e) {
    return std::string("shot: ") + e.what();
  }
  return {};
}

std::string Runner::DoDump(const Args& a) {
  if (a.words.size() != 1) return "dump needs a file name or -";
  const std::string json = DumpState(names_, backend_);
  if (a.words[0] == "-") {
    std::cout << json << std::flush;
    return {};
  }
  if (const std::string refused = RefusedPath(a.words[0]); !refused.empty())
    return "dump: " + refused;
  std::ofstream out(a.words[0], std::ios::binary);
  out << json;
  if (!out) return "dump: cannot write \"" + a.words[0] + "\"";
  return {};
}

std::string Runner::DoExpect(const Args& a) {
  const std::vector<std::string>& w = a.words;
  if (w.size() != 3) return "expect needs a name, an operator and a value";
  auto actual = names_.Get(w[0]);
  if (!actual) return "unknown name '" + w[0] + "'";
  auto wanted = ParseLiteral(w[2]);
  if (!wanted) return "malformed value '" + w[2] + "'";
  auto holds = Compare(*actual, w[1], *wanted);
  if (!holds) return "cannot compare " + w[0] + " " + w[1] + " " + w[2];
  if (!*holds) {
    a.err << "line " << line_number_ << ": " << line_text_ << ": failed, " << w[0] << " is "
          << actual->Show() << "\n";
    a.outcome = ExpectFailed;
  }
  return {};
}

}  // namespace sim
