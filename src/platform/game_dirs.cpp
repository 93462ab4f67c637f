#include "platform/game_dirs.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <map>
#include <system_error>

#include "platform/backend.h"
#include "platform/files.h"

// The share directory from the program's own (bin/); the build sets it from the install layout.
#ifndef IRVENTA_SHARE_FROM_BIN
#define IRVENTA_SHARE_FROM_BIN "../share/irventa"
#endif

namespace fs = std::filesystem;

namespace platform {

namespace {

GameDirs TheDirs;
// The player's files of a run that cannot write, by name.
std::map<std::string, std::string, std::less<>> HeldFiles;

// The base of the player's directory: $XDG_DATA_HOME when it is an absolute path (the XDG rule
// ignores a relative one), else ~/.local/share; empty when there is no home either.
fs::path PlayerBase(const DirsQuery& q) {
  if (!q.XdgDataHome.empty() && fs::path(q.XdgDataHome).is_absolute()) return q.XdgDataHome;
  if (!q.Home.empty() && fs::path(q.Home).is_absolute()) return fs::path(q.Home) / ".local/share";
  return {};
}

// Writes a starting file beside its place and links it there, so the file appears whole or not
// at all, and a run starting at the same moment that laid it down first keeps its own.
std::error_code LayDown(const fs::path& target, std::string_view bytes) {
  const fs::path temp = target.string() + ".start-" + std::to_string(::getpid());
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
      const std::error_code failed(errno != 0 ? errno : EIO, std::generic_category());
      std::error_code ignored;
      fs::remove(temp, ignored);
      return failed;
    }
  }
  std::error_code result;
  if (::link(temp.c_str(), target.c_str()) != 0 && errno != EEXIST) {
    // A file system without hard links (a browser's storage says EMLINK): the rename is as
    // whole, only not first-come.
    if (errno == EPERM || errno == EMLINK || errno == ENOTSUP || errno == EOPNOTSUPP) {
      std::error_code exists_failed;
      if (!fs::exists(fs::symlink_status(target, exists_failed))) fs::rename(temp, target, result);
    } else {
      result.assign(errno, std::generic_category());
    }
  }
  std::error_code ignored;
  fs::remove(temp, ignored);
  return result;
}

GameDirs CannotWrite(fs::path data, fs::path player, const std::string& what) {
  GameDirs dirs;
  dirs.Data = std::move(data);
  dirs.Player = std::move(player);
  dirs.Writable = false;
  dirs.Problem = what +
                 ". The game starts with its starting settings and hall of fame and stores "
                 "nothing.";
  return dirs;
}

}  // namespace

GameDirs FindGameDirs(const DirsQuery& query, std::span<const StartingFile> starting) {
  std::error_code ec;
  // The run directory, today's way.
  if (fs::is_directory(query.WorkDir / "pics", ec)) return {};
  // The build's run directory started by its path from anywhere: everything is kept there, as
  // if started in it.
  if (!query.ProgramDir.empty() && fs::is_directory(query.ProgramDir / "pics", ec)) {
    GameDirs dirs;
    dirs.Data = query.ProgramDir;
    dirs.Player = query.ProgramDir;
    return dirs;
  }
  // A game that is neither there nor installed: its missing files are reported by name as they
  // always were.
  if (query.ShareDir.empty() || !fs::is_directory(query.ShareDir / "pics", ec)) return {};

  const fs::path base = PlayerBase(query);
  if (base.empty())
    return CannotWrite(query.ShareDir, {},
                       "Cannot find a directory for the player's files: neither XDG_DATA_HOME "
                       "nor HOME is set to an absolute path");
  const fs::path player = base / "irventa";
  fs::create_directories(player, ec);
  if (ec || !fs::is_directory(player, ec)) {
    if (!ec) ec = std::make_error_code(std::errc::not_a_directory);
    return CannotWrite(query.ShareDir, player,
                       "Cannot create the directory \"" + player.string() + "\": " + ec.message());
  }
  for (const StartingFile& file : starting) {
    const fs::path target = player / file.Name;
    std::error_code status_failed;
    if (fs::exists(fs::symlink_status(target, status_failed))) continue;
    if (const std::error_code failed = LayDown(target, file.Bytes))
      return CannotWrite(query.ShareDir, player,
                         "Cannot create file \"" + target.string() + "\": " + failed.message());
  }
  GameDirs dirs;
  dirs.Data = query.ShareDir;
  dirs.Player = player;
  return dirs;
}

DirsQuery ThisProcessQuery() {
  DirsQuery q;
  std::error_code ec;
  q.WorkDir = fs::current_path(ec);
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    q.ProgramDir = exe.parent_path();
    q.ShareDir = (q.ProgramDir / IRVENTA_SHARE_FROM_BIN).lexically_normal();
  }
  if (const char* xdg = std::getenv("XDG_DATA_HOME")) q.XdgDataHome = xdg;
  if (const char* home = std::getenv("HOME"); home && *home) {
    q.Home = home;
  } else if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) {
    q.Home = pw->pw_dir;
  }
  return q;
}

const GameDirs& Dirs() {
  return TheDirs;
}

void UseGameDirs(GameDirs dirs) {
  TheDirs = std::move(dirs);
  HeldFiles.clear();
  if (TheDirs.Writable) return;
  for (const StartingFile& file : BuiltInStartingFiles())
    HeldFiles.emplace(std::string(file.Name), std::string(file.Bytes));
}

void UseThisProcessDirs(Backend& backend) {
  UseGameDirs(FindGameDirs(ThisProcessQuery(), BuiltInStartingFiles()));
  if (!TheDirs.Problem.empty()) backend.ReportError(TheDirs.Problem);
}

std::string DataPath(std::string_view relative) {
  if (TheDirs.Data.empty()) return std::string(relative);
  return (TheDirs.Data / relative).string();
}

std::string PlayerPath(std::string_view name) {
  if (TheDirs.Player.empty()) return std::string(name);
  return (TheDirs.Player / name).string();
}

std::string* HeldPlayerFile(std::string_view name) {
  if (TheDirs.Writable) return nullptr;
  auto at = HeldFiles.find(name);
  if (at == HeldFiles.end()) at = HeldFiles.emplace(std::string(name), std::string()).first;
  return &at->second;
}

void HoldPlayerFiles() {
  if (!TheDirs.Writable) return;
  // Far more than any of them holds; a file that cannot be read is held empty, as missing.
  constexpr std::size_t Limit = 1 << 20;
  std::map<std::string, std::string, std::less<>> now;
  for (const StartingFile& file : BuiltInStartingFiles()) {
    std::string bytes;
    try {
      bytes = ReadRegularFile(PlayerPath(file.Name), Limit);
    } catch (const Error&) {
    }
    now.emplace(std::string(file.Name), std::move(bytes));
  }
  TheDirs.Writable = false;
  HeldFiles = std::move(now);
}

}  // namespace platform
