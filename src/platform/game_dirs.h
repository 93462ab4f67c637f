#pragma once
// Where the game's files are. Started from a directory that holds pics/ (the build's run
// directory), the game reads and writes everything there, as it always has; started from
// elsewhere, it does the same in the run directory its program lies in. Installed, it reads
// its pictures and sounds from its share directory and keeps the player's own files (tovek.cfg,
// scor, irventa.cfg) in $XDG_DATA_HOME/irventa (~/.local/share/irventa by default), made on the
// first run with the starting files. It never writes under the share directory.
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace platform {

struct GameDirs {
  // Both empty in the run directory: every name stays relative to the working directory.
  std::filesystem::path Data;    // pics/ and sounds/
  std::filesystem::path Player;  // tovek.cfg, scor, irventa.cfg
  // False when the player's directory could not be made: the run keeps the player's files in
  // memory, starting from the built-in ones, and writes nothing.
  bool Writable = true;
  // Why not, naming the directory or file (UTF-8); empty when all is well.
  std::string Problem;
};

// A file the player's directory starts with.
struct StartingFile {
  std::string_view Name;
  std::string_view Bytes;
};

// Everything the rule looks at, so that a test can give any of it.
struct DirsQuery {
  std::filesystem::path WorkDir;
  std::filesystem::path ShareDir;    // the installed data beside the program
  std::string XdgDataHome;           // "" when unset
  std::string Home;                  // "" when unknown
  std::filesystem::path ProgramDir;  // where the program lies (the build's run directory)
};

// The rule. In the installed case it makes the player's directory and lays down each starting
// file that is not there yet; a file already there is never touched.
GameDirs FindGameDirs(const DirsQuery& query, std::span<const StartingFile> starting);

// This process's query: the working directory, the program's own directory and the share
// directory next to it (/proc/self/exe), $XDG_DATA_HOME and $HOME (or the password entry's home).
DirsQuery ThisProcessQuery();

// tovek.cfg ("musik1") and the starting hall of fame, built into the game from the same
// bytes the build lays into its run directory.
std::span<const StartingFile> BuiltInStartingFiles();

// The directories of this run: the working directory for everything until UseGameDirs.
const GameDirs& Dirs();
void UseGameDirs(GameDirs dirs);
// The rule for this process, put to use; a problem is reported through the window, once, and
// the game plays on.
class Backend;
void UseThisProcessDirs(Backend& backend);

// A data file ("pics/list1.dxg") or a player's file ("scor") as the game opens it; in the run
// directory the name is returned unchanged.
std::string DataPath(std::string_view relative);
std::string PlayerPath(std::string_view name);

// In a run that cannot write (Dirs().Writable false), the player's file as the run holds it in
// memory: the built-in starting bytes at first (empty for any other name), then whatever the
// game stored in it. nullptr when the run has a directory to write to.
std::string* HeldPlayerFile(std::string_view name);

// From now on the run writes none of the player's files: each is held in memory, from what it
// holds on the disk now (a replay in the window leaves the player's files as they are).
void HoldPlayerFiles();

}  // namespace platform
