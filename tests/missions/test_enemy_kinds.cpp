#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "combat/hits.h"
#include "missions/enemy_fire.h"
#include "missions/enemy_movement.h"
#include "missions/new_game.h"
#include "missions/waves.h"
#include "presentation/sprite.h"
#include "shell/inspect.h"
#include "support/added_enemy_kind.h"
#include "support/game_fixture.h"
#include "world/enemy_kinds.h"
#include "world/world.h"

namespace {

// A type that is no stock one in anything: two hit points, worth 45, fast, firing the laser,
// always dropping a diamond and showing the bonus sign when shot diving.
constexpr EnemyKind Raider = {2, 45,   3.0,     0.25, 8 / 7.0 + 1, false, EnemyWeapon::Laser,
                              5, true, "enemy8"};

class EnemyKindsTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    GameState = Battle;
    NewGame();
  }

  // Wave 1 again, from this row, on a field of its own.
  void StartWaveOf(const std::string& row) {
    Form().DXSpriteEngine1.Clear();
    for (Enemy& e : Enemies) e = {};
    MissionRows[1] = row;
    WaveIndex = 0;
    StartWave();
  }
};

TEST_F(EnemyKindsTest, AnAddedRowAndItsPictureBringANewTypeIntoTheGame) {
  const AddedEnemyKind added(Form(), Raider, "enemy7");
  ASSERT_EQ(added.Type(), 8);
  StartWaveOf(std::string(28, '1') + "88");
  ASSERT_TRUE(Messages().empty()) << Messages()[0];
  Enemy& e = Enemies[30];
  EXPECT_EQ(e.Type, 8);
  EXPECT_EQ(e.HitPoints, 2);
  EXPECT_EQ(e.ScoreValue, 45);
  Frame();
  EXPECT_EQ(CountSprites("en"), 30);
  EXPECT_EQ(Enemies[29].Type, 8);
  const spr* sprite = nullptr;
  for (const spr* s : LiveSprites())
    if (s->SpriteKind == "en" && s->TableIndex == 30) sprite = s;
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->Image->Name, "enemy8");

  // Diving well above the ship it flies at its own top speed and fires its laser, not a shell.
  e.Attacking = true;
  e.X = 150;
  e.Y = 150;
  e.VelocityX = 0;
  e.VelocityY = 10;
  MoveEnemies();
  EXPECT_NEAR(std::hypot(e.VelocityX, e.VelocityY), 3.0, 1e-9);
  EnemyShellFire();
  EXPECT_EQ(EnemyShellCount, 0);
  EnemyLaserFire();
  ASSERT_EQ(EnemyShellCount, 1);
  EXPECT_EQ(EnemyShells[1].Kind, 4);

  // Shot down in formation: its score and a diamond always; diving: the bonus sign and its 100.
  const int32_t score = Ship.Score;
  DestroyEnemy(29);
  EXPECT_EQ(Ship.Score, score + 45);
  EXPECT_TRUE(Diamonds[1].Active);
  EXPECT_FALSE(Bonuses[1].Active);
  DestroyEnemy(30);
  EXPECT_EQ(Ship.Score, score + 45 + 100);
  EXPECT_TRUE(Diamonds[2].Active);
  EXPECT_TRUE(Bonuses[1].Active);
  EXPECT_TRUE(Messages().empty());
}

// A digit without a row is refused where the wave starts, before any enemy is placed, and an
// enemy given such a type is refused where it would fly: no type flies like another.
TEST_F(EnemyKindsTest, ATypeWithoutARowIsRefused) {
  const int32_t slots = EnemySlots;
  Backend().Guarded([this] { StartWaveOf(std::string(29, '1') + "8"); });
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0], "Unknown enemy type 8");
  EXPECT_EQ(EnemySlots, slots);
  EXPECT_FALSE(Enemies[1].Alive);

  StartWaveOf(std::string(30, '1'));
  Enemies[4].Type = 0;
  Enemies[4].Attacking = true;
  const double x = Enemies[4].X;
  Backend().Guarded(MoveEnemies);
  ASSERT_EQ(Messages().size(), 2u);
  EXPECT_EQ(Messages()[1], "Unknown enemy type 0");
  EXPECT_EQ(Enemies[4].X, x);
}

}  // namespace
