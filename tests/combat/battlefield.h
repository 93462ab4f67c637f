#pragma once
// A quiet battle to try the player's war on: the started window, GameState Battle, the ship
// at its new-game place with new-game stocks, no enemy, no star, the logic timers off, so each
// test calls the rules itself on exactly the world it builds.
#include <gtest/gtest.h>

#include "sound/sound.h"
#include "support/game_fixture.h"
#include "world/world.h"

// A flying object at (x, y) with the velocity (vx, vy).
inline Projectile Flying(double x, double y, double vx = 0, double vy = 0) {
  Projectile p{};
  p.X = x;
  p.Y = y;
  p.VelocityX = vx;
  p.VelocityY = vy;
  p.Active = true;
  return p;
}

inline Pickup FallingDiamond(int32_t x, int32_t y) {
  Pickup d{};
  d.X = x;
  d.Y = y;
  d.Kind = 10;
  d.Active = true;
  return d;
}

inline Star LitStar(int32_t x, double y, double speed) {
  Star star{};
  star.X = x;
  star.Image = 2;
  star.Active = true;
  star.Y = y;
  star.Speed = speed;
  return star;
}

inline Effect Burning(int32_t frame) {
  Effect e{};
  e.Frame = frame;
  e.Active = true;
  return e;
}

class Battlefield : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    GameState = Battle;
    Ship = {};
    Ship.X = 100;
    Ship.Y = 400;
    Ship.Speed = 2.5;
    Ship.Energy = 10;
    Ship.Active = true;
    Ship.Lives = 3;
    Ship.ShellCount = 1000;
    Ship.FireInterval = 0.55;
    ShellLimit = 100;
    ShellSpeed = -4;
    HeavyWeapon = 1;
    StarCount = 0;
    EnemySlots = 0;
    EnemiesLeft = 0;
    GameClock = 0;
    // Shells at rest lie parked below the field, as a new game leaves them.
    for (Projectile& shell : PlayerShells) shell.Y = Ship.Y + 1000;
  }

  // An alive enemy of the given type at (x, y), with the hit points and score of its type.
  Enemy& PlaceEnemy(int e, double x, double y, int type = 1) {
    Enemy& enemy = Enemies[e];
    enemy = {};
    enemy.X = x;
    enemy.Y = y;
    enemy.Type = type;
    enemy.HitPoints = type == 6 ? 5 : type == 7 ? 3 : type;
    enemy.ScoreValue = 5 * type;
    enemy.Alive = true;
    if (EnemySlots < e) EnemySlots = e;
    ++EnemiesLeft;
    return enemy;
  }

  static int ActiveCount(const auto& table) {
    int count = 0;
    for (const auto& entry : table) count += entry.Active ? 1 : 0;
    return count;
  }
};
