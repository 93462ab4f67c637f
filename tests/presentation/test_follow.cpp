// Sprites follow their entries every frame: they take the entry's place and picture, turn with
// it, and leave when the entry ends or the game leaves their screen.
#include <cctype>
#include <ostream>
#include <set>
#include <string>

#include "presentation/sprite.h"
#include "presentation/text.h"
#include "shell/inspect.h"
#include "support/game_fixture.h"
#include "world/world.h"

namespace {

// The one live sprite of a kind; nullptr when there is none or more than one.
const spr* Only(std::string_view kind) {
  const spr* found = nullptr;
  for (const spr* s : LiveSprites()) {
    if (s->SpriteKind != kind) continue;
    if (found) return nullptr;
    found = s;
  }
  return found;
}

// A null sprite or one without a picture gives "", so a comparison fails on the name and nothing
// is dereferenced. Letters are lowered because the expected names in the tests are in lower case.
// The detour through unsigned char is needed: std::tolower is undefined for a negative char.
std::string ImageName(const spr* s) {
  std::string name = s && s->Image ? s->Image->Name : "";
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

// Entries as the rules leave them, every other field 0.
Enemy Attacker(double x, double y, double vx, double vy, int32_t type) {
  // The braces zero every field first, so a test depends only on what it passes in, and Angle
  // starts at 0.
  Enemy e{};
  e.X = x, e.Y = y, e.VelocityX = vx, e.VelocityY = vy, e.Type = type, e.Alive = true;
  return e;
}

// One builder serves shells, missiles and meteors, which share the Projectile type. The kind tells
// a laser shot (4) from other enemy shells. The spin matters to the meteors, whose picture and
// rotation depend on it.
Projectile Flying(double x, double y, double vx = 0, double vy = 0, uint16_t kind = 0,
                  int32_t spin = 0) {
  Projectile p{};
  p.X = x, p.Y = y, p.VelocityX = vx, p.VelocityY = vy, p.Kind = kind, p.SpinFrame = spin;
  p.Active = true;
  return p;
}

// Places of effects are whole numbers here, unlike those of Projectile, so the expected places in
// LookTest are whole too, except where the place is taken from the ship.
Effect Playing(int32_t frame, int32_t x = 0, int32_t y = 0) {
  Effect e{};
  e.X = x, e.Y = y, e.Frame = frame, e.Active = true;
  return e;
}

// Active stays false while the counter keeps a value: the state an effect is in when it has just
// run out. AnEndedExplosionStillAsksForItsPicture needs exactly this pair.
Effect Ended(int32_t frame) {
  Effect e{};
  e.Frame = frame;
  return e;
}

Star Shining(int32_t x, double y, int32_t image) {
  Star star{};
  star.X = x, star.Y = y, star.Image = image, star.Active = true;
  return star;
}

// One kind, the world that keeps its sprite on screen, and one change that ends it. Entries of
// tables are used at element 2, with element 1 left empty, so a sprite must read its own.
struct Removal {
  // The kind is the name handed to SpawnSprite and counted by CountSprites.
  const char* kind;
  // Runs before the sprite is spawned. It must leave the entry active and the screen right, or the
  // sprite is gone before the end is tried.
  void (*live)();
  // Should change one thing only, the entry or the screen, so that a failure points at a single
  // rule.
  void (*end)();
  // Used only in failure messages and parameter names; it has no effect on the check.
  const char* why;
};

void InBattle() {
  GameState = Battle;
}

void ShipFlying() {
  GameState = Battle;
  // Only the flag and the screen are set. Cases that need the ship elsewhere, or on another
  // screen, call this first and then overwrite what differs.
  Ship.Active = true;
}
void EnemyAlive() {
  GameState = Battle;
  Enemies[2] = Attacker(40, 60, 0, 1, 1);
}
void PlayerShellFlying() {
  GameState = Battle;
  PlayerShells[2].Active = true;
}
void EnemyShellFlying() {
  GameState = Battle;
  EnemyShells[2].Active = true;
}
void EnemyShell2Flying() {
  GameState = Battle;
  EnemyShells2[2].Active = true;
}
void EnemyShell3Flying() {
  GameState = Battle;
  EnemyShells3[2].Active = true;
}
void DiamondFalling() {
  GameState = Battle;
  Diamonds[2].Active = true;
}
void MissileFlying() {
  GameState = Battle;
  Missiles[2].Active = true;
}
void TorpedoFlying() {
  GameState = Battle;
  Torpedo.Active = true;
}
void MeteorFalling() {
  GameState = Battle;
  // Kind and spin frame are set, not just Active, because a meteor's picture is derived from them
  // and RemovalTest accepts no message about a missing image.
  Meteors[2] = Flying(0, 0, 0, 0, 1, 1);
}
void StarShining() {
  GameState = Battle;
  Stars[2] = Shining(10, 10, 1);
}
// Explosions and the bonus sign have no screen of their own: the menu does not end them.
void EnemyBlastInMenu() {
  // GameState is left alone, so the game is still in the menu it starts in. Counter 1 names an
  // existing picture, vzryv1; a counter without a picture would put a message in the list and fail
  // RemovalTest.
  EnemyExplosions[2] = Playing(1);
}
void SmallBlastInMenu() {
  ShellExplosions[2] = Playing(1);
}
void MissileBlastInMenu() {
  MissileExplosions[2] = Playing(1);
}
void TorpedoBlastInMenu() {
  TorpedoExplosion = Playing(1);
}
void ShipBlastInMenu() {
  ShipExplosion = Playing(1);
}
void BonusInMenu() {
  Bonuses[2] = Playing(0);
}
void ReturnSignInMenu() {
  ReturnBanner.Active = true;
}
void ArrivalInMenu() {
  ArrivalBanner = Playing(1);
}
void AlertShown() {
  // Unlike the signs above, the alert does depend on its screen: one case ends it by its own flag,
  // another by game over, so it has to start in battle.
  GameState = Battle;
  AlertBanner.Active = true;
}
void PauseShown() {
  GameState = Battle;
  PauseBanner.Active = true;
}
void InMenu() {
  GameState = Menu;
}
void AtTheBase() {
  GameState = AtBase;
}
void GameIsOver() {
  GameState = GameOver;
}
void Returning() {
  GameState = ReturnToBase;
}
void Won() {
  GameState = Victory;
}
void Dismissal() {
  GameState = Dismissed;
}
void Info() {
  GameState = InfoScreen;
}
void Glory() {
  GameState = HallOfFame;
}
void MenuShown() {
  GameState = Menu;
}

void ShipGone() {
  Ship.Active = false;
}
void Arrived() {
  // GameState is not touched. With the ship flying in ReturnToBase, this flag alone has to remove
  // its sprite.
  ArrivalBanner.Active = true;
}
void EnemyDead() {
  Enemies[2].Alive = false;
}
void PlayerShellSpent() {
  PlayerShells[2].Active = false;
}
void EnemyShellSpent() {
  EnemyShells[2].Active = false;
}
void EnemyShell2Spent() {
  EnemyShells2[2].Active = false;
}
void EnemyShell3Spent() {
  EnemyShells3[2].Active = false;
}
void DiamondTaken() {
  Diamonds[2].Active = false;
}
void MissileSpent() {
  Missiles[2].Active = false;
}
void TorpedoSpent() {
  Torpedo.Active = false;
}
void MeteorGone() {
  Meteors[2].Active = false;
}
void StarGone() {
  Stars[2].Active = false;
}
void EnemyBlastOver() {
  EnemyExplosions[2].Active = false;
}
void SmallBlastOver() {
  ShellExplosions[2].Active = false;
}
void MissileBlastOver() {
  MissileExplosions[2].Active = false;
}
void TorpedoBlastOver() {
  TorpedoExplosion.Active = false;
}
void ShipBlastOver() {
  ShipExplosion.Active = false;
}
void BonusOver() {
  Bonuses[2].Active = false;
}
void ReturnSignOver() {
  ReturnBanner.Active = false;
}
void ArrivalOver() {
  ArrivalBanner.Active = false;
}
void AlertOver() {
  AlertBanner.Active = false;
}
void PauseOver() {
  PauseBanner.Active = false;
}
void LaserOn() {
  GameState = Battle;
  // A laser shot lives in the same table as the ordinary enemy shells and differs by kind 4. That
  // is why EnemyShellSpent, which clears element 2 of that table, ends it as well.
  EnemyShells[2] = Flying(0, 0, 0, 1, 4);
}

// GoogleTest finds this overload by its parameter type and uses it to describe the case when a
// test fails, in place of a dump of raw bytes.
void PrintTo(const Removal& c, std::ostream* os) {
  *os << c.kind << ", ended by " << c.why;
}

class RemovalTest : public GameTest, public testing::WithParamInterface<Removal> {};

// It stays while its world holds and leaves in the frame that world ends.
TEST_P(RemovalTest, LeavesWithItsWorld) {
  const Removal& c = GetParam();
  c.live();
  Frame();  // the menu's own sprites settle first
  // The screen may already show a sprite of this kind, as the menu does with its title, so the
  // count is taken after that frame and the spawned sprite is expected on top of it.
  const int before = CountSprites(c.kind);
  // Index 2 matches the element the tables are filled at. A sprite that read element 1 would find
  // it inactive and leave too early.
  SpawnSprite(c.kind, 2);
  // Two frames, so that the sprite has to outlast its first update and not merely its creation.
  Frame();
  Frame();
  ASSERT_EQ(CountSprites(c.kind), before + 1) << "live in: " << c.why;
  c.end();
  Frame();
  // Zero, not the earlier count: sprites the screen had put up itself must leave along with the
  // spawned one.
  EXPECT_EQ(CountSprites(c.kind), 0) << "ended by: " << c.why;
  // The call to front() is evaluated only when the expectation fails, which means the list has an
  // element, so it is never made on an empty list.
  EXPECT_TRUE(Messages().empty()) << Messages().front();
}

// Where a kind depends on both its entry and its screen, each has a row of its own. The lambdas
// call a setup function and then replace GameState, which also proves that the sprite survives on
// that second screen. For example, the second "en" row holds the enemy in GameOver for two frames,
// then ends it by its death. The lambdas must capture nothing, since Removal stores plain function
// pointers.
INSTANTIATE_TEST_SUITE_P(
    Kinds, RemovalTest,
    testing::Values(
        Removal{"fl", ShipFlying, InMenu, "leaving the battle"},
        Removal{"fl", ShipFlying, ShipGone, "the ship's loss"},
        Removal{"fl", [] { ShipFlying(), GameState = GameOver; }, AtTheBase, "the base"},
        // The ship leaves as the arrival animation starts, still in ReturnToBase.
        Removal{"fl", [] { ShipFlying(), GameState = ReturnToBase; }, Arrived, "arrival"},
        Removal{"en", EnemyAlive, Returning, "the return home"},
        Removal{"en", [] { EnemyAlive(), GameState = GameOver; }, EnemyDead, "its death"},
        Removal{"sn", PlayerShellFlying, GameIsOver, "game over"},
        Removal{"sn", PlayerShellFlying, PlayerShellSpent, "its end"},
        Removal{"sne", EnemyShellFlying, GameIsOver, "game over"},
        Removal{"sne", EnemyShellFlying, EnemyShellSpent, "its end"},
        Removal{"sne2", EnemyShell2Flying, Returning, "the return"},
        Removal{"sne2", EnemyShell2Flying, EnemyShell2Spent, "its end"},
        Removal{"sne3", EnemyShell3Flying, GameIsOver, "game over"},
        Removal{"sne3", EnemyShell3Flying, EnemyShell3Spent, "its end"},
        Removal{"sne4", LaserOn, GameIsOver, "game over"},
        Removal{"sne4", LaserOn, EnemyShellSpent, "its end"},
        Removal{"almaz", DiamondFalling, GameIsOver, "game over"},
        Removal{"almaz", DiamondFalling, DiamondTaken, "its pickup"},
        Removal{"raketa", MissileFlying, Returning, "the return"},
        Removal{"raketa", MissileFlying, MissileSpent, "its end"},
        Removal{"torpeda", TorpedoFlying, GameIsOver, "game over"},
        Removal{"torpeda", TorpedoFlying, TorpedoSpent, "its end"},
        Removal{"meteor", MeteorFalling, GameIsOver, "game over"},
        Removal{"meteor", [] { MeteorFalling(), GameState = ReturnToBase; }, MeteorGone, "its end"},
        Removal{"zvezda", StarShining, MenuShown, "the menu"},
        Removal{"zvezda", [] { StarShining(), GameState = GameOver; }, StarGone, "its end"},
        Removal{"zvezda", [] { StarShining(), GameState = ReturnToBase; }, InMenu,
                "the menu, from home"},
        Removal{"vzryven", EnemyBlastInMenu, EnemyBlastOver, "its end"},
        Removal{"vzryvsn", SmallBlastInMenu, SmallBlastOver, "its end"},
        Removal{"vzryvr", MissileBlastInMenu, MissileBlastOver, "its end"},
        Removal{"vzryvt", TorpedoBlastInMenu, TorpedoBlastOver, "its end"},
        Removal{"vzryvf", ShipBlastInMenu, ShipBlastOver, "its end"},
        Removal{"bonus1", BonusInMenu, BonusOver, "its end"},
        Removal{"vozvr1", ReturnSignInMenu, ReturnSignOver, "its end"},
        Removal{"vozvr2", ArrivalInMenu, ArrivalOver, "its end"},
        Removal{"vnim", AlertShown, AlertOver, "its end"},
        Removal{"vnim", AlertShown, GameIsOver, "game over"},
        Removal{"pause", PauseShown, PauseOver, "its end"},
        Removal{"pause", PauseShown, InMenu, "the menu"},
        Removal{"zast", InMenu, InBattle, "a new game"},
        Removal{"men1", InMenu, Info, "an information screen"},
        Removal{"baza1", AtTheBase, InBattle, "the launch"},
        Removal{"men2", AtTheBase, InBattle, "the launch"},
        Removal{"info1", AtTheBase, InBattle, "the launch"},
        Removal{"gameover", GameIsOver, Glory, "the hall of fame"},
        Removal{"pozdr", Won, Glory, "the hall of fame"},
        Removal{"otstr", Dismissal, Glory, "the hall of fame"},
        Removal{"mission", Info, InMenu, "the menu"},
        Removal{"slava1", Info, InMenu, "the menu, from info"},
        Removal{"slava1", Glory, InMenu, "the menu"}));

using FollowTest = GameTest;

TEST_F(FollowTest, ALetterLeavesWhenTheGenerationMovesOn) {
  SpawnLetter('7', 100, 100);
  Frame();
  ASSERT_EQ(CountSprites("7"), 1);
  // The letter is tied to the generation current when it was spawned. Raising the number once is
  // enough to retire it; nothing refers to the letter itself.
  TextGeneration += 1;
  Frame();
  EXPECT_EQ(CountSprites("7"), 0);
}

TEST_F(FollowTest, ASpriteOfAnEntryAlreadyEndedIsNeverDrawn) {
  // Battle is a screen on which shells may stay, so the removal can only come from element 5,
  // which was never made active. One frame has to be enough.
  GameState = Battle;
  SpawnSprite("sn", 5);
  Frame();
  EXPECT_EQ(CountSprites("sn"), 0);
}

// A kind's later pictures come from its entry's counter; places from the entry, as doubles.
struct Look {
  const char* kind;
  // Passed to SpawnSprite. For kinds kept in tables it must be the element that the world function
  // fills, or the sprite follows an empty entry.
  int32_t index;
  void (*world)();
  // In lower case, as ImageName returns it.
  const char* image;
  double x, y;
};

void PrintTo(const Look& c, std::ostream* os) {
  *os << c.kind << " showing " << c.image;
}

class LookTest : public GameTest, public testing::WithParamInterface<Look> {};

TEST_P(LookTest, TakesThePictureAndPlaceOfItsEntry) {
  const Look& c = GetParam();
  c.world();
  // A second sprite of the kind would make Only return nullptr, so one is spawned only where none
  // exists yet.
  if (CountSprites(c.kind) == 0) SpawnSprite(c.kind, c.index);  // the menu has its own
  Frame();
  const spr* s = Only(c.kind);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(ImageName(s), c.image);
  // Places such as 40.5 and 60.25 are exact in binary and not whole, so a place rounded to pixels
  // on its way to the sprite would fail here.
  EXPECT_DOUBLE_EQ(s->X, c.x);
  EXPECT_DOUBLE_EQ(s->Y, c.y);
}

// The number in a picture's name usually comes straight from the entry: type 3 gives enemy3, star
// image 4 gives zvezda4, and counter 3 gives vzryv3. Menu names add the cursor to a fixed stem, so
// "menu1" with item 3 is menu13. The rows with counters 15, 16 and 11 probe what happens beyond
// the last picture: the first two wrap to picture 1, while the bonus sign stays on its fifth.
INSTANTIATE_TEST_SUITE_P(
    Kinds, LookTest,
    testing::Values(
        Look{"en", 3,
             [] {
               GameState = Battle;
               Enemies[3] = Attacker(40.5, 60.25, 0, 1, 3);
             },
             "enemy3", 40.5, 60.25},
        Look{"fl", 1,
             [] {
               ShipFlying();
               Ship.X = 230.5, Ship.Y = 400;
             },
             "flyer1", 230.5, 400},
        Look{"sn", 4,
             [] {
               GameState = Battle;
               PlayerShells[4] = Flying(12.75, 300.5);
             },
             "snaryad1", 12.75, 300.5},
        Look{"zvezda", 2,
             [] {
               GameState = Battle;
               Stars[2] = Shining(30, 12.5, 4);
             },
             "zvezda4", 30, 12.5},
        // The pictures of effects are named by their frame counters.
        Look{"vzryven", 2, [] { EnemyExplosions[2] = Playing(3, 70, 80); }, "vzryv3", 70, 80},
        Look{"vzryvsn", 1, [] { ShellExplosions[1] = Playing(4, 5, 6); }, "vzryvs4", 5, 6},
        Look{"vzryvr", 1, [] { MissileExplosions[1] = Playing(5, 7, 8); }, "vzryvr5", 7, 8},
        Look{"vzryvt", 1, [] { TorpedoExplosion = Playing(7, 9, 10); }, "vzryvt7", 9, 10},
        // The ship's wreck stands on the ship, not where its own record says.
        Look{"vzryvf", 1,
             [] {
               ShipExplosion = Playing(2, 5, 5);
               Ship.X = 200.5, Ship.Y = 410;
             },
             "vzryvf2", 200.5, 410},
        // Counters that run past the last picture start the pictures again.
        Look{"vnim", 1,
             [] {
               GameState = Battle;
               AlertBanner = Playing(15, 150, 200);
             },
             "vnimanie1", 150, 200},
        Look{"vozvr1", 1, [] { ReturnBanner = Playing(16, 3, 4); }, "vozvr1", 3, 4},
        // A bonus sign past its tenth frame shows its last picture.
        Look{"bonus1", 2, [] { Bonuses[2] = Playing(11, 11, 12); }, "bonus1_5", 11, 12},
        Look{"vozvr2", 1, [] { ArrivalBanner = Playing(32, 1, 2); }, "vozvrat32", 1, 2},
        Look{"pause", 1,
             [] {
               GameState = Battle;
               PauseBanner = Playing(10, 210, 170);
             },
             "pause10", 210, 170},
        // Menus show the item under their cursors.
        Look{"men1", 1, [] { MenuItem = 3; }, "menu13", 220, 200},
        Look{"men2", 1, [] { GameState = AtBase, ShopCursor = 7; }, "men27", 120, 250},
        Look{"info1", 1, [] { GameState = AtBase, ShopCursor = 5; }, "info15", 50, 70},
        // A meteor is made at (1, 1) and takes its place and shape in its first frame.
        Look{"meteor", 2,
             [] {
               GameState = Battle;
               Meteors[2] = Flying(100, 50.5, 0, 0, 4, 3);
             },
             "meteor41", 100, 50.5}));

TEST_F(FollowTest, TheShipsWreckFollowsTheShip) {
  ShipExplosion = Playing(1, 5, 5);
  SpawnSprite("vzryvf", 1);
  // The ship is moved after the spawn, so a sprite that took its place only when it was made would
  // fail. The wreck's own record holds (5, 5) to tell the two sources apart.
  Ship.X = 120.5, Ship.Y = 380;
  Frame();
  const spr* s = Only("vzryvf");
  ASSERT_NE(s, nullptr);
  EXPECT_DOUBLE_EQ(s->X, 120.5);
  EXPECT_DOUBLE_EQ(s->Y, 380);
}

TEST_F(FollowTest, AMeteorComesForwardAndTurnsWithItsSpinFrame) {
  GameState = Battle;
  Meteors[1] = Flying(100, 50, 0, 0, 2, 3);
  SpawnSprite("meteor", 1);
  Frame();
  const spr* s = Only("meteor");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->Z(), 1);
  // Each spin frame is worth 30: frame 3 gives 90 here and frame 8 gives 240 below.
  EXPECT_EQ(s->Rotation, 90);
  // The sprite pointer is kept across the next frame. That holds because the meteor stays active,
  // so its sprite is not removed.
  Meteors[1].SpinFrame = 8;
  Frame();
  EXPECT_EQ(s->Rotation, 240);
}

TEST_F(FollowTest, TheTitleGoesBackBehindTheMenu) {
  // The title is looked up before any frame has run, so it must exist as soon as the game is set
  // up; its depth is checked only after one frame.
  const spr* title = Only("zast");
  ASSERT_NE(title, nullptr);
  Frame();
  EXPECT_EQ(title->Z(), -1);
  EXPECT_DOUBLE_EQ(title->X, 1);
  EXPECT_DOUBLE_EQ(title->Y, 1);
}

TEST_F(FollowTest, EnemiesAndMissilesTurnWithTheirHeadingAndStoreIt) {
  GameState = Battle;
  Enemies[1] = Attacker(0, 0, 0, 2, 1);
  Enemies[2] = Attacker(0, 0, 4, 0, 2);
  // A leftover angle, to show that the level case writes 0 and does not just skip the entry.
  Enemies[2].Angle = 33;
  // The tiny downward speed keeps this missile out of the level case that enemy 2 covers, while
  // its heading is still practically due left.
  Missiles[1] = Flying(0, 0, -1, 1e-9);
  SpawnSprite("en", 1);
  SpawnSprite("en", 2);
  SpawnSprite("raketa", 1);
  Frame();
  // Angles are stored in hundredths of a turn, starting from straight up: straight down is 50 and
  // left is 25.
  EXPECT_EQ(Enemies[1].Angle, 50);
  EXPECT_EQ(Enemies[2].Angle, 0);  // level flight counts as straight up
  EXPECT_EQ(Missiles[1].Angle, 25);
  // The order of the live sprites is not relied on, so the values are collected and compared as a
  // whole. A multiset also keeps duplicates, so an extra sprite would show.
  std::multiset<int32_t> rotations;
  for (const spr* s : LiveSprites())
    if (s->SpriteKind == "en" || s->SpriteKind == "raketa") rotations.insert(s->Rotation);
  // A sprite's rotation runs the other way, with 256 to the turn: angle 50 becomes -128 and angle
  // 25 becomes -64.
  EXPECT_EQ(rotations, (std::multiset<int32_t>{-128, 0, -64}));
}

TEST_F(FollowTest, ASpentMissilePointsUpAndLeavesInTheSameFrame) {
  GameState = Battle;
  Missiles[2] = Flying(0, 0, 1, 1);
  SpawnSprite("raketa", 2);
  Frame();
  // Down and right lies midway between down at 50 and right at 75. That is 62.5, stored as the
  // whole number 62.
  ASSERT_EQ(Missiles[2].Angle, 62);
  Missiles[2].Active = false;
  Frame();
  // The entry is still written in the frame that removes the sprite, so the angle goes back to 0
  // and the old heading does not stay in the table.
  EXPECT_EQ(Missiles[2].Angle, 0);
  EXPECT_EQ(CountSprites("raketa"), 0);
}

TEST_F(FollowTest, ALaserShotTurnsByTheSideItMovesTo) {
  GameState = Battle;
  // These are vertical speeds. The two values close to zero differ only in sign and pin the change
  // from -256 to -128; the third shows that a fast downward shot is not turned at all.
  const double speeds[] = {-0.01, 0.01, 3};
  const int32_t turns[] = {-256, -128, 0};
  for (int i = 1; i <= 3; ++i) {
    // Table entries are used from 1 while these arrays start at 0, hence the shift here and again
    // when the turn is looked up by TableIndex.
    EnemyShells[i] = Flying(0, 0, 0, speeds[i - 1], 4);
    SpawnSprite("sne4", i);
  }
  Frame();
  for (const spr* s : LiveSprites())
    if (s->SpriteKind == "sne4") {
      EXPECT_EQ(s->Rotation, turns[s->TableIndex - 1]) << s->TableIndex;
    }
  // Without this count the loop above would pass even if the shots had vanished.
  EXPECT_EQ(CountSprites("sne4"), 3);
}

TEST_F(FollowTest, DiamondsOfOddAndEvenEntriesSpinOppositeWays) {
  GameState = Battle;
  // The rotation follows the clock, so the clock is fixed: at 0.5 the first diamond stands at 125
  // and the second at -125.
  GameClock = 0.5;
  Diamonds[1].Active = Diamonds[2].Active = true;
  SpawnSprite("almaz", 1);
  SpawnSprite("almaz", 2);
  Frame();
  for (const spr* s : LiveSprites())
    if (s->SpriteKind == "almaz") {
      EXPECT_EQ(s->Rotation, s->TableIndex == 1 ? 125 : -125);
    }
}

TEST_F(FollowTest, TheTorpedoShowsAnyOfItsFourPictures) {
  GameState = Battle;
  Torpedo.Active = true;
  SpawnSprite("torpeda", 1);
  std::set<std::string> seen;
  // The test does not assume an order of pictures, only that 200 frames are enough for each to
  // turn up. A missing sprite would add "" to the set and fail the comparison.
  for (int frame = 0; frame < 200; ++frame) {
    Frame();
    seen.insert(ImageName(Only("torpeda")));
  }
  EXPECT_EQ(seen, (std::set<std::string>{"torpeda1", "torpeda2", "torpeda3", "torpeda4"}));
}

// The picture of the counter's last value is asked for even in the frame the entry has ended:
// a name the list lacks is reported although the explosion is over.
TEST_F(FollowTest, AnEndedExplosionStillAsksForItsPicture) {
  EnemyExplosions[1] = Playing(1);
  SpawnSprite("vzryven", 1);
  Frame();
  // Counter 0 on an ended entry must pass silently, which also leaves the message list empty for
  // the second half.
  EnemyExplosions[1] = Ended(0);
  Frame();
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(CountSprites("vzryven"), 0);

  EnemyExplosions[2] = Playing(1);
  SpawnSprite("vzryven", 2);
  Frame();
  // There is no picture for counter 9, so the one message expected below can only come from this
  // last request.
  EnemyExplosions[2] = Ended(9);
  Frame();
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0], "Image 'vzryv9' not found");
}

// An entry that ends and is taken again between two frames keeps its old sprite, which goes on
// showing the new occupant.
TEST_F(FollowTest, AReusedEntryIsShownTwice) {
  GameState = Battle;
  PlayerShells[1] = Flying(10, 10);
  SpawnSprite("sn", 1);
  Frame();
  // No frame runs while the entry is free, so the first sprite never sees it inactive and has no
  // reason to leave.
  PlayerShells[1] = Flying(90, 300);
  SpawnSprite("sn", 1);
  Frame();
  ASSERT_EQ(CountSprites("sn"), 2);
  for (const spr* s : LiveSprites())
    if (s->SpriteKind == "sn") {
      // Both sprites read entry 1, so the older one has moved from 10 to 90 as well.
      EXPECT_DOUBLE_EQ(s->X, 90);
    }
}

}  // namespace
