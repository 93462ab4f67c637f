#pragma once
// The program's command line. Without arguments the game starts as it always has; each
// option is one row of CommandOptions(), which also writes --help.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "presentation/text.h"

struct CommandLine {
  bool Help = false;
  bool Version = false;
  std::optional<int> Scale;        // for this run only, over irventa.cfg's
  std::optional<bool> Fullscreen;  // for this run only: --fullscreen true, --windowed false
  std::optional<Language> Lang;    // for this run only, over irventa.cfg's
  std::string Record;              // --record FILE: the game written as it is played
  std::string Replay;              // --replay FILE: a recorded game shown again
};

struct CommandOption {
  const char* Name;   // "--scale"
  const char* Value;  // the value's name in the usage ("N"), or nullptr for a switch
  const char* Help;
  // Takes the option (and its value, empty for a switch) into the command line; returns what
  // is wrong with the value, or an empty text.
  std::string (*Take)(CommandLine& line, std::string_view value);
};

// Every option, in the order --help lists them.
const std::vector<CommandOption>& CommandOptions();

struct ParsedCommandLine {
  CommandLine Line;
  std::string Error;  // empty when every argument was understood
};
// `--name VALUE` and `--name=VALUE` both give an option its value.
ParsedCommandLine ParseCommandLine(int argc, const char* const* argv);

// What `irventa --help` prints: the options, irventa.cfg, the window's keys and the gamepad.
std::string HelpText();
// The first line of the help, printed with a wrong argument.
std::string UsageLine();
std::string VersionText();
