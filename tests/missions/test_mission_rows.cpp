/*
 * Checks the mission table and the formation as plain data, without sprites or a window.
 * LoadMissionRows fills MissionRows, where the digit at position i - 1 is the type of enemy i;
 * FormationX and FormationY give that enemy's place, and EnemyKindOf the hit points and score of
 * its type.
 */
#include <gtest/gtest.h>

#include <string>

#include "clean_world.h"
#include "missions/waves.h"
#include "world/enemy_kinds.h"

namespace {

class MissionRowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CleanBattleWorld();
    LoadMissionRows();
  }
};

TEST_F(MissionRowsTest, EveryRowHasTheLengthAndDigitsOfItsWave) {
  EXPECT_EQ(MissionRows[0], std::string(30, '7'));
  // Waves 91 to 100 carry two digits more, for the leaders in places 31 and 32.
  for (int row = 1; row <= 100; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(MissionRows[row].size(), row <= 90 ? 30u : 32u);
    for (char digit : MissionRows[row]) {
      EXPECT_GE(digit, '1');
      EXPECT_LE(digit, '7');
    }
  }
}

TEST_F(MissionRowsTest, TheGroupWavesAreLedByTwoTypeSixEnemies) {
  for (int row = 91; row <= 100; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(MissionRows[row].substr(30), "66");
  }
}

TEST_F(MissionRowsTest, SpotChecks) {
  const struct {
    int row;
    const char* digits;
  } cases[] = {
      {1, "111111111111111111111111111111"},    {23, "311111111311212212113111111113"},
      {40, "221144112222143341222211441122"},   {61, "141411414114141141411414114141"},
      {77, "474422447444724427444334774334"},   {90, "242122124214174471411515335151"},
      {91, "32377773234244774424474455447466"}, {100, "33333333334444444444555555555566"},
  };
  for (const auto& c : cases) EXPECT_EQ(MissionRows[c.row], c.digits) << "row " << c.row;
}

TEST(Formation, PlacesOfTheLinesTheFlanksAndTheLeaders) {
  const struct {
    int i;
    double x, y;
  } cases[] = {
      {1, 40, 50},  {2, 110, 100}, {9, 355, 100}, {10, 425, 50}, {11, 75, 75},  {20, 390, 75},
      {21, 75, 50}, {23, 145, 50}, {28, 320, 50}, {30, 390, 50}, {31, 145, 25}, {32, 320, 25},
  };
  // Enemies 21 to 30 stand 35 apart from x 75 at y 50, and 1 and 10 extend that line by one place
  // at each end. Leaders 31 and 32 hover 25 above enemies 23 and 28.
  for (const auto& c : cases) {
    EXPECT_EQ(FormationX(c.i), c.x) << "enemy " << c.i;
    EXPECT_EQ(FormationY(c.i), c.y) << "enemy " << c.i;
  }
}

TEST(Formation, HitPointsAndScoreByType) {
  // Entry 0 is a filler, so that the type itself is the index.
  const int32_t hit_points[] = {0, 1, 2, 3, 4, 5, 5, 3};
  const int32_t scores[] = {0, 5, 10, 15, 20, 25, 30, 35};
  for (int32_t type = 1; type <= 7; ++type) {
    EXPECT_EQ(EnemyKindOf(type).HitPoints, hit_points[type]) << "type " << type;
    EXPECT_EQ(EnemyKindOf(type).ScoreValue, scores[type]) << "type " << type;
  }
}

}  // namespace
