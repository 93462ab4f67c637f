/*
 * Tests the enemies' weapons on two levels: functions that fire for one given enemy, and steps
 * that scan the enemies and fire for those of a matching type. Diver turns an enemy of the new
 * game's first wave into one that is fit to fire. A shot takes a free entry in a global array and
 * raises that array's counter, so the tests preset both before firing and read both afterwards.
 * Shells and laser bolts share one array and one counter and are told apart by Kind, while fan
 * shells and burst shots have their own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "missions/enemy_fire.h"
#include "missions/new_game.h"
#include "sound/sound.h"
#include "support/game_fixture.h"
#include "world/world.h"

namespace {

// Wave 1 of a new game, with enemy 5 turned into a diver of the type under test: well above the
// ship, falling, its pull pointing down and to the left.
class EnemyFireTest : public GameTest {
 protected:
  // The state has to be Battle because the weapons hold their fire at GameOver and ReturnToBase.
  // NewGame leaves the alert banner raised, so it is lowered afterwards.
  void SetUp() override {
    GameTest::SetUp();
    GameState = Battle;
    NewGame();
    AlertBanner.Active = false;
  }

  // The pull (-0.06, 0.08) has length 0.1, so a weapon that multiplies it by 35 gives a shot of
  // speed 3.5. Alive is not set here, so `i` must be an enemy of the current wave, which NewGame
  // has brought to life.
  Enemy& Diver(int32_t type, int i = 5) {
    Enemy& e = Enemies[i];
    e.Type = type;
    e.Attacking = true;
    e.X = 150;
    e.Y = 200;
    e.VelocityY = 1;
    e.SteerX = -0.06;
    e.SteerY = 0.08;
    return e;
  }
};

// Every weapon holds its fire unless the enemy falls, the game is in battle and the enemy is
// more than 100 px above the ship's top (Ship.Y is 400).
TEST_F(EnemyFireTest, EveryWeaponFiresOnlyWhenDivingInBattleWellAboveTheShip) {
  // With the ship's top at 400, y 299 is 101 px above it and fires, while y 300 is exactly 100 px
  // above and does not. A fall of 0.01 is enough, a velocity of 0 is not.
  const struct {
    double velocity_y, y;
    int16_t state;
    bool fires;
  } conditions[] = {
      {1, 299, Battle, true},        {0.01, 200, Battle, true}, {1, 300, Battle, false},
      {0, 200, Battle, false},       {-2, 200, Battle, false},  {1, 200, GameOver, false},
      {1, 200, ReturnToBase, false},
  };
  const struct {
    int32_t type;
    void (*fire)(int);
    int32_t* count;
    int shots;
  } weapons[] = {
      {1, FireShell, &EnemyShellCount, 1},
      {5, FireFan, &EnemyShell2Count, 5},
      {6, FireBurst, &EnemyShell3Count, 1},
      {7, FireLaser, &EnemyShellCount, 1},
  };
  // Shots of earlier rounds stay in flight, so the change of the counter is compared and not its
  // value. Two of the seven conditions fire, which makes ten fan shells in all and four shots in
  // the array that shells and laser bolts share.
  for (const auto& w : weapons) {
    for (const auto& c : conditions) {
      SCOPED_TRACE(testing::Message() << "type " << w.type << " vy " << c.velocity_y << " y " << c.y
                                      << " state " << c.state);
      Enemy& e = Diver(w.type);
      e.VelocityY = c.velocity_y;
      e.Y = c.y;
      GameState = c.state;
      const int32_t before = *w.count;
      w.fire(5);
      EXPECT_EQ(*w.count - before, c.fires ? w.shots : 0);
      GameState = Battle;
    }
  }
}

TEST_F(EnemyFireTest, AShellTakesTheFirstFreeEntryAndFliesAlongThePull) {
  EnemyShells[1].Active = EnemyShells[2].Active = true;
  EnemyShellCount = 2;
  const int sprites = CountSprites("sne");
  Diver(3);
  FireShell(5);
  const Projectile& shot = EnemyShells[3];
  EXPECT_TRUE(shot.Active);
  EXPECT_EQ(shot.Kind, 1);
  // The shot starts 12 px to the right of and 10 px below the enemy's own point: 150 + 12 and 200
  // + 10.
  EXPECT_EQ(shot.X, 162);
  EXPECT_EQ(shot.Y, 210);
  // A shell flies at 35 times the pull, here (-2.1, 2.8).
  EXPECT_DOUBLE_EQ(shot.VelocityX, 35 * -0.06);
  EXPECT_DOUBLE_EQ(shot.VelocityY, 35 * 0.08);
  EXPECT_EQ(EnemyShellCount, 3);
  EXPECT_EQ(CountSprites("sne"), sprites + 1);
  EXPECT_FALSE(EnemyShells[4].Active);
}

TEST_F(EnemyFireTest, TheFanGoesOutInFiveFixedDirectionsLeaningRight) {
  EnemyShells2[2].Active = true;  // a hole is skipped
  EnemyShell2Count = 1;
  Diver(5);
  FireFan(5);
  // Each shell has speed 5, split as 5 * sin and 5 * cos of its angle from straight down. The
  // angles go up by 7.2 degrees: -10.8, -3.6, 3.6, 10.8, 18. The diver's pull points left, yet the
  // fan does not follow it.
  const struct {
    int entry;
    double vx, vy;
  } fan[] = {
      {1, -0.936906572928623, 4.911436253643443},  // -10.8 degrees
      {3, -0.31395259764656674, 4.990133642141358},
      {4, 0.31395259764656674, 4.990133642141358},
      {5, 0.9369065729286232, 4.911436253643443},
      {6, 1.545084971874737, 4.755282581475767},  // +18 degrees
  };
  for (const auto& f : fan) {
    const Projectile& shot = EnemyShells2[f.entry];
    EXPECT_TRUE(shot.Active) << "entry " << f.entry;
    EXPECT_EQ(shot.Kind, 2) << "entry " << f.entry;
    EXPECT_EQ(shot.X, 162) << "entry " << f.entry;
    EXPECT_EQ(shot.Y, 210) << "entry " << f.entry;
    EXPECT_NEAR(shot.VelocityX, f.vx, 1e-12) << "entry " << f.entry;
    EXPECT_NEAR(shot.VelocityY, f.vy, 1e-12) << "entry " << f.entry;
  }
  EXPECT_FALSE(EnemyShells2[7].Active);
  EXPECT_EQ(EnemyShell2Count, 6);
  EXPECT_EQ(CountSprites("sne2"), 5);
}

TEST_F(EnemyFireTest, AFanWaitsUntilFewerThanFiveFanShellsFly) {
  Diver(5);
  const struct {
    int32_t in_flight;
    bool fires;
  } cases[] = {{0, true}, {4, true}, {5, false}, {9, false}};
  for (const auto& c : cases) {
    // The array is emptied for each case, as the fan of the case before would still hold its
    // entries. Counter and active entries are then set to the same number: with 4 in flight a
    // whole fan goes out and makes 9, with 5 nothing is fired.
    EnemyShells2 = {};
    for (int b = 1; b <= c.in_flight; ++b) EnemyShells2[b].Active = true;
    EnemyShell2Count = c.in_flight;
    EnemyFanFire();
    EXPECT_EQ(EnemyShell2Count, c.in_flight + (c.fires ? 5 : 0)) << c.in_flight << " in flight";
  }
}

TEST_F(EnemyFireTest, ALaserNeedsAFreeEntryBelowTheShellLimitWhereAShellDoesNot) {
  // A new game sets the limit to 7. Entries 1 to 6 are taken, so the one left is entry 7, the
  // limit itself, which a laser may not use.
  for (int b = 1; b <= 6; ++b) EnemyShells[b].Active = true;
  EnemyShellCount = 6;
  Diver(7, 5);
  EnemyLaserFire();
  EXPECT_EQ(EnemyShellCount, 6);
  EXPECT_FALSE(EnemyShells[7].Active);
  EXPECT_EQ(SoundRequests("laser"), 0);

  // Enemy 5 still dives as a type 7, but the shell step passes it by. Enemy 6 gets entry 7, as
  // Kind 1 below confirms.
  Diver(1, 6);
  EnemyShellFire();
  EXPECT_EQ(EnemyShellCount, 7);
  EXPECT_TRUE(EnemyShells[7].Active);
  EXPECT_EQ(EnemyShells[7].Kind, 1);
}

TEST_F(EnemyFireTest, ALaserBoltFliesAtFifteenTimesThePullWithItsSound) {
  EnemyShells[1].Active = true;
  EnemyShellCount = 1;
  Diver(7);
  FireLaser(5);
  const Projectile& bolt = EnemyShells[2];
  EXPECT_TRUE(bolt.Active);
  EXPECT_EQ(bolt.Kind, 4);
  // The factor for a laser is 100, which makes the bolt (-6, 8) with a speed of 10.
  EXPECT_DOUBLE_EQ(bolt.VelocityX, 100 * -0.06);
  EXPECT_DOUBLE_EQ(bolt.VelocityY, 100 * 0.08);
  EXPECT_EQ(EnemyShellCount, 2);
  EXPECT_EQ(CountSprites("sne4"), 1);
  EXPECT_EQ(SoundRequests("laser"), 1);
}

// A new burst shot copies the velocity of the entry just below its own if that entry flies and the
// counter is above zero. Otherwise it is aimed at 50 times the pull, here (-3, 4).
TEST_F(EnemyFireTest, ABurstShotFollowsTheShotBelowItWhileThatOneFlies) {
  const struct {
    bool below_active;
    int32_t count;
    double vx, vy;
  } cases[] = {
      {true, 1, 1.25, 6.5},               // follows entry 1
      {true, 0, 50 * -0.06, 50 * 0.08},   // no burst counted: aimed afresh
      {false, 1, 50 * -0.06, 50 * 0.08},  // entry 1 is free and taken, aimed
  };
  for (const auto& c : cases) {
    EnemyShells3 = {};
    EnemyShells3[1].Active = c.below_active;
    EnemyShells3[1].VelocityX = 1.25;
    EnemyShells3[1].VelocityY = 6.5;
    EnemyShell3Count = c.count;
    Diver(6);
    FireBurst(5);
    // With entry 1 in flight the shot goes to entry 2; otherwise it takes entry 1 itself and must
    // overwrite the old velocity there.
    const int b = c.below_active ? 2 : 1;
    EXPECT_TRUE(EnemyShells3[b].Active);
    EXPECT_DOUBLE_EQ(EnemyShells3[b].VelocityX, c.vx) << "count " << c.count;
    EXPECT_DOUBLE_EQ(EnemyShells3[b].VelocityY, c.vy) << "count " << c.count;
    EXPECT_EQ(EnemyShell3Count, c.count + 1);
  }
  // One sound for each of the three cases, added up over the whole test.
  EXPECT_EQ(SoundRequests("vystrelen"), 3);
}

// Each weapon is fired by its own step for its own types, by attacking living enemies only, and
// the counter is read again before every enemy.
TEST_F(EnemyFireTest, EachStepFiresItsTypesUntilTheLimit) {
  // In the first case types 1 to 4 fire and 5 to 7 do not, hence 4. Starting from 4, seven willing
  // enemies add just three shells, since the limit is 7. For the laser, enemies 1, 3, 6 and 7
  // bring the counter from 3 to 7.
  const struct {
    void (*step)();
    int32_t types[7];  // what each of enemies 1 .. 7 is
    int32_t* count;
    int32_t start, end;
  } cases[] = {
      {EnemyShellFire, {1, 2, 3, 4, 5, 6, 7}, &EnemyShellCount, 0, 4},
      {EnemyShellFire, {1, 1, 1, 1, 1, 1, 1}, &EnemyShellCount, 4, 7},
      {EnemyFanFire, {5, 1, 5, 6, 7, 5, 5}, &EnemyShell2Count, 0, 5},  // one fan a tick
      {EnemyLaserFire, {7, 1, 7, 5, 6, 7, 7}, &EnemyShellCount, 3, 7},
      {EnemyBurstFire, {6, 1, 6, 5, 7, 2, 6}, &EnemyShell3Count, 0, 3},
      {EnemyBurstFire, {6, 6, 6, 6, 6, 6, 6}, &EnemyShell3Count, 2, 4},
  };
  for (const auto& c : cases) {
    // A new game frees the shot entries and zeroes the counters, so that no case inherits shots
    // from the one before.
    NewGame();
    for (int i = 1; i <= 7; ++i) {
      Enemy& e = Diver(c.types[i - 1], i);
      e.X = 30 + 40 * i;
    }
    Enemies[8] = Enemies[1];  // a dead attacker and an idle one never fire
    // Enemy 1 has a type that fires in every case, so its copies in entries 8 and 9 would fire too
    // if Alive or Attacking were ignored.
    Enemies[8].Alive = false;
    Enemies[9] = Enemies[1];
    Enemies[9].Attacking = false;
    *c.count = c.start;
    c.step();
    EXPECT_EQ(*c.count, c.end);
  }
}

}  // namespace
