/*
 * Checks LaunchAttacks on a battle world built by hand, without a window. SetUp seeds the random
 * numbers and lines up thirty enemies; the tests then change the enemies' flags, call
 * LaunchAttacks directly, one call for each tick, and read Attacking and VelocityY. An enemy
 * launched by the draw climbs at -2, while a follower taken along by its leader keeps its own
 * speed, and that difference tells the two apart.
 */
#include <gtest/gtest.h>

#include <set>

#include "clean_world.h"
#include "missions/enemy_fire.h"

namespace {

class AttackLaunchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CleanBattleWorld(7);
    LineUp(30, 1);
  }

  static int Attackers() {
    int n = 0;
    for (int i = 1; i <= EnemySlots; ++i) n += Enemies[i].Attacking;
    return n;
  }

  // A launch held back draws no number either.
  static bool LaunchDrawsNothing() {
    // Seeds twice alike and launches in between: if LaunchAttacks took a number, the next one
    // would no longer be the first of the sequence. The seed stays changed afterwards.
    RandSeed(5);
    const int32_t next = Random(1000);
    RandSeed(5);
    LaunchAttacks();
    return Random(1000) == next;
  }
};

TEST_F(AttackLaunchTest, EveryEnemyCanBeDrawnAndADrawOfZeroLaunchesNobody) {
  std::set<int> launched;
  int none = 0;
  for (int tick = 0; tick < 3000; ++tick) {
    LaunchAttacks();
    ASSERT_LE(Attackers(), 1);
    int who = 0;
    for (int i = 1; i <= EnemySlots; ++i) {
      if (!Enemies[i].Attacking) continue;
      who = i;
      EXPECT_EQ(Enemies[i].VelocityY, -2);
      // With nobody left attacking, the limit of three never holds back the next tick's draw.
      Enemies[i].Attacking = false;
    }
    if (who == 0) {
      ++none;
    } else {
      launched.insert(who);
    }
  }
  EXPECT_EQ(launched.size(), 30u);
  // 3000 draws over 31 values give about 97 zeros, well inside the two bounds.
  EXPECT_GT(none, 30);  // about one draw in 31
  EXPECT_LT(none, 200);
}

TEST_F(AttackLaunchTest, NoLaunchWhileTheBannerShowsOrThreeAttack) {
  AlertBanner.Active = true;
  for (int tick = 0; tick < 200; ++tick) LaunchAttacks();
  EXPECT_EQ(Attackers(), 0);
  EXPECT_TRUE(LaunchDrawsNothing());

  AlertBanner.Active = false;
  for (int tick = 0; tick < 200 && Attackers() < 3; ++tick) LaunchAttacks();
  ASSERT_EQ(Attackers(), 3);
  for (int tick = 0; tick < 200; ++tick) LaunchAttacks();
  EXPECT_EQ(Attackers(), 3);
  EXPECT_TRUE(LaunchDrawsNothing());
}

TEST_F(AttackLaunchTest, ADeadEnemyDrawnStaysDeadAndAnAttackerDrawnClimbsAnew) {
  // Enemy 1 alone is alive, so draws of 2 to 30 must launch nobody; the speed of 3 turns to -2
  // only when 1 itself is drawn.
  for (int i = 2; i <= 30; ++i) Enemies[i].Alive = false;
  Enemies[1].Attacking = true;
  Enemies[1].VelocityY = 3;
  for (int tick = 0; tick < 300 && Enemies[1].VelocityY != -2; ++tick) LaunchAttacks();
  EXPECT_EQ(Enemies[1].VelocityY, -2);
  EXPECT_EQ(Attackers(), 1);
}

// The draw may launch one of the followers itself (climbing at -2); the others join the leader
// and keep their own VelocityY.
TEST_F(AttackLaunchTest, ALeaderTakesItsLivingFollowersAlong) {
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE(seed);
    RandSeed(seed);
    LineUp(32, 1);
    Enemies[31].Attacking = true;
    Enemies[23].Alive = false;
    // 1.5 is a mark: whoever still has it was not launched by the draw.
    for (int f : {22, 24, 27, 28, 29}) Enemies[f].VelocityY = 1.5;
    LaunchAttacks();
    EXPECT_TRUE(Enemies[22].Attacking);
    EXPECT_FALSE(Enemies[23].Attacking);
    EXPECT_TRUE(Enemies[24].Attacking);
    // One call draws at most one enemy, so at least one of the two must have come along as a
    // follower.
    EXPECT_TRUE(Enemies[22].VelocityY == 1.5 || Enemies[24].VelocityY == 1.5);
    for (int f : {27, 28, 29}) {
      // These three follow 32, which attacks only if it was drawn; otherwise one of them can
      // attack only by being drawn itself.
      EXPECT_EQ(Enemies[f].Attacking, Enemies[32].Attacking || Enemies[f].VelocityY == -2);
    }
  }
}

TEST_F(AttackLaunchTest, FollowersWaitWhileThreeAttack) {
  LineUp(32, 1);
  // The leader counts towards the three, so its followers have no room.
  for (int i : {31, 5, 6}) Enemies[i].Attacking = true;
  LaunchAttacks();
  for (int f : {22, 23, 24}) EXPECT_FALSE(Enemies[f].Attacking);
}

TEST_F(AttackLaunchTest, InAWaveOfThirtyALeadersPlaceLeadsNobody) {
  for (int i = 1; i <= 30; ++i) Enemies[i].Alive = i == 22;
  Enemies[31].Alive = Enemies[31].Attacking = true;  // left from an earlier wave
  for (int tick = 0; tick < 50; ++tick) {
    LaunchAttacks();
    // Enemy 22 may be drawn itself, never launched as a follower.
    ASSERT_EQ(Enemies[22].Attacking, Enemies[22].VelocityY == -2) << "tick " << tick;
    // Cleared so that each tick is judged by itself.
    Enemies[22].Attacking = false;
    Enemies[22].VelocityY = 0;
  }
}

}  // namespace
