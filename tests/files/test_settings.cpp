// The settings file's first line decides the sound for the run; the nine image lists load
// into their own lists.
#include <filesystem>

#include "files/settings.h"
#include "sound/sound.h"
#include "support/game_fixture.h"
#include "world/world.h"

namespace {

// Each settings case writes a tovek.cfg, makes its directory the working directory and checks the
// result twice: the string ReadSettings returns, then the sound state after Restart has started
// the game with that file. The image list cases need no files of their own and look up one picture
// in each list of the form the fixture provides.
struct SettingCase {
  const char* name;
  std::string contents;
  std::string setting;
  bool sound;
};

// The case as its test is named.
void PrintTo(const SettingCase& c, std::ostream* os) {
  *os << c.name;
}

// GameTest is already a GoogleTest fixture, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class SettingsTest : public GameTest, public ::testing::WithParamInterface<SettingCase> {
 protected:
  GameFilesCopy files;
};

TEST_P(SettingsTest, OnlyAnExactFirstLineOfMusik1TurnsSoundOn) {
  const SettingCase& c = GetParam();
  files.Write("tovek.cfg", c.contents);
  WorkingDirectory cwd(files.Path());
  EXPECT_EQ(ReadSettings(), c.setting);
  // The fixture's game started before this file was in place, so it has to start again for the
  // setting to count.
  Restart();
  EXPECT_EQ(SoundEnabled, c.sound);
  // A start with sound leaves something in the backend's log, and a silent one must leave it
  // empty.
  EXPECT_EQ(Backend().SoundLog().empty(), !c.sound);
  EXPECT_TRUE(Messages().empty());
}

// Only the line break is stripped, including the \r of a Windows one. Blanks and case count:
// "musik1 " comes back with its blank and gives no sound.
INSTANTIATE_TEST_SUITE_P(
    Files, SettingsTest,
    ::testing::Values(SettingCase{"Bare", "musik1", "musik1", true},
                      SettingCase{"WithLineBreak", "musik1\nanything", "musik1", true},
                      SettingCase{"WindowsLineBreak", "musik1\r\n", "musik1", true},
                      SettingCase{"CapitalM", "Musik1\n", "Musik1", false},
                      SettingCase{"TrailingBlank", "musik1 \n", "musik1 ", false},
                      SettingCase{"LeadingBlank", " musik1", " musik1", false},
                      SettingCase{"OnSecondLine", "nomusik\nmusik1\n", "nomusik", false},
                      SettingCase{"EmptyFirstLine", "\nmusik1", "", false},
                      SettingCase{"Empty", "", "", false},
                      SettingCase{"Other", "musik2", "musik2", false}));

// A missing file reads as "nomusik", unlike an empty one, which reads as an empty string. Both are
// silent, and neither is reported as an error.
TEST_F(GameTest, AMissingSettingsFileMeansNoMusic) {
  GameFilesCopy files;
  files.Remove("tovek.cfg");
  WorkingDirectory cwd(files.Path());
  EXPECT_EQ(ReadSettings(), "nomusik");
  // A directory of that name is no settings file either.
  std::filesystem::create_directory(files.Path() + "/tovek.cfg");
  EXPECT_EQ(ReadSettings(), "nomusik");
  Restart();
  EXPECT_FALSE(SoundEnabled);
  EXPECT_TRUE(Messages().empty());
}

// Each list holds the pictures of its own file.
struct ListCase {
  // A pointer to member, so that one test body can pick any of the lists from the running form.
  platform::ImageList TForm1::*list;
  const char* image;
};

void PrintTo(const ListCase& c, std::ostream* os) {
  *os << c.image;
}

class ImageListsTest : public GameTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(ImageListsTest, EachFileFillsItsOwnList) {
  const platform::ImageList& list = Form().*(GetParam().list);
  // TryFind gives null for a name the list lacks, so one picture from the expected file shows that
  // it was loaded here.
  EXPECT_NE(list.TryFind(GetParam().image), nullptr) << GetParam().image;
}

// A further list on the form is tested only once it has a row here.
INSTANTIATE_TEST_SUITE_P(Lists, ImageListsTest,
                         ::testing::Values(ListCase{&TForm1::DXImageList1, "flyer1"},
                                           ListCase{&TForm1::DXImageList2, "vzryv0"},
                                           ListCase{&TForm1::DXImageList3, "~"},
                                           ListCase{&TForm1::DXImageList4, "vozvrat32"},
                                           ListCase{&TForm1::DXImageList5, "zastavka1"},
                                           ListCase{&TForm1::DXImageList6, "enemy7"},
                                           ListCase{&TForm1::DXImageList7, "bonus1_5"},
                                           ListCase{&TForm1::bazalist, "info17"},
                                           ListCase{&TForm1::meteorlist, "meteor51"}));

}  // namespace
