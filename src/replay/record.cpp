#include "replay/record.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "platform/cp1251.h"
#include "platform/error.h"
#include "platform/game_dirs.h"
#include "replay/names.h"
#include "replay/script.h"
#include "world/world.h"

namespace sim {

namespace {

// The state a replay checks at its end.
constexpr const char* ExpectedAtClose[] = {
    "GameState",          "WaveIndex",      "GameClock",         "TextGeneration",
    "Ship.Score",         "Ship.Lives",     "Ship.Energy",       "Ship.X",
    "alive.PlayerShells", "alive.Missiles", "alive.EnemyShells", "alive.EnemyShells2",
    "alive.EnemyShells3", "alive.Enemies",  "PlayerName",
};

std::string InputLine(const platform::LoopInput& input) {
  using Kind = platform::LoopInput::Kind;
  switch (input.What) {
    case Kind::KeyDown:
      return "down " + KeyWord(input.Value);
    case Kind::KeyUp:
      return "up " + KeyWord(input.Value);
    case Kind::Char:
      if (auto word = CharWord(static_cast<char>(input.Value))) return "char " + *word;
      return "# a typed character " + std::to_string(input.Value) + " the game ignores";
    case Kind::Focus:
      return input.Value ? "focus on" : "focus off";
    case Kind::Close:
      return "close";
  }
  return {};
}

// Mended: a table with a line longer than a replay takes is left out, as one it cannot write.
// The table as one scor line: each of its lines a text in double quotes, or empty when a line
// cannot be written so (a double quote in it, or bytes that are no 1251 text).
std::optional<std::string> ScorLine(const std::string& table) {
  std::string line = "scor";
  std::size_t at = 0;
  for (int n = 0; n < 20 && at < table.size(); ++n) {
    std::size_t end = table.find('\n', at);
    if (end == std::string::npos) end = table.size();
    std::string text = table.substr(at, end - at);
    at = end + 1;
    if (!text.empty() && text.back() == '\r') text.pop_back();
    const std::string utf8 = platform::Cp1251ToUtf8(text);
    if (text.find('"') != std::string::npos || platform::Utf8To1251(utf8) != text ||
        utf8.size() > ScorTextLimit)
      return std::nullopt;
    line += " \"" + utf8 + "\"";
  }
  return line;
}

// The player's own files, which a recording must never take the place of.
constexpr const char* PlayerFiles[] = {"scor", "tovek.cfg", "irventa.cfg"};

bool SameFile(const struct stat& a, const std::string& path) {
  struct stat b {};
  return ::stat(path.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool SamePlace(const std::string& a, const std::string& b) {
  std::error_code ec, ec2;
  const auto pa = std::filesystem::weakly_canonical(a, ec);
  const auto pb = std::filesystem::weakly_canonical(b, ec2);
  return !ec && !ec2 && pa == pb;
}

// Mended: a recording takes the place of none of the player's files, and a FIFO, a device or a
// directory is refused at once instead of holding the game before its window or being emptied.
// The recording's file, opened without waiting for a reader (a FIFO is refused, not waited
// on) and emptied only once it is known to be a plain file of its own.
std::FILE* OpenRecording(const std::string& path) {
  const auto refuse = [&](const std::string& why) {
    return platform::Error("cannot write the recording \"" + path + "\": " + why);
  };
  for (const char* name : PlayerFiles)
    if (SamePlace(path, platform::PlayerPath(name)))
      throw refuse("it is the game's own " + std::string(name));
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
  if (fd < 0) throw refuse(std::strerror(errno));
  struct stat st {};
  std::string why;
  if (::fstat(fd, &st) != 0)
    why = std::strerror(errno);
  else if (!S_ISREG(st.st_mode))
    why = S_ISDIR(st.st_mode) ? "it is a directory" : "it is not a regular file";
  for (const char* name : PlayerFiles)
    if (why.empty() && SameFile(st, platform::PlayerPath(name)))
      why = "it is the game's own " + std::string(name);
  if (why.empty() && (::ftruncate(fd, 0) != 0 || ::fcntl(fd, F_SETFL, 0) != 0))
    why = std::strerror(errno);
  std::FILE* file = why.empty() ? ::fdopen(fd, "wb") : nullptr;
  if (!file) {
    if (why.empty()) why = std::strerror(errno);
    ::close(fd);
    throw refuse(why);
  }
  return file;
}

}  // namespace

Recorder::Recorder(const std::string& path)
    : path_(path), last_flush_(std::chrono::steady_clock::now()) {
  file_ = OpenRecording(path);
}

Recorder::~Recorder() {
  if (file_) {
    FlushNow();
    std::fclose(file_);
  }
}

void Recorder::Start(uint64_t seed, const std::optional<std::string>& hall_of_fame) {
  Line("# Ирвента, recorded as it was played: irventa-sim FILE or irventa --replay FILE plays it");
  Line("# again (docs/replays.md).");
  Line("seed " + std::to_string(seed));
  const std::optional<std::string> scor = hall_of_fame ? ScorLine(*hall_of_fame) : std::nullopt;
  if (scor)
    Line(*scor);
  else
    Line("# The hall of fame could not be recorded: a replay reads its own.");
  NoteState();
  FlushNow();
}

void Recorder::Set(const std::string& name, const std::string& value) {
  Line("set " + name + " " + value);
  FlushNow();
}

void Recorder::Ticks(int64_t now, bool retimed) {
  if (retimed || overdue_) {
    // The batch must fire as the window's loop fired it: everything due by `now`, each timer
    // once, at that very time.
    WaitToTarget();
    if (now > pos_) Line("busy " + std::to_string(now - pos_));
    Line("wait 0");
    pos_ = target_ = now;
    overdue_ = false;
  } else {
    // Ticks that took no time from the clock fire alike at their due times.
    target_ = now;
  }
  NoteState();
  FlushEverySecond();
}

void Recorder::Input(int64_t now, const platform::LoopInput& input, bool retimed) {
  WaitToTarget();
  // A handler that took a due time from the clock must see the window's time; the ticks that
  // fell due meanwhile fire after it, as they did in the window.
  if (retimed && now > pos_) {
    Line("busy " + std::to_string(now - pos_));
    pos_ = target_ = now;
    overdue_ = true;
  }
  Line(InputLine(input));
  NoteState();
  FlushEverySecond();
}

void Recorder::Finish() {
  if (!file_) return;
  WaitToTarget();
  Line("# The state at closing: a replay checks that it ends the same.");
  const Names names;
  for (const char* name : ExpectedAtClose)
    if (auto value = names.Get(name)) Line(std::string("expect ") + name + " == " + value->Show());
  FlushNow();
  if (std::fclose(file_) != 0 && !failed_)
    std::cerr << "irventa: the recording \"" << path_
              << "\" is incomplete: " << std::strerror(errno) << '\n';
  file_ = nullptr;
}

void Recorder::Line(const std::string& text) {
  pending_ += text;
  pending_ += '\n';
}

void Recorder::WaitToTarget() {
  if (target_ <= pos_) return;
  Line("wait " + std::to_string(target_ - pos_));
  pos_ = target_;
}

void Recorder::NoteState() {
  if (GameState == last_state_) return;
  WaitToTarget();
  last_state_ = GameState;
  Line("# GameState " + std::to_string(GameState));
}

void Recorder::FlushNow() {
  last_flush_ = std::chrono::steady_clock::now();
  if (!file_ || failed_ || pending_.empty()) return;
  // Whole lines in one write: a recording cut short by a kill ends on a complete line.
  const bool written = std::fwrite(pending_.data(), 1, pending_.size(), file_) == pending_.size() &&
                       std::fflush(file_) == 0;
  pending_.clear();
  if (!written) {
    failed_ = true;
    std::cerr << "irventa: the recording \"" << path_ << "\" stopped: " << std::strerror(errno)
              << '\n';
  }
}

void Recorder::FlushEverySecond() {
  if (std::chrono::steady_clock::now() - last_flush_ < std::chrono::seconds(1)) return;
  WaitToTarget();
  FlushNow();
}

}  // namespace sim
