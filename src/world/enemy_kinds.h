#pragma once
// The enemy types as a table, one row each, numbered by the digit that stands for each in the
// mission rows. Every rule that asks what an enemy type is or does reads its row here (the
// picture generator too, for the pictures it draws), so a type is described in one place.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

// What an enemy fires once it dives at the ship.
enum class EnemyWeapon {
  Shell,  // one shell aimed down its pull, every 500 ms
  Fan,    // five shells spread in fixed directions, every 500 ms
  Burst,  // shells in a line, every 100 ms
  Laser,  // a fast bolt aimed down its pull, every 500 ms
};

// One enemy type, numbered by the digit that stands for it in the mission rows.
struct EnemyKind {
  int32_t HitPoints;
  int32_t ScoreValue;
  // Diving: its top speed and its pull towards the ship, px a step.
  double TopSpeed, Pull;
  // Waiting in formation it circles its place this many turns a second of GameClock.
  double Circling;
  bool Sidesteps;  // jumps aside when it comes over the ship's line
  EnemyWeapon Weapon;
  // Destroyed, it drops a diamond when 1 + Random(5) is at most this: from 5 on always.
  int32_t Drop;
  bool Bonus;                // destroyed while diving it shows the 100-point sign
  std::string_view Picture;  // its image in DXImageList6
};

// clang-format off
inline constexpr std::array<EnemyKind, 7> StockEnemyKinds = {{
    // HP score  speed pull  circling     aside  weapon               drop bonus  picture
    {1,  5,     2.0,  0.1,  1 / 7.0 + 1, false, EnemyWeapon::Shell,  1,   false, "enemy1"},
    {2,  10,    3.5,  0.1,  2 / 7.0 + 1, false, EnemyWeapon::Shell,  2,   false, "enemy2"},
    {3,  15,    1.5,  0.2,  3 / 7.0 + 1, true,  EnemyWeapon::Shell,  3,   false, "enemy3"},
    {4,  20,    3.5,  0.1,  4 / 7.0 + 1, false, EnemyWeapon::Shell,  4,   false, "enemy4"},
    {5,  25,    2.0,  0.3,  5 / 7.0 + 1, false, EnemyWeapon::Fan,    5,   false, "enemy5"},
    {5,  30,    2.5,  0.15, 6 / 7.0 + 1, false, EnemyWeapon::Burst,  6,   true,  "enemy6"},
    {3,  35,    2.5,  0.15, 7 / 7.0 + 1, false, EnemyWeapon::Laser,  7,   false, "enemy7"},
}};
// clang-format on

// The enemy types in play, type 1 first: the stock ones (a test may play with more).
extern std::span<const EnemyKind> EnemyKinds;

// The row of an enemy type. Throws platform::Error "Unknown enemy type N" for a type without
// one: no type flies like another.
const EnemyKind& EnemyKindOf(int32_t type);
