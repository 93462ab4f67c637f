// Enter and Esc between the screens, the battle keys and the pause.
#include <gtest/gtest.h>

#include <string>

#include "files/hall_of_fame.h"
#include "menus/scor_dir.h"
#include "missions/debriefing.h"
#include "presentation/text.h"
#include "sound/sound.h"
#include "support/game_fixture.h"
#include "world/world.h"

namespace {

constexpr char Enter = 13;
constexpr char Esc = 27;

// The tests set the world's globals to the screen they need, send a key through the headless
// backend as a player would, then read back the state, the timers, the sprites and the text.
class ScreenFlowTest : public GameTest {
 protected:
  void Key(char key) { Backend().SendChar(key); }

  // Sets all three timers together, so that a test can see afterwards whether a key changed them.
  void TimersOn(bool on) {
    Form().Timer1.SetEnabled(on);
    Form().Timer2.SetEnabled(on);
    Form().Timer3.SetEnabled(on);
  }
  bool AnyBattleTimer() {
    return Form().Timer1.Enabled() || Form().Timer2.Enabled() || Form().Timer3.Enabled();
  }

  // A game in its first wave, from the menu.
  void StartGame() {
    MenuItem = 1;
    Key(Enter);
    // A failed ASSERT leaves only this helper, and the calling test runs on.
    ASSERT_EQ(GameState, Battle);
  }
};

TEST_F(ScreenFlowTest, TheMenuItems) {
  // Item 3 shows the "scor" of the working directory. The object must exist before Write, which
  // would otherwise write into the run directory.
  ScorDir scor;
  ScorDir::Write(StartingScor());
  StartGame();
  EXPECT_EQ(WaveIndex, 1);
  EXPECT_TRUE(Form().Timer1.Enabled());

  // Esc ends the battle at once and must stop all three timers, or the game would run on behind
  // the menu.
  Key(Esc);
  EXPECT_EQ(GameState, Menu);
  EXPECT_FALSE(AnyBattleTimer());

  MenuItem = 2;
  Key(Enter);
  EXPECT_EQ(GameState, InfoScreen);
  EXPECT_EQ(CountSprites("mission"), 1);

  // Back to the menu, and the same Enter does not go on to the item under the cursor.
  MenuItem = 1;
  Key(Enter);
  EXPECT_EQ(GameState, Menu);
  EXPECT_EQ(WaveIndex, 1) << "no new game";

  MenuItem = 3;
  Key(Enter);
  EXPECT_EQ(GameState, InfoScreen);
  EXPECT_EQ(CountSprites("slava1"), 1);
  // The argument of Line is the text's height on the screen; the first row joins the first name
  // and the first score of the stored table.
  EXPECT_EQ(Line(130), "ирвента   5000") << "the table as stored";
  Key(Esc);
  EXPECT_EQ(GameState, Menu);

  MenuItem = 4;
  Key(Enter);
  EXPECT_TRUE(Backend().Closed());
}

TEST_F(ScreenFlowTest, EscInTheMenuClosesTheWindow) {
  Key(Esc);
  EXPECT_TRUE(Backend().Closed());
  EXPECT_EQ(GameState, Menu);
}

TEST_F(ScreenFlowTest, EscLeavesTheGameOverForTheMenu) {
  GameState = GameOver;
  // The timers are started first, so that finding them off afterwards proves that Esc stopped
  // them.
  TimersOn(true);
  Key(Esc);
  EXPECT_EQ(GameState, Menu);
  EXPECT_FALSE(AnyBattleTimer());
}

TEST_F(ScreenFlowTest, KeysThatDoNothing) {
  const struct {
    const char* what;
    int16_t state;
    bool return_banner;
    char key;
  } cases[] = {
      {"Esc at the base", AtBase, false, Esc},
      {"Esc in the debriefing", Debriefing, false, Esc},
      {"Esc before the dismissal", DismissalPending, false, Esc},
      {"Esc on the dismissal", Dismissed, false, Esc},
      {"Esc in the hall of fame", HallOfFame, false, Esc},
      {"Esc with the return banner up", Battle, true, Esc},
      {"Esc on the way home", ReturnToBase, false, Esc},
      {"Enter on the way home", ReturnToBase, false, Enter},
      {"p on the way home", ReturnToBase, false, 'p'},
      {"Enter in battle", Battle, false, Enter},
      {"Enter in the debriefing's first seconds", Debriefing, false, Enter},
      {"p in the menu", Menu, false, 'p'},
      {"a letter in the debriefing", Debriefing, false, 'f'},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GameState = c.state;
    // Written for each row, so the banner of one case does not leak into the next.
    ReturnBanner.Active = c.return_banner;
    // Step 3 is short of the eighth, from which Enter leads on to the base.
    DebriefStep = 3;
    // The timers run in each state but the menu, so a key that wrongly stopped or started one
    // would show below.
    TimersOn(c.state != Menu);
    const int32_t generation = TextGeneration;
    Key(c.key);
    EXPECT_EQ(GameState, c.state);
    EXPECT_EQ(Form().Timer1.Enabled(), c.state != Menu);
    EXPECT_EQ(Form().Timer3.Enabled(), c.state != Menu);
    EXPECT_FALSE(PauseBanner.Active);
    // An unchanged generation means that the key did not clear or redraw the text.
    EXPECT_EQ(TextGeneration, generation);
    EXPECT_FALSE(Backend().Closed());
  }
}

TEST_F(ScreenFlowTest, OnlyTheLowerCasePPausesTheBattle) {
  StartGame();
  // The capital letter is another character code, and the battle must run on as if no key had
  // come.
  Key('P');
  EXPECT_TRUE(Form().Timer1.Enabled());
  EXPECT_FALSE(PauseBanner.Active);

  Key('p');
  EXPECT_FALSE(Form().Timer1.Enabled());
  EXPECT_TRUE(PauseBanner.Active);
  EXPECT_EQ(CountSprites("pause"), 1);
  EXPECT_TRUE(Form().Timer2.Enabled()) << "only the logic step stops";
  EXPECT_TRUE(Form().Timer3.Enabled());

  Key('p');
  EXPECT_TRUE(Form().Timer1.Enabled());
  EXPECT_FALSE(PauseBanner.Active);
}

// A hold stops the logic on every Timer3 tick until it ends; "p" in between wakes the logic
// without the banner, and the next tick stops it again.
TEST_F(ScreenFlowTest, ThePauseKeyDuringAHold) {
  StartGame();
  HoldPending = true;
  HoldLength = 2;
  // With a length of 2 counted from 0, the first two ticks stop the logic and the third ends the
  // hold. Each Advance(500) below is one Timer3 tick.
  HoldTicks = 0;
  Advance(500);
  ASSERT_FALSE(Form().Timer1.Enabled());
  ASSERT_TRUE(HoldPending);
  // The key goes by whether Timer1 runs, not by the banner: the hold has stopped it, so this press
  // starts it and shows nothing.
  Key('p');
  EXPECT_TRUE(Form().Timer1.Enabled());
  EXPECT_FALSE(PauseBanner.Active);
  EXPECT_EQ(CountSprites("pause"), 0);
  Advance(500);
  EXPECT_FALSE(Form().Timer1.Enabled()) << "the hold stops the logic again";

  // Paused just before the hold ends: the hold's end starts the logic under the banner, and
  // two presses are needed to lift it.
  Key('p');
  // The first press woke the logic that the hold had stopped; this one finds it running and so
  // pauses it with the banner.
  Key('p');
  ASSERT_FALSE(Form().Timer1.Enabled());
  ASSERT_TRUE(PauseBanner.Active);
  Advance(500);
  ASSERT_FALSE(HoldPending);
  EXPECT_TRUE(Form().Timer1.Enabled());
  EXPECT_TRUE(PauseBanner.Active);
  // Timer1 runs under the banner here, so this press stops it again, and only the next one starts
  // it and takes the banner away.
  Key('p');
  EXPECT_FALSE(Form().Timer1.Enabled());
  EXPECT_TRUE(PauseBanner.Active);
  Key('p');
  EXPECT_TRUE(Form().Timer1.Enabled());
  EXPECT_FALSE(PauseBanner.Active);
}

TEST_F(ScreenFlowTest, TheMissileKeyFillsBothSlotsWhileTheStockLasts) {
  // A stock of 1 launches one missile, 2 launches both and leaves none, 5 launches two and leaves
  // 3.
  for (int stock : {1, 2, 5}) {
    SCOPED_TRACE(stock);
    StartGame();
    Ship.MissileCount = stock;
    Key('1');
    const int launched = Missiles[1].Active + Missiles[2].Active;
    EXPECT_EQ(launched, stock >= 2 ? 2 : 1);
    // Also proves that a new game frees the slots: a missile still active from the round before
    // would be counted as launched without leaving the stock.
    EXPECT_EQ(Ship.MissileCount, stock - launched);
    // Back to the menu, where the Enter of the next StartGame chooses an item.
    Key(Esc);
  }
}

TEST_F(ScreenFlowTest, TheTorpedoKeyLaunchesOneTorpedoAtATime) {
  StartGame();
  Ship.TorpedoCount = 3;
  Key('2');
  EXPECT_TRUE(Torpedo.Active);
  EXPECT_EQ(Ship.TorpedoCount, 2);
  // The first torpedo is still flying, so the second press must not take another from the stock:
  // it stays at 2, not 1.
  Key('2');
  EXPECT_EQ(Ship.TorpedoCount, 2);
}

TEST_F(ScreenFlowTest, TheDebriefingLeadsToTheBaseWithTheStocksOnThePanel) {
  GameState = Debriefing;
  // Eight is the lowest step at which Enter leaves the debriefing.
  DebriefStep = 8;
  Ship.MissileCount = 20;
  Key(Enter);
  EXPECT_EQ(GameState, AtBase);
  EXPECT_EQ(CountSprites("baza1"), 1);
  EXPECT_EQ(Line(170), ".!x20") << "the status panel is drawn";
}

TEST_F(ScreenFlowTest, TheDismissalTakesOneEnterPerScreen) {
  ScorDir scor;
  ScorDir::Write(StartingScor());
  GameState = DismissalPending;
  // 7000 beats the best stored score, 5000, so the hall of fame asks for a name.
  Ship.Score = 7000;
  Key(Enter);
  EXPECT_EQ(GameState, Dismissed);
  EXPECT_FALSE(NameEntryActive) << "not on to the hall of fame with the same key";
  EXPECT_EQ(CountSprites("otstr"), 1);
  Key(Enter);
  EXPECT_EQ(GameState, HallOfFame);
  EXPECT_TRUE(NameEntryActive);
}

TEST_F(ScreenFlowTest, AnyKeyLeavesTheVictory) {
  ScorDir scor;
  ScorDir::Write(StartingScor());
  for (char key : {Esc, '7', Enter}) {
    SCOPED_TRACE(int{key});
    GameState = Victory;
    // 10 is below the lowest stored score, 500, so the table is shown without a place for the
    // player.
    Ship.Score = 10;
    // The tables of earlier rounds stay among the sprites, so each round checks for one more
    // rather than for a fixed number.
    const int tables = CountSprites("slava1");
    Key(key);
    EXPECT_EQ(GameState, HallOfFame) << "and not on to the menu";
    EXPECT_EQ(CountSprites("slava1"), tables + 1);
    EXPECT_FALSE(Backend().Closed());
  }
}

}  // namespace
