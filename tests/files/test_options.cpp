// irventa.cfg: the player's options, read once at start-up with a word on every line that is
// damaged or unknown, and changed one line at a time, keeping every other line.
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "files/options.h"
#include "platform/error.h"
#include "support/game_fixture.h"

namespace {

// Tests the options file at two levels: ParseOptions and WithOption work on strings, while
// ReadOptions and SaveOption work on a real irventa.cfg. The last two take no path, so the fixture
// makes a scratch copy of the game files the working directory before each test. The parse cases
// come from a table that pairs a text with the values and messages it must give. Later tests
// change process state, such as the file size limit, the user id or a second process, so the order
// of lowering, saving and restoring matters there, and forked children report only by exit status.
std::string Slurp(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

struct OptionsCase {
  const char* name;
  // A std::string and not a char pointer, because the Binary case holds a zero byte in its middle
  // and passes its length, 8, explicitly.
  std::string text;
  GameOptions options;
  std::vector<std::string> problems;  // a word each problem's message must hold
};

// GoogleTest finds this by argument-dependent lookup and shows the case's name where it would
// otherwise dump the bytes of the struct.
void PrintTo(const OptionsCase& c, std::ostream* os) {
  *os << c.name;
}

class OptionsText : public ::testing::TestWithParam<OptionsCase> {};

// The fields are compared one by one, so a new member of GameOptions goes unchecked until it gets
// a line here.
TEST_P(OptionsText, EveryLineIsTakenOrSaidWhyNot) {
  const OptionsCase& c = GetParam();
  const ParsedOptions parsed = ParseOptions(c.text);
  EXPECT_EQ(parsed.Options.Scale, c.options.Scale);
  EXPECT_EQ(parsed.Options.Fullscreen, c.options.Fullscreen);
  EXPECT_EQ(parsed.Options.Smooth, c.options.Smooth);
  EXPECT_EQ(parsed.Options.AutoPause, c.options.AutoPause);
  EXPECT_EQ(parsed.Options.KeysByPosition, c.options.KeysByPosition);
  EXPECT_EQ(parsed.Options.AskBeforeEsc, c.options.AskBeforeEsc);
  EXPECT_EQ(parsed.Options.Lang, c.options.Lang);
  // The loop below indexes both lists in step, so a differing count has to end the test first. It
  // also means messages must come in the order of the lines they complain about.
  ASSERT_EQ(parsed.Problems.size(), c.problems.size());
  for (size_t i = 0; i < c.problems.size(); ++i)
    EXPECT_NE(parsed.Problems[i].find(c.problems[i]), std::string::npos) << parsed.Problems[i];
}

// The positional values are Scale, Fullscreen, Smooth and AutoPause in that order; later members
// are named. A rejected line leaves the option as it stood: after "language = en" the lines "de"
// and "EN" are reported and English remains. Values are matched whole and by case, so "22" is no
// scale of 2 and "ON" is no switch.
INSTANTIATE_TEST_SUITE_P(
    Files, OptionsText,
    ::testing::Values(OptionsCase{"Empty", "", {}, {}},
                      OptionsCase{"Every",
                                  "scale = 3\nfullscreen = on\nsmooth = yes\nautopause = true\n",
                                  {3, true, true, true},
                                  {}},
                      OptionsCase{"CommentsBlanksAndCrLf",
                                  "# mine\r\n\r\n  scale=2  \r\nautopause =1",
                                  {2, false, false, true},
                                  {}},
                      OptionsCase{"LastLineWins",
                                  "scale = 2\nscale = 4\nsmooth = on\nsmooth = off\n",
                                  {4, false, false, false},
                                  {}},
                      OptionsCase{"NotNameValue",
                                  "scale 2\nautopause = on\n",
                                  {1, false, false, true},
                                  {"line 1: \"scale 2\" is not"}},
                      OptionsCase{"NoName", "= on\n", {}, {"line 1"}},
                      OptionsCase{"Unknown",
                                  "fullscreen = on\nvolume = 7\n",
                                  {1, true, false, false},
                                  {"line 2: unknown option \"volume\""}},
                      OptionsCase{"ScaleOutOfRange",
                                  "scale = 7\nscale = 0\nscale = two\nscale = 22\n",
                                  {},
                                  {"line 1: scale takes 1 .. 6, not \"7\"; the default", "line 2",
                                   "line 3", "line 4"}},
                      OptionsCase{"BadSwitch",
                                  "autopause = maybe\nfullscreen = ON\n",
                                  {},
                                  {"autopause takes on | off", "fullscreen takes"}},
                      OptionsCase{"KeysAndQuestion",
                                  "keys_by_position = on\nask_before_esc = yes\n",
                                  {.KeysByPosition = true, .AskBeforeEsc = true},
                                  {}},
                      OptionsCase{"English", "language = en\n", {.Lang = Language::English}, {}},
                      OptionsCase{"UnknownLanguage",
                                  "language = en\nlanguage = de\nlanguage = EN\n",
                                  {.Lang = Language::English},
                                  {"line 2: language takes ru | en, not \"de\"", "line 3"}},
                      OptionsCase{"Binary", std::string("\x01\xff\0scale", 8), {}, {"line 1"}}));

// A file that writes out every option at its default gives the game exactly as it is without
// the file, and names every option the game knows.
TEST(OptionsDefaults, AFileOfEveryDefaultIsNoFileAtAll) {
  const std::string every =
      "scale = 1\nfullscreen = off\nsmooth = off\nautopause = off\nkeys_by_position = off\n"
      "ask_before_esc = off\nlanguage = ru\n";
  // Ties the text above to the game's own table: an option added to OptionEntries fails here until
  // its default is written into the string.
  for (const OptionEntry& e : OptionEntries())
    EXPECT_NE(every.find(std::string(e.Name) + " = "), std::string::npos) << e.Name;
  const ParsedOptions parsed = ParseOptions(every);
  const GameOptions none;
  EXPECT_TRUE(parsed.Problems.empty());
  EXPECT_EQ(parsed.Options.Scale, none.Scale);
  EXPECT_EQ(parsed.Options.Fullscreen, none.Fullscreen);
  EXPECT_EQ(parsed.Options.Smooth, none.Smooth);
  EXPECT_EQ(parsed.Options.AutoPause, none.AutoPause);
  EXPECT_EQ(parsed.Options.KeysByPosition, none.KeysByPosition);
  EXPECT_EQ(parsed.Options.AskBeforeEsc, none.AskBeforeEsc);
  EXPECT_EQ(parsed.Options.Lang, none.Lang);
}

class OptionsFileTest : public ::testing::Test {
 protected:
  // Declared before cwd, whose initialiser uses its path; members are destroyed in reverse, so the
  // working directory object goes before the copy it points into.
  GameFilesCopy files;
  WorkingDirectory cwd{files.Path()};
  std::string Path() const { return files.Path() + "/irventa.cfg"; }
};

TEST_F(OptionsFileTest, NoFileGivesTheGamesOwnDefaultsAndIsNotCreated) {
  const ParsedOptions read = ReadOptions();
  EXPECT_EQ(read.Options.Scale, 1);
  EXPECT_FALSE(read.Options.Fullscreen || read.Options.Smooth || read.Options.AutoPause);
  EXPECT_TRUE(read.Problems.empty());
  EXPECT_FALSE(std::filesystem::exists(Path()));
}

TEST_F(OptionsFileTest, AnUnreadableFileIsSaidOnceAndTheDefaultsUsed) {
  // A directory under the file's name cannot be read as a file even by root, whom permission bits
  // would not stop.
  std::filesystem::create_directory(Path());
  const ParsedOptions read = ReadOptions();
  EXPECT_EQ(read.Options.Scale, 1);
  ASSERT_EQ(read.Problems.size(), 1u);
  EXPECT_NE(read.Problems[0].find("Cannot read file \"irventa.cfg\""), std::string::npos);
  // Nor is such a file written over.
  EXPECT_THROW(SaveOption("fullscreen", "on"), platform::Error);
  EXPECT_TRUE(std::filesystem::is_directory(Path()));
}

TEST_F(OptionsFileTest, SavingAnOptionKeepsEveryOtherLineWordForWord) {
  SaveOption("fullscreen", "on");
  EXPECT_EQ(Slurp(Path()), "fullscreen = on\n");
  // The first fullscreen line is rewritten where it stands and the later duplicate is dropped;
  // were it kept, it would be the last word on the option at the next read. The unknown volume
  // line stays, though parsing complains of it.
  files.Write("irventa.cfg", "# my options\nscale = 3\nfullscreen=on\nvolume = 7\nfullscreen = x");
  SaveOption("fullscreen", "off");
  EXPECT_EQ(Slurp(Path()), "# my options\nscale = 3\nfullscreen = off\nvolume = 7\n");
  EXPECT_EQ(ReadOptions().Options.Scale, 3);
  EXPECT_FALSE(ReadOptions().Options.Fullscreen);
  EXPECT_FALSE(std::filesystem::exists(Path() + ".tmp"));
}

// Only a plain file is read, and at most 4 KiB of it: nothing in its place holds the start-up,
// swamps memory or floods the player with messages.
TEST_F(OptionsFileTest, WhatIsNoOptionsFileIsSaidOnceAndTheDefaultsUsed) {
  namespace fs = std::filesystem;
  std::string junk;
  // 2000 lines of 2 bytes make 4000 bytes, just under the 4096 limit, so the file is read and each
  // line is damaged. Five are named and the other 1995 are counted in a sixth message.
  for (int i = 0; i < 2000; ++i) junk += "x\n";
  const struct {
    const char* what;
    // The lambdas below capture nothing, which lets them convert to this plain function pointer;
    // the junk text therefore comes in as an argument.
    void (*make)(const std::string& path, const std::string& junk);
    std::vector<std::string> problems;
  } cases[] = {
      {"a FIFO",
       [](const std::string& p, const std::string&) { mkfifo(p.c_str(), 0600); },
       {"Cannot read file \"irventa.cfg\". Not a regular file; the options have their defaults"}},
      {"a link to /dev/zero",
       [](const std::string& p, const std::string&) { fs::create_symlink("/dev/zero", p); },
       {"Cannot read file \"irventa.cfg\". Not a regular file"}},
      {"4 MB of junk lines",
       [](const std::string& p, const std::string&) {
         // Two bytes replace two, so the size stays 4 MiB. The bad first line would earn its own
         // message if the start of the file were parsed, yet only the size may be reported.
         std::ofstream(p) << std::string(4 << 20, '\n').replace(0, 2, "x\n");
       },
       {"Cannot read file \"irventa.cfg\". The file is larger than 4 KiB"}},
      {"4 KB of junk lines",
       [](const std::string& p, const std::string& lines) { std::ofstream(p) << lines; },
       {"line 1: \"x\" is not", "line 2", "line 3", "line 4", "line 5",
        "irventa.cfg: 1995 more lines damaged or unknown; ignored"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears what the previous case made, since mkfifo and create_symlink fail on a name that
    // exists. For the link this removes the link and not its target.
    fs::remove(Path());
    c.make(Path(), junk);
    // A plain blocking open of the FIFO would wait for a writer that never comes, and the test
    // would hang here.
    const ParsedOptions read = ReadOptions();
    EXPECT_EQ(read.Options.Scale, 1);
    ASSERT_EQ(read.Problems.size(), c.problems.size());
    for (size_t i = 0; i < c.problems.size(); ++i)
      EXPECT_NE(read.Problems[i].find(c.problems[i]), std::string::npos) << read.Problems[i];
  }
}

rlimit saved_file_size;

// As on a full disk: the old file stays whole, no new file is left beside it, and the same
// failure at the next F11 is not said again; once the disk has room the option is kept.
TEST_F(OptionsFileTest, AFailedWriteLeavesTheOldFileAsItWasAndIsSaidOnce) {
  files.Write("irventa.cfg", "scale = 2\n");
  const auto entries = [&] {
    return std::distance(std::filesystem::directory_iterator("."),
                         std::filesystem::directory_iterator());
  };
  const auto before = entries();
  // By default this signal kills the process that writes past its size limit; ignored, the write
  // fails with an error that SaveOption can report.
  std::signal(SIGXFSZ, SIG_IGN);
  getrlimit(RLIMIT_FSIZE, &saved_file_size);
  rlimit none = saved_file_size;
  // Only the soft limit drops. The hard limit stays, so that an unprivileged process can raise the
  // soft one again afterwards.
  none.rlim_cur = 0;
  setrlimit(RLIMIT_FSIZE, &none);
  EXPECT_THROW(SaveOption("fullscreen", "on"), platform::Error);
  // Silence does not mean success: the check of the file below shows that "off" was not stored
  // either.
  EXPECT_NO_THROW(SaveOption("fullscreen", "off")) << "said once";
  setrlimit(RLIMIT_FSIZE, &saved_file_size);
  EXPECT_EQ(Slurp(Path()), "scale = 2\n");
  EXPECT_EQ(entries(), before);
  SaveOption("fullscreen", "on");
  EXPECT_EQ(Slurp(Path()), "scale = 2\nfullscreen = on\n");
}

// The file keeps its permissions, and a link to it stays a link whose file is rewritten; a file
// that happens to bear the old temporary name, a link to another file, is never written.
TEST_F(OptionsFileTest, TheSavedFileKeepsItsModeAndItsLink) {
  namespace fs = std::filesystem;
  fs::create_directory("real");
  std::ofstream("real/options") << "# mine\nscale = 3\n";
  // Narrower than the mode a new file commonly gets, so a replacement made without copying the
  // mode would show.
  fs::permissions("real/options", fs::perms::owner_read | fs::perms::owner_write);
  // The relative target is resolved from the link's own directory, which is also the working
  // directory.
  fs::create_symlink("real/options", Path());
  std::ofstream("victim") << "untouched\n";
  fs::create_symlink("victim", Path() + ".tmp");
  SaveOption("fullscreen", "on");
  EXPECT_TRUE(fs::is_symlink(Path()));
  EXPECT_EQ(Slurp("real/options"), "# mine\nscale = 3\nfullscreen = on\n");
  EXPECT_EQ(fs::status("real/options").permissions(),
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(Slurp("victim"), "untouched\n");
  // The one entry is options itself, so no temporary file stays beside the link's target either.
  EXPECT_EQ(std::distance(fs::directory_iterator("real"), fs::directory_iterator()), 1);
}

// A player whose directory cannot be written: the first F11 says so, the next ones do not.
TEST_F(OptionsFileTest, ADirectoryThatCannotBeWrittenIsSaidOnce) {
  if (getuid() != 0) GTEST_SKIP() << "needs root to act as another player";
  std::filesystem::permissions(
      ".", std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
               std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
               std::filesystem::perms::others_exec);
  // Giving up root cannot be undone, so a child does it and the parent keeps its rights for the
  // clean-up.
  const pid_t pid = fork();
  if (pid == 0) {
    // The group goes first, because once the user id has changed the process may no longer change
    // its group.
    if (setresgid(65534, 65534, 65534) != 0 || setresuid(65534, 65534, 65534) != 0) _exit(4);
    int said = 0;
    for (int i = 0; i < 5; ++i) {
      try {
        // The value alternates, so the failure must count as the same one even when the option
        // being saved differs.
        SaveOption("fullscreen", i % 2 ? "on" : "off");
      } catch (const platform::Error& e) {
        if (std::string(e.what()).find("Cannot create file \"irventa.cfg\". Permission denied") ==
            std::string::npos)
          _exit(5);
        ++said;
      }
    }
    // Exit codes tell the parent what went wrong: 4 for the change of user, 5 for another message,
    // 6 for a count other than one. _exit skips destructors and exit handlers, which belong to the
    // parent.
    _exit(said == 1 ? 0 : 6);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_FALSE(std::filesystem::exists(Path()));
}

// Two copies of the game toggling the fullscreen at once: every save goes through and no line
// of the player's is ever lost.
TEST_F(OptionsFileTest, TwoCopiesSavingAtOnceLoseNoLine) {
  const std::string mine = "# mine\nscale = 3\nvolume = 7\nsmooth = on\n";
  files.Write("irventa.cfg", mine);
  // The pipe is a starting gate: both children block reading it until the last write end is
  // closed, so their saves overlap as much as possible.
  int start[2];
  ASSERT_EQ(pipe(start), 0);
  std::vector<pid_t> copies;
  for (int copy = 0; copy < 2; ++copy) {
    const pid_t pid = fork();
    if (pid == 0) {
      // The child inherits a write end of its own; left open, it would keep the read below from
      // ever seeing the end of the pipe.
      close(start[1]);
      char go;
      // Nothing is ever written, so the normal result is 0 at end of file; only a negative result
      // is an error.
      if (read(start[0], &go, 1) < 0) _exit(3);
      for (int i = 0; i < 40; ++i) {
        try {
          // In the same round the copies write opposite values. In the last, i = 39, copy 0 writes
          // "on" and copy 1 "off", so either may stand at the end and both are accepted below.
          SaveOption("fullscreen", (i + copy) % 2 ? "on" : "off");
        } catch (const platform::Error&) {
          _exit(1);
        }
      }
      _exit(0);
    }
    copies.push_back(pid);
  }
  close(start[0]);
  close(start[1]);  // both go
  for (pid_t pid : copies) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a save failed: " << status;
  }
  const std::string now = Slurp(Path());
  EXPECT_TRUE(now == mine + "fullscreen = on\n" || now == mine + "fullscreen = off\n") << now;
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."),
                          std::filesystem::directory_iterator()),
            5)
      << "pics, sounds, tovek.cfg, scor and irventa.cfg, and no temporary file";
}

// An unfinished last line gets its break before the new one, while an empty text gets no blank
// line in front. A replaced line ends in a bare line feed even if it had CR LF, and untouched
// lines keep theirs.
TEST(OptionsTextTest, AChangeAppendsAMissingOptionAfterALastLineWithoutBreak) {
  EXPECT_EQ(WithOption("scale = 2", "smooth", "on"), "scale = 2\nsmooth = on\n");
  EXPECT_EQ(WithOption("", "smooth", "on"), "smooth = on\n");
  EXPECT_EQ(WithOption("a\r\nsmooth = off\r\n", "smooth", "on"), "a\r\nsmooth = on\n");
}

}  // namespace
