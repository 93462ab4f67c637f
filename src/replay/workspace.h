#pragma once
// Where irventa-sim plays: the game's files in a directory of the sim's own, so that no script
// touches the player's directory or a run directory it did not name.
#include <cstddef>
#include <filesystem>
#include <string>

namespace sim {

// The most a script file may hold: a recording of hours of play is a few megabytes.
constexpr std::size_t ScriptLimit = std::size_t{64} << 20;

// A script file read whole through the game's checked reader: a FIFO, a device or a directory
// is refused at once, and a file past ScriptLimit too. Throws platform::FileError.
std::string ReadScript(const std::string& path);

class Workspace {
 public:
  // With a work directory: the game plays there (pictures and sounds from it, else from the
  // installed game; the player's files always there, laid down as the game would when
  // missing). Without one: a fresh temporary directory holds copies of the player's files the
  // game would have read (the run directory's, or the installed game's player directory's),
  // and links to the pictures and sounds, which the game only reads. The working directory is
  // changed to it. Throws platform::Error when it cannot be made.
  explicit Workspace(const std::string& workdir);
  // The temporary directory is removed.
  ~Workspace();
  Workspace(const Workspace&) = delete;
  Workspace& operator=(const Workspace&) = delete;

  const std::string& Path() const { return path_; }

 private:
  void MakeTemporary();
  void Fill(const std::filesystem::path& data, const std::filesystem::path& player, bool installed);
  std::string path_;
  bool temporary_ = false;
};

}  // namespace sim
