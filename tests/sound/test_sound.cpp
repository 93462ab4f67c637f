// PlaySound: the rotation over several channels, the music channel, and the switches.
#include <optional>

#include "sound/sound.h"
#include "support/game_fixture.h"
#include "world/world.h"

namespace {

// Each test gets a fresh game through the base fixture. The helpers turn sound requests into log
// entries that a test can compare.
class SoundTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // A fatal failure in SetUp keeps the test body from running, so no test goes on to compare
    // sounds with the sound switched off.
    ASSERT_TRUE(SoundEnabled) << "the run directory's tovek.cfg says musik1";
  }
  // The channel event a request caused: the last entry of the log after it.
  platform::SoundEvent Request(std::string_view name) {
    // The log length tells a dropped request from a heard one. Without it, a dropped request would
    // return the entry of an earlier sound, and back() on an empty log is undefined.
    const std::size_t before = Backend().SoundLog().size();
    PlaySound(name);
    if (Backend().SoundLog().size() == before) return {};
    return Backend().SoundLog().back();
  }
  // Asks for one name the given number of times and returns the path each request reached, with an
  // empty string for a request that logged nothing.
  std::vector<std::string> Files(std::string_view name, int times) {
    std::vector<std::string> files;
    Backend().SetActive(false);  // no frames to draw while the sounds run out
    for (int k = 0; k < times; ++k) {
      files.push_back(Request(name).Path);
      Advance(80000);  // past the end of every sound, the longest tune included
    }
    return files;
  }
};

// The length of the file list is also the number of requests made. Where the first file comes
// again at the end, the case proves that the rotation wraps round.
struct RotationCase {
  const char* name;
  std::vector<std::string> files;
};

// The case as its test is named.
void PrintTo(const RotationCase& c, std::ostream* os) {
  *os << c.name;
}

class RotationTest : public SoundTest, public ::testing::WithParamInterface<RotationCase> {};

// The fixture resets the sound state before each case, so the first file in the list is the one a
// newly started game uses.
TEST_P(RotationTest, TurnsOverItsChannelsFromItsFirstTurn) {
  const RotationCase& c = GetParam();
  EXPECT_EQ(Files(c.name, static_cast<int>(c.files.size())), c.files);
}

// The starting points differ: vystrel1 begins with vystrel.wav, but tumbler begins with
// tumbler2.wav. Four requests for almaz give almaz2, almaz3, almaz and almaz2 again. Names with a
// single file are asked for once.
INSTANTIATE_TEST_SUITE_P(
    Names, RotationTest,
    ::testing::Values(
        RotationCase{"vystrel1",
                     {"sounds/vystrel.wav", "sounds/vystrel2.wav", "sounds/vystrel.wav"}},
        RotationCase{"vzryven",
                     {"sounds/vzryven.wav", "sounds/vzryven2.wav", "sounds/vzryven3.wav",
                      "sounds/vzryven.wav"}},
        RotationCase{"tumbler",
                     {"sounds/tumbler2.wav", "sounds/tumbler.wav", "sounds/tumbler2.wav"}},
        RotationCase{"vzryvsn", {"sounds/vzryvsn2.wav", "sounds/vzryvsn.wav"}},
        RotationCase{"vystrelen", {"sounds/vystren2.wav", "sounds/vystren.wav"}},
        RotationCase{"uluch", {"sounds/uluch2.wav", "sounds/uluch.wav"}},
        RotationCase{
            "almaz",
            {"sounds/almaz2.wav", "sounds/almaz3.wav", "sounds/almaz.wav", "sounds/almaz2.wav"}},
        RotationCase{"vzryvfl", {"sounds/vzryvfl.wav"}}, RotationCase{"puskr", {"sounds/pusk.wav"}},
        RotationCase{"energy", {"sounds/energy2.wav"}},
        RotationCase{"vzryvt", {"sounds/vzryvt.wav"}}, RotationCase{"laser", {"sounds/laser.wav"}},
        RotationCase{"puskt", {"sounds/puskt.wav"}}, RotationCase{"zhizn", {"sounds/zhizn.wav"}},
        RotationCase{"otkaz", {"sounds/otkaz.wav"}},
        RotationCase{"triumph", {"sounds/triumph.wav"}},
        RotationCase{"melody1", {"sounds/mus1.wav"}},
        RotationCase{"gameover", {"sounds/gameover.wav"}}));

// No time passes between the four requests, so the rotation returns to vzryven.wav while it still
// sounds, and the log says "continue" instead of "play".
TEST_F(SoundTest, AFourthQuickExplosionFallsOnAChannelStillSoundingUnheard) {
  EXPECT_EQ(Request("vzryven").What, "play");
  EXPECT_EQ(Request("vzryven").What, "play");
  EXPECT_EQ(Request("vzryven").What, "play");
  const platform::SoundEvent fourth = Request("vzryven");
  EXPECT_EQ(fourth.Path, "sounds/vzryven.wav");
  EXPECT_EQ(fourth.What, "continue");
  // Once it has ended, the same channel is heard again from the start.
  Backend().SetActive(false);
  Advance(5000);
  // The fourth request used vzryven.wav, so these two take vzryven2.wav and vzryven3.wav, and the
  // next one is back on the first channel.
  Request("vzryven");
  Request("vzryven");
  EXPECT_EQ(Request("vzryven").What, "play");
}

TEST_F(SoundTest, NamesAreComparedExactlyAndAnUnknownOnePlaysNothing) {
  // The list tries a capital letter, a trailing space, an empty name, an unknown name, and mus1,
  // which is a file's stem and not the name melody1 it is played by.
  for (std::string_view name : {"Vzryven", "vzryven ", "", "nothing", "mus1"})
    EXPECT_EQ(Request(name).Path, "") << name;
  EXPECT_EQ(SoundRequests("nothing"), 1);
}

// If the dropped request had turned the counter, the last one would reach vystrel2.wav instead of
// vystrel.wav.
TEST_F(SoundTest, EffectsOffDropsEffectsWithoutTurningTheCounterButMusicIsHeard) {
  EffectsOn = false;
  EXPECT_EQ(Request("vystrel1").Path, "");
  EXPECT_EQ(Request("melody1").Path, "sounds/mus1.wav");
  EffectsOn = true;
  EXPECT_EQ(Request("vystrel1").Path, "sounds/vystrel.wav");
}

TEST_F(SoundTest, MusicOffDropsTunesButEffectsAreHeard) {
  MusicOn = false;
  EXPECT_EQ(Request("gameover").Path, "");
  EXPECT_EQ(Request("laser").Path, "sounds/laser.wav");
}

TEST_F(SoundTest, ATuneCutsOffTheTuneBeforeAndStartsFromItsBeginning) {
  Request("melody1");
  Advance(500);
  const std::size_t before = Backend().SoundLog().size();
  PlaySound("gameover");
  const auto& log = Backend().SoundLog();
  // One request must add exactly three entries: close the old tune, load the new one, play it. The
  // check is fatal because the lines below index those entries.
  ASSERT_EQ(log.size(), before + 3);
  EXPECT_EQ(log[before].Path, "sounds/mus1.wav");
  EXPECT_EQ(log[before].What, "close");
  EXPECT_EQ(log[before + 1].What, "load");
  EXPECT_EQ(log[before + 2].Path, "sounds/gameover.wav");
  EXPECT_EQ(log[before + 2].What, "play");
  // The same tune again restarts too.
  PlaySound("gameover");
  EXPECT_EQ(log.back().What, "play");
}

// The stop has to show both in the log and in the player itself.
TEST_F(SoundTest, StopMusicHaltsTheMusicChannelOnly) {
  Request("melody1");
  StopMusic();
  EXPECT_EQ(Backend().SoundLog().back().Path, "sounds/mus1.wav");
  EXPECT_EQ(Backend().SoundLog().back().What, "stop");
  EXPECT_FALSE(Form().MediaPlayers[7]->Sounding());
}

TEST_F(SoundTest, WithSoundDisabledNothingIsOpenedOrHeardButRequestsAreCounted) {
  GameFilesCopy files;
  files.Write("tovek.cfg", "nomusik");
  // Declared after the copy, so it is destroyed first: the old directory is current again before
  // the copy is deleted. Restart must follow it, since FormCreate reads the configuration from the
  // working directory.
  WorkingDirectory cwd(files.Path());
  Restart();
  EXPECT_FALSE(SoundEnabled);
  // Players are numbered from 1, so the loop includes SoundChannelCount.
  for (int k = 1; k <= SoundChannelCount; ++k) EXPECT_EQ(Form().MediaPlayers[k], nullptr);
  // F4 and F5 change nothing when sound is off for the run.
  Backend().SendKeyDown(115);
  Backend().SendKeyDown(116);
  EXPECT_FALSE(MusicOn || EffectsOn);
  PlaySound("vzryven");
  PlaySound("melody1");
  StopMusic();
  EXPECT_TRUE(Backend().SoundLog().empty());
  EXPECT_EQ(SoundRequests("vzryven"), 1);
  EXPECT_TRUE(Messages().empty());
}

TEST_F(SoundTest, AMissingTuneIsReportedWhenItIsAskedFor) {
  GameFilesCopy files;
  files.Remove("sounds/mus1.wav");
  WorkingDirectory cwd(files.Path());
  Restart();
  ASSERT_TRUE(Messages().empty());
  // Guarded turns the failure into an entry of Messages(), where the test can look for the file's
  // name.
  Backend().Guarded([] { PlaySound("melody1"); });
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_NE(Messages()[0].find("mus1.wav"), std::string::npos) << Messages()[0];
  // The other channels play on.
  EXPECT_EQ(Request("laser").What, "play");
}

// A plain TEST without the fixture, since the mapping needs no running game. A file that belongs
// to no channel gives an empty name.
TEST(SoundNames, EveryChannelFileMapsToTheNamePlayedOnIt) {
  EXPECT_EQ(SoundNameOfFile("sounds/vystrel2.wav"), "vystrel1");
  EXPECT_EQ(SoundNameOfFile("sounds/vzryven3.wav"), "vzryven");
  EXPECT_EQ(SoundNameOfFile("sounds/pusk.wav"), "puskr");
  EXPECT_EQ(SoundNameOfFile("sounds/energy2.wav"), "energy");
  EXPECT_EQ(SoundNameOfFile("sounds/nachalo.wav"), "nachalo");
  EXPECT_EQ(SoundNameOfFile("sounds/mus1.wav"), "melody1");
  EXPECT_EQ(SoundNameOfFile("sounds/vystren2.wav"), "vystrelen");
  EXPECT_EQ(SoundNameOfFile("sounds/other.wav"), "");
}

}  // namespace
