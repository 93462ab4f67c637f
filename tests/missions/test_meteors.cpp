/*
 * Tests the meteor shower, which is switched on and off by wave number and enemies left, and the
 * making of single meteors. MeteorShowerStep first settles the MeteorShower flag and then, while
 * it is set, draws whether a meteor falls; SpawnMeteor fills the first free entry. Several tests
 * seed the generator, draw ahead, seed again and run the code, so they depend on the exact number
 * and order of its draws.
 */
#include <gtest/gtest.h>

#include "missions/enemy_fire.h"
#include "missions/new_game.h"
#include "support/game_fixture.h"
#include "world/random.h"
#include "world/world.h"

namespace {

class MeteorTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    GameState = Battle;
    NewGame();
  }
};

// Wave 61 starts the shower at 14 or fewer enemies left, and wave 65 ends it at 9 or fewer. In
// between the flag stays as it was, even with 0 left.
TEST_F(MeteorTest, TheShowerStartsLateInWaveSixtyOneAndStopsLateInWaveSixtyFive) {
  const struct {
    int32_t wave, left;
    bool before, after;
  } cases[] = {
      {61, 15, false, false}, {61, 14, false, true}, {62, 30, true, true},  {64, 0, true, true},
      {65, 10, true, true},   {65, 9, true, false},  {65, 9, false, false}, {60, 5, false, false},
      {66, 30, false, false}, {62, 5, false, false},  // only wave 61 starts it
  };
  for (const auto& c : cases) {
    WaveIndex = c.wave;
    EnemiesLeft = c.left;
    MeteorShower = c.before;
    // Seeding twice shows whether the step drew: if it did not, the next number is still `next`.
    // The draw follows the new flag, so the tick that starts the shower draws already and the one
    // that ends it does not.
    RandSeed(3);
    const int32_t next = Random(1000);
    RandSeed(3);
    MeteorShowerStep();
    EXPECT_EQ(MeteorShower, c.after) << "wave " << c.wave << ", " << c.left << " left";
    // the one-in-three is drawn only while the shower falls
    EXPECT_EQ(Random(1000) != next, c.after) << "wave " << c.wave << ", " << c.left << " left";
  }
}

TEST_F(MeteorTest, DuringTheShowerAboutOneTickInThreeDropsAMeteorUntilTenFall) {
  WaveIndex = 62;
  MeteorShower = true;
  int tick = 0;
  // Nothing moves the meteors here, so no entry becomes free again and entry 10 is the last to
  // fill. The bound of 200 ends the loop if it never does.
  for (; tick < 200 && !Meteors[10].Active; ++tick) MeteorShowerStep();
  EXPECT_TRUE(Meteors[10].Active);
  EXPECT_GT(tick, 15);  // ten meteors at one chance in three take about thirty ticks
  EXPECT_LT(tick, 90);
  EXPECT_EQ(CountSprites("meteor"), 10);
  for (int more = 0; more < 30; ++more) MeteorShowerStep();
  EXPECT_EQ(CountSprites("meteor"), 10);
}

TEST_F(MeteorTest, AMeteorTakesTheFirstFreeEntryAndDrawsShapePlaceAndSpeedInOrder) {
  Meteors[1].Active = Meteors[2].Active = true;
  RandSeed(42);
  // These draws must stay in the order SpawnMeteor uses. They give shapes 1 to 5, X from 0 to 499,
  // a sideways speed from -1 to 0.98 and a fall of 7 to 10.
  const int32_t kind = Random(5) + 1;
  const int32_t x = Random(500);
  const double vx = (Random(100) - 50) / 50.0;
  const double vy = Random(4) + 7;
  RandSeed(42);
  SpawnMeteor();
  const Projectile& m = Meteors[3];
  EXPECT_TRUE(m.Active);
  EXPECT_EQ(m.Kind, kind);
  EXPECT_EQ(m.X, x);
  EXPECT_EQ(m.Y, -100);
  EXPECT_EQ(m.VelocityX, vx);
  EXPECT_EQ(m.VelocityY, vy);
  EXPECT_EQ(m.SpinFrame, 1);
  EXPECT_FALSE(Meteors[4].Active);
  EXPECT_EQ(CountSprites("meteor"), 1);
}

// A full array has to be noticed before the first draw, or the random sequence would shift for all
// that is drawn later.
TEST_F(MeteorTest, WithTenMeteorsFallingNothingIsDrawnOrMade) {
  for (Projectile& m : Meteors) m.Active = true;
  RandSeed(9);
  const int32_t next = Random(1000);
  RandSeed(9);
  SpawnMeteor();
  EXPECT_EQ(Random(1000), next);
  EXPECT_EQ(CountSprites("meteor"), 0);
}

}  // namespace
