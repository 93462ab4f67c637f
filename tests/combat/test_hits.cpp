// Hits on enemies and on the ship, explosions, drops, enemy shells and meteors.
#include <gtest/gtest.h>

#include <tuple>

#include "combat/battlefield.h"
#include "combat/hits.h"
#include "combat/ship.h"
#include "platform/keys.h"
#include "sound/sound.h"
#include "world/random.h"
#include "world/world.h"

namespace {

using Hits = Battlefield;

// ---- small explosions ----

TEST_F(Hits, SmallExplosionTakesTheFirstFreeEntryAtTheRoundedPlace) {
  // Entry 1 is marked busy by hand, so the search for a free place has to pass it and settle on
  // entry 2.
  ShellExplosions[1].Active = true;
  MakeSmallExplosion(2.5, 3.5);
  const Effect& boom = ShellExplosions[2];
  EXPECT_TRUE(boom.Active);
  EXPECT_EQ(boom.Frame, 1);
  EXPECT_EQ(boom.X, 2);  // halves go to even
  EXPECT_EQ(boom.Y, 4);
  EXPECT_EQ(SoundRequests("vzryvsn"), 1);
  EXPECT_EQ(CountSprites("vzryvsn"), 1);
}

// The pair is the number of busy entries, counted from 1, and the entry the new explosion must
// land in.
class SmallExplosionEntries : public Hits,
                              public ::testing::WithParamInterface<std::tuple<int, int>> {};

// With 13 entries busy the new explosion takes entry 14; with 14 busy it takes entry 14 again and
// overwrites the one running there. Entry 15 exists in the table but stays unused in both cases.
TEST_P(SmallExplosionEntries, ThirteenTakeTurnsThenEntry14IsTakenOver) {
  auto [busy, expected] = GetParam();
  for (int i = 1; i <= busy; ++i) {
    ShellExplosions[i].Active = true;
    // Frame 3 marks an explosion already under way. A new one starts at frame 1, so the check
    // below can tell an entry taken over from one left alone, which the Active flag could not do
    // for entry 14.
    ShellExplosions[i].Frame = 3;
  }
  MakeSmallExplosion(50, 60);
  EXPECT_EQ(ShellExplosions[expected].Frame, 1);
  EXPECT_EQ(ShellExplosions[expected].X, 50);
  EXPECT_FALSE(ShellExplosions[15].Active);
}

INSTANTIATE_TEST_SUITE_P(Busy, SmallExplosionEntries,
                         ::testing::Values(std::tuple{0, 1}, std::tuple{5, 6}, std::tuple{12, 13},
                                           std::tuple{13, 14}, std::tuple{14, 14}));

// ---- destroyed enemies ----

struct KillCase {
  int type;
  bool attacking;
  // Five points per type, as PlaceEnemy sets it, except for an attacking type 6, which is worth
  // 100.
  int score;
  bool bonus;
};

// The case as its test is named.
void PrintTo(const KillCase& c, std::ostream* os) {
  *os << "type " << c.type << (c.attacking ? ", attacking" : ", in place");
}

class DestroyedEnemy : public Hits, public ::testing::WithParamInterface<KillCase> {};

// DestroyEnemy is the rewarded end of an enemy: it adds score and kill, lowers EnemiesLeft, starts
// explosion and sound, and may drop a diamond. The entry is then parked at (-100, -100), out of
// reach of later hit checks; BlastEnemy below gives no reward and parks at -200.
TEST_P(DestroyedEnemy, ScoresExplodesAndIsParked) {
  const KillCase& c = GetParam();
  // The halves are deliberate: 120.5 and 80.5 go to the even neighbours 120 and 80, where rounding
  // halves up would give 121 and 81.
  Enemy& enemy = PlaceEnemy(4, 120.5, 80.5, c.type);
  enemy.Attacking = c.attacking;
  DestroyEnemy(4);

  EXPECT_EQ(Ship.Score, c.score);
  EXPECT_EQ(KillCount, 1);
  EXPECT_EQ(EnemiesLeft, 0);
  EXPECT_FALSE(enemy.Alive);
  EXPECT_FALSE(enemy.Attacking);
  EXPECT_EQ(enemy.X, -100);
  EXPECT_EQ(enemy.Y, -100);
  EXPECT_TRUE(EnemyExplosions[1].Active);
  EXPECT_EQ(EnemyExplosions[1].Frame, 1);
  EXPECT_EQ(EnemyExplosions[1].X, 120);
  EXPECT_EQ(EnemyExplosions[1].Y, 80);
  EXPECT_EQ(SoundRequests("vzryven"), 1);
  // A bonus comes from a type 6 destroyed while attacking; the same type destroyed in place gives
  // 30 points and no bonus.
  EXPECT_EQ(ActiveCount(Bonuses), c.bonus ? 1 : 0);
  EXPECT_EQ(CountSprites("bonus1"), c.bonus ? 1 : 0);
  if (c.bonus) {
    EXPECT_EQ(Bonuses[1].Frame, 0);
    EXPECT_EQ(Bonuses[1].X, 120);
  }
  // From type 5 on the drop is certain.
  if (c.type >= 5) {
    EXPECT_TRUE(Diamonds[1].Active);
    EXPECT_EQ(Diamonds[1].X, 120);
    EXPECT_EQ(Diamonds[1].Y, 80);
    EXPECT_EQ(Diamonds[1].Kind, 10);
  }
}

INSTANTIATE_TEST_SUITE_P(Types, DestroyedEnemy,
                         ::testing::Values(KillCase{1, true, 5, false},
                                           KillCase{6, false, 30, false},
                                           KillCase{6, true, 100, true},
                                           KillCase{7, true, 35, false}));

class DropChance : public Hits, public ::testing::WithParamInterface<std::tuple<int, double>> {};

// The share of kills that drop a diamond is 0.2 per type, capped at 1: type 1 gives 0.2, type 4
// gives 0.8, types 5 and 7 drop every time. The fixed seed makes the run repeatable. For a share
// of 0.2 over 1000 kills the standard deviation is about 0.013, so the margin of 0.05 is nearly
// four of them.
TEST_P(DropChance, GrowsWithTheType) {
  auto [type, share] = GetParam();
  RandSeed(1251);
  const int kills = 1000;
  int drops = 0;
  for (int k = 0; k < kills; ++k) {
    // Emptying the table before each kill makes a drop land in entry 1, where it is counted.
    // Without this the ten places would fill up and later drops would be lost.
    Diamonds = {};
    Form().DXSpriteEngine1.Clear();
    PlaceEnemy(1, 200, 100, type);
    DestroyEnemy(1);
    drops += Diamonds[1].Active ? 1 : 0;
  }
  EXPECT_NEAR(static_cast<double>(drops) / kills, share, 0.05);
}

INSTANTIATE_TEST_SUITE_P(Types, DropChance,
                         ::testing::Values(std::tuple{1, 0.2}, std::tuple{4, 0.8},
                                           std::tuple{5, 1.0}, std::tuple{7, 1.0}));

// With every entry busy DropDiamond must do nothing: no entry is overwritten and no sprite is
// made. Y = 7 is the marker, since a drop would have written 40 there.
TEST_F(Hits, NoDiamondIsDroppedWhileAllTenFall) {
  for (Pickup& d : Diamonds) {
    d.Active = true;
    d.Y = 7;
  }
  DropDiamond(300, 40, 10);
  for (const Pickup& d : Diamonds) EXPECT_EQ(d.Y, 7);
  EXPECT_EQ(CountSprites("almaz"), 0);
}

// Type 5 is chosen because DestroyEnemy would be certain to drop a diamond for it, so an empty
// Diamonds[1] shows that BlastEnemy leaves out the drop. EnemiesLeft must still fall, as the enemy
// is gone from the wave.
TEST_F(Hits, AnEnemyCrushedByAMeteorGivesNothing) {
  Enemy& enemy = PlaceEnemy(2, 40, 30, 5);
  BlastEnemy(2);
  EXPECT_FALSE(enemy.Alive);
  EXPECT_EQ(enemy.X, -200);
  EXPECT_EQ(enemy.Y, -200);
  EXPECT_EQ(EnemiesLeft, 0);
  EXPECT_EQ(Ship.Score, 0);
  EXPECT_EQ(KillCount, 0);
  EXPECT_FALSE(Diamonds[1].Active);
  EXPECT_TRUE(EnemyExplosions[1].Active);
  EXPECT_EQ(SoundRequests("vzryven"), 1);
}

// ---- the loss of the ship ----

TEST_F(Hits, ALostShipWithLivesLeftVanishesForAHoldOfTwo) {
  // The overshoot below zero is not carried into the next life: LoseShip sets the energy back to
  // 10 whatever was left.
  Ship.Energy = -2;
  ShipExplosion.Frame = 3;  // an earlier explosion still running goes on
  LoseShip();
  EXPECT_EQ(Ship.Lives, 2);
  EXPECT_EQ(Ship.Energy, 10);
  EXPECT_FALSE(Ship.Active);
  EXPECT_TRUE(HoldPending);
  EXPECT_EQ(HoldLength, 2);
  EXPECT_TRUE(ShipExplosion.Active);
  EXPECT_EQ(ShipExplosion.Frame, 3);
  EXPECT_EQ(SoundRequests("vzryvfl"), 1);
  EXPECT_EQ(CountSprites("vzryvf"), 1);
}

// MoveShip does the whole chain in one call: the ram takes 5 from 4 energy, the last life goes,
// and the game state turns to GameOver. The old HoldLength is kept to show that no hold was set up
// on the way.
TEST_F(Hits, TheLastLifeLostStartsNoHoldAndTheGameEndsInTheSameStep) {
  Ship.Lives = 1;
  Ship.Energy = 4;
  const int32_t hold_length = HoldLength;
  PlaceEnemy(1, Ship.X, Ship.Y + 10);  // rammed: 5 energy
  MoveShip();
  EXPECT_EQ(Ship.Lives, 0);
  EXPECT_EQ(HoldLength, hold_length);
  EXPECT_FALSE(HoldPending);
  EXPECT_EQ(GameState, GameOver);
  EXPECT_FALSE(Ship.Active);
  EXPECT_EQ(CountSprites("gameover"), 1);
  EXPECT_EQ(SoundRequests("gameover"), MusicOn ? 1 : 0);
}

// Only Timer2 is switched on, so the hold that each loss asks for does not run here. In 300 ms the
// timer ticks three times and takes the lives from 5 to 2; after the key is released another 300
// ms change nothing.
TEST_F(Hits, HeldF2LosesAShipEvery100ms) {
  Ship.Lives = 5;
  Form().Timer2.SetEnabled(true);
  Backend().SendKeyDown(platform::VK_F2);
  Advance(300);
  EXPECT_EQ(Ship.Lives, 2);
  Backend().SendKeyUp(platform::VK_F2);
  Advance(300);
  EXPECT_EQ(Ship.Lives, 2);
}

// ---- enemy shells ----

struct ShellCase {
  int table;
  int kind;
  int16_t state;
  int damage;  // 0: the shell passes through the ship
};

// GoogleTest finds this overload by the type of its argument and prints the parameter through it,
// so it has to stay in the same namespace as the struct.
void PrintTo(const ShellCase& c, std::ostream* os) {
  *os << "table " << c.table << ", kind " << c.kind << ", state " << c.state;
}

class EnemyShellHit : public Hits, public ::testing::WithParamInterface<ShellCase> {
 protected:
  // A shell one step above the middle of the ship.
  Projectile& Aim(Projectile& shell) {
    // The entry is cleared first, then sent from (112, 414) with a speed of 3, so the step brings
    // it to (112, 417), the place where the explosion is expected.
    shell = {};
    shell.Active = true;
    shell.Kind = static_cast<uint16_t>(GetParam().kind);
    shell.X = Ship.X + 12;
    shell.Y = Ship.Y + 14;
    shell.VelocityY = 3;
    return shell;
  }
};

// Shells of the first table take 1 energy as kind 1 and 2 as kind 4, and pass through the ship
// once the state is ReturnToBase or GameOver. Shells of the second and third tables take 2 in
// these states as well.
TEST_P(EnemyShellHit, HurtsByTableKindAndState) {
  const ShellCase& c = GetParam();
  GameState = c.state;
  // The tables and their counters are separate, so a test that fills an entry by hand must set the
  // counter too, or the drop to 0 after a hit could not be seen.
  EnemyShellCount = EnemyShell2Count = EnemyShell3Count = 1;
  Projectile& shell = c.table == 1   ? Aim(EnemyShells[1])
                      : c.table == 2 ? Aim(EnemyShells2[1])
                                     : Aim(EnemyShells3[1]);
  int32_t& count = c.table == 1   ? EnemyShellCount
                   : c.table == 2 ? EnemyShell2Count
                                  : EnemyShell3Count;
  MoveEnemyShells();

  EXPECT_EQ(Ship.Energy, 10 - c.damage);
  if (c.damage > 0) {
    EXPECT_FALSE(shell.Active);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(shell.X, -100);
    EXPECT_EQ(shell.Y, -100);
    EXPECT_TRUE(ShellExplosions[1].Active);
    EXPECT_EQ(ShellExplosions[1].X, 112);
    EXPECT_EQ(ShellExplosions[1].Y, 417);
    // Fan and burst shells sound once themselves and once through the small explosion.
    EXPECT_EQ(SoundRequests("vzryvsn"), c.table == 1 ? 1 : 2);
  } else {
    // A shell that passes through keeps its entry and its place in the count, and has simply moved
    // on by its speed of 3.
    EXPECT_TRUE(shell.Active);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(shell.Y, Ship.Y + 17);
  }
}

INSTANTIATE_TEST_SUITE_P(Tables, EnemyShellHit,
                         ::testing::Values(ShellCase{1, 1, Battle, 1}, ShellCase{1, 4, Battle, 2},
                                           ShellCase{2, 2, Battle, 2}, ShellCase{3, 1, Battle, 2},
                                           ShellCase{1, 1, ReturnToBase, 0},
                                           ShellCase{1, 4, GameOver, 0},
                                           ShellCase{2, 2, ReturnToBase, 2},
                                           ShellCase{3, 1, GameOver, 2}));

// The fields are left by one pixel after the move: X 521 at the right, Y 471 at the bottom and Y
// -21 at the top are out, while X 520 is still in. Two shells of the first table fly, so its
// counter falls from 2 to 1.
TEST_F(Hits, EnemyShellsLeavingTheFieldFreeTheirEntries) {
  EnemyShells[3] = Flying(519, 100, 2, 0);
  EnemyShells2[2] = Flying(200, 469, 0, 2);
  EnemyShells3[1] = Flying(200, -19, 0, -2);
  EnemyShells[4] = Flying(518, 100, 2, 0);  // X 520: still in
  EnemyShellCount = 2;
  EnemyShell2Count = EnemyShell3Count = 1;
  MoveEnemyShells();
  EXPECT_EQ(EnemyShellCount, 1);
  EXPECT_EQ(EnemyShell2Count, 0);
  EXPECT_EQ(EnemyShell3Count, 0);
  EXPECT_FALSE(EnemyShells[3].Active);
  EXPECT_EQ(EnemyShells[3].X, -100);
  EXPECT_EQ(EnemyShells2[2].Y, -100);
  EXPECT_TRUE(EnemyShells[4].Active);
}

// ---- meteors ----

Projectile& Meteor(int m, double x, double y) {
  // Clearing the entry leaves the velocity at zero, so a meteor stays where it was put unless the
  // test gives it a speed. The returned reference is the table entry itself and shows what
  // MoveMeteors does to it.
  Meteors[m] = {};
  Meteors[m].X = x;
  Meteors[m].Y = y;
  Meteors[m].Active = true;
  Meteors[m].Kind = 1;
  return Meteors[m];
}

// The meteor stands 19 px off on both axes, measured from (Ship.X, Ship.Y + 7), and still hits.
// MoveMeteors only empties the energy; it is MoveShip that finds it at 0 and takes the life, so
// both calls are needed.
TEST_F(Hits, AMeteorEmptiesTheShipAndTheShipIsLostInTheSameStep) {
  Projectile& m = Meteor(1, Ship.X + 19, Ship.Y + 7 - 19);
  MoveMeteors();
  EXPECT_EQ(Ship.Energy, 0);
  EXPECT_FALSE(m.Active);
  MoveShip();
  EXPECT_EQ(Ship.Lives, 2);
  EXPECT_FALSE(Ship.Active);
}

// A meteor takes 10 hit points from an enemy and flies on, so one step can strike several. The
// tough one goes from 20 to 10, and EnemiesLeft from 4 to 2.
TEST_F(Hits, AMeteorCrushesEveryEnemyInItsWayWithoutScore) {
  Projectile& m = Meteor(1, 200, 100);
  m.VelocityY = 8;
  PlaceEnemy(1, 210, 110, 7);                 // in reach: crushed
  PlaceEnemy(2, 190, 90, 1);                  // in reach: crushed
  Enemy& tough = PlaceEnemy(3, 200, 120, 1);  // in reach, but 20 hit points
  tough.HitPoints = 20;
  PlaceEnemy(4, 230, 108, 1);  // 32 px across: out of reach
  MoveMeteors();
  EXPECT_FALSE(Enemies[1].Alive);
  EXPECT_FALSE(Enemies[2].Alive);
  EXPECT_TRUE(tough.Alive);
  EXPECT_EQ(tough.HitPoints, 10);
  EXPECT_TRUE(Enemies[4].Alive);
  EXPECT_EQ(EnemiesLeft, 2);
  EXPECT_EQ(Ship.Score, 0);
  EXPECT_EQ(KillCount, 0);
  EXPECT_TRUE(m.Active);
  EXPECT_EQ(ActiveCount(EnemyExplosions), 2);
}

// The torpedo is taken out, not set off: the enemy is 16 px across and 34 px down from it, inside
// the 60 px that a torpedo's own blast reaches, and keeps both hit points. The explosion is drawn
// 20 px up and left of the torpedo, which is parked at Y -500 with its X unchanged.
TEST_F(Hits, AMeteorDestroysTheTorpedoWithoutBlastDamage) {
  Projectile& m = Meteor(1, 300, 100);
  Torpedo = Flying(314, 96, 0, -2);
  Enemy& near = PlaceEnemy(1, 330, 130, 2);
  MoveMeteors();
  EXPECT_FALSE(Torpedo.Active);
  EXPECT_EQ(Torpedo.Y, -500);
  EXPECT_EQ(Torpedo.X, 314);
  EXPECT_FALSE(m.Active);
  EXPECT_TRUE(TorpedoExplosion.Active);
  EXPECT_EQ(TorpedoExplosion.Frame, 1);
  EXPECT_EQ(TorpedoExplosion.X, 294);
  EXPECT_EQ(TorpedoExplosion.Y, 76);
  EXPECT_EQ(SoundRequests("vzryvt"), 1);
  EXPECT_EQ(near.HitPoints, 2);
  EXPECT_TRUE(near.Alive);
}

// Hitting the ship does not end the pass for that meteor: the torpedo check still follows. The
// second meteor goes from 498 to 501 and leaves the field in the same call.
TEST_F(Hits, AMeteorSpentOnTheShipStillMeetsTheTorpedoAndStillFallsOut) {
  Projectile& m = Meteor(1, Ship.X, Ship.Y);
  Torpedo = Flying(Ship.X + 10, Ship.Y + 10);
  Projectile& low = Meteor(2, 50, 498);
  low.VelocityY = 3;
  MoveMeteors();
  EXPECT_EQ(Ship.Energy, 0);
  EXPECT_FALSE(m.Active);
  EXPECT_FALSE(Torpedo.Active);
  EXPECT_TRUE(TorpedoExplosion.Active);
  EXPECT_FALSE(low.Active);
}

// Until the hold stops the logic step, the vanished ship still stands at its place for the
// hit tests; a meteor that empties it there loses the ship again as soon as the hold returns it.
TEST_F(Hits, TheVanishedShipStillTakesHitsAndComesBackEmptyToBeLostAgain) {
  EnemiesLeft = 1;  // a wave still being fought: no next wave and no return banner
  WaveIndex = 1;
  // LoseShip refills the energy to 10 at once, so the shell below brings it to 8 and the meteor to
  // 0. Lives stay at 2 meanwhile, because MoveShip, which would take the life, has not run.
  LoseShip();
  ASSERT_FALSE(Ship.Active);
  EnemyShells2[1] = Flying(Ship.X + 12, Ship.Y + 14, 0, 3);
  EnemyShell2Count = 1;
  MoveEnemyShells();
  EXPECT_EQ(Ship.Energy, 8);
  Meteor(1, Ship.X, Ship.Y);
  MoveMeteors();
  EXPECT_EQ(Ship.Energy, 0);
  EXPECT_EQ(Ship.Lives, 2);

  Form().Timer1.SetEnabled(true);
  Form().Timer3.SetEnabled(true);
  Advance(1490);  // the hold gives the ship back on the third 500 ms tick
  EXPECT_FALSE(Ship.Active);
  EXPECT_EQ(Ship.Lives, 2);
  // These 30 ms cross the tick at 1500 ms and leave room for a logic step, which finds the
  // returned ship with no energy and starts the next hold.
  Advance(30);
  EXPECT_EQ(Ship.Lives, 1);
  EXPECT_EQ(Ship.Energy, 10);
  EXPECT_FALSE(Ship.Active);
  EXPECT_TRUE(HoldPending);
}

}  // namespace
