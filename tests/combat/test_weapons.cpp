// Shells, missiles and the torpedo: firing, flight and hits.
#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

#include "combat/battlefield.h"
#include "combat/weapons.h"
#include "world/world.h"

namespace {

using Weapons = Battlefield;

// ---- shells ----

TEST_F(Weapons, TheFirstShellLeavesOnThe100msTickAfterGameClockPasses055) {
  // Two timers work together: Timer1 runs the logic steps, which raise GameClock by 0.02 each, and
  // Timer2 looks every 100 ms whether a shot is due. The shot therefore waits for the first Timer2
  // tick after the interval of 0.55 has passed, not for the moment it passes.
  FireHeld = true;
  Form().Timer1.SetEnabled(true);
  Form().Timer2.SetEnabled(true);
  Advance(499);  // at 400 ms only 26 logic steps have run: GameClock 0.52
  EXPECT_EQ(ActiveCount(PlayerShells), 0);
  Advance(1);  // the 28th step made it 0.56
  EXPECT_EQ(ActiveCount(PlayerShells), 1);
  EXPECT_EQ(PlayerShells[1].X, Ship.X + 10);
  // The shell still stands at the ship's height, as no logic step has moved it since it was fired.
  EXPECT_EQ(PlayerShells[1].Y, Ship.Y);
  EXPECT_EQ(Ship.ShellCount, 999);
}

struct FireCase {
  const char* what;
  bool held;
  int16_t state;
  bool paused;
  int shells_in_stock;
  int in_flight;
  // Game time at the moment of the check; with no shot fired before, it is also the time waited.
  double clock;
  bool fires;
};

// The case as its test is named.
void PrintTo(const FireCase& c, std::ostream* os) {
  *os << c.what;
}

class AutoFireRule : public Weapons, public ::testing::WithParamInterface<FireCase> {};

// AutoFire needs all of these at once: Space held, state Battle, no pause, a shell in stock, fewer
// than ShellLimit in flight and more than FireInterval since the last shot. Each refused case
// breaks one of them, so a failure points to the condition at fault.
TEST_P(AutoFireRule, FiresWhenEveryConditionHolds) {
  const FireCase& c = GetParam();
  FireHeld = c.held;
  GameState = c.state;
  PauseBanner.Active = c.paused;
  Ship.ShellCount = c.shells_in_stock;
  for (int i = 1; i <= c.in_flight; ++i) PlayerShells[i] = Flying(0, 50);
  GameClock = c.clock;
  AutoFire();

  // The shells in flight fill entries 1 to in_flight, so the new one must take the next entry.
  const int n = c.in_flight + 1;
  EXPECT_EQ(ActiveCount(PlayerShells), c.in_flight + (c.fires ? 1 : 0)) << c.what;
  EXPECT_EQ(SoundRequests("vystrel1"), c.fires ? 1 : 0) << c.what;
  if (!c.fires) return;
  // The counter holds the shells found in flight before the shot; the new shell is not in it yet.
  // With 99 in flight it reads 99 although 100 entries are now active.
  EXPECT_EQ(ActiveShellCount, c.in_flight);
  EXPECT_EQ(PlayerShells[n].VelocityY, -4);
  EXPECT_EQ(PlayerShells[n].VelocityX, 0);
  // The next interval is counted from this shot.
  EXPECT_EQ(Ship.LastShotTime, c.clock);
  EXPECT_EQ(Ship.ShellCount, c.shells_in_stock - 1);
  EXPECT_EQ(CountSprites("sn"), 1);
}

// Both limits are strict: a clock of exactly 0.55 does not fire, and 100 shells in flight block
// the shot where 99 allow it.
INSTANTIATE_TEST_SUITE_P(
    Conditions, AutoFireRule,
    ::testing::Values(FireCase{"all hold", true, Battle, false, 1000, 0, 0.56, true},
                      FireCase{"interval not passed", true, Battle, false, 1000, 0, 0.55, false},
                      FireCase{"no shells left", true, Battle, false, 0, 0, 1.0, false},
                      FireCase{"100 in flight", true, Battle, false, 1000, 100, 1.0, false},
                      FireCase{"99 in flight", true, Battle, false, 1000, 99, 1.0, true},
                      FireCase{"Space not held", false, Battle, false, 1000, 0, 1.0, false},
                      FireCase{"flying home", true, ReturnToBase, false, 1000, 0, 1.0, false},
                      FireCase{"paused", true, Battle, true, 1000, 0, 1.0, false}));

// The first shell goes from -2 to -6, past the limit of -5, and counts as a miss. It is parked by
// its Y alone and keeps X 130, unlike a shell that hit, which is also brought back to the ship's
// X.
TEST_F(Weapons, AShellPastTheTopIsAMiss) {
  PlayerShells[4] = Flying(130, -2, 0, -4);
  PlayerShells[5] = Flying(140, 0, 0, -4);
  MovePlayerShells();
  EXPECT_FALSE(PlayerShells[4].Active);
  EXPECT_EQ(PlayerShells[4].Y, 1000);
  EXPECT_EQ(PlayerShells[4].X, 130);
  EXPECT_TRUE(PlayerShells[5].Active);  // -4 is not yet past -5
  EXPECT_EQ(MissCount, 1);
}

class ShellHit : public Weapons, public ::testing::WithParamInterface<std::tuple<int, bool>> {};

// The shell moves from 109 to 105 before it is checked, so the small explosion appears at 105.
// That explosion marks an enemy that survives; a destroyed one leaves none in ShellExplosions.
TEST_P(ShellHit, TakesOneHitPointAndMarksASurvivor) {
  auto [hit_points, destroyed] = GetParam();
  Enemy& enemy = PlaceEnemy(2, 200, 100, 2);
  // This overrides the hit points that PlaceEnemy gave for the type, so the same enemy can be
  // tried with one left or two.
  enemy.HitPoints = hit_points;
  PlayerShells[7] = Flying(210, 109, 0, -4);
  MovePlayerShells();

  EXPECT_EQ(enemy.Alive, !destroyed);
  EXPECT_EQ(HitCount, 1);
  EXPECT_FALSE(PlayerShells[7].Active);
  EXPECT_EQ(PlayerShells[7].X, Ship.X);
  EXPECT_EQ(PlayerShells[7].Y, 1000);
  EXPECT_EQ(ActiveCount(ShellExplosions), destroyed ? 0 : 1);
  if (!destroyed) {
    EXPECT_EQ(enemy.HitPoints, hit_points - 1);
    EXPECT_EQ(ShellExplosions[1].X, 210);  // where the shell struck
    EXPECT_EQ(ShellExplosions[1].Y, 105);
  }
}

INSTANTIATE_TEST_SUITE_P(HitPoints, ShellHit,
                         ::testing::Values(std::tuple{1, true}, std::tuple{2, false}));

// The pass goes on with the next shells against the same enemy: a second shell in the box
// finishes it, a third finds the wreck parked out of reach and flies on.
TEST_F(Weapons, ShellsInOneEnemysBoxHitItOneAfterAnotherUntilItIsGone) {
  Enemy& enemy = PlaceEnemy(2, 200, 100, 2);
  PlayerShells[3] = Flying(205, 110, 0, -4);
  PlayerShells[8] = Flying(215, 112, 0, -4);
  PlayerShells[9] = Flying(220, 113, 0, -4);
  // Shell 3 takes the first of two hit points and leaves the small explosion at X 205, shell 8
  // takes the second and destroys the enemy, and shell 9 only moves on from 113 to 109.
  MovePlayerShells();
  EXPECT_FALSE(enemy.Alive);
  EXPECT_EQ(HitCount, 2);
  EXPECT_EQ(KillCount, 1);
  EXPECT_FALSE(PlayerShells[3].Active);
  EXPECT_FALSE(PlayerShells[8].Active);
  EXPECT_TRUE(PlayerShells[9].Active);
  EXPECT_EQ(PlayerShells[9].Y, 109);
  EXPECT_EQ(ActiveCount(ShellExplosions), 1);
  EXPECT_EQ(ShellExplosions[1].X, 205);
}

// ---- missiles ----

struct LaunchCase {
  int in_stock;
  bool slot1_busy;
  // Whether a missile is expected to leave from each slot in this call.
  bool slot1_leaves, slot2_leaves;
};

void PrintTo(const LaunchCase& c, std::ostream* os) {
  *os << c.in_stock << " left, slot 1 " << (c.slot1_busy ? "busy" : "free");
}

class MissileLaunchRule : public Weapons, public ::testing::WithParamInterface<LaunchCase> {};

// While missiles last.
TEST_P(MissileLaunchRule, EachFreeSlotLaunches) {
  // The slots are served in order while stock lasts, so with one missile left slot 1 gets it and
  // slot 2 stays empty. A busy slot is skipped without using stock: with five left and slot 1
  // flying, a single missile leaves and four remain.
  const LaunchCase& c = GetParam();
  Ship.MissileCount = c.in_stock;
  Missiles[1].Active = c.slot1_busy;
  LaunchFreeMissiles();
  const int launched = (c.slot1_leaves ? 1 : 0) + (c.slot2_leaves ? 1 : 0);
  EXPECT_EQ(Missiles[1].Active, c.slot1_busy || c.slot1_leaves);
  EXPECT_EQ(Missiles[2].Active, c.slot2_leaves);
  EXPECT_EQ(Ship.MissileCount, c.in_stock - launched);
  EXPECT_EQ(SoundRequests("puskr"), launched);
  EXPECT_EQ(CountSprites("raketa"), launched);
  if (c.slot2_leaves) {
    // A missile leaves faster than it flies: it starts at 6 and MoveMissiles brings it to its
    // cruising speed of 5.
    EXPECT_EQ(Missiles[2].VelocityY, -6);
    EXPECT_EQ(Missiles[2].VelocityX, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Stocks, MissileLaunchRule,
                         ::testing::Values(LaunchCase{2, false, true, true},
                                           LaunchCase{1, false, true, false},
                                           LaunchCase{5, true, false, true},
                                           LaunchCase{0, false, false, false}));

// The two refusals are tried one at a time: first the torpedo is chosen (HeavyWeapon 2) without a
// pause, then missiles (HeavyWeapon 1) during a pause. The stock stays at 2 until both obstacles
// are gone, and then one call launches both.
TEST_F(Weapons, OneCtrlTickLaunchesBothMissilesOnlyWithMissilesChosenAndNoPause) {
  HeavyFireHeld = true;
  Ship.MissileCount = 2;
  HeavyWeapon = 2;
  MissileLaunch();
  PauseBanner.Active = true;
  HeavyWeapon = 1;
  MissileLaunch();
  EXPECT_EQ(Ship.MissileCount, 2);
  PauseBanner.Active = false;
  MissileLaunch();
  EXPECT_TRUE(Missiles[1].Active);
  EXPECT_TRUE(Missiles[2].Active);
  EXPECT_EQ(Ship.MissileCount, 0);
}

// MoveMissiles also carries the missiles at rest along with the ship. With one in stock the second
// slot is left where it was, so its old X of 7 survives; its position can't be relied on until two
// are in stock.
TEST_F(Weapons, MissilesAtRestWaitAtTheShipTheSecondOnlyWithTwoInStock) {
  Missiles[2].X = 7;
  Ship.MissileCount = 1;
  MoveMissiles();
  EXPECT_EQ(Missiles[1].X, Ship.X + 2);
  EXPECT_EQ(Missiles[1].Y, Ship.Y + 10);
  EXPECT_EQ(Missiles[2].X, 7);
  Ship.MissileCount = 2;
  MoveMissiles();
  EXPECT_EQ(Missiles[2].X, Ship.X + 17);
  EXPECT_EQ(Missiles[2].Y, Ship.Y + 10);
}

// Three in stock: both leave, the second hits first and lies parked at (-100, -100) while the
// first still flies. The third leaves from the second slot, and from the ship, not from there.
TEST_F(Weapons, TheThirdMissileLeavesFromTheShipAfterTheSecondHitFirst) {
  Ship.MissileCount = 3;
  MoveMissiles();
  LaunchFreeMissiles();
  // The ASSERT lines check the scene, not the rule: unless both missiles left and the second one
  // hit first, the checks further down would prove nothing.
  ASSERT_EQ(Ship.MissileCount, 1);
  PlaceEnemy(1, Missiles[2].X + 8, Missiles[2].Y - 12, 3);  // in reach of the second only
  PlaceEnemy(2, 20, 20, 3);                                 // the first one's target, far away
  MoveMissiles();
  ASSERT_FALSE(Missiles[2].Active);
  ASSERT_EQ(Missiles[2].X, -100);
  ASSERT_TRUE(Missiles[1].Active);
  Enemies[1].Alive = false;
  // The ship moves away from its first launching place, so the expected X of 317 can be confused
  // neither with the old 117 nor with the parking place at -100.
  Ship.X = 300;
  MoveMissiles();  // with one left in stock the second slot is not brought back to the ship
  // MoveMissiles has left slot 2 at (-100, -100), so the launch itself has to set the starting
  // place.
  LaunchFreeMissiles();
  ASSERT_TRUE(Missiles[2].Active);
  EXPECT_EQ(Ship.MissileCount, 0);
  EXPECT_EQ(Missiles[2].X, Ship.X + 17);
  EXPECT_EQ(Missiles[2].Y, Ship.Y + 10);
  MoveMissiles();
  // A missile that started from the parking place would be more than 50 px off the field and be
  // ended by this move.
  EXPECT_TRUE(Missiles[2].Active) << "ended at (" << Missiles[2].X << ", " << Missiles[2].Y << ")";
  // One move at speed 5 can't take it further than 5 from its start; the extra 0.01 is for
  // rounding.
  EXPECT_LT(std::hypot(Missiles[2].X - (Ship.X + 17), Missiles[2].Y - (Ship.Y + 10)), 5.01);
}

struct TargetCase {
  const char* what;
  double left_x, right_x;  // two enemies on the missile's line, left and right of it
  // Expected SteerX: 0.3 towards the chosen enemy, positive to the right.
  double pull_x;
};

void PrintTo(const TargetCase& c, std::ostream* os) {
  *os << c.what;
}

class MissileTarget : public Weapons, public ::testing::WithParamInterface<TargetCase> {};

// In the tie both enemies are 50 px away and the later entry wins, so the pull is to the right;
// with the left one at 60 the distances are 40 and 50 and it pulls left.
TEST_P(MissileTarget, TurnsToTheNearestTiesToTheLaterEntry) {
  const TargetCase& c = GetParam();
  PlaceEnemy(1, c.left_x, 300);
  PlaceEnemy(2, c.right_x, 300);
  // Missile and enemies share the height 300, so the whole pull is horizontal and SteerY stays 0.
  Missiles[1] = Flying(100, 300, 0, -5);
  MoveMissiles();
  const Projectile& m = Missiles[1];
  EXPECT_NEAR(m.SteerX, c.pull_x, 1e-12) << c.what;
  EXPECT_NEAR(m.SteerY, 0, 1e-12) << c.what;
  // The pull changes the direction, not the speed: (0.3, -5) is about 5.009 long and has to be
  // brought back to 5 before the move.
  EXPECT_NEAR(std::hypot(m.VelocityX, m.VelocityY), 5, 1e-12) << c.what;
  EXPECT_NEAR(m.X, 100 + m.VelocityX, 1e-12) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Targets, MissileTarget,
                         ::testing::Values(TargetCase{"tie", 50, 150, 0.3},
                                           TargetCase{"left nearer", 60, 150, -0.3},
                                           TargetCase{"right nearer", 50, 140, 0.3}));

struct StraightCase {
  double vx, vy;
  double to_vx, to_vy;
};

void PrintTo(const StraightCase& c, std::ostream* os) {
  *os << "VX " << c.vx << ", VY " << c.vy;
}

class MissileWithoutTarget : public Weapons, public ::testing::WithParamInterface<StraightCase> {};

// With no living enemy the direction is kept and only the speed is corrected, before the first
// move: from (0, -6) two steps cover 10 px and not 11. A velocity of (3, 4) already has the length
// 5 and stays as it is.
TEST_P(MissileWithoutTarget, FliesStraightOnAtSpeed5) {
  const StraightCase& c = GetParam();
  PlaceEnemy(1, 120, 250).Alive = false;  // a dead enemy is no target
  Missiles[1] = Flying(200, 300, c.vx, c.vy);
  MoveMissiles();
  MoveMissiles();
  const Projectile& m = Missiles[1];
  EXPECT_TRUE(m.Active);
  EXPECT_NEAR(m.VelocityX, c.to_vx, 1e-12);
  EXPECT_NEAR(m.VelocityY, c.to_vy, 1e-12);
  EXPECT_NEAR(m.X, 200 + 2 * c.to_vx, 1e-12);
  EXPECT_NEAR(m.Y, 300 + 2 * c.to_vy, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Velocities, MissileWithoutTarget,
                         ::testing::Values(StraightCase{0, -6, 0, -5}, StraightCase{3, 4, 3, 4},
                                           StraightCase{-4, -3, -4, -3}));

// The first missile reaches 547 + 5 = 552 and is ended where it is; it is not parked at (-100,
// -100) as after a hit.
TEST_F(Weapons, AMissileMoreThan50PixelsOffTheFieldIsGone) {
  Missiles[1] = Flying(547, 200, 5, 0);
  Missiles[2] = Flying(250, 504, 0, -5);  // 499: still in
  MoveMissiles();
  EXPECT_FALSE(Missiles[1].Active);
  EXPECT_EQ(Missiles[1].X, 552);
  EXPECT_TRUE(Missiles[2].Active);
}

struct MissileHitCase {
  int hit_points;
  int busy_explosions;
  int explosion_entry;
};

void PrintTo(const MissileHitCase& c, std::ostream* os) {
  *os << c.hit_points << " HP, " << c.busy_explosions << " blasts busy";
}

class MissileHit : public Weapons, public ::testing::WithParamInterface<MissileHitCase> {};

// The missile moves from 115 to 110 and hits there; its explosion is placed 3 px right of and 3 px
// above that point, at (203, 107). A hit takes 10 hit points, so an enemy with exactly 10 is
// destroyed and one with 15 survives with 5 and a small explosion.
TEST_P(MissileHit, TakesTenHitPointsAndExplodes) {
  const MissileHitCase& c = GetParam();
  for (int i = 1; i <= c.busy_explosions; ++i) MissileExplosions[i] = Burning(4);
  Enemy& enemy = PlaceEnemy(3, 200, 100, 3);
  enemy.HitPoints = c.hit_points;
  // Straight below its target: the pull only shortens the climb back to 5.
  Missiles[2] = Flying(200, 115, 0, -5);
  MoveMissiles();

  const Effect& boom = MissileExplosions[c.explosion_entry];
  EXPECT_TRUE(boom.Active);
  // The busy entries stand at frame 4, so frame 1 shows that this entry was started anew, even
  // where a running explosion was replaced.
  EXPECT_EQ(boom.Frame, 1);
  EXPECT_EQ(boom.X, 203);
  EXPECT_EQ(boom.Y, 107);
  EXPECT_FALSE(Missiles[2].Active);
  EXPECT_EQ(Missiles[2].X, -100);
  EXPECT_EQ(Missiles[2].Y, -100);
  const bool destroyed = c.hit_points <= 10;
  EXPECT_EQ(enemy.Alive, !destroyed);
  EXPECT_EQ(ActiveCount(ShellExplosions), destroyed ? 0 : 1);
  if (!destroyed) {
    EXPECT_EQ(enemy.HitPoints, c.hit_points - 10);
    EXPECT_EQ(ShellExplosions[1].X, 200);  // on the enemy
  }
}

// With 19 entries busy the last one, 20, is still free; with all 20 busy that same entry is taken
// over.
INSTANTIATE_TEST_SUITE_P(Cases, MissileHit,
                         ::testing::Values(MissileHitCase{3, 0, 1}, MissileHitCase{10, 4, 5},
                                           MissileHitCase{15, 0, 1}, MissileHitCase{3, 19, 20},
                                           MissileHitCase{3, 20, 20}));

// ---- the torpedo ----

TEST_F(Weapons, TheTorpedoClimbsFasterEveryStepAndEndsAboveTheField) {
  Ship.TorpedoCount = 1;
  LaunchTorpedo();
  EXPECT_EQ(Ship.TorpedoCount, 0);
  EXPECT_EQ(Torpedo.X, Ship.X + 9);
  EXPECT_EQ(SoundRequests("puskt"), 1);
  EXPECT_EQ(CountSprites("torpeda"), 1);
  // Each step adds 0.1 to the upward speed before it moves the torpedo, so the first step is
  // already 1.1. Three steps climb 3.6 px, from 410 to 406.4.
  for (int step = 1; step <= 3; ++step) MoveTorpedo();
  EXPECT_NEAR(Torpedo.Y, Ship.Y + 10 - 1.1 - 1.2 - 1.3, 1e-9);
  EXPECT_NEAR(Torpedo.VelocityY, -1.3, 1e-12);
  // The next step climbs 1.4 and takes it to -20.4, above the field, where it ends.
  Torpedo.Y = -19;
  MoveTorpedo();
  EXPECT_FALSE(Torpedo.Active);
  MoveTorpedo();  // at rest it waits at the ship
  // The resting place (X + 5, Y + 7) differs from the launching place (X + 9, Y + 10), so a launch
  // has to set the position itself.
  EXPECT_EQ(Torpedo.X, Ship.X + 5);
  EXPECT_EQ(Torpedo.Y, Ship.Y + 7);
}

struct TorpedoKeyCase {
  int16_t weapon;
  int in_stock;
  bool flying, paused;
  bool launches;
};

void PrintTo(const TorpedoKeyCase& c, std::ostream* os) {
  *os << (c.weapon == 2 ? "torpedo" : "missiles") << ", " << c.in_stock << " left"
      << (c.flying ? ", flying" : "") << (c.paused ? ", paused" : "");
}

class TorpedoLaunchRule : public Weapons, public ::testing::WithParamInterface<TorpedoKeyCase> {};

// A launch needs Ctrl held, the torpedo chosen, one in stock, none in flight and no pause. Each
// refused case differs from the first one in a single condition.
TEST_P(TorpedoLaunchRule, CtrlLaunchesOneAtATime) {
  const TorpedoKeyCase& c = GetParam();
  HeavyFireHeld = true;
  HeavyWeapon = c.weapon;
  Ship.TorpedoCount = c.in_stock;
  Torpedo.Active = c.flying;
  PauseBanner.Active = c.paused;
  TorpedoLaunch();
  EXPECT_EQ(Ship.TorpedoCount, c.in_stock - (c.launches ? 1 : 0));
  EXPECT_EQ(SoundRequests("puskt"), c.launches ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Conditions, TorpedoLaunchRule,
                         ::testing::Values(TorpedoKeyCase{2, 3, false, false, true},
                                           TorpedoKeyCase{1, 3, false, false, false},
                                           TorpedoKeyCase{2, 0, false, false, false},
                                           TorpedoKeyCase{2, 3, true, false, false},
                                           TorpedoKeyCase{2, 3, false, true, false}));

class TorpedoBlast : public Weapons,
                     public ::testing::WithParamInterface<std::tuple<int, int, bool>> {};

// The trigger enemy sets the torpedo off, and the blast then takes 10 hit points from others whose
// distance is below 60 on both axes. At (-60, -30) one axis is too far, which is enough to spare
// the enemy.
TEST_P(TorpedoBlast, ReachesEnemiesCloserThan60OnBothAxes) {
  auto [dx, dy, reached] = GetParam();
  // With no velocity and no steering the torpedo stays at (200, 200), so the offsets are exact.
  Torpedo = Flying(200, 200);
  Enemy& trigger = PlaceEnemy(1, 195, 195);
  Enemy& other = PlaceEnemy(2, 200 + dx, 200 + dy, 4);
  // Twenty hit points let the enemy survive the blast, so the damage can be read from what is
  // left.
  other.HitPoints = 20;
  MoveTorpedo();

  EXPECT_FALSE(trigger.Alive);
  EXPECT_EQ(other.HitPoints, reached ? 10 : 20);
  EXPECT_EQ(ActiveCount(ShellExplosions), reached ? 1 : 0);
  EXPECT_FALSE(Torpedo.Active);
  EXPECT_EQ(Torpedo.X, 200);
  EXPECT_EQ(Torpedo.Y, -100);
  EXPECT_TRUE(TorpedoExplosion.Active);
  EXPECT_EQ(TorpedoExplosion.X, 180);
  EXPECT_EQ(TorpedoExplosion.Y, 180);
  EXPECT_EQ(SoundRequests("vzryvt"), 1);
  // The ship at (100, 400) is outside the reach of the torpedo's own blast.
  EXPECT_EQ(Ship.Energy, 10);
}

INSTANTIATE_TEST_SUITE_P(Offsets, TorpedoBlast,
                         ::testing::Values(std::tuple{59, 0, true}, std::tuple{60, 0, false},
                                           std::tuple{-59, 59, true}, std::tuple{0, -60, false},
                                           std::tuple{0, 60, false}, std::tuple{-60, -30, false}));

struct OwnBlastCase {
  int dx, dy;  // the torpedo's place from the ship's
  int energy_before, energy_after;
  bool lost;
};

void PrintTo(const OwnBlastCase& c, std::ostream* os) {
  *os << "at " << c.dx << ", " << c.dy << ", energy " << c.energy_before;
}

class TorpedoOwnBlast : public Weapons, public ::testing::WithParamInterface<OwnBlastCase> {};

// Within 30 across and 40 up or down.
TEST_P(TorpedoOwnBlast, HurtsTheShipWithin30By40) {
  // The blast costs the ship 3 energy: 10 becomes 7 and 4 becomes 1. From 3 it reaches 0, and the
  // ship is lost inside MoveTorpedo itself, so the energy reads 10 again and a life is gone.
  const OwnBlastCase& c = GetParam();
  Ship.Energy = c.energy_before;
  Torpedo = Flying(Ship.X + c.dx, Ship.Y + c.dy);
  PlaceEnemy(1, Torpedo.X - 5, Torpedo.Y - 5);
  MoveTorpedo();
  EXPECT_EQ(Ship.Energy, c.energy_after);
  EXPECT_EQ(Ship.Lives, c.lost ? 2 : 3);
}

// Distances of 29 and 39 are still within reach, while 30 across or 40 down is out, whatever the
// other axis says.
INSTANTIATE_TEST_SUITE_P(
    Places, TorpedoOwnBlast,
    ::testing::Values(OwnBlastCase{29, 39, 10, 7, false}, OwnBlastCase{-29, -39, 10, 7, false},
                      OwnBlastCase{30, 0, 10, 10, false}, OwnBlastCase{0, 40, 10, 10, false},
                      OwnBlastCase{0, -10, 4, 1, false}, OwnBlastCase{0, -10, 3, 10, true}));

// In ReturnToBase the next move ends whatever is in flight. No explosion is started and no blast
// sound requested, so nothing near the missile or torpedo can be hurt on the way home.
TEST_F(Weapons, FlyingHomeEndsMissileAndTorpedoWithoutABlast) {
  GameState = ReturnToBase;
  Missiles[1] = Flying(200, 200, 0, -5);
  Torpedo = Flying(300, 200, 0, -2);
  Torpedo.SteerY = -0.1;
  MoveMissiles();
  MoveTorpedo();
  EXPECT_FALSE(Missiles[1].Active);
  EXPECT_FALSE(Torpedo.Active);
  EXPECT_EQ(ActiveCount(MissileExplosions), 0);
  EXPECT_FALSE(TorpedoExplosion.Active);
  EXPECT_EQ(SoundRequests("vzryvt"), 0);
}

}  // namespace
