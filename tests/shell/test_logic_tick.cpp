// Which steps of the logic tick run in which state, and the glide back to base.
#include <cmath>

#include "missions/debriefing.h"
#include "presentation/text.h"
#include "support/game_fixture.h"
#include "world/world.h"

namespace {

// One object for each step that can be seen to run, far from every other.
void LayOutField(int16_t state) {
  GameState = state;
  Ship = {};
  Ship.X = 250;
  Ship.Y = 400;
  Ship.Active = true;
  Ship.Energy = 10;
  Ship.Lives = 3;
  Ship.Speed = 2.5;
  Ship.MissileCount = 1;
  Ship.TorpedoCount = 1;
  RightHeld = true;
  StarCount = 1;
  Stars[1] = {300, 1, true, 100, 1};
  Diamonds[1] = {50, 200, 10, true};
  Ship.Score = 5000;
  Meteors[1] = {};
  Meteors[1].X = 450;
  Meteors[1].Y = -50;
  Meteors[1].VelocityY = 7;
  Meteors[1].Active = true;
  Meteors[1].Kind = 1;
  EnemySlots = 1;
  Enemies[1] = {};
  Enemies[1].X = 20;
  Enemies[1].Y = 40;
  Enemies[1].VelocityY = 1;
  Enemies[1].Attacking = true;
  Enemies[1].Alive = true;
  Enemies[1].Type = 1;
  Enemies[1].HitPoints = 1;
  EnemiesLeft = 1;
  PlayerShells[1] = {};
  PlayerShells[1].X = 450;
  PlayerShells[1].Y = 300;
  PlayerShells[1].VelocityY = -4;
  PlayerShells[1].Active = true;
  ShellLimit = 100;
  EnemyShells[1] = {};
  EnemyShells[1].X = 400;
  EnemyShells[1].Y = 100;
  EnemyShells[1].VelocityY = 2;
  EnemyShells[1].Active = true;
  EnemyShells[1].Kind = 1;
  EnemyShellCount = 1;
  Missiles[1] = {};
  Missiles[1].X = -50;
  Torpedo = {};
  Torpedo.X = -50;
}

struct Ran {
  bool stars, pickups, extra_life, meteors, ship, enemies, player_shells, enemy_shells, missiles,
      torpedo;
};

Ran Observe() {
  return {Stars[1].Y != 100,        Diamonds[1].Y != 200,    Ship.Lives != 3,
          Meteors[1].Y != -50,      Ship.X != 250,           Enemies[1].Y != 40,
          PlayerShells[1].Y != 300, EnemyShells[1].Y != 100, Missiles[1].X != -50,
          Torpedo.X != -50};
}

struct StateCase {
  int16_t state;
  Ran ran;
};

// The case as its test is named.
void PrintTo(const StateCase& c, std::ostream* os) {
  *os << "state " << c.state;
}

class LogicTickTest : public GameTest, public ::testing::WithParamInterface<StateCase> {};

TEST_P(LogicTickTest, RunsTheStepsOfItsState) {
  LayOutField(GetParam().state);
  LogicTick();
  const Ran want = GetParam().ran, got = Observe();
  EXPECT_EQ(got.stars, want.stars);
  EXPECT_EQ(got.pickups, want.pickups);
  EXPECT_EQ(got.extra_life, want.extra_life);
  EXPECT_EQ(got.meteors, want.meteors);
  EXPECT_EQ(got.ship, want.ship);
  EXPECT_EQ(got.enemies, want.enemies);
  EXPECT_EQ(got.player_shells, want.player_shells);
  EXPECT_EQ(got.enemy_shells, want.enemy_shells);
  EXPECT_EQ(got.missiles, want.missiles);
  EXPECT_EQ(got.torpedo, want.torpedo);
}

constexpr Ran Everything{true, true, true, true, true, true, true, true, true, true};
constexpr Ran ShellsOnly{false, false, false, false, false, false, true, true, false, false};
constexpr Ran Returning{true, false, false, false, false, false, true, true, true, true};

INSTANTIATE_TEST_SUITE_P(
    States, LogicTickTest,
    ::testing::Values(StateCase{Battle, Everything}, StateCase{ReturnToBase, Returning},
                      StateCase{GameOver, ShellsOnly}, StateCase{Menu, ShellsOnly},
                      StateCase{AtBase, ShellsOnly}, StateCase{Debriefing, ShellsOnly}));

TEST_F(GameTest, LogicTickMovesNoAbsentShipAndNoIdleHeavyWeapon) {
  LayOutField(Battle);
  Ship.Active = false;
  Ship.MissileCount = 0;
  Ship.TorpedoCount = 0;
  LogicTick();
  EXPECT_EQ(Ship.X, 250);
  EXPECT_EQ(Missiles[1].X, -50);
  EXPECT_EQ(Torpedo.X, -50);
  // A flying missile or torpedo keeps its step going with nothing left in stock.
  Missiles[2].Active = true;
  Torpedo.Active = true;
  Torpedo.VelocityY = -1;
  LogicTick();
  EXPECT_NE(Missiles[1].X, -50);
  EXPECT_NE(Torpedo.Y, 0);
}

// GameState is read afresh before every step: the enemies stop in the very tick the last
// ship is lost, the shells fly on.
TEST_F(GameTest, TheTickThatLosesTheLastShipNoLongerMovesTheEnemies) {
  LayOutField(Battle);
  Ship.Energy = 0;
  Ship.Lives = 1;
  Ship.Score = 0;
  LogicTick();
  EXPECT_EQ(GameState, GameOver);
  EXPECT_EQ(Enemies[1].Y, 40);
  EXPECT_NE(PlayerShells[1].Y, 300);
  EXPECT_NE(EnemyShells[1].Y, 100);
}

TEST_F(GameTest, TimerOneTickAddsTwoHundredthsToTheClockAfterTheStep) {
  GameState = Menu;
  GameClock = 1;
  Form().Timer1Timer();
  Form().Timer1Timer();
  EXPECT_DOUBLE_EQ(GameClock, 1.04);
}

// The glide: ticks until the arrival banner is raised, and where the ship stops.
struct GlideCase {
  double start_x;
  int ticks_to_banner;
  double stop_x;
};

void PrintTo(const GlideCase& c, std::ostream* os) {
  *os << "from " << c.start_x;
}

class ReturnGlideTest : public GameTest, public ::testing::WithParamInterface<GlideCase> {};

TEST_P(ReturnGlideTest, GlidesToMidFieldAndRaisesTheBannerOnce) {
  GameState = ReturnToBase;
  Ship.X = GetParam().start_x;
  Ship.Y = 400;
  int ticks = 0;
  while (!ArrivalBanner.Active && ticks < 1000) {
    LogicTick();
    ++ticks;
  }
  EXPECT_EQ(ticks, GetParam().ticks_to_banner);
  for (int k = 0; k < 50; ++k) LogicTick();
  EXPECT_DOUBLE_EQ(Ship.X, GetParam().stop_x);
  EXPECT_EQ(Ship.Y, 400);
  EXPECT_EQ(CountSprites("vozvr2"), 1);
}

INSTANTIATE_TEST_SUITE_P(Starts, ReturnGlideTest,
                         ::testing::Values(GlideCase{251.5, 1, 251.5}, GlideCase{100, 74, 248},
                                           GlideCase{400, 74, 252}, GlideCase{247.5, 1, 249.5},
                                           GlideCase{252.5, 1, 250.5}));

TEST_F(GameTest, AnArrivalBannerAlreadyUpIsNotShownAgain) {
  GameState = ReturnToBase;
  Ship.X = 250;
  ArrivalBanner.Active = true;
  LogicTick();
  EXPECT_EQ(CountSprites("vozvr2"), 0);
  EXPECT_TRUE(ArrivalBanner.Active);
}

}  // namespace

namespace {

// The debriefing lines come only while the debriefing is on screen; the other steps of the
// 500 ms tick look after their own conditions.
TEST_F(GameTest, TimerThreeStepsTheDebriefingOnlyInTheDebriefing) {
  for (int16_t state : {Battle, ReturnToBase, AtBase, DismissalPending, Debriefing}) {
    GameState = state;
    DebriefStep = 0;
    EnemiesLeft = 1;
    Form().Timer3Timer();
    EXPECT_EQ(DebriefStep, state == Debriefing ? 1 : 0) << state;
  }
  EXPECT_EQ(Line(60), "итоги боя ");  // the line ends in a blank glyph
}

}  // namespace
