// The results after a mission: one line every half second, the centre's opinion, the award
// and the dismissal.
#include <gtest/gtest.h>

#include <string>

#include "missions/debriefing.h"
#include "presentation/text.h"
#include "sound/sound.h"
#include "support/game_fixture.h"
#include "world/random.h"
#include "world/world.h"

namespace {

constexpr char Enter = 13;

class DebriefingTest : public GameTest {
 protected:
  // The ship is home after wave 5; the arrival banner has just ended.
  void SetUp() override {
    GameTest::SetUp();
    WaveIndex = 5;
    EnemiesLeft = 0;
    // Timer3 alone runs, as it drives the debriefing steps.
    Form().Timer1.SetEnabled(false);
    Form().Timer2.SetEnabled(false);
    Form().Timer3.SetEnabled(true);
    EnterDebriefing();
  }

  // Calls the step directly instead of moving the clock, so no other timer or banner takes part.
  void Steps(int n) {
    for (int i = 0; i < n; ++i) DebriefingStep();
  }
};

TEST_F(DebriefingTest, OneLineEveryTimer3TickWithItsSound) {
  HitCount = 57;
  MissCount = 120;
  KillCount = 150;
  EscapedCount = 3;
  const struct {
    int y;
    const char* text;
  } lines[] = {
      {60, "итоги боя "},         {110, "попадания :   57"}, {140, "промахов:     120"},
      {170, "сбито врагов: 150"}, {200, "ушло врагов:  3"},  {230, "мнение центра : хорошо"},
  };
  const int sounds_before = SoundRequests("vzryvsn");
  for (int k = 0; k < 6; ++k) {
    SCOPED_TRACE(lines[k].text);
    // Checked before the clock moves, so a line drawn a tick early fails as surely as one drawn
    // late.
    EXPECT_EQ(Line(lines[k].y), "") << "drawn before its tick";
    Advance(500);
    EXPECT_EQ(DebriefStep, k + 1);
    EXPECT_EQ(Line(lines[k].y), lines[k].text);
    EXPECT_EQ(SoundRequests("vzryvsn"), sounds_before + k + 1);
  }
  // The earlier lines stay on screen.
  EXPECT_EQ(Line(60), "итоги боя ");
  EXPECT_EQ(Line(110), "попадания :   57");
  EXPECT_EQ(GameState, Debriefing);
}

TEST_F(DebriefingTest, EnterLeadsToTheBaseOnlyAfterTheEighthTick) {
  // Seven ticks are one short: Enter is ignored here and works after the next tick.
  Advance(7 * 500);
  ASSERT_EQ(DebriefStep, 7);
  Backend().SendChar(Enter);
  EXPECT_EQ(GameState, Debriefing);
  Advance(500);
  ASSERT_EQ(DebriefStep, 8);
  Backend().SendChar(Enter);
  EXPECT_EQ(GameState, AtBase);
  EXPECT_EQ(CountSprites("baza1"), 1);
  EXPECT_EQ(CountSprites("men2"), 1);
  EXPECT_EQ(CountSprites("info1"), 1);
}

TEST_F(DebriefingTest, TheCountStopsAtOneHundred) {
  // Well past the limit, to show that the count stays at 100 instead of growing for as long as the
  // player waits.
  Steps(150);
  EXPECT_EQ(DebriefStep, 100);
}

TEST_F(DebriefingTest, TheCentresOpinionByEscapes) {
  const struct {
    int escaped;
    const char* opinion;
  } cases[] = {
      {0, "мнение центра : отлично"}, {4, "мнение центра : хорошо"}, {5, "мнение центра : неплохо"},
      {9, "мнение центра : неплохо"}, {10, "мнение центра : слабо"}, {19, "мнение центра : слабо"},
      {20, "мнение центра : плохо"},  {31, "мнение центра : плохо"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.escaped);
    TextGeneration += 1;  // a clean screen for each case
    // Entering again starts the steps over, so six more reach the opinion line at 230.
    EnterDebriefing();
    EscapedCount = c.escaped;
    Steps(6);
    EXPECT_EQ(Line(230), c.opinion);
  }
}

// The award is drawn first (random of the escapes, at most 10 wins), then its kind
// (random(3) = 1 is missiles); with 20 escapes or more nothing is drawn at all.
TEST_F(DebriefingTest, TheAwardDrawsInOrder) {
  // Random(11) gives 0 to 10 and so wins each time; 12 loses only on a draw of 11, and 19 loses on
  // 11 to 18.
  for (int escaped : {0, 11, 12, 15, 19}) {
    for (uint64_t seed = 1; seed <= 12; ++seed) {
      SCOPED_TRACE("escaped " + std::to_string(escaped) + " seed " + std::to_string(seed));
      RandSeed(seed);
      // Foretells the game's draws from the same seed. The kind is drawn only after a win, so
      // after_draws is the second number after a loss and the third after an award.
      const bool award = Random(escaped) <= 10;
      const bool missiles = award && Random(3) == 1;
      const int after_draws = Random(1000);

      TextGeneration += 1;
      EnterDebriefing();
      EscapedCount = escaped;
      Ship.MissileCount = 4;
      Ship.TorpedoCount = 6;
      Steps(6);
      const int sounds = SoundRequests("vzryvsn");
      // Seeded just before the seventh step, so whatever the first six drew cannot shift the
      // forecast.
      RandSeed(seed);
      Steps(1);
      // A draw too many or too few would shift the sequence, even where the award itself came out
      // right.
      EXPECT_EQ(Random(1000), after_draws) << "another number of draws";
      if (!award) {
        EXPECT_EQ(Line(260), "");
        EXPECT_EQ(SoundRequests("vzryvsn"), sounds);
      } else if (missiles) {
        EXPECT_EQ(Line(260), "премия : 20 ракет");
        EXPECT_EQ(SoundRequests("vzryvsn"), sounds + 1);
      } else {
        EXPECT_EQ(Line(260), "премия : 10 торпед");
        EXPECT_EQ(SoundRequests("vzryvsn"), sounds + 1);
      }
      // The award adds to the stock rather than replacing it: 4 and 20 make 24 missiles, 6 and 10
      // make 16 torpedoes.
      EXPECT_EQ(Ship.MissileCount, missiles ? 24 : 4);
      EXPECT_EQ(Ship.TorpedoCount, award && !missiles ? 16 : 6);
    }
  }
}

TEST_F(DebriefingTest, NoAwardAndNoDrawFromTwentyEscapes) {
  EscapedCount = 20;
  Steps(6);
  RandSeed(7);
  // The first number after the seed; getting it again after the seventh step shows that the step
  // drew nothing.
  const int first = Random(1000);
  RandSeed(7);
  Steps(1);
  EXPECT_EQ(Random(1000), first);
  EXPECT_EQ(Line(260), "");
  EXPECT_EQ(Ship.MissileCount, 0);
  EXPECT_EQ(Ship.TorpedoCount, 0);
}

TEST_F(DebriefingTest, MoreThanThirtyEscapesEndTheCareerAfterTheSeventhLine) {
  // The border itself: 30 escapes still pass, and 31 end the career.
  for (int escaped : {30, 31}) {
    SCOPED_TRACE(escaped);
    EnterDebriefing();
    EscapedCount = escaped;
    // The opinion is out after six steps, but the dismissal must wait for the seventh.
    Steps(6);
    EXPECT_EQ(GameState, Debriefing);
    Steps(1);
    EXPECT_EQ(GameState, escaped > 30 ? DismissalPending : Debriefing);
  }
}

TEST_F(DebriefingTest, DismissalWaitsForEnterThenShowsTheDismissal) {
  EscapedCount = 31;
  Advance(7 * 500);
  ASSERT_EQ(GameState, DismissalPending);
  // Four more Timer3 ticks, which must not count as debriefing steps once the dismissal is
  // pending.
  Advance(2000);
  EXPECT_EQ(DebriefStep, 7) << "the debriefing goes on after the dismissal";
  const int tunes = SoundRequests("gameover");
  Backend().SendChar(Enter);
  EXPECT_EQ(GameState, Dismissed);
  EXPECT_EQ(SoundRequests("gameover"), tunes + 1);
  EXPECT_EQ(CountSprites("otstr"), 1);
  EXPECT_EQ(Line(60), "") << "the debriefing lines vanish";
}

}  // namespace
