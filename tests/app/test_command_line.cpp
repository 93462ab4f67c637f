// The command line: nothing asked, nothing changed; each option as the help says; anything
// else is refused with the usage.
#include <gtest/gtest.h>

#include <vector>

#include "app/command_line.h"
#include "files/options.h"
#include "platform/gamepad.h"

namespace {

// Runs argument lists through ParseCommandLine and checks both halves of the result: Line, which
// holds what was asked, and Error, whose text is empty when the line is accepted. Parse puts a
// program name at index 0, so the cases list only what a user would type. The array gets no
// closing null pointer, so the parser has to go by the count. The last test compares the help,
// usage and version texts with the option tables themselves.
ParsedCommandLine Parse(std::vector<const char*> args) {
  args.insert(args.begin(), "irventa");
  return ParseCommandLine(static_cast<int>(args.size()), args.data());
}

TEST(CommandLineTest, NoArgumentsAskForNothing) {
  const ParsedCommandLine p = Parse({});
  EXPECT_TRUE(p.Error.empty());
  EXPECT_FALSE(p.Line.Help || p.Line.Version);
  // Scale and Fullscreen are optionals, so "not asked" stays distinct from a value such as false.
  EXPECT_FALSE(p.Line.Scale.has_value());
  EXPECT_FALSE(p.Line.Fullscreen.has_value());
}

TEST(CommandLineTest, EachOptionSetsItsPartForThisRun) {
  EXPECT_TRUE(Parse({"--help"}).Line.Help);
  EXPECT_TRUE(Parse({"--version"}).Line.Version);
  // An empty optional equals no plain value, so this comparison also proves that the option was
  // set.
  EXPECT_EQ(Parse({"--scale", "2"}).Line.Scale, 2);
  EXPECT_EQ(Parse({"--scale=6"}).Line.Scale, 6);
  EXPECT_EQ(Parse({"--scale", "1"}).Line.Scale, 1);
  EXPECT_EQ(Parse({"--fullscreen"}).Line.Fullscreen, true);
  // The result is a set false, not an empty optional: --windowed is a request of its own.
  EXPECT_EQ(Parse({"--windowed"}).Line.Fullscreen, false);
  // The last word of the line counts.
  EXPECT_EQ(Parse({"--fullscreen", "--windowed"}).Line.Fullscreen, false);
  // Both spellings write the same field: 4 from "--scale=4" replaces the earlier 3, and
  // --fullscreen between them is kept.
  const ParsedCommandLine both = Parse({"--scale", "3", "--fullscreen", "--scale=4"});
  EXPECT_TRUE(both.Error.empty());
  EXPECT_EQ(both.Line.Scale, 4);
  EXPECT_EQ(both.Line.Fullscreen, true);
  const ParsedCommandLine recorded = Parse({"--record", "game.sim", "--scale", "2"});
  EXPECT_TRUE(recorded.Error.empty());
  EXPECT_EQ(recorded.Line.Record, "game.sim");
  EXPECT_EQ(Parse({"--replay=old game.sim"}).Line.Replay, "old game.sim");
  EXPECT_EQ(Parse({"--lang", "en"}).Line.Lang, Language::English);
  EXPECT_EQ(Parse({"--lang=ru"}).Line.Lang, Language::Russian);
  EXPECT_FALSE(Parse({}).Line.Lang.has_value());
}

TEST(CommandLineTest, AnythingElseIsRefusedAndSaysWhat) {
  struct Case {
    std::vector<const char*> args;
    // A part of the message is enough, so similar cases give only the tail that quotes the bad
    // value.
    const char* error;
  };
  const Case cases[] = {
      {{"--bogus"}, "unknown argument \"--bogus\""},
      {{"game.sav"}, "unknown argument \"game.sav\""},
      {{"-h"}, "unknown argument \"-h\""},
      {{"scale"}, "unknown argument \"scale\""},
      {{"--scale"}, "--scale needs N"},
      {{"--scale", "0"}, "--scale: a whole number from 1 to 6 is needed, not \"0\""},
      {{"--scale", "7"}, "not \"7\""},
      {{"--scale", "2x"}, "not \"2x\""},
      {{"--scale="}, "not \"\""},
      {{"--scale", "-1"}, "not \"-1\""},
      {{"--lang", "de"}, "--lang: ru or en is needed, not \"de\""},
      {{"--lang"}, "--lang needs ru|en"},
      {{"--help=yes"}, "--help takes no value"},
      {{"--windowed", "--fullscreen", "extra"}, "unknown argument \"extra\""},
      {{"--record"}, "--record needs FILE"},
      {{"--record", ""}, "--record: a file name is needed"},
      {{"--replay", "a.sim", "--replay", "b.sim"}, "--replay: only one file of each"},
      {{"--record", "a.sim", "--replay", "b.sim"}, "--record and --replay cannot go together"},
  };
  for (const Case& c : cases) {
    // Parse takes its list by value, so c.args[0] below is still the first word of the case, not
    // the program name.
    const std::string error = Parse(c.args).Error;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.args[0] << ": " << error;
  }
}

TEST(CommandLineTest, TheHelpListsEveryOptionCfgLineAndPadButton) {
  const std::string help = HelpText();
  // rfind with position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(help.rfind(UsageLine(), 0), 0u);
  // Walking the table means that an option added there without a mention in the help or usage
  // fails here.
  for (const CommandOption& o : CommandOptions()) {
    EXPECT_NE(help.find(o.Name), std::string::npos) << o.Name;
    EXPECT_NE(UsageLine().find(o.Name), std::string::npos) << o.Name;
  }
  for (const OptionEntry& e : OptionEntries())
    EXPECT_NE(help.find(std::string(e.Name) + " = " + e.Values), std::string::npos) << e.Name;
  // The two leading spaces keep a button name inside running text from counting as its entry.
  for (const platform::PadMapping& m : platform::PadMappings())
    EXPECT_NE(help.find(std::string("  ") + m.Name), std::string::npos) << m.Name;
  for (const char* key : {"F11", "Alt+Enter"}) EXPECT_NE(help.find(key), std::string::npos);
  EXPECT_EQ(VersionText().rfind("irventa ", 0), 0u);
}

}  // namespace
