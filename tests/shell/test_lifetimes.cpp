// Timer4: how many 100 ms ticks each timed record lasts, and the transitions at their ends.
#include "combat/hits.h"
#include "missions/debriefing.h"
#include "missions/new_game.h"
#include "presentation/text.h"
#include "sound/sound.h"
#include "support/game_fixture.h"
#include "world/world.h"

namespace {

struct LifetimeCase {
  const char* name;
  Effect* record;
  int32_t start_frame;
  int ticks;  // ticks until Active drops
  int32_t end_frame;
};

// The case as its test is named.
void PrintTo(const LifetimeCase& c, std::ostream* os) {
  *os << c.name;
}

class LifetimeTest : public GameTest, public ::testing::WithParamInterface<LifetimeCase> {};

TEST_P(LifetimeTest, LastsItsTicksAndEndsOnItsFrame) {
  const LifetimeCase& c = GetParam();
  GameState = Battle;
  WaveIndex = 3;
  Form().Timer1.SetEnabled(true);  // a battle being fought, not paused
  *c.record = {7, 8, c.start_frame, true};
  int ticks = 0;
  while (c.record->Active && ticks < 100) {
    Form().Timer4Timer();
    ++ticks;
  }
  EXPECT_EQ(ticks, c.ticks);
  EXPECT_EQ(c.record->Frame, c.end_frame);
  // An ended record counts no further.
  Form().Timer4Timer();
  EXPECT_EQ(c.record->Frame, c.end_frame);
  EXPECT_FALSE(c.record->Active);
}

INSTANTIATE_TEST_SUITE_P(
    Records, LifetimeTest,
    ::testing::Values(LifetimeCase{"EnemyExplosion", &EnemyExplosions[50], 1, 5, 0},
                      LifetimeCase{"ShellExplosion", &ShellExplosions[15], 1, 4, 1},
                      LifetimeCase{"ShipExplosion", &ShipExplosion, 0, 6, 0},
                      LifetimeCase{"AlertBanner", &AlertBanner, 0, 15, 0},
                      LifetimeCase{"FirstReturnBanner", &ReturnBanner, 1, 28, 0},
                      LifetimeCase{"LaterReturnBanner", &ReturnBanner, 0, 29, 0},
                      LifetimeCase{"MissileExplosion", &MissileExplosions[20], 1, 5, 1},
                      LifetimeCase{"TorpedoExplosion", &TorpedoExplosion, 1, 7, 1},
                      LifetimeCase{"Bonus", &Bonuses[5], 0, 11, 11},
                      LifetimeCase{"ArrivalBanner", &ArrivalBanner, 1, 32, 1}));

TEST_F(GameTest, ThePauseBannerCyclesOneToTenForAsLongAsThePauseLasts) {
  PauseBanner = {210, 170, 0, true};
  std::vector<int32_t> frames;
  for (int k = 0; k < 21; ++k) {
    Form().Timer4Timer();
    frames.push_back(PauseBanner.Frame);
  }
  EXPECT_EQ(frames, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9,  10, 1,
                                          2, 3, 4, 5, 6, 7, 8, 9, 10, 1}));
  EXPECT_TRUE(PauseBanner.Active);
}

TEST_F(GameTest, MeteorsSpinOneToEightExceptWhilePaused) {
  Meteors[2].Active = true;
  Meteors[2].SpinFrame = 7;
  Form().Timer4Timer();
  EXPECT_EQ(Meteors[2].SpinFrame, 8);
  Form().Timer4Timer();
  EXPECT_EQ(Meteors[2].SpinFrame, 1);
  PauseBanner.Active = true;
  // Explosions still play out during a pause.
  EnemyExplosions[1] = {0, 0, 1, true};
  Form().Timer4Timer();
  EXPECT_EQ(Meteors[2].SpinFrame, 1);
  EXPECT_EQ(EnemyExplosions[1].Frame, 2);
}

TEST_F(GameTest, TheFirstReturnBannerAfterANewGameLasts28TicksAndLeadsToTheReturn) {
  GameState = Battle;
  NewGame();
  Form().Timer2.SetEnabled(false);
  Form().Timer3.SetEnabled(false);
  Ship.Energy = 6;
  ShopCursor = 5;
  ReturnBanner.Active = true;
  int ticks = 0;
  while (ReturnBanner.Active && ticks < 100) {
    Form().Timer4Timer();
    ++ticks;
  }
  EXPECT_EQ(ticks, 28);
  EXPECT_EQ(GameState, ReturnToBase);
  EXPECT_EQ(ShopCursor, 0);
  EXPECT_EQ(Ship.EnergyPending, 4);
}

// The last wave of a mission cleared: the return banner is up and counting.
class ReturnBannerTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    GameState = Battle;
    NewGame();
    WaveIndex = 5;
    for (int i = 1; i <= EnemySlots; ++i)
      if (Enemies[i].Alive) DestroyEnemy(i);
    Advance(500);
    ASSERT_TRUE(ReturnBanner.Active);
  }
};

// Once the game is lost, the banner's end no longer starts the flight home: the game over,
// and the menu its Esc leads to, stay where they are.
TEST_F(ReturnBannerTest, EndsWithoutAReturnOnceTheLastShipIsLost) {
  Ship.Lives = 1;
  Ship.Energy = 0;
  Advance(15);
  ASSERT_EQ(GameState, GameOver);
  Advance(1000);
  EXPECT_EQ(GameState, GameOver);
  Backend().SendChar(27);  // Esc
  ASSERT_EQ(GameState, Menu);
  Advance(3000);
  EXPECT_FALSE(ReturnBanner.Active);
  EXPECT_EQ(GameState, Menu);
  EXPECT_EQ(CountSprites("men1"), 1);
}

TEST_F(ReturnBannerTest, EndsWithoutAReturnWhileTheGameOverShows) {
  Ship.Lives = 1;
  Ship.Energy = 0;
  Advance(3500);
  EXPECT_FALSE(ReturnBanner.Active);
  EXPECT_EQ(GameState, GameOver);
  EXPECT_EQ(CountSprites("gameover"), 1);
}

// A battle paused under the banner does not fly home, where no key could lift the pause. The
// banner stays up all the while, so Esc cannot throw the won mission away, and the flight home
// begins within one banner lifetime of the pause's end.
TEST_F(ReturnBannerTest, StaysUpThroughAPauseAndTakesNoEsc) {
  Backend().SendChar('p');
  ASSERT_TRUE(PauseBanner.Active);
  for (int ms = 0; ms < 6000; ms += 100) {
    Advance(100);
    Backend().SendChar(27);  // Esc
    ASSERT_EQ(GameState, Battle) << "after " << ms + 100 << " ms";
    ASSERT_TRUE(ReturnBanner.Active) << "after " << ms + 100 << " ms";
  }
  Backend().SendChar('p');
  Advance(2900);
  EXPECT_EQ(GameState, ReturnToBase);
}

// "p" just before a hold's end: the hold's end sets the world moving under the pause banner, and
// the banner's end flies the ship home as in any moving battle.
TEST_F(ReturnBannerTest, FliesHomeOverAPauseBannerTheHoldsEndSetMoving) {
  HoldPending = true;  // started outside Timer3, as a lost ship's
  HoldLength = 1;
  Backend().SendChar('p');
  ASSERT_TRUE(PauseBanner.Active);
  ASSERT_FALSE(Form().Timer1.Enabled());
  Advance(1000);
  ASSERT_FALSE(HoldPending);
  ASSERT_TRUE(Form().Timer1.Enabled());
  ASSERT_TRUE(PauseBanner.Active);
  Advance(2500);
  EXPECT_EQ(GameState, ReturnToBase);
}

TEST_F(GameTest, TheReturnAsksNoEnergyOfAFullShield) {
  Ship.Energy = 12;
  Ship.EnergyPending = 3;
  EnterReturnToBase();
  EXPECT_EQ(Ship.EnergyPending, 0);
}

TEST_F(GameTest, TheArrivalBeforeWaveHundredEndsTheMissionIntoTheDebriefing) {
  GameState = ReturnToBase;
  WaveIndex = 95;
  Form().Timer1.SetEnabled(true);
  Form().Timer2.SetEnabled(true);
  Form().Timer3.SetEnabled(true);
  DebriefStep = 4;
  ArrivalBanner = {165, 240, 32, true};
  Form().Timer4Timer();
  EXPECT_EQ(GameState, Debriefing);
  EXPECT_EQ(DebriefStep, 0);
  EXPECT_FALSE(ArrivalBanner.Active);
  EXPECT_EQ(ArrivalBanner.Frame, 1);
  EXPECT_FALSE(Form().Timer1.Enabled());
  EXPECT_FALSE(Form().Timer2.Enabled());
  EXPECT_TRUE(Form().Timer3.Enabled());
  EXPECT_EQ(CountSprites("pozdr"), 0);
}

TEST_F(GameTest, TheArrivalAfterWaveHundredIsTheVictory) {
  ASSERT_TRUE(SoundEnabled) << "the run directory's tovek.cfg says musik1";
  GameState = ReturnToBase;
  WaveIndex = 100;
  Form().Timer1.SetEnabled(true);
  Form().Timer2.SetEnabled(true);
  Form().Timer3.SetEnabled(true);
  const int32_t generation = TextGeneration;
  const std::size_t sounds = Backend().SoundLog().size();
  ArrivalBanner = {165, 240, 32, true};
  Form().Timer4Timer();
  EXPECT_EQ(GameState, Victory);
  EXPECT_FALSE(Form().Timer1.Enabled() || Form().Timer2.Enabled() || Form().Timer3.Enabled());
  EXPECT_TRUE(Form().Timer4.Enabled());
  EXPECT_EQ(TextGeneration, generation + 1);
  EXPECT_EQ(CountSprites("pozdr"), 1);
  EXPECT_EQ(SoundRequests("triumph"), 1);
  // The tune is stopped, then the victory sound plays.
  const auto& log = Backend().SoundLog();
  ASSERT_GE(log.size(), sounds + 2);
  EXPECT_EQ(log[sounds].Path, "sounds/nachalo.wav");
  EXPECT_EQ(log[sounds].What, "stop");
  EXPECT_EQ(log[sounds + 1].Path, "sounds/triumph.wav");
  EXPECT_EQ(log[sounds + 1].What, "play");
}

}  // namespace
