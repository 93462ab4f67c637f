/*
 * Runs MoveEnemies tick by tick on a world without a window and checks the wobble of idle enemies,
 * the pull on attackers, the speed cap, the escape at the bottom and the flight in groups. The
 * tests fill the global enemy table by hand and compare positions, velocities and steering with
 * numbers worked out from the ship at (100, 400). SetUp resets that shared world before each test,
 * but within a test the clock runs on from case to case unless it is set.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "clean_world.h"
#include "missions/enemy_movement.h"
#include "world/enemy_kinds.h"

namespace {

class EnemyMovementTest : public ::testing::Test {
 protected:
  void SetUp() override { CleanBattleWorld(); }

  // One attacker alone on the field.
  Enemy& Attacker(int32_t type, double x, double y, double vx = 0, double vy = 0) {
    // LineUp clears entry 1 with the rest, so a loop can call this again and start from a fresh
    // enemy. It also sets EnemiesLeft to 30, which clearing Alive below does not lower.
    LineUp(30, type);
    for (int i = 2; i <= 30; ++i) Enemies[i].Alive = false;
    Enemy& e = Enemies[1];
    e.X = x;
    e.Y = y;
    e.VelocityX = vx;
    e.VelocityY = vy;
    e.Attacking = true;
    return e;
  }

  static void Tick() {
    MoveEnemies();
    GameClock += 0.02;
  }
};

TEST_F(EnemyMovementTest, AnIdleEnemyCirclesItsPlaceAndNeverDriftsAway) {
  LineUp(30, 1);
  for (int i = 1; i <= 30; ++i) Enemies[i].Type = 1 + (i - 1) % 7;
  double widest = 0;
  // 20000 ticks of 0.02 make 400 on the game clock, so even a drift of 0.001 pixels a tick would
  // add up to 20 and break the limit of 7. The lower bound on `widest` catches enemies that stand
  // still.
  for (int tick = 0; tick < 20000; ++tick) {
    Tick();
    for (int i = 1; i <= 30; ++i) {
      const double off = std::hypot(Enemies[i].X - (75 + 35 * ((i - 1) % 10)),
                                    Enemies[i].Y - (100 - 25 * ((i - 1) / 10)));
      ASSERT_LT(off, 7.0) << "enemy " << i << " at tick " << tick;
      widest = std::max(widest, off);
    }
  }
  EXPECT_GT(widest, 3.0);
  EXPECT_EQ(Enemies[5].VelocityX, 0);
  EXPECT_EQ(Enemies[5].VelocityY, 0);
}

TEST_F(EnemyMovementTest, TheWobbleStepDependsOnTypeClockAndTheSquaredEntryNumber) {
  const struct {
    int i;
    int32_t type;
    double clock, dx, dy;
  } cases[] = {
      {1, 7, 0.0, 0.2572868123181618, 0.4007004689561412},
      {2, 3, 0.25, 0.47582483261932396, -0.018657392028492054},
      {5, 1, 1.5, -0.16647466230115135, -0.44614297756014276},
  };
  for (const auto& c : cases) {
    LineUp(30, c.type);
    GameClock = c.clock;
    const double x = Enemies[c.i].X, y = Enemies[c.i].Y;
    MoveEnemies();
    EXPECT_NEAR(Enemies[c.i].X - x, c.dx, 1e-9) << "enemy " << c.i;
    EXPECT_NEAR(Enemies[c.i].Y - y, c.dy, 1e-9) << "enemy " << c.i;
  }
}

// The pull has a fixed length for each type and points at the ship. From (300, 100) the ship is
// 200 left and 300 down, 360.56 away, so type 1 gets -0.1 * 200 / 360.56 = -0.0555 and 0.1 * 300 /
// 360.56 = 0.0832. Starting at rest, the enemy moves by just that in its first tick.
TEST_F(EnemyMovementTest, AnAttackerIsPulledTowardsTheShipByItsType) {
  const struct {
    int32_t type;
    double x, y, steer_x, steer_y;
  } cases[] = {
      {1, 100, 100, 0, 0.1},  // straight above: straight down
      {1, 300, 100, -0.05547001962252291, 0.08320502943378437},
      {3, 100, 100, 0, 0.2},
      {5, 100, 100, 0, 0.3},
      {6, 100, 100, 0, 0.15},
  };
  for (const auto& c : cases) {
    Enemy& e = Attacker(c.type, c.x, c.y);
    Tick();
    EXPECT_NEAR(e.SteerX, c.steer_x, 1e-12) << "type " << c.type;
    EXPECT_NEAR(e.SteerY, c.steer_y, 1e-12) << "type " << c.type;
    EXPECT_NEAR(e.X, c.x + c.steer_x, 1e-12) << "type " << c.type;
    EXPECT_NEAR(e.Y, c.y + c.steer_y, 1e-12) << "type " << c.type;
  }
}

TEST_F(EnemyMovementTest, LessThanTwentyFivePixelsAboveTheShipAnAttackerFallsThrough) {
  const struct {
    int32_t type;
    double y, steer_y;
  } cases[] = {
      {5, 375, 0.3},  // exactly 25 above: still steered
      {5, 375.5, 0.15},
      {1, 420, 0.15},  // below the ship, where the pull would lift it
      {3, 440, 0.15},
  };
  for (const auto& c : cases) {
    Enemy& e = Attacker(c.type, 100, c.y);
    Tick();
    EXPECT_DOUBLE_EQ(e.SteerY, c.steer_y) << "y " << c.y;
    EXPECT_DOUBLE_EQ(e.VelocityY, c.steer_y) << "y " << c.y;
  }
}

// Inside the window the sideways speed is 1.5 * off / (|off| + 0.1), away from the ship: 4 to its
// right gives 1.46 to the right. The 0.1 keeps the division defined at off 0, where the enemy does
// not jump. At 9 the ordinary pull is back, towards the ship.
TEST_F(EnemyMovementTest, ATypeThreeOverTheShipsLineJumpsAside) {
  const struct {
    int32_t type;
    double off, velocity_x;
  } cases[] = {
      {3, 4, 1.5 * 4 / 4.1},
      {3, -8.9, -1.5 * 8.9 / 9.0},
      {3, 0, 0},
      {3, 9, -0.2 * 9 / std::hypot(9, 300)},  // outside the window: steered as usual
      {1, 4, -0.1 * 4 / std::hypot(4, 300)},  // only type 3 jumps
  };
  for (const auto& c : cases) {
    Enemy& e = Attacker(c.type, Ship.X + c.off, 100);
    Tick();
    EXPECT_NEAR(e.VelocityX, c.velocity_x, 1e-9) << "type " << c.type << " off " << c.off;
    EXPECT_LE(std::hypot(e.VelocityX, e.VelocityY), 1.5 + 1e-12);
  }
}

TEST_F(EnemyMovementTest, TheSpeedIsCappedAtTheTypesTopSpeedKeepingTheDirection) {
  for (int32_t type = 1; type <= 7; ++type) {
    Enemy& e = Attacker(type, 300, 100, 30, 40);
    Tick();
    const double speed = std::hypot(e.VelocityX, e.VelocityY);
    EXPECT_NEAR(speed, EnemyKindOf(type).TopSpeed, 1e-9) << "type " << type;
    // Steering is added before the cap, so the direction to keep is that of the steered velocity,
    // not of (30, 40).
    const double expected_x = 30 + e.SteerX, expected_y = 40 + e.SteerY;
    EXPECT_NEAR(e.VelocityX / e.VelocityY, expected_x / expected_y, 1e-9) << "type " << type;
  }
  const double top[] = {0, 2.0, 3.5, 1.5, 3.5, 2.0, 2.5, 2.5};
  for (int32_t type = 1; type <= 7; ++type) EXPECT_EQ(EnemyKindOf(type).TopSpeed, top[type]);
}

TEST_F(EnemyMovementTest, AnAttackerOnTheShipsPointStaysFinite) {
  Enemy& e = Attacker(1, Ship.X, Ship.Y);
  Tick();
  EXPECT_TRUE(std::isfinite(e.X) && std::isfinite(e.Y));
  EXPECT_TRUE(std::isfinite(e.VelocityX) && std::isfinite(e.VelocityY));
}

TEST_F(EnemyMovementTest, AnAttackerEscapesOnlyBelowFourHundredSeventy) {
  Enemy& e = Attacker(1, Ship.X, 469, 0, 0.85);  // falls 0.85 + 0.15 = 1
  EnemiesLeft = 5;
  Tick();
  ASSERT_EQ(e.Y, 470.0);
  EXPECT_TRUE(e.Alive);
  EXPECT_TRUE(e.Attacking);
  EXPECT_EQ(EnemiesLeft, 5);
  EXPECT_EQ(EscapedCount, 0);
  // The speed is now 1 + 0.15, which takes the enemy to 471.15 and past the limit. The third tick
  // below shows that a dead entry is neither moved nor counted twice.
  Tick();
  EXPECT_FALSE(e.Alive);
  EXPECT_FALSE(e.Attacking);
  EXPECT_EQ(EnemiesLeft, 4);
  EXPECT_EQ(EscapedCount, 1);
  EXPECT_GT(e.Y, 470.0);  // left where it went out
  const double y = e.Y;
  Tick();
  EXPECT_EQ(e.Y, y);
  EXPECT_EQ(EscapedCount, 1);
}

class EnemyGroupTest : public EnemyMovementTest {
 protected:
  void SetUp() override {
    EnemyMovementTest::SetUp();
    // LineUp knows only rows of ten and would put enemy 31 at x 75, so it is moved to its
    // formation place, right above enemy 23.
    LineUp(32, 1);
    Enemies[31].Type = Enemies[32].Type = 6;
    Enemies[31].X = 145;
    Enemies[31].Y = 25;
    for (int i : {22, 23, 24, 31}) Enemies[i].Attacking = true;
    Enemies[31].VelocityX = 1;
    Enemies[31].VelocityY = 1;
  }
};

// Followers move by the leader's old (1, 1) but end the tick holding its new velocity, which is
// what they fly with next.
TEST_F(EnemyGroupTest, FollowersFlyWithTheLeadersVelocityOfTheTickBefore) {
  const double x22 = Enemies[22].X, y22 = Enemies[22].Y, x24 = Enemies[24].X;
  Tick();
  EXPECT_DOUBLE_EQ(Enemies[22].X, x22 + 1);
  EXPECT_DOUBLE_EQ(Enemies[22].Y, y22 + 1);
  EXPECT_DOUBLE_EQ(Enemies[24].X, x24 + 1);
  for (int f : {22, 23, 24}) {
    EXPECT_EQ(Enemies[f].VelocityX, Enemies[31].VelocityX) << "follower " << f;
    EXPECT_EQ(Enemies[f].VelocityY, Enemies[31].VelocityY) << "follower " << f;
  }
  EXPECT_NE(Enemies[31].VelocityX, 1.0);  // the leader steered meanwhile
}

TEST_F(EnemyGroupTest, FollowersSteerByThemselvesOnceTheLeaderIsGone) {
  Tick();
  Enemies[31].Alive = Enemies[31].Attacking = false;
  const double vx = Enemies[23].VelocityX, vy = Enemies[23].VelocityY;
  Tick();
  EXPECT_NEAR(Enemies[23].VelocityX, vx + Enemies[23].SteerX, 1e-12);
  EXPECT_NEAR(Enemies[23].VelocityY, vy + Enemies[23].SteerY, 1e-12);
}

TEST_F(EnemyGroupTest, InAWaveOfThirtyTheLeadersPlacesLeadNobody) {
  // The leader's entry is still alive and attacking, so only EnemySlots can tell that it does not
  // belong to this wave.
  EnemySlots = EnemiesLeft = 30;  // 31 and 32 are left from a wave before
  Tick();
  for (int f : {22, 23, 24}) {
    EXPECT_NEAR(Enemies[f].VelocityX, Enemies[f].SteerX, 1e-12) << "follower " << f;
    EXPECT_NEAR(Enemies[f].VelocityY, Enemies[f].SteerY, 1e-12) << "follower " << f;
  }
  EXPECT_EQ(Enemies[31].VelocityX, 1.0);  // and is not moved
  EXPECT_EQ(Enemies[31].Y, 25.0);
}

}  // namespace
