#include "replay/workspace.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/error.h"
#include "platform/files.h"
#include "platform/game_dirs.h"

namespace fs = std::filesystem;

namespace sim {

namespace {

constexpr const char* PlayerFiles[] = {"tovek.cfg", "scor", "irventa.cfg"};
constexpr const char* DataDirs[] = {"pics", "sounds"};
// Far more than any of the player's files holds.
constexpr std::size_t PlayerFileLimit = std::size_t{1} << 20;

bool HasPictures(const fs::path& dir) {
  std::error_code ec;
  return !dir.empty() && fs::is_directory(dir / "pics", ec);
}

// The player's directory of the installed game, when there is one already (never made here).
fs::path InstalledPlayerDir(const platform::DirsQuery& q) {
  fs::path base;
  if (!q.XdgDataHome.empty() && fs::path(q.XdgDataHome).is_absolute())
    base = q.XdgDataHome;
  else if (!q.Home.empty() && fs::path(q.Home).is_absolute())
    base = fs::path(q.Home) / ".local/share";
  std::error_code ec;
  if (base.empty() || !fs::is_directory(base / "irventa", ec)) return {};
  return base / "irventa";
}

std::string BuiltIn(const std::string& name) {
  for (const platform::StartingFile& file : platform::BuiltInStartingFiles())
    if (file.Name == name) return std::string(file.Bytes);
  return {};
}

void Write(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  if (!out)
    throw platform::Error("cannot write \"" + path.string() + "\": " + std::strerror(errno));
}

// The player's file as the game would read it from `from`: copied when it is a plain file
// within the cap, and in the installed game laid down from the starting files when missing.
void CopyPlayerFile(const fs::path& from, bool installed, const std::string& name,
                    const fs::path& to) {
  try {
    if (!from.empty()) {
      Write(to / name, platform::ReadRegularFile((from / name).string(), PlayerFileLimit));
      return;
    }
  } catch (const platform::FileError& e) {
    if (!installed || e.Code != ENOENT) return;  // the game reports the file as missing
  }
  if (installed && !BuiltIn(name).empty()) Write(to / name, BuiltIn(name));
}

}  // namespace

// Mended: through the checked reader, so a FIFO cannot hold the sim, /dev/zero cannot fill its
// memory, and a directory is no empty replay.
std::string ReadScript(const std::string& path) {
  return platform::ReadRegularFile(path, ScriptLimit);
}

// Mended: the player's files of a work directory are its own, never the installed game's
// player directory.
Workspace::Workspace(const std::string& workdir) {
  if (workdir.empty()) {
    MakeTemporary();
    return;
  }
  std::error_code ec;
  fs::current_path(workdir, ec);
  if (ec) throw platform::Error("cannot change to \"" + workdir + "\": " + ec.message());
  path_ = fs::current_path().string();
  const platform::DirsQuery q = platform::ThisProcessQuery();
  // A work directory with pictures is a run directory, as the game has always played it.
  if (HasPictures(q.WorkDir) || !HasPictures(q.ShareDir)) {
    platform::UseGameDirs({});
    return;
  }
  for (const char* name : PlayerFiles)
    if (!fs::exists(fs::symlink_status(q.WorkDir / name, ec)) && !BuiltIn(name).empty())
      Write(q.WorkDir / name, BuiltIn(name));
  platform::GameDirs dirs;
  dirs.Data = q.ShareDir;
  dirs.Player = q.WorkDir;
  platform::UseGameDirs(dirs);
}

// Mended: a script without a work directory plays on copies, never on the player's directory
// or the run directory it was started in.
void Workspace::MakeTemporary() {
  const platform::DirsQuery q = platform::ThisProcessQuery();
  const bool installed = !HasPictures(q.WorkDir) && HasPictures(q.ShareDir);
  const fs::path data = installed ? q.ShareDir : q.WorkDir;
  const fs::path player = installed ? InstalledPlayerDir(q) : q.WorkDir;
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/irventa-sim-XXXXXX";
  if (!::mkdtemp(pattern.data()))
    throw platform::Error("cannot make a temporary directory in \"" +
                          fs::path(pattern).parent_path().string() + "\": " + std::strerror(errno));
  path_ = pattern;
  temporary_ = true;
  try {
    Fill(data, player, installed);
  } catch (...) {
    std::error_code ec;
    fs::remove_all(path_, ec);
    throw;
  }
}

void Workspace::Fill(const fs::path& data, const fs::path& player, bool installed) {
  std::error_code ec;
  for (const char* dir : DataDirs)
    if (fs::is_directory(data / dir, ec))
      fs::create_directory_symlink(data / dir, path_ / fs::path(dir), ec);
  for (const char* name : PlayerFiles) CopyPlayerFile(player, installed, name, path_);
  fs::current_path(path_, ec);
  if (ec) throw platform::Error("cannot change to \"" + path_ + "\": " + ec.message());
  platform::UseGameDirs({});
}

Workspace::~Workspace() {
  if (!temporary_) return;
  std::error_code ec;
  fs::current_path("/", ec);
  fs::remove_all(path_, ec);  // the links go, never what they lead to
}

}  // namespace sim
