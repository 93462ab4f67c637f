/*
 * Tests what NewGame resets, what it leaves alone and which random numbers it draws. The fixture
 * plays a game, stops three timers and overwrites the world with values a new game would not
 * choose, so a field that NewGame misses shows up. NewGame ends by starting the first wave, so
 * some of the results checked here, such as the raised banner and the first three stars, come from
 * that wave. The last test fixes the values that survive from one game to the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "missions/new_game.h"
#include "shell/form.h"
#include "support/game_fixture.h"
#include "world/random.h"
#include "world/world.h"

namespace {

// Every entry full of nonsense, as a long game that ended badly might leave it.
void SpoilWorld() {
  // The values are given by position, so a field added to or moved within Projectile changes what
  // they mean. The same holds for the other braced lists in this function.
  const Projectile shot{-9, -9, 9, 9, 9, 9, true, 9, 9, 9};
  std::fill(PlayerShells.begin(), PlayerShells.end(), shot);
  std::fill(EnemyShells.begin(), EnemyShells.end(), shot);
  std::fill(EnemyShells2.begin(), EnemyShells2.end(), shot);
  std::fill(EnemyShells3.begin(), EnemyShells3.end(), shot);
  std::fill(Missiles.begin(), Missiles.end(), shot);
  std::fill(Meteors.begin(), Meteors.end(), shot);
  Torpedo = shot;
  std::fill(Enemies.begin(), Enemies.end(), Enemy{-9, -9, 9, 9, 9, 9, true, 7, 9, true, 9, 9});
  const Effect effect{-9, -9, 3, true};
  std::fill(EnemyExplosions.begin(), EnemyExplosions.end(), effect);
  std::fill(ShellExplosions.begin(), ShellExplosions.end(), effect);
  std::fill(MissileExplosions.begin(), MissileExplosions.end(), effect);
  std::fill(Bonuses.begin(), Bonuses.end(), effect);
  TorpedoExplosion = ShipExplosion = effect;
  std::fill(Diamonds.begin(), Diamonds.end(), Pickup{-9, -9, 10, true});
  Ship = {-9, -9, 9, 9, 9, -3, 9, false, 0, 9999, 5000, 9, 9, 9, 9, 0.1, 99};
  for (Effect* banner : {&AlertBanner, &PauseBanner, &ReturnBanner, &ArrivalBanner}) {
    *banner = {-9, -9, 99, true};
  }
  for (Star& s : Stars) s = {-9, 7, true, -9, -9};
  // The digit 9 lies outside the types 1 to 7 used in the rows, so a row that is not loaded again
  // stands out.
  for (auto& row : MissionRows) row = "9";
  MeteorShower = HoldPending = true;
  GameClock = 123.4;
  WaveIndex = 57;
  ActiveShellCount = 42;
  ShellLimit = 3;
  ShellSpeed = -6;
  HeavyWeapon = 2;
  HitCount = MissCount = KillCount = EscapedCount = 77;
  EnemyShellCount = EnemyShell2Count = EnemyShell3Count = 5;
  EnemyShellLimit = EnemyShell2Limit = EnemyShell3Limit = 1;
  MaxAttackers = 9;
  StarCount = 2;
  HoldLength = 2;
  HoldTicks = 1;
}

// The order in SetUp matters: the game has to run before the world is spoiled, or its steps would
// work on the nonsense and change it. Timers 1 to 3 are stopped so that a test can see NewGame
// start them.
class NewGameTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    GameState = Battle;
    NewGame();
    Advance(20000);
    GameState = GameOver;
    Form().Timer1.SetEnabled(false);
    Form().Timer2.SetEnabled(false);
    Form().Timer3.SetEnabled(false);
    SpoilWorld();
    // These entries get values of their own after the general spoiling, so that the carry-over
    // test can tell an untouched entry from a reset one.
    Bonuses[2] = {1, 2, 3, false};
    Stars[6] = {11, 2, true, 22, 0.25};
    Stars[50] = {33, 4, false, 44, 1.5};
    // The state is already Battle when NewGame is called, so the check in the timer test shows
    // that NewGame keeps it.
    GameState = Battle;
  }
};

// Most of the expected values differ from those SpoilWorld wrote, so they can only come from
// NewGame or the wave it starts.
TEST_F(NewGameTest, AfterAGameOverEveryNamedValueIsSetAfresh) {
  NewGame();
  EXPECT_EQ(Ship.Score, 0);
  EXPECT_EQ(Ship.LifeScoreMark, 0);
  EXPECT_EQ(MaxAttackers, 3);
  EXPECT_EQ(Ship.X, 100);
  EXPECT_EQ(Ship.Y, 400);
  EXPECT_EQ(Ship.VelocityX, 0);
  EXPECT_EQ(Ship.VelocityY, 0);
  EXPECT_EQ(Ship.Speed, 2.5);
  EXPECT_EQ(Ship.Lives, 3);
  EXPECT_TRUE(Ship.Active);
  EXPECT_EQ(Ship.Energy, 10);
  EXPECT_EQ(Ship.EnergyPending, 0);
  EXPECT_EQ(Ship.MissileCount, 0);
  EXPECT_EQ(Ship.TorpedoCount, 0);
  EXPECT_EQ(Ship.ShellCount, 1000);
  EXPECT_EQ(Ship.FireInterval, 0.55);
  EXPECT_EQ(Ship.LastShotTime, 0);
  EXPECT_EQ(Ship.DiamondCount, 0);
  EXPECT_EQ(ActiveShellCount, 0);
  EXPECT_EQ(ShellLimit, 100);
  EXPECT_EQ(ShellSpeed, -4.0);
  EXPECT_EQ(HeavyWeapon, 1);
  EXPECT_EQ(HitCount + MissCount + KillCount + EscapedCount, 0);
  EXPECT_EQ(EnemyShellCount + EnemyShell2Count + EnemyShell3Count, 0);
  EXPECT_EQ(EnemyShellLimit, 7);
  EXPECT_EQ(EnemyShell2Limit, 10);
  EXPECT_EQ(EnemyShell3Limit, 4);
  EXPECT_EQ(StarCount, 50);
  EXPECT_FALSE(MeteorShower);
  EXPECT_FALSE(HoldPending);
  EXPECT_EQ(GameClock, 0);
  EXPECT_EQ(WaveIndex, 1);  // 0, then the first wave
  // Both rows were "9" before the call, so NewGame must load the mission rows before it starts the
  // wave that reads row 1.
  EXPECT_EQ(MissionRows[0], std::string(30, '7'));
  EXPECT_EQ(MissionRows[1], std::string(30, '1'));
}

TEST_F(NewGameTest, ShotsArePutAwayAndEffectsAndBannersCleared) {
  NewGame();
  for (const Projectile& shell : PlayerShells) {
    EXPECT_FALSE(shell.Active);
    // The player's shells wait at the ship's start X and 1000 px below its start Y of 400, unlike
    // the enemies' shells, which wait at (-100, -100).
    EXPECT_EQ(shell.X, 100);
    EXPECT_EQ(shell.Y, 1400);
  }
  const auto parked = [](const Projectile& shell) {
    return !shell.Active && shell.X == -100 && shell.Y == -100;
  };
  for (const Projectile& shell : EnemyShells) EXPECT_TRUE(parked(shell));
  for (const Projectile& shell : EnemyShells2) EXPECT_TRUE(parked(shell));
  for (const Projectile& shell : EnemyShells3) EXPECT_TRUE(parked(shell));
  EXPECT_FALSE(Missiles[1].Active || Missiles[2].Active || Torpedo.Active);
  for (const Pickup& diamond : Diamonds) EXPECT_FALSE(diamond.Active);
  for (const Projectile& meteor : Meteors) EXPECT_FALSE(meteor.Active);
  for (const Effect& explosion : EnemyExplosions) EXPECT_FALSE(explosion.Active);
  EXPECT_FALSE(ShipExplosion.Active || TorpedoExplosion.Active);
  // The members are references, so the checks read the live banners. Three are lowered with their
  // frames set back, to 0 for the pause banner and to 1 for the other two.
  const struct {
    const Effect& banner;
    int32_t x, y, frame;
    bool active;
  } banners[] = {
      {AlertBanner, 200, 200, 0, true},  // raised at once by the first wave
      {PauseBanner, 210, 170, 0, false},
      {ReturnBanner, 170, 170, 1, false},
      {ArrivalBanner, 165, 240, 1, false},
  };
  for (const auto& b : banners) {
    EXPECT_EQ(b.banner.X, b.x);
    EXPECT_EQ(b.banner.Y, b.y);
    EXPECT_EQ(b.banner.Frame, b.frame);
    EXPECT_EQ(b.banner.Active, b.active);
  }
}

TEST_F(NewGameTest, TheTimersRunAndTheShipIsShown) {
  // Ship pictures of the game before may still be there, so the test counts the one that is added.
  const int ships = CountSprites("fl");
  NewGame();
  EXPECT_TRUE(Form().Timer1.Enabled());
  EXPECT_TRUE(Form().Timer2.Enabled());
  EXPECT_TRUE(Form().Timer3.Enabled());
  EXPECT_TRUE(Form().Timer4.Enabled());
  EXPECT_EQ(CountSprites("fl"), ships + 1);
  EXPECT_EQ(GameState, Battle);
}

// Stars 1 .. 5 are drawn X, Y, Image, Speed each in turn; then the first wave draws stars
// 1 .. 3 anew, so only stars 4 and 5 keep the new game's draws.
TEST_F(NewGameTest, TheStarsDrawTheirNumbersInOrder) {
  RandSeed(2024);
  Star expected[6] = {};
  // The expected values repeat both rounds of draws from the same seed: 5 * 4 = 20 numbers, then 3
  // * 4 = 12. One extra draw in between would shift the second round. The ranges differ too: Image
  // is 0 to 2 at first and 1 to 4 in the wave's round, and Speed ends at 1.4 or at 2.4.
  for (int j = 1; j <= 5; ++j) {
    expected[j].X = Random(600);
    expected[j].Y = Random(500);
    expected[j].Image = Random(3);
    expected[j].Speed = Random(10) / 10.0 + 0.5;
  }
  for (int j = 1; j <= 3; ++j) {
    expected[j].X = Random(500);
    expected[j].Y = Random(400);
    expected[j].Image = Random(4) + 1;
    expected[j].Speed = Random(20) / 10.0 + 0.5;
  }
  RandSeed(2024);
  const int sprites = CountSprites("zvezda");
  NewGame();
  EXPECT_EQ(CountSprites("zvezda"), sprites + 3);  // stars 4 and 5 come without a picture
  for (int j = 1; j <= 5; ++j) {
    SCOPED_TRACE(j);
    EXPECT_TRUE(Stars[j].Active);
    EXPECT_EQ(Stars[j].X, expected[j].X);
    EXPECT_EQ(Stars[j].Y, expected[j].Y);
    EXPECT_EQ(Stars[j].Image, expected[j].Image);
    EXPECT_EQ(Stars[j].Speed, expected[j].Speed);
  }
}

TEST_F(NewGameTest, WhatANewGameDoesNotTouchCarriesOver) {
  const auto shell_explosions = ShellExplosions;
  const auto missile_explosions = MissileExplosions;
  // The first wave has 30 enemies, so entry 40 lies beyond those that its start resets.
  const Enemy enemy_40 = Enemies[40];
  NewGame();
  EXPECT_EQ(std::memcmp(&ShellExplosions, &shell_explosions, sizeof ShellExplosions), 0);
  EXPECT_EQ(std::memcmp(&MissileExplosions, &missile_explosions, sizeof MissileExplosions), 0);
  EXPECT_EQ(Bonuses[2].Frame, 3);
  // Entry 1 still holds what SpoilWorld wrote, so a bonus in flight stays active into the new
  // game.
  EXPECT_TRUE(Bonuses[1].Active);
  EXPECT_EQ(Stars[6].Speed, 0.25);
  EXPECT_TRUE(Stars[6].Active);
  // StarCount is 50 again, but that does not activate star 50; only stars 1 to 5 are set up.
  EXPECT_FALSE(Stars[50].Active);
  EXPECT_EQ(std::memcmp(&Enemies[40], &enemy_40, sizeof(Enemy)), 0);
  // NewGame clears HoldPending but not the length or the ticks already counted, so the next hold
  // counts on from HoldTicks.
  EXPECT_EQ(HoldLength, 2);
  EXPECT_EQ(HoldTicks, 1);
  EXPECT_EQ(EnemyShells[3].VelocityX, 9);  // the shells' speeds are left as they were
}

}  // namespace
