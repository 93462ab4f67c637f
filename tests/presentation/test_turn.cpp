// How sprites turn with their entries: the heading of enemies and missiles, the laser shot,
// the diamond spin. Halves must go to the even neighbour, so the diagonals are in the tables.
#include <gtest/gtest.h>

#include <ostream>

#include "presentation/move_step.h"

namespace {

struct HeadingCase {
  double vx, vy;
  int32_t heading, rotation;
};

void PrintTo(const HeadingCase& c, std::ostream* os) {
  *os << "VX " << c.vx << ", VY " << c.vy;
}

class HeadingRule : public testing::TestWithParam<HeadingCase> {};

TEST_P(HeadingRule, GivesHeadingAndRotation) {
  const HeadingCase& c = GetParam();
  const int32_t heading = Heading(c.vx, c.vy);
  EXPECT_EQ(heading, c.heading);
  EXPECT_EQ(HeadingRotation(heading), c.rotation);
}

INSTANTIATE_TEST_SUITE_P(
    Velocities, HeadingRule,
    testing::Values(HeadingCase{0, -1, 0, 0},          // straight up
                    HeadingCase{0, 1, 50, -128},       // straight down: half a turn
                    HeadingCase{-1, 1e-9, 25, -64},    // left, from below the level
                    HeadingCase{-1, -1e-9, 25, -64},   // left, from above
                    HeadingCase{1, 1e-9, 75, -192},    // right
                    HeadingCase{1, -1e-9, 75, -192},   //
                    HeadingCase{3, 0, 0, 0},           // VY exactly 0 counts as straight up
                    HeadingCase{-3, 0, 0, 0},          //
                    HeadingCase{0.9, -1, 88, -225},    // up and right: -225.28 to -225
                    HeadingCase{-1, 1, 38, -97},       // 37.5 goes to the even 38
                    HeadingCase{-1, -1, 12, -31},      // 112.5 goes to 112, then mod 100
                    HeadingCase{0.1, 1, 52, -133},     // down, a little right
                    HeadingCase{-0.1, 1, 48, -123}));  // -122.88 to -123

TEST(HeadingRotation, RoundsToNearestNotTowardZero) {
  EXPECT_EQ(HeadingRotation(1), -3);  // -2.56
  EXPECT_EQ(HeadingRotation(99), -253);
}

TEST(LaserRule, AlmostLevelShotsTurnByTheirSide) {
  EXPECT_EQ(LaserRotation(0, 1), 0);          // straight down: the image faces down already
  EXPECT_EQ(LaserRotation(0, 0.01), -128);    // almost level, falling: half a turn
  EXPECT_EQ(LaserRotation(0, 0), -128);       //
  EXPECT_EQ(LaserRotation(0, -0.01), -256);   // almost level, rising: a whole turn
  EXPECT_EQ(LaserRotation(0, -1), -128);      // straight up
  EXPECT_EQ(LaserRotation(1, 1), -32);        // down and right
  EXPECT_EQ(LaserRotation(3, 0.019), -128);   // VX does not count below the threshold
  EXPECT_EQ(LaserRotation(0.02, 0.02), -32);  // at 0.02 the slope counts
}

TEST(DiamondSpin, OddTurnsClockwiseEvenTheOtherWay) {
  EXPECT_EQ(DiamondSpin(0.5, 1), 125);
  EXPECT_EQ(DiamondSpin(0.5, 2), -125);
  EXPECT_EQ(DiamondSpin(0.5, 9), 125);
  EXPECT_EQ(DiamondSpin(0, 4), 0);
  // 2.5 and -2.5 go to the even neighbours.
  EXPECT_EQ(DiamondSpin(0.01, 3), 2);
  EXPECT_EQ(DiamondSpin(0.01, 10), -2);
  EXPECT_EQ(DiamondSpin(0.014, 1), 4);  // 3.5 goes up to 4
}

}  // namespace
