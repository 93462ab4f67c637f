/*
 * Drives waves through the running game: what a wave's start resets, when the melody and a fresh
 * sky come, and what follows once the field is cleared. ClearWave only empties the enemy table;
 * the game's own timers, run by Advance, must then notice it and start the next wave or raise the
 * return banner. A new wave sets a hold, during which Timer1, the logic step, is stopped; HoldStep
 * ends it, enables the timer and shows the ship again.
 */
#include <gtest/gtest.h>

#include "missions/new_game.h"
#include "missions/waves.h"
#include "shell/form.h"
#include "sound/sound.h"
#include "support/game_fixture.h"
#include "world/enemy_kinds.h"
#include "world/world.h"

namespace {

class WaveTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    GameState = Battle;
    NewGame();
  }

  static void ClearWave() {
    // Both the flags and the count are cleared: the count alone would leave living enemies on the
    // field. No enemy is shot here, so no score or prize comes of it.
    for (int i = 1; i <= EnemySlots; ++i) Enemies[i].Alive = Enemies[i].Attacking = false;
    EnemiesLeft = 0;
  }

  // Starts wave `wave` as the previous wave's end would.
  static void StartWaveNumber(int32_t wave) {
    // StartWave steps WaveIndex on by itself, hence one less.
    WaveIndex = wave - 1;
    StartWave();
  }
};

TEST_F(WaveTest, ANewGameBringsRowOneInFormationUnderTheBanner) {
  EXPECT_EQ(WaveIndex, 1);
  EXPECT_EQ(EnemySlots, 30);
  EXPECT_EQ(EnemiesLeft, 30);
  for (int i = 1; i <= 30; ++i) {
    const Enemy& e = Enemies[i];
    EXPECT_TRUE(e.Alive && !e.Attacking) << "enemy " << i;
    EXPECT_EQ(e.Type, 1);
    EXPECT_EQ(e.HitPoints, 1);
    EXPECT_EQ(e.ScoreValue, 5);
    EXPECT_EQ(e.X, FormationX(i));
    EXPECT_EQ(e.Y, FormationY(i));
  }
  EXPECT_TRUE(AlertBanner.Active);
  EXPECT_EQ(CountSprites("en"), 30);
  EXPECT_EQ(CountSprites("vnim"), 1);
  EXPECT_EQ(SoundRequests("melody1"), 1);
}

TEST_F(WaveTest, AWaveStartResetsEveryEnemyOfItsRowAndNoOther) {
  // Fills 50 entries with leftovers, more than the 32 of row 91, so that entry 33 can show that
  // the start leaves what lies past its row alone.
  for (int i = 1; i <= 50; ++i) {
    Enemies[i] = {};
    Enemies[i].X = 999;
    Enemies[i].Attacking = true;
    Enemies[i].VelocityX = 3;
    Enemies[i].SteerY = 1;
    Enemies[i].Angle = 77;
  }
  StartWaveNumber(91);
  EXPECT_EQ(EnemySlots, 32);
  EXPECT_EQ(EnemiesLeft, 32);
  const char* row = "32377773234244774424474455447466";
  for (int i = 1; i <= 32; ++i) {
    const Enemy& e = Enemies[i];
    EXPECT_EQ(e.Type, row[i - 1] - '0') << "enemy " << i;
    EXPECT_EQ(e.HitPoints, EnemyKindOf(e.Type).HitPoints) << "enemy " << i;
    EXPECT_TRUE(e.Alive && !e.Attacking) << "enemy " << i;
    EXPECT_EQ(e.VelocityX, 0);
    EXPECT_EQ(e.SteerY, 0);
    EXPECT_EQ(e.Angle, 0);
  }
  EXPECT_EQ(Enemies[31].X, 145);
  EXPECT_EQ(Enemies[32].Y, 25);
  EXPECT_EQ(Enemies[33].X, 999);
  EXPECT_TRUE(Enemies[33].Attacking);
}

// A mission is five waves, so its first ones are 6, 11 and 96, of the form 5k + 1. Wave 11 is also
// odd and gets both the melody and the sky, while wave 100 gets neither.
TEST_F(WaveTest, TheMelodyOnOddWavesAndAFreshSkyOnlyAtAMissionsFirstWave) {
  const struct {
    int32_t wave;
    bool melody, fresh_sky;
  } cases[] = {
      {2, false, false}, {3, true, false},  {5, true, false},  {6, false, true},
      {11, true, true},  {96, false, true}, {99, true, false}, {100, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.wave);
    for (Projectile& m : Meteors) m.Active = true;
    // Values no fresh star can have. Star 4 is marked too, to show that only three are made.
    for (int j = 1; j <= 4; ++j) Stars[j] = {-7, 9, false, -7, -7};
    const int melodies = SoundRequests("melody1");
    const int stars = CountSprites("zvezda");
    StartWaveNumber(c.wave);
    EXPECT_EQ(SoundRequests("melody1") - melodies, c.melody ? 1 : 0);
    for (int j = 1; j <= 3; ++j) {
      EXPECT_EQ(Stars[j].Active, c.fresh_sky) << "star " << j;
      if (!c.fresh_sky) continue;
      EXPECT_TRUE(Stars[j].X >= 0 && Stars[j].X < 500);
      EXPECT_TRUE(Stars[j].Y >= 0 && Stars[j].Y < 400);
      EXPECT_TRUE(Stars[j].Image >= 1 && Stars[j].Image <= 4);
      EXPECT_TRUE(Stars[j].Speed >= 0.5 && Stars[j].Speed <= 2.4);
    }
    EXPECT_FALSE(Stars[4].Active);
    EXPECT_EQ(CountSprites("zvezda") - stars, c.fresh_sky ? 3 : 0);
    // A fresh sky puts out meteors 1 to 5 and leaves the later ones as they were.
    for (int k = 1; k <= 10; ++k) EXPECT_EQ(Meteors[k].Active, k > 5 || !c.fresh_sky);
  }
}

TEST_F(WaveTest, ABannerStillShowingIsRaisedAgainWithoutResettingItsCount) {
  AlertBanner.Frame = 9;
  StartWaveNumber(2);
  EXPECT_TRUE(AlertBanner.Active);
  EXPECT_EQ(AlertBanner.Frame, 9);
}

TEST_F(WaveTest, AClearedWaveBringsTheNextAfterAHoldOfOneTick) {
  ClearWave();
  Advance(500);
  EXPECT_EQ(WaveIndex, 2);
  EXPECT_EQ(EnemiesLeft, 30);
  EXPECT_TRUE(HoldPending);
  EXPECT_EQ(HoldLength, 1);
  EXPECT_FALSE(Form().Timer1.Enabled());
  // The hold's first tick has already stopped Timer1, so the clock must read the same after the
  // next interval, in which the hold ends.
  const double clock = GameClock;
  Advance(500);
  EXPECT_EQ(GameClock, clock);  // the logic step stood still for one interval
  EXPECT_FALSE(HoldPending);
  EXPECT_EQ(HoldTicks, 0);
  EXPECT_TRUE(Form().Timer1.Enabled());
  EXPECT_TRUE(Ship.Active);
  Advance(100);
  EXPECT_GT(GameClock, clock);
}

// Wave 5 is the last of its mission: WaveIndex stays at 5 and no hold is set, because the banner
// takes the place of the next wave.
TEST_F(WaveTest, TheFifthWaveClearedInBattleRaisesTheReturnBanner) {
  StartWaveNumber(5);
  ClearWave();
  Advance(500);
  EXPECT_EQ(WaveIndex, 5);
  EXPECT_FALSE(HoldPending);
  EXPECT_TRUE(ReturnBanner.Active);
  EXPECT_GE(CountSprites("vozvr1"), 1);
  const int32_t frame = ReturnBanner.Frame;
  Advance(500);
  EXPECT_TRUE(ReturnBanner.Active);
  EXPECT_GT(ReturnBanner.Frame, frame);  // raised again, still counting
}

TEST_F(WaveTest, AfterTheLastShipTheNextWaveStillComesButNoReturnBanner) {
  GameState = GameOver;
  Ship.Active = false;
  ClearWave();
  // Long enough for both the next wave's start and its hold, which the test above sees in two
  // intervals of 500.
  Advance(1000);
  EXPECT_EQ(WaveIndex, 2);
  EXPECT_TRUE(Ship.Active);  // the hold's end shows the ship again

  StartWaveNumber(5);
  ClearWave();
  Advance(500);
  EXPECT_FALSE(ReturnBanner.Active);
  EXPECT_EQ(WaveIndex, 5);
}

// The hold stops the logic step at its first tick and lets it run again once HoldTicks passes
// HoldLength; a hold cut short leaves its count to the next one.
TEST_F(WaveTest, TheHoldRunsForItsLengthCountingOnFromACutShortHold) {
  const struct {
    int32_t length, ticks_before;
    std::vector<bool> logic_runs;  // Timer1 after each run of the step
  } cases[] = {
      {1, 0, {false, true}},
      {2, 0, {false, false, true}},
      {1, 1, {true}},
      {2, 1, {false, true}},
  };
  // Each run of HoldStep adds a tick and ends the hold once the count exceeds the length. Length 2
  // from 0 counts 1, 2, 3 and ends on the third run; length 1 from 1 reaches 2 at once, so the
  // logic never stops.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "length " << c.length << " from " << c.ticks_before);
    HoldPending = true;
    HoldLength = c.length;
    HoldTicks = c.ticks_before;
    Ship.Active = false;
    const int ships = CountSprites("fl");
    for (bool runs : c.logic_runs) {
      HoldStep();
      EXPECT_EQ(Form().Timer1.Enabled(), runs);
    }
    EXPECT_FALSE(HoldPending);
    EXPECT_EQ(HoldTicks, 0);
    EXPECT_TRUE(Ship.Active);
    EXPECT_EQ(CountSprites("fl"), ships + 1);
  }
  Form().Timer1.SetEnabled(false);
  HoldStep();  // no hold: the step leaves the logic timer alone
  EXPECT_FALSE(Form().Timer1.Enabled());
}

}  // namespace
