// The ship under the arrow keys, ramming, the starfield, diamonds, extra lives and the refill.
#include <gtest/gtest.h>

#include <tuple>

#include "combat/battlefield.h"
#include "combat/ship.h"
#include "world/random.h"
#include "world/world.h"

namespace {

using ShipTest = Battlefield;

// One step of steering: the arrows held, and the ship's X before and after it.
struct SteerCase {
  bool left, right;
  double from, to;
};

// The case as its test is named.
void PrintTo(const SteerCase& c, std::ostream* os) {
  *os << (c.left ? "Left " : "") << (c.right ? "Right " : "") << "from " << c.from;
}

class Steering : public ShipTest, public ::testing::WithParamInterface<SteerCase> {};

// The flags are set directly, without key events, and MoveShip runs once. It moves the ship by
// Ship.Speed, 2.5 here, and then holds X within 10 and 450; the arrows do not touch Y.
TEST_P(Steering, ArrowsMoveTheShipBetween10And450) {
  const SteerCase& c = GetParam();
  LeftHeld = c.left;
  RightHeld = c.right;
  Ship.X = c.from;
  Ship.Y = 400;
  MoveShip();
  EXPECT_DOUBLE_EQ(Ship.X, c.to);
  EXPECT_EQ(Ship.Y, 400);
  EXPECT_EQ(Ship.VelocityY, 0);
}

// A step that would cross an edge ends on it: from 11 the ship would reach 8.5 and is put at 10,
// from 449 it would reach 451.5 and is put at 450.
INSTANTIATE_TEST_SUITE_P(
    Keys, Steering,
    ::testing::Values(SteerCase{true, true, 100, 97.5},  // Left wins
                      SteerCase{false, true, 100, 102.5}, SteerCase{false, false, 100, 100},
                      SteerCase{true, false, 11, 10}, SteerCase{true, false, 10, 10},
                      SteerCase{false, true, 449, 450}, SteerCase{false, true, 450, 450}));

// The reach is measured from (Ship.X, Ship.Y + 10): 21 px across with 23 px down still rams, 22 px
// across does not. The rammed enemy ends like one shot down, so type 2 brings its 10 points and a
// kill, while the ship pays 5 of its 10 energy.
TEST_F(ShipTest, RammingCosts5EnergyAndCountsAsAKill) {
  Enemy& enemy = PlaceEnemy(3, Ship.X + 21, Ship.Y + 10 + 23, 2);
  PlaceEnemy(4, Ship.X - 22, Ship.Y + 10, 2);  // 22 px across: just out of reach
  MoveShip();
  EXPECT_EQ(Ship.Energy, 5);
  EXPECT_FALSE(enemy.Alive);
  EXPECT_TRUE(Enemies[4].Alive);
  EXPECT_EQ(KillCount, 1);
  EXPECT_EQ(Ship.Score, 10);
  EXPECT_EQ(EnemiesLeft, 1);
  EXPECT_TRUE(Ship.Active);
}

// Energy of exactly 0 already counts as lost. The refill to 10 happens in the same call, so a
// caller can't recognise the loss by the energy afterwards, only by the lives, Ship.Active or
// HoldPending.
TEST_F(ShipTest, RammingWithFiveEnergyLeftLosesTheShipAtOnce) {
  Ship.Energy = 5;
  PlaceEnemy(1, Ship.X, Ship.Y + 10);
  MoveShip();
  EXPECT_EQ(Ship.Lives, 2);
  EXPECT_EQ(Ship.Energy, 10);
  EXPECT_FALSE(Ship.Active);
  EXPECT_TRUE(HoldPending);
  EXPECT_EQ(GameState, Battle);
}

// ---- diamonds ----

class DiamondReach : public ShipTest,
                     public ::testing::WithParamInterface<std::tuple<int, int, bool>> {};

// (dx, dy) is the diamond's distance from the ship after its fall of 4 px.
TEST_P(DiamondReach, OnlyDiamondsCloserThan20AreCollected) {
  auto [dx, dy, collected] = GetParam();
  // The start is 4 px higher, because CollectPickups lets the diamond fall before it measures: for
  // dy = 19 it starts at 415 and is checked at 419.
  Diamonds[2] = FallingDiamond(100 + dx, 400 + dy - 4);
  CollectPickups();
  EXPECT_EQ(Diamonds[2].Y, 400 + dy);
  EXPECT_EQ(Diamonds[2].Active, !collected);
  EXPECT_EQ(Ship.Score, collected ? 25 : 0);
  EXPECT_EQ(Ship.DiamondCount, collected ? 1 : 0);
  EXPECT_EQ(SoundRequests("almaz"), collected ? 1 : 0);
}

// Both axes must be under 20 in either direction; a distance of 20 on one axis is enough to miss,
// even with 0 on the other.
INSTANTIATE_TEST_SUITE_P(Distances, DiamondReach,
                         ::testing::Values(std::tuple{0, 0, true}, std::tuple{19, -19, true},
                                           std::tuple{-19, 19, true}, std::tuple{20, 0, false},
                                           std::tuple{-20, 0, false}, std::tuple{0, 20, false},
                                           std::tuple{0, -20, false}));

// The limit is checked against the place before the fall: 601 goes out, while 600 passes, falls to
// 604 and stays active until the next step.
TEST_F(ShipTest, DiamondsFallingPast600GoOut) {
  Diamonds[1] = FallingDiamond(300, 601);
  Diamonds[2] = FallingDiamond(300, 600);
  CollectPickups();
  EXPECT_FALSE(Diamonds[1].Active);
  EXPECT_TRUE(Diamonds[2].Active);
  EXPECT_EQ(Diamonds[2].Y, 604);
}

// ---- extra lives ----

class ExtraLife : public ShipTest,
                  public ::testing::WithParamInterface<std::tuple<int, int, bool>> {};

// LifeScoreMark is the score up to which lives have been paid. Reaching the mark plus 5000 exactly
// is enough, and the mark then rises by 5000 instead of jumping to the score, so no points are
// lost towards the next life.
TEST_P(ExtraLife, ComesAtEach5000MorePoints) {
  auto [mark, score, awarded] = GetParam();
  Ship.LifeScoreMark = mark;
  Ship.Score = score;
  AwardExtraLife();
  EXPECT_EQ(Ship.Lives, awarded ? 4 : 3);
  EXPECT_EQ(Ship.LifeScoreMark, awarded ? mark + 5000 : mark);
  EXPECT_EQ(SoundRequests("zhizn"), awarded ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Scores, ExtraLife,
                         ::testing::Values(std::tuple{0, 4999, false}, std::tuple{0, 5000, true},
                                           std::tuple{5000, 9999, false},
                                           std::tuple{5000, 10000, true}));

// Three calls pay for 15000 points and take the lives from 3 to 6; the fourth finds the mark level
// with the score and pays nothing.
TEST_F(ShipTest, ABigJumpOfScoreIsPaidOneLifePerStep) {
  Ship.Score = 15000;
  for (int step = 1; step <= 4; ++step) AwardExtraLife();
  EXPECT_EQ(Ship.Lives, 6);
  EXPECT_EQ(Ship.LifeScoreMark, 15000);
}

// ---- stars ----

TEST_F(ShipTest, AStarIsBornAboveTheFieldAndFallsInTheSameStep) {
  // The expected star is worked out by drawing the same random numbers as MoveStars from the same
  // seed. The draws must keep the order place, height, image, speed, sort of speed; one draw more,
  // fewer or moved in MoveStars breaks this test.
  StarCount = 1;
  RandSeed(99);
  const int32_t x = Random(450);
  const int32_t y = Random(300) - 300;
  const int32_t image = Random(5) + 1;
  const double r = Random(100) / 100.0;
  // The last draw picks fast or slow: with r = 0.4 a star falls 2 px a step if the draw is below
  // 9, otherwise 0.2 px.
  const double speed = Random(11) < 9 ? 5 * r : 0.5 * r;
  RandSeed(99);
  MoveStars();
  EXPECT_TRUE(Stars[1].Active);
  EXPECT_EQ(Stars[1].X, x);
  EXPECT_EQ(Stars[1].Image, image);
  EXPECT_DOUBLE_EQ(Stars[1].Speed, speed);
  EXPECT_DOUBLE_EQ(Stars[1].Y, y + speed);
  EXPECT_EQ(CountSprites("zvezda"), 1);
}

// Star 1 reaches 497 + 3 = 500 and goes out, star 2 reaches 499.5 and stays. An entry that goes
// out is left dark until the next call, which is why X is still 7.
TEST_F(ShipTest, AStarGoesOutAt500AndIsBornOnTheNextStep) {
  StarCount = 2;
  Stars[1] = LitStar(7, 497, 3);
  Stars[2] = LitStar(8, 496, 3.5);
  MoveStars();
  EXPECT_FALSE(Stars[1].Active);
  EXPECT_EQ(Stars[1].X, 7);  // not born again in the step it went out
  EXPECT_TRUE(Stars[2].Active);
  MoveStars();
  EXPECT_TRUE(Stars[1].Active);
  EXPECT_LT(Stars[1].Y, 5.0);
  EXPECT_FALSE(Stars[2].Active);  // 499.5, then 503
}

// ---- the refill ----

class Refill : public ShipTest, public ::testing::WithParamInterface<std::tuple<int16_t, bool>> {};

// Two pending units arrive in the first two ticks, 4 to 5 to 6, and the third tick adds nothing.
// Outside Battle the pending energy is kept, not dropped.
TEST_P(Refill, PendingEnergyArrivesOneUnitPerTickInBattleOnly) {
  auto [state, arrives] = GetParam();
  GameState = state;
  Ship.Energy = 4;
  Ship.EnergyPending = 2;
  for (int tick = 1; tick <= 3; ++tick) EnergyRefill();
  EXPECT_EQ(Ship.Energy, arrives ? 6 : 4);
  EXPECT_EQ(Ship.EnergyPending, arrives ? 0 : 2);
}

INSTANTIATE_TEST_SUITE_P(States, Refill,
                         ::testing::Values(std::tuple{int16_t{Battle}, true},
                                           std::tuple{int16_t{ReturnToBase}, false},
                                           std::tuple{int16_t{AtBase}, false}));

}  // namespace
