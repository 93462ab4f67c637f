#pragma once
// The player's own options, kept in "irventa.cfg" beside "tovek.cfg": one `name = value` a
// line, `#` starts a comment. The file is written only when the player changes an option in
// the game (F11 remembers the fullscreen), never at start-up; without it every option has the
// game's first value, so a player who never sets one plays exactly the game as it always was.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "presentation/text.h"

constexpr const char* OptionsFile = "irventa.cfg";
// Options are a few short lines; a larger file is no options file and is not read.
constexpr std::size_t OptionsLimit = 4 * 1024;

struct GameOptions {
  int Scale = 1;                // the window's first size, a whole factor of 642 x 450 (1 .. 6)
  bool Fullscreen = false;      // start on the whole screen
  bool Smooth = false;          // scale the picture smoothly instead of in sharp pixels
  bool AutoPause = false;       // losing the focus in battle pauses as "p" does
  bool KeysByPosition = false;  // the keys follow their place, whatever layout is active
  bool AskBeforeEsc = false;    // Esc in a battle asks before it leaves for the menu
  Language Lang = Language::Russian;  // the words of every screen and line
};

constexpr int MinScale = 1, MaxScale = 6;

// One option of the file: its name, the values it takes, and what it does.
struct OptionEntry {
  const char* Name;
  const char* Values;
  const char* Help;
};
// Every option irventa.cfg knows, in the order --help and the README list them.
const std::vector<OptionEntry>& OptionEntries();

struct ParsedOptions {
  GameOptions Options;
  // One line for each line of the file that is damaged or unknown, and what is used instead.
  std::vector<std::string> Problems;
};
ParsedOptions ParseOptions(std::string_view text);

// "irventa.cfg" in the directory of "tovek.cfg"; a missing file gives the defaults with no
// problem, an unreadable one (not a plain file, or larger than 4 KiB) the defaults and one
// problem. Past five damaged lines the rest are counted in one more.
ParsedOptions ReadOptions();
// Sets one option in the file and keeps every other line as it was (a line the game does not
// know may be a later version's). The file is locked as the hall of fame is, and the new one
// replaces it whole, through a temporary file of its own name and a rename; its permissions
// stay, and a link stays a link. Throws platform::Error when it cannot be written, the old file
// left as it was; the same failure again is not thrown again until a save has gone through.
void SaveOption(std::string_view name, std::string_view value);
// The text of a file after that change, for SaveOption and its tests.
std::string WithOption(std::string_view text, std::string_view name, std::string_view value);
