// The installed game: pictures and sounds from the share directory, the setting and the hall of
// fame in the player's own directory, and a run that has no directory it can write.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "files/hall_of_fame.h"
#include "platform/cp1251.h"
#include "platform/game_dirs.h"
#include "shell/inspect.h"
#include "sound/sound.h"
#include "support/game_fixture.h"
#include "world/world.h"

namespace {

namespace fs = std::filesystem;

class InstalledGameTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    const fs::path run = fs::current_path();
    root_ =
        fs::temp_directory_path() / ("irventa-installed-" + std::to_string(std::random_device{}()));
    fs::create_directories(root_ / "share");
    fs::create_directories(root_ / "elsewhere");
    for (const char* data : {"pics", "sounds"})
      fs::create_directory_symlink(run / data, root_ / "share" / data);
    cwd_ = std::make_unique<WorkingDirectory>((root_ / "elsewhere").string());
  }
  void TearDown() override {
    platform::UseGameDirs({});
    GameTest::TearDown();
    cwd_.reset();
    fs::remove_all(root_);
  }
  // The game as it starts installed, with XDG_DATA_HOME at root/xdg.
  void StartInstalled() {
    platform::UseGameDirs(platform::FindGameDirs(
        {root_ / "elsewhere", root_ / "share", (root_ / "xdg").string(), "", root_ / "bin"},
        platform::BuiltInStartingFiles()));
    Restart();
  }
  // A lost game worth first place, the name "юнга" typed and stored.
  void EnterFirstPlace() {
    GameState = GameOver;
    Ship.Score = 9000;
    Backend().SendChar(13);
    for (char key : std::string(".yuf")) Backend().SendChar(key);
    Backend().SendChar(13);
  }
  static std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static bool Empty(const fs::path& dir) { return fs::is_empty(dir); }

  fs::path root_;

 private:
  std::unique_ptr<WorkingDirectory> cwd_;
};

TEST_F(InstalledGameTest, KeepsTheHallOfFameInThePlayersDirectory) {
  StartInstalled();
  EXPECT_TRUE(Messages().empty());
  EXPECT_TRUE(SoundEnabled) << "the starting tovek.cfg says musik1";
  EnterFirstPlace();
  EXPECT_TRUE(Messages().empty());
  const std::string scor = Bytes(root_ / "xdg/irventa/scor");
  EXPECT_TRUE(scor.starts_with(platform::Utf8To1251("юнга\nирвента\n"))) << scor;
  EXPECT_EQ(ScreenLine(130, 0, 350), "юнга");
  EXPECT_TRUE(Empty(root_ / "elsewhere")) << "nothing is written where the game was started";
  EXPECT_EQ(std::distance(fs::directory_iterator(root_ / "share"), fs::directory_iterator()), 2);
}

TEST_F(InstalledGameTest, WithoutADirectoryPlaysTheBuiltInFilesAndWritesNothing) {
  std::ofstream(root_ / "xdg") << "a file where the directory should be";
  StartInstalled();
  ASSERT_FALSE(platform::Dirs().Writable);
  EXPECT_TRUE(Messages().empty());
  EXPECT_TRUE(SoundEnabled);
  EnterFirstPlace();
  EXPECT_TRUE(Messages().empty());
  // The score stands in the table for the rest of the run, and nowhere on disk.
  EXPECT_EQ(ScreenLine(130, 0, 350), "юнга");
  ShowHallOfFame();
  EXPECT_EQ(ScreenLine(130, 0, 350), "юнга");
  EXPECT_EQ(ScreenLine(150, 0, 350), "ирвента");
  EXPECT_TRUE(Empty(root_ / "elsewhere"));
  EXPECT_EQ(Bytes(root_ / "xdg"), "a file where the directory should be");
  EXPECT_EQ(std::distance(fs::directory_iterator(root_ / "share"), fs::directory_iterator()), 2);
}

}  // namespace
