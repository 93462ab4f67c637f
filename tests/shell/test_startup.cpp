// The start-up sequence over the run directory's files, and what a missing or damaged file
// does to it; the shut-down.
#include <optional>

#include "presentation/text.h"
#include "sound/sound.h"
#include "support/game_fixture.h"
#include "world/world.h"

namespace {

class StartUp : public GameTest {
 protected:
  // Starts the program afresh in the copy, after the test has edited it.
  void Start() {
    cwd_.emplace(files.Path());
    Restart();
  }
  int SoundEvents(std::string_view what) {
    int n = 0;
    for (const platform::SoundEvent& e : Backend().SoundLog()) n += e.What == what;
    return n;
  }
  GameFilesCopy files;

 private:
  std::optional<WorkingDirectory> cwd_;
};

TEST_F(StartUp, WithSoundOnOpensEveryChannelPlaysTheTuneAndShowsTheMenu) {
  files.Write("tovek.cfg", "musik1\n");
  Start();
  EXPECT_TRUE(Messages().empty());
  EXPECT_TRUE(SoundEnabled && MusicOn && EffectsOn);
  const auto& log = Backend().SoundLog();
  ASSERT_GE(log.size(), 29u);
  for (int k = 0; k < 26; ++k) EXPECT_EQ(log[k].What, "load") << k;
  EXPECT_EQ(log[0].Path, "sounds/vystrel.wav");
  EXPECT_EQ(log[6].Path, "sounds/nachalo.wav");
  EXPECT_EQ(log[25].Path, "sounds/uluch2.wav");
  // The opening tune reloads the music channel with the same file and plays it from the start.
  EXPECT_EQ(log[26].What, "close");
  EXPECT_EQ(log[27].What, "load");
  EXPECT_EQ(log[28].What, "play");
  EXPECT_EQ(log[28].Path, "sounds/nachalo.wav");

  EXPECT_EQ(GameState, Menu);
  EXPECT_EQ(MenuItem, 1);
  EXPECT_EQ(TextGeneration, 1);
  EXPECT_EQ(FieldWidth, 500);
  EXPECT_EQ(FieldHeight, 450);
  EXPECT_EQ(CountSprites("zast"), 1);
  EXPECT_EQ(CountSprites("men1"), 1);
  EXPECT_TRUE(Form().DXTimer1.Enabled());
  EXPECT_FALSE(Form().Timer1.Enabled() || Form().Timer2.Enabled() || Form().Timer3.Enabled());
  EXPECT_TRUE(Form().Timer4.Enabled());
}

TEST_F(StartUp, WithSoundOffOpensNoSoundFileEvenWhenTheyAreMissing) {
  files.Write("tovek.cfg", "nomusik\n");
  files.Remove("sounds");
  Start();
  EXPECT_TRUE(Messages().empty());
  EXPECT_FALSE(SoundEnabled || MusicOn || EffectsOn);
  EXPECT_TRUE(Backend().SoundLog().empty());
  EXPECT_EQ(SoundRequests("nachalo"), 1);
  EXPECT_EQ(GameState, Menu);
  EXPECT_EQ(CountSprites("zast"), 1);
  EXPECT_EQ(CountSprites("men1"), 1);
}

TEST_F(StartUp, AMissingImageListIsReportedAndStartUpGoesNoFurther) {
  files.Remove("pics/list4.dxg");
  Start();
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_TRUE(Messages()[0].starts_with("Cannot open file \"pics/list4.dxg\". ")) << Messages()[0];
  // The lists before it are loaded, the ones after it and the steps after loading are not.
  EXPECT_GT(Form().DXImageList3.Count(), 0u);
  EXPECT_EQ(Form().DXImageList5.Count(), 0u);
  EXPECT_EQ(GameState, Menu);
  EXPECT_EQ(TextGeneration, 0);
  EXPECT_EQ(SoundRequests("nachalo"), 0);
  EXPECT_EQ(Form().DXSpriteEngine1.Count(), 0u);
  // The window lives on: the always-running timers tick without a fault.
  Advance(1000);
  EXPECT_EQ(Messages().size(), 1u);
}

TEST_F(StartUp, ADamagedImageListIsReportedWithTheReadingError) {
  files.Write("pics/list2.dxg", "DXG1 no more");
  Start();
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_NE(Messages()[0].find("pics/list2.dxg"), std::string::npos) << Messages()[0];
  EXPECT_EQ(Messages()[0].find("Cannot open"), std::string::npos) << Messages()[0];
  EXPECT_EQ(Form().DXImageList3.Count(), 0u);
  EXPECT_EQ(Form().DXSpriteEngine1.Count(), 0u);
}

TEST_F(StartUp, AMissingSoundFileWithSoundOnStopsStartUpBeforeTheMenu) {
  files.Write("tovek.cfg", "musik1");
  files.Remove("sounds/zhizn.wav");
  Start();
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_NE(Messages()[0].find("zhizn.wav"), std::string::npos) << Messages()[0];
  EXPECT_EQ(GameState, 0);
  EXPECT_EQ(Form().DXImageList1.Count(), 0u);
  // The channels that did open stay usable and the rest are silently absent.
  Backend().SendKeyDown(115);  // F4: stops the music channel
  PlaySound("almaz");
  EXPECT_EQ(Messages().size(), 1u);
}

TEST_F(StartUp, ClosingClosesTheChannelsOnlyIfTheSettingSaysSoAndFreesTheLists) {
  files.Write("tovek.cfg", "musik1");
  Start();
  const int closes = SoundEvents("close");
  Form().Close();
  EXPECT_TRUE(Backend().Closed());
  EXPECT_EQ(SoundEvents("close") - closes, 26);
  EXPECT_EQ(Form().DXImageList1.Count(), 0u);
  EXPECT_EQ(Form().meteorlist.Count(), 0u);
  EXPECT_EQ(Form().DXSpriteEngine1.Count(), 0u);

  Restart();
  files.Write("tovek.cfg", "nomusik");
  Form().Close();
  EXPECT_EQ(SoundEvents("close"), 1);  // only the music channel's reload at start-up
}

}  // namespace

namespace {

TEST_F(GameTest, TheWindowAddsItsTimersInTieOrderWithTheirIntervals) {
  std::vector<std::string> names;
  std::vector<int> intervals;
  for (const platform::Timer* t : Backend().Timers().Timers()) {
    names.push_back(t->Name());
    intervals.push_back(t->Interval());
  }
  EXPECT_EQ(names, (std::vector<std::string>{"DXTimer1", "Timer1", "Timer2", "Timer3", "Timer4"}));
  EXPECT_EQ(intervals, (std::vector<int>{20, 15, 100, 500, 100}));
  EXPECT_TRUE(Form().DXTimer1.OnlyWhileActive());
  EXPECT_FALSE(Form().Timer4.OnlyWhileActive());
}

// In the background the picture stands still while the world goes on.
TEST_F(GameTest, FramesRunOnlyWhileTheWindowIsActive) {
  const int64_t flips = Form().DXDraw1.FlipCount();
  const int64_t lifetimes = Form().Timer4.TickCount();
  Advance(1000);
  EXPECT_EQ(Form().DXDraw1.FlipCount() - flips, 50);
  Backend().SetActive(false);
  Advance(1000);
  EXPECT_EQ(Form().DXDraw1.FlipCount() - flips, 50);
  EXPECT_EQ(Form().Timer4.TickCount() - lifetimes, 20);
}

}  // namespace
