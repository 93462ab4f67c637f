// Losing the focus in a battle: with autopause off the world goes on, as it always has; with
// it on, the battle is paused exactly as "p" pauses it, and only "p" goes on.
#include <gtest/gtest.h>

#include <tuple>

#include "combat/hits.h"
#include "platform/keys.h"
#include "support/game_fixture.h"
#include "world/world.h"

namespace {

class AutoPauseTest : public GameTest {
 protected:
  void StartGame() {
    MenuItem = 1;
    Backend().SendChar(13);
    ASSERT_EQ(GameState, Battle);
  }
  // What a pause shows and stops, as one value to compare.
  auto PauseState() {
    return std::make_tuple(PauseBanner.Active, PauseBanner.Frame, Form().Timer1.Enabled(),
                           Form().Timer2.Enabled(), Form().Timer3.Enabled(), GameClock,
                           CountSprites("pause"), Ship.X, Ship.ShellCount);
  }
};

TEST_F(AutoPauseTest, OffTheWorldGoesOnWhileTheWindowIsAway) {
  StartGame();
  Advance(2000);
  Backend().SetActive(false);
  const double clock = GameClock;
  Advance(3000);
  EXPECT_FALSE(PauseBanner.Active);
  EXPECT_TRUE(Form().Timer1.Enabled());
  EXPECT_GT(GameClock, clock + 3);
}

TEST_F(AutoPauseTest, OnLosingTheFocusPausesExactlyAsP) {
  StartGame();
  Advance(2000);
  Backend().SendChar('p');
  Advance(1500);
  const auto by_key = PauseState();

  Restart();
  Form().AutoPause = true;
  StartGame();
  Advance(2000);
  Backend().SetActive(false);
  Advance(1500);
  EXPECT_EQ(PauseState(), by_key);
  ASSERT_TRUE(PauseBanner.Active);

  // The player's fire is blocked and the world stands; coming back changes nothing.
  Backend().SendKeyDown(platform::VK_SPACE);
  Backend().SetActive(true);
  Advance(1000);
  EXPECT_TRUE(PauseBanner.Active);
  EXPECT_EQ(GameClock, std::get<5>(by_key));
  EXPECT_EQ(Ship.ShellCount, std::get<8>(by_key));
  Backend().SendChar('p');
  Advance(1000);
  EXPECT_FALSE(PauseBanner.Active);
  EXPECT_LT(Ship.ShellCount, std::get<8>(by_key));
}

TEST_F(AutoPauseTest, APausedBattleStaysPausedAndOtherScreensAreLeftAlone) {
  Form().AutoPause = true;
  Backend().SetActive(false);  // in the menu: nothing
  EXPECT_EQ(GameState, Menu);
  EXPECT_EQ(CountSprites("pause"), 0);
  Backend().SetActive(true);
  StartGame();
  Advance(1000);
  Backend().SendChar('p');
  Backend().SetActive(false);  // already paused: not unpaused
  EXPECT_TRUE(PauseBanner.Active);
  EXPECT_FALSE(Form().Timer1.Enabled());
}

// Away during the hold before the ship comes in: the hold runs out as ever, and the logic it
// starts again is paused in the same tick.
TEST_F(AutoPauseTest, AwayDuringAHoldThePauseComesWhenTheHoldEnds) {
  Form().AutoPause = true;
  StartGame();
  Advance(1000);
  for (int i = 1; i <= EnemySlots; ++i)
    if (Enemies[i].Alive) DestroyEnemy(i);
  for (int ms = 0; ms < 2000 && !HoldPending; ms += 10) Advance(10);
  ASSERT_TRUE(HoldPending);
  ASSERT_FALSE(Form().Timer1.Enabled());
  Backend().SetActive(false);
  EXPECT_FALSE(PauseBanner.Active);  // the hold is no pause of the player's
  for (int ms = 0; ms < 3000 && HoldPending; ms += 10) Advance(10);
  ASSERT_FALSE(HoldPending);
  EXPECT_TRUE(PauseBanner.Active);
  EXPECT_FALSE(Form().Timer1.Enabled());
  EXPECT_EQ(WaveIndex, 2);
}

}  // namespace
