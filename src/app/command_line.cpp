/*
 * Turns the arguments into a CommandLine and writes the usage, version and help texts. One table
 * drives both sides: the parser finds an option's row by name and calls its Take function, while
 * the usage and help print the same rows. A Take function stores the value and returns an empty
 * text, or returns what is wrong, and the parser puts the option's name before it.
 */
#include "app/command_line.h"

#include "files/options.h"
#include "platform/gamepad.h"

#ifndef IRVENTA_VERSION
#define IRVENTA_VERSION "unknown"
#endif

namespace {

std::string TakeScale(CommandLine& line, std::string_view value) {
  // The length is tested first, so "12" and "03" fail, while "3" gives '3' - '0' = 3. The limits
  // must stay single digits, and the message and the help row repeat them as 1 to 6.
  if (value.size() == 1 && value[0] >= '0' + MinScale && value[0] <= '0' + MaxScale) {
    line.Scale = value[0] - '0';
    return {};
  }
  return "a whole number from 1 to 6 is needed, not \"" + std::string(value) + "\"";
}

std::string TakeLanguage(CommandLine& line, std::string_view value) {
  line.Lang = LanguageOfCode(value);
  if (line.Lang) return {};
  return "ru or en is needed, not \"" + std::string(value) + "\"";
}

// The field is a template argument, so each instance is a plain function that fits
// CommandOption::Take.
template <std::string CommandLine::*File>
std::string TakeFile(CommandLine& line, std::string_view value) {
  if (value.empty()) return "a file name is needed";
  // An empty field means "not given", which is why an empty value is refused above. A second
  // --record ends here, whereas a repeated --scale simply replaces the first.
  if (!(line.*File).empty()) return "only one file of each";
  line.*File = value;
  return {};
}

template <bool CommandLine::*Asked>
std::string Ask(CommandLine& line, std::string_view) {
  line.*Asked = true;
  return {};
}

template <bool Fullscreen>
std::string Screen(CommandLine& line, std::string_view) {
  // --windowed stores false, which differs from the unset optional; of the two switches the last
  // one given wins.
  line.Fullscreen = Fullscreen;
  return {};
}

// Pads a column to a width, for the help's tables.
std::string Column(std::string text, size_t width) {
  // A text longer than the width is not cut, and the two spaces still part it from the next
  // column.
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text + "  ";
}

}  // namespace

const std::vector<CommandOption>& CommandOptions() {
  static const std::vector<CommandOption> options = {
      {"--help", nullptr, "print this help and end", Ask<&CommandLine::Help>},
      {"--version", nullptr, "print the version and end", Ask<&CommandLine::Version>},
      {"--scale", "N", "open the window N times 642 x 450 (1 to 6) for this run", TakeScale},
      {"--fullscreen", nullptr, "start on the whole screen for this run", Screen<true>},
      {"--windowed", nullptr, "start in a window for this run", Screen<false>},
      {"--lang", "ru|en", "the words in Russian or English for this run", TakeLanguage},
      {"--record", "FILE", "write the game as it is played into FILE (an irventa-sim script)",
       TakeFile<&CommandLine::Record>},
      {"--replay", "FILE", "show the game recorded in FILE; Esc ends it",
       TakeFile<&CommandLine::Replay>},
  };
  return options;
}

ParsedCommandLine ParseCommandLine(int argc, const char* const* argv) {
  ParsedCommandLine parsed;
  // Parsing stops at the first error, but the options before it stay in parsed.Line, so Error has
  // to be looked at first.
  for (int i = 1; i < argc && parsed.Error.empty(); ++i) {
    const std::string_view arg = argv[i];
    // For "--scale=3" eq is 7 and the name "--scale"; without '=' eq is npos and substr keeps the
    // whole argument.
    const size_t eq = arg.find('=');
    const std::string_view name = arg.substr(0, eq);
    const CommandOption* option = nullptr;
    for (const CommandOption& o : CommandOptions())
      if (name == o.Name) option = &o;
    if (!option || !arg.starts_with("--")) {
      parsed.Error = "unknown argument \"" + std::string(arg) + "\"";
    } else if (!option->Value && eq != std::string_view::npos) {
      parsed.Error = std::string(option->Name) + " takes no value";
    } else if (option->Value && eq == std::string_view::npos && i + 1 >= argc) {
      parsed.Error = std::string(option->Name) + " needs " + option->Value;
    } else {
      std::string_view value;
      // ++i consumes the next argument as the value, even one that starts with dashes, so the loop
      // doesn't read it as an option. "--record=" gives an empty value, which TakeFile refuses.
      if (option->Value) value = eq == std::string_view::npos ? argv[++i] : arg.substr(eq + 1);
      const std::string wrong = option->Take(parsed.Line, value);
      if (!wrong.empty()) parsed.Error = std::string(option->Name) + ": " + wrong;
    }
  }
  // Tested after the loop, so the order of the two options doesn't matter.
  if (parsed.Error.empty() && !parsed.Line.Record.empty() && !parsed.Line.Replay.empty())
    parsed.Error = "--record and --replay cannot go together";
  return parsed;
}

std::string UsageLine() {
  std::string line = "usage: irventa";
  for (const CommandOption& o : CommandOptions())
    line += std::string(" [") + o.Name + (o.Value ? std::string(" ") + o.Value : "") + "]";
  return line + "\n";
}

std::string VersionText() {
  return std::string("irventa ") + IRVENTA_VERSION + "\n";
}

std::string HelpText() {
  std::string text =
      UsageLine() + "\nИрвента, a space shooter. Without arguments it starts as it always has.\n\n";
  for (const CommandOption& o : CommandOptions())
    text += "  " + Column(std::string(o.Name) + (o.Value ? std::string(" ") + o.Value : ""), 14) +
            o.Help + "\n";
  text +=
      "\nThe options kept in irventa.cfg, beside tovek.cfg (one \"name = value\" a line;\n"
      "the file is written only when F11 or Alt+Enter changes the fullscreen):\n";
  for (const OptionEntry& e : OptionEntries())
    text += "  " + Column(std::string(e.Name) + " = " + e.Values, 21) + e.Help + "\n";
  // The window's keys are written out by hand here; the options, the irventa.cfg entries and the
  // pad rows come from their tables.
  text +=
      "\nThe window:\n"
      "  F11, Alt+Enter   fullscreen on or off (remembered in irventa.cfg)\n"
      "  the window's edges   any size; the picture keeps its shape, black bars fill the rest\n"
      "\nA gamepad (plugged in at any time):\n";
  for (const platform::PadMapping& m : platform::PadMappings())
    text += "  " + Column(m.Name, 6) + m.Does + "\n";
  text += "  Every screen works with the pad alone, the name in the hall of fame too.\n";
  return text;
}
