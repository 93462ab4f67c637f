// Where the game's files are: the run directory as always, else the share directory for the data
// and the player's own directory for what changes.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <string>

#include "platform/game_dirs.h"
#include "test_files.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Reads a whole file unchanged. One that can't be opened gives "", so a comparison with expected
// text fails instead of throwing.
std::string Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

constexpr StartingFile Starting[] = {{"tovek.cfg", "musik1\n"}, {"scor", "names\nscores\n"}};

enum class Expect { RunDirectory, BesideTheProgram, PlayerDirectory, CannotWrite };

// The cases fill this by position, so a new field belongs at the end with a default, as
// pics_beside_program has.
struct DirsCase {
  const char* name;
  bool pics_in_work_dir;
  bool installed;                   // the share directory holds pics/
  // Text without a leading "@" is passed on as it stands: "" for no value, "xdg" for a relative
  // path.
  std::string xdg_data_home, home;  // "@" stands for the test's folder
  Expect expect;
  std::string player;  // the player's directory, or the one the problem names; "@" as above
  bool pics_beside_program = false;  // the program lies in a run directory
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// DirsCase. The cases are numbered, not named, in the test names, and this is what shows which one
// failed.
void PrintTo(const DirsCase& c, std::ostream* os) {
  *os << c.name;
}

class GameDirsTest : public testing::TempDirTest, public ::testing::WithParamInterface<DirsCase> {
 protected:
  // Only a leading "@" is replaced, so "" stays empty and does not turn into the test's folder.
  std::string At(std::string path) const {
    if (path.starts_with("@")) path.replace(0, 1, dir.string());
    return path;
  }
};

// The data and the player's directory for each way the game can be started.
TEST_P(GameDirsTest, Finds) {
  const DirsCase& c = GetParam();
  // All three directories exist in every case; only a pics folder inside them tells the cases
  // apart.
  const fs::path work = dir / "work", share = dir / "usr/share/irventa", program = dir / "run";
  fs::create_directories(work);
  fs::create_directories(program);
  fs::create_directories(share);
  // Only the home itself is made. "xdg" and "home/.local" are left out, so finding them later
  // shows that FindGameDirs created them.
  fs::create_directories(dir / "home");
  // A regular file where a directory is needed makes creation below it fail for every user, root
  // included, which taking away permissions would not.
  std::ofstream(dir / "a-file") << "not a directory";
  if (c.pics_in_work_dir) fs::create_directory(work / "pics");
  if (c.installed) fs::create_directory(share / "pics");
  if (c.pics_beside_program) fs::create_directory(program / "pics");

  const GameDirs found =
      FindGameDirs({work, share, At(c.xdg_data_home), At(c.home), program}, Starting);

  const fs::path player = At(c.player);
  switch (c.expect) {
    case Expect::RunDirectory:
      // An empty path leaves names relative to the working directory.
      EXPECT_EQ(found.Data, fs::path());
      EXPECT_EQ(found.Player, fs::path());
      EXPECT_TRUE(found.Writable);
      EXPECT_EQ(found.Problem, "");
      break;
    case Expect::BesideTheProgram:
      EXPECT_EQ(found.Data, program);
      EXPECT_EQ(found.Player, program);
      EXPECT_TRUE(found.Writable);
      EXPECT_EQ(found.Problem, "");
      break;
    case Expect::PlayerDirectory:
      EXPECT_EQ(found.Data, share);
      EXPECT_EQ(found.Player, player);
      EXPECT_TRUE(found.Writable);
      EXPECT_EQ(found.Problem, "");
      EXPECT_EQ(Bytes(player / "tovek.cfg"), "musik1\n");
      EXPECT_EQ(Bytes(player / "scor"), "names\nscores\n");
      // Only the starting files: no temporary left behind.
      EXPECT_EQ(std::distance(fs::directory_iterator(player), fs::directory_iterator()), 2);
      break;
    case Expect::CannotWrite:
      EXPECT_EQ(found.Data, share);
      EXPECT_FALSE(found.Writable);
      // With no home at all there is no directory to name, so the message has to mention the
      // variable instead.
      EXPECT_NE(found.Problem.find(c.player.empty() ? "XDG_DATA_HOME" : player.string()),
                std::string::npos)
          << found.Problem;
      EXPECT_NE(found.Problem.find("stores nothing"), std::string::npos) << found.Problem;
      break;
  }
  // Nothing is ever written into the working directory, the share directory or beside the
  // program (the build lays down the run directory's starting files).
  EXPECT_EQ(std::distance(fs::directory_iterator(work), fs::directory_iterator()),
            c.pics_in_work_dir ? 1 : 0);
  EXPECT_EQ(std::distance(fs::directory_iterator(share), fs::directory_iterator()),
            c.installed ? 1 : 0);
  EXPECT_EQ(std::distance(fs::directory_iterator(program), fs::directory_iterator()),
            c.pics_beside_program ? 1 : 0);
  // Holds even where a usable XDG_DATA_HOME was given: the player's directory is made only once it
  // is the one chosen.
  if (c.expect != Expect::PlayerDirectory) {
    EXPECT_FALSE(fs::exists(dir / "xdg"));
    EXPECT_FALSE(fs::exists(dir / "home/.local"));
  }
}

// Together the cases fix the order: pics in the working directory wins, then pics beside the
// program, then the share directory. With pics in none of them the answer is the working directory
// again.
INSTANTIATE_TEST_SUITE_P(
    Cases, GameDirsTest,
    ::testing::Values(DirsCase{"RunDirectory", true, true, "@/xdg", "@/home", Expect::RunDirectory,
                               ""},
                      DirsCase{"NeitherRunDirectoryNorInstalled", false, false, "@/xdg", "@/home",
                               Expect::RunDirectory, ""},
                      DirsCase{"InstalledWithXdgDataHome", false, true, "@/xdg", "@/home",
                               Expect::PlayerDirectory, "@/xdg/irventa"},
                      DirsCase{"InstalledWithoutXdgDataHome", false, true, "", "@/home",
                               Expect::PlayerDirectory, "@/home/.local/share/irventa"},
                      DirsCase{"ARelativeXdgDataHomeIsIgnored", false, true, "xdg", "@/home",
                               Expect::PlayerDirectory, "@/home/.local/share/irventa"},
                      DirsCase{"ADirectoryThatCannotBeCreated", false, true, "@/a-file", "@/home",
                               Expect::CannotWrite, "@/a-file/irventa"},
                      DirsCase{"NoHomeAtAll", false, true, "", "", Expect::CannotWrite, ""},
                      DirsCase{"TheRunDirectoryBesideTheProgram", false, false, "@/xdg", "@/home",
                               Expect::BesideTheProgram, "", true},
                      DirsCase{"BesideTheProgramBeforeInstalled", false, true, "@/xdg", "@/home",
                               Expect::BesideTheProgram, "", true},
                      DirsCase{"TheWorkingDirectoryBeforeBesideTheProgram", true, false, "@/xdg",
                               "@/home", Expect::RunDirectory, "", true}));

// An installed game with XDG_DATA_HOME set and no home. Neither "xdg" nor "bin" is made here, so a
// test can first put its own files, or an obstacle, at "xdg".
class PlayerDirectoryTest : public testing::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    fs::create_directories(dir / "share/pics");
    fs::create_directories(dir / "work");
  }
  // The directories set by UseGameDirs outlast the fixture. Without the reset, later tests in the
  // process would get paths into a removed folder.
  void TearDown() override {
    UseGameDirs({});
    TempDirTest::TearDown();
  }
  // Lays down the starting files but does not switch the game over; that takes UseGameDirs with
  // the result.
  GameDirs Find() {
    return FindGameDirs({dir / "work", dir / "share", (dir / "xdg").string(), "", dir / "bin"},
                        Starting);
  }
};

TEST_F(PlayerDirectoryTest, APlayersFilesAreNeverReplacedOnlyMissingOnesLaidDown) {
  fs::create_directories(dir / "xdg/irventa");
  std::ofstream(dir / "xdg/irventa/scor") << "my own table\n";
  const GameDirs found = Find();
  EXPECT_TRUE(found.Writable);
  EXPECT_EQ(Bytes(dir / "xdg/irventa/scor"), "my own table\n");
  EXPECT_EQ(Bytes(dir / "xdg/irventa/tovek.cfg"), "musik1\n");
}

TEST_F(PlayerDirectoryTest, TheGameOpensItsFilesWhereTheRuleFoundThem) {
  EXPECT_EQ(DataPath("pics/list1.dxg"), "pics/list1.dxg");
  EXPECT_EQ(PlayerPath("scor"), "scor");
  // Null means that the file is not held in memory and is to be opened at its PlayerPath.
  EXPECT_EQ(HeldPlayerFile("scor"), nullptr);
  UseGameDirs(Find());
  EXPECT_EQ(DataPath("pics/list1.dxg"), (dir / "share/pics/list1.dxg").string());
  EXPECT_EQ(PlayerPath("scor"), (dir / "xdg/irventa/scor").string());
  EXPECT_EQ(HeldPlayerFile("scor"), nullptr);
}

TEST_F(PlayerDirectoryTest, ARunThatCannotWriteHoldsTheBuiltInFilesInMemory) {
  std::ofstream(dir / "xdg") << "in the way";
  UseGameDirs(Find());
  ASSERT_FALSE(Dirs().Writable);
  // The held files come from the built-in ones, not from the Starting that Find passes.
  for (const StartingFile& file : BuiltInStartingFiles()) {
    ASSERT_NE(HeldPlayerFile(file.Name), nullptr);
    EXPECT_EQ(*HeldPlayerFile(file.Name), file.Bytes);
  }
  *HeldPlayerFile("scor") = "changed";
  EXPECT_EQ(*HeldPlayerFile("scor"), "changed");
  // A name that is not among the starting files is held too, as an empty file, not as null.
  EXPECT_EQ(*HeldPlayerFile("irventa.cfg"), "");
  // The next run starts from the built-in files again.
  UseGameDirs(Find());
  EXPECT_EQ(*HeldPlayerFile("scor"), Bytes("scor.start"));
}

// The tests run in the build's run directory, whose starting files the build laid down.
TEST(StartingFiles, AreTheBytesTheRunDirectoryStartsWith) {
  ASSERT_EQ(BuiltInStartingFiles().size(), 2u);
  for (const StartingFile& file : BuiltInStartingFiles()) {
    if (file.Name == "scor") {
      EXPECT_EQ(file.Bytes, Bytes("scor.start"));
      EXPECT_EQ(std::count(file.Bytes.begin(), file.Bytes.end(), '\n'), 20);
    } else {
      EXPECT_EQ(file.Name, "tovek.cfg");
      EXPECT_TRUE(file.Bytes.starts_with("musik1"));
    }
  }
}

TEST(ThisProcess, LooksBesideTheProgramAndInTheEnvironment) {
  const char* old_xdg = std::getenv("XDG_DATA_HOME");
  // Copied before setenv, which may invalidate what getenv returned. old_xdg is afterwards only
  // tested for null, to tell an unset variable from an empty one.
  const std::string saved = old_xdg ? old_xdg : "";
  ::setenv("XDG_DATA_HOME", "/somewhere/data", 1);
  // Asked while the variable is changed; the environment is put back before anything is checked.
  const DirsQuery q = ThisProcessQuery();
  if (old_xdg)
    ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
  else
    ::unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(q.XdgDataHome, "/somewhere/data");
  EXPECT_EQ(q.WorkDir, fs::current_path());
  const fs::path program = fs::read_symlink("/proc/self/exe");
  EXPECT_EQ(q.ProgramDir, program.parent_path());
  // For a program at /opt/x/bin/tests this is /opt/x/share/irventa. Only the text of the path is
  // worked out, so the directory need not exist.
  EXPECT_EQ(q.ShareDir, (program.parent_path().parent_path() / "share/irventa").lexically_normal());
  EXPECT_FALSE(q.Home.empty());
}

}  // namespace
}  // namespace platform
