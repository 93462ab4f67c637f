#include "files/options.h"

#include <cerrno>
#include <optional>

#include "platform/error.h"
#include "platform/files.h"
#include "platform/game_dirs.h"

namespace {

// Beside tovek.cfg.
std::string OptionsPath() {
  return platform::PlayerPath(OptionsFile);
}

// Strips CR as well, so a file with CR LF breaks reads the same as one with LF. The result is a
// view into s, empty when s is all blanks.
std::string_view Trim(std::string_view s) {
  const size_t first = s.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const size_t last = s.find_last_not_of(" \t\r");
  return s.substr(first, last - first + 1);
}

// The name and value of a `name = value` line; nothing for a blank line or a comment.
struct Setting {
  // Both are views into the text being split and must not outlive it.
  std::string_view name, value;
};
enum class LineKind { Empty, Setting, Damaged };
// Only the first `=` divides, so `a = b = c` gives the name `a` and the value `b = c`. `scale =`
// is still a Setting, with an empty value that Scale then refuses.
LineKind Split(std::string_view line, Setting& out) {
  line = Trim(line);
  if (line.empty() || line.front() == '#') return LineKind::Empty;
  const size_t eq = line.find('=');
  if (eq == std::string_view::npos) return LineKind::Damaged;
  out = {Trim(line.substr(0, eq)), Trim(line.substr(eq + 1))};
  return out.name.empty() ? LineKind::Damaged : LineKind::Setting;
}

// Matches whole words in lower case only: `On` gives nothing, which Apply reports as a bad value.
std::optional<bool> Switch(std::string_view v) {
  for (const char* on : {"on", "yes", "true", "1"})
    if (v == on) return true;
  for (const char* off : {"off", "no", "false", "0"})
    if (v == off) return false;
  return std::nullopt;
}

std::optional<int> Scale(std::string_view v) {
  // The size test comes first, so v[0] exists when it is read. Comparing one character works only
  // while MaxScale is a single digit; `10` and `02` are refused for their length.
  if (v.size() != 1 || v[0] < '0' + MinScale || v[0] > '0' + MaxScale) return std::nullopt;
  return v[0] - '0';
}

// A damaged file is said line by line only for its first few lines.
constexpr std::size_t ProblemsShown = 5;

// Quoted for a message, cut short when a damaged file holds a very long line.
std::string Quoted(std::string_view s) {
  constexpr size_t kLongest = 60;
  return "\"" + std::string(s.substr(0, kLongest)) + (s.size() > kLongest ? "...\"" : "\"");
}

// Applies one setting; false when the option is unknown or the value not one it takes.
bool Apply(const Setting& s, GameOptions& o) {
  if (s.name == "scale") {
    const std::optional<int> v = Scale(s.value);
    if (v) o.Scale = *v;
    return v.has_value();
  }
  if (s.name == "language") {
    const std::optional<Language> v = LanguageOfCode(s.value);
    if (v) o.Lang = *v;
    return v.has_value();
  }
  bool* flag = s.name == "fullscreen"         ? &o.Fullscreen
               : s.name == "smooth"           ? &o.Smooth
               : s.name == "autopause"        ? &o.AutoPause
               : s.name == "keys_by_position" ? &o.KeysByPosition
               : s.name == "ask_before_esc"   ? &o.AskBeforeEsc
                                              : nullptr;
  const std::optional<bool> v = Switch(s.value);
  if (flag && v) *flag = *v;
  return flag && v;
}

// Apply answers false for an unknown name and for a bad value alike; this tells them apart, so
// each gets its own message.
bool Known(std::string_view name) {
  for (const OptionEntry& e : OptionEntries())
    if (name == e.Name) return true;
  return false;
}

// Mended: a file of junk is said in a few lines and a count, not in a message a line.
void CountTheRest(ParsedOptions& parsed) {
  if (parsed.Problems.size() <= ProblemsShown) return;
  const std::size_t more = parsed.Problems.size() - ProblemsShown;
  parsed.Problems.resize(ProblemsShown);
  parsed.Problems.push_back(std::string(OptionsFile) + ": " + std::to_string(more) +
                            " more lines damaged or unknown; ignored");
}

}  // namespace

const std::vector<OptionEntry>& OptionEntries() {
  static const std::vector<OptionEntry> entries = {
      {"scale", "1 .. 6", "the window's first size, that many times 642 x 450 (default 1)"},
      {"fullscreen", "on | off",
       "start on the whole screen; F11 and Alt+Enter set it (default off)"},
      {"smooth", "on | off", "scale the picture smoothly instead of in sharp pixels (default off)"},
      {"autopause", "on | off",
       "leaving the window in a battle pauses the game as \"p\" does; \"p\" goes on (default off)"},
      {"keys_by_position", "on | off",
       "\"p\", \"1\", \"2\" and the name's letters follow the key pressed whatever layout is "
       "active, so \"з\" pauses (default off: letters of another layout are ignored)"},
      {"ask_before_esc", "on | off",
       "Esc in a battle asks first: Enter or Esc again leaves, any other key goes back "
       "(default off)"},
      {"language", "ru | en", "the words of the game: Russian or English (default ru)"},
  };
  return entries;
}

ParsedOptions ParseOptions(std::string_view text) {
  ParsedOptions parsed;
  GameOptions& o = parsed.Options;
  int number = 0;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    ++number;
    const std::string where = std::string(OptionsFile) + " line " + std::to_string(number) + ": ";
    Setting s;
    switch (Split(line, s)) {
      case LineKind::Empty:
        break;
      case LineKind::Damaged:
        parsed.Problems.push_back(where + Quoted(Trim(line)) + " is not `name = value`; ignored");
        break;
      case LineKind::Setting:
        if (!Known(s.name)) {
          parsed.Problems.push_back(where + "unknown option " + Quoted(s.name) + "; ignored");
        } else if (!Apply(s, o)) {
          for (const OptionEntry& e : OptionEntries())
            if (s.name == e.Name)
              parsed.Problems.push_back(where + std::string(e.Name) + " takes " + e.Values +
                                        ", not " + Quoted(s.value) + "; the default is used");
        }
        break;
    }
  }
  CountTheRest(parsed);
  return parsed;
}

// Mended: read as the game's other files are, without waiting and at most 4 KiB: a FIFO, a
// device or a link to /dev/zero in its place is said once and the defaults are used.
ParsedOptions ReadOptions() {
  // A run that cannot write keeps its options in memory.
  if (const std::string* held = platform::HeldPlayerFile(OptionsFile)) return ParseOptions(*held);
  try {
    return ParseOptions(platform::ReadRegularFile(OptionsPath(), OptionsLimit));
  } catch (const platform::FileError& e) {
    if (e.Code == ENOENT) return {};
    ParsedOptions none;
    none.Problems.push_back(std::string(e.what()) + "; the options have their defaults");
    return none;
  }
}

// Setting scale to 4 in `scale = 2`, `# x`, `scale = 3` gives `scale = 4`, `# x`: the first place
// is kept and repeats go.
std::string WithOption(std::string_view text, std::string_view name, std::string_view value) {
  const std::string line = std::string(name) + " = " + std::string(value);
  std::string out;
  bool written = false;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const std::string_view old = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    Setting s;
    // Every line of that option gives way to the one new line; the rest stays word for word.
    if (Split(old, s) == LineKind::Setting && s.name == name) {
      if (!written) out += line + "\n";
      written = true;
      continue;
    }
    out.append(old);
    // Also ends a last line that had no break, so an option appended below starts on its own line.
    out += '\n';
  }
  if (!written) out += line + "\n";
  return out;
}

namespace {

// The last failure said, so that the same one is said once a run, not at every F11.
std::string& SaidFailure() {
  static std::string said;
  return said;
}

// Mended: saved as the hall of fame is: under its lock, through a new file of its own unique
// name that reaches the disk before it is renamed over the old one, with the old one's
// permissions, and behind a link the file the link names; two copies of the game saving at
// once never lose each other's lines.
void SaveToFile(std::string_view name, std::string_view value) {
  const std::string path = OptionsPath();
  try {
    platform::SharedFile file(path, /*create=*/true);
    // A file that is there but cannot be read is left alone: its lines would be lost.
    const std::string old = file.Read(OptionsLimit);
    if (!file.Replace(WithOption(old, name, value)))
      throw platform::Error("Cannot write file \"" + path + "\"; the option is not kept");
  } catch (const platform::FileError& e) {
    throw platform::Error(std::string(e.what()) + "; the option is not kept");
  }
}

}  // namespace

// Mended: a failure is said once; the same failure again (every F11 in a directory that cannot
// be written) is kept quiet until a save goes through.
void SaveOption(std::string_view name, std::string_view value) {
  if (std::string* held = platform::HeldPlayerFile(OptionsFile)) {
    *held = WithOption(*held, name, value);
    return;
  }
  try {
    SaveToFile(name, value);
    SaidFailure().clear();
  } catch (const platform::Error& e) {
    if (SaidFailure() == e.what()) return;
    SaidFailure() = e.what();
    throw;
  }
}
