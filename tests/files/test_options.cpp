// irventa.cfg: the player's options, read once at start-up with a word on every line that is
// damaged or unknown, and changed one line at a time, keeping every other line.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "files/options.h"
#include "platform/error.h"
#include "support/game_fixture.h"

namespace {

// Runs the options code at two levels. A table of texts goes through ParseOptions, which must give
// back both the options and one complaint for each line it refuses. The fixture tests then call
// ReadOptions and SaveOption, which find irventa.cfg through the working directory, and read the
// file back in binary so that line breaks are compared byte for byte. WithOption, the text edit,
// is tested last, without a file.
std::string Slurp(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

struct OptionsCase {
  const char* name;
  // A std::string, not a C string, because the Binary case holds a zero byte in the middle and
  // needs its length of 8 kept.
  std::string text;
  // Filled in the order scale, fullscreen, smooth, autopause. Empty braces expect the defaults:
  // scale 1 and every switch off.
  GameOptions options;
  std::vector<std::string> problems;  // a word each problem's message must hold
};

// GoogleTest finds this overload by argument type and prints the case's name instead of the
// struct's raw bytes.
void PrintTo(const OptionsCase& c, std::ostream* os) {
  *os << c.name;
}

class OptionsText : public ::testing::TestWithParam<OptionsCase> {};

TEST_P(OptionsText, EveryLineIsTakenOrSaidWhyNot) {
  const OptionsCase& c = GetParam();
  const ParsedOptions parsed = ParseOptions(c.text);
  EXPECT_EQ(parsed.Options.Scale, c.options.Scale);
  EXPECT_EQ(parsed.Options.Fullscreen, c.options.Fullscreen);
  EXPECT_EQ(parsed.Options.Smooth, c.options.Smooth);
  EXPECT_EQ(parsed.Options.AutoPause, c.options.AutoPause);
  // An ASSERT, since the loop below indexes Problems by the expected count and would run past the
  // end of a shorter list.
  ASSERT_EQ(parsed.Problems.size(), c.problems.size());
  for (size_t i = 0; i < c.problems.size(); ++i)
    EXPECT_NE(parsed.Problems[i].find(c.problems[i]), std::string::npos) << parsed.Problems[i];
}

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
                      OptionsCase{"Binary", std::string("\x01\xff\0scale", 8), {}, {"line 1"}}));

class OptionsFileTest : public ::testing::Test {
 protected:
  // Must stay above cwd, which is initialised from its path. Members are destroyed in reverse
  // order, so cwd ends before the files do.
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
  // A directory under the file's name exists but cannot be read as a file, even when the tests run
  // as root, where permission bits would not stop the read.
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
  // Two fullscreen lines, the second without a line break. Saving rewrites the first in its place
  // and drops the second; since the last line wins on reading, a leftover valid duplicate would
  // override the saved value.
  files.Write("irventa.cfg", "# my options\nscale = 3\nfullscreen=on\nvolume = 7\nfullscreen = x");
  SaveOption("fullscreen", "off");
  EXPECT_EQ(Slurp(Path()), "# my options\nscale = 3\nfullscreen = off\nvolume = 7\n");
  EXPECT_EQ(ReadOptions().Options.Scale, 3);
  EXPECT_FALSE(ReadOptions().Options.Fullscreen);
  // The new text goes through irventa.cfg.tmp, which must be gone after a successful save.
  EXPECT_FALSE(std::filesystem::exists(Path() + ".tmp"));
}

TEST_F(OptionsFileTest, AFailedWriteLeavesTheOldFileAsItWas) {
  files.Write("irventa.cfg", "scale = 2\n");
  std::filesystem::create_directory(Path() + ".tmp");  // the new file cannot be made
  EXPECT_THROW(SaveOption("fullscreen", "on"), platform::Error);
  EXPECT_EQ(Slurp(Path()), "scale = 2\n");
}

// An appended option first gets the break the last line lacked, but empty text gains no blank
// line. In the Windows case the untouched line keeps its \r\n, while the replaced one ends in a
// plain \n.
TEST(OptionsTextTest, AChangeAppendsAMissingOptionAfterALastLineWithoutBreak) {
  EXPECT_EQ(WithOption("scale = 2", "smooth", "on"), "scale = 2\nsmooth = on\n");
  EXPECT_EQ(WithOption("", "smooth", "on"), "smooth = on\n");
  EXPECT_EQ(WithOption("a\r\nsmooth = off\r\n", "smooth", "on"), "a\r\nsmooth = on\n");
}

}  // namespace
