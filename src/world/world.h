#pragma once
// The whole game world: fixed-capacity tables numbered from 1 and the scalars, alive for the
// whole run. Nothing is allocated during play: an object exists while its entry's Active flag
// (Alive for enemies) is set. Rules read and write these directly.
#include <array>
#include <cstdint>
#include <string>

#include "world/table.h"

// The values of GameState. 10 is never used.
enum : int16_t {
  Menu = 1,
  Battle = 2,
  GameOver = 3,
  HallOfFame = 4,
  InfoScreen = 5,
  ReturnToBase = 6,
  AtBase = 7,
  Victory = 8,
  Debriefing = 9,
  DismissalPending = 11,
  Dismissed = 12,
};

// Every flying object: player shells, the three enemy-shell tables, missiles, the torpedo and
// meteors.
struct Projectile {
  double X, Y;
  double VelocityX, VelocityY;
  double SteerX, SteerY;  // a missile's pull, the torpedo's acceleration
  bool Active;
  uint16_t
      Kind;  // EnemyShells: 1 shell, 4 laser; EnemyShells2: 2; EnemyShells3: 1; Meteors: shape 1..5
  int32_t Angle;      // Missiles: heading, written back by the sprite
  int32_t SpinFrame;  // Meteors: rotation image 1..8
};

struct Enemy {
  double X, Y;
  double VelocityX, VelocityY;
  double SteerX, SteerY;
  bool Attacking;
  int32_t Type;  // 1..7, the digit of the mission row
  int32_t HitPoints;
  bool Alive;
  int32_t Angle;  // heading, written back by the sprite
  int32_t ScoreValue;
};

// A short-lived picture at a fixed place: explosions, the bonus sign, banners.
struct Effect {
  int32_t X, Y;
  int32_t Frame;
  bool Active;
};

struct Star {
  int32_t X;
  int32_t Image;  // 1..5
  bool Active;
  double Y;
  double Speed;
};

// A falling diamond.
struct Pickup {
  int32_t X, Y;
  int32_t Kind;  // always 10
  bool Active;
};

struct ShipRecord {
  double X, Y;
  double VelocityX;
  double Speed;
  double VelocityY;
  int32_t Energy;
  int32_t EnergyPending;
  bool Active;
  int32_t Lives;
  int32_t Score;
  int32_t LifeScoreMark;
  int32_t MissileCount;
  int32_t TorpedoCount;
  int32_t ShellCount;
  int32_t DiamondCount;
  double FireInterval;
  double LastShotTime;
};

// Capacities.
constexpr int PlayerShellCapacity = 100;
constexpr int EnemyShellCapacity = 50;
constexpr int EnemyShell2Capacity = 20;
constexpr int EnemyShell3Capacity = 10;
constexpr int MissileCapacity = 2;
constexpr int MeteorCapacity = 10;
constexpr int EnemyCapacity = 50;
constexpr int EnemyExplosionCapacity = 50;
constexpr int ShellExplosionCapacity = 15;
constexpr int MissileExplosionCapacity = 20;
constexpr int BonusCapacity = 5;
constexpr int StarCapacity = 50;
constexpr int DiamondCapacity = 10;
constexpr int MissionRowCount = 101;  // rows 0..100

extern int32_t FieldWidth, FieldHeight;

extern ShipRecord Ship;

// Mission statistics.
extern int32_t HitCount, MissCount, KillCount, EscapedCount;

extern Table<Projectile, PlayerShellCapacity> PlayerShells;
extern Table<Projectile, EnemyShellCapacity> EnemyShells;
extern Table<Projectile, EnemyShell2Capacity> EnemyShells2;
extern Table<Projectile, EnemyShell3Capacity> EnemyShells3;
extern Table<Projectile, MissileCapacity> Missiles;
extern Projectile Torpedo;
extern Table<Projectile, MeteorCapacity> Meteors;
extern Table<Enemy, EnemyCapacity> Enemies;
extern Table<Effect, EnemyExplosionCapacity> EnemyExplosions;
extern Table<Effect, ShellExplosionCapacity> ShellExplosions;
extern Table<Effect, MissileExplosionCapacity> MissileExplosions;
extern Effect TorpedoExplosion;
extern Effect ShipExplosion;
extern Table<Effect, BonusCapacity> Bonuses;
extern Effect AlertBanner;
extern Effect PauseBanner;
extern Effect ReturnBanner;
extern Effect ArrivalBanner;
extern Table<Star, StarCapacity> Stars;
extern Table<Pickup, DiamondCapacity> Diamonds;
// Numbered 0..100, strings of 1251 digits.
extern std::array<std::string, MissionRowCount> MissionRows;

extern double GameClock;
extern int16_t GameState;
extern int32_t WaveIndex;
extern int32_t ActiveShellCount;
extern int32_t ShellLimit;
extern double ShellSpeed;
extern int16_t HeavyWeapon;  // 1 missiles, 2 torpedo
extern int32_t EnemyShellCount, EnemyShell2Count, EnemyShell3Count;
extern int32_t EnemyShellLimit, EnemyShell2Limit, EnemyShell3Limit;
extern int32_t EnemiesLeft;
extern int32_t EnemySlots;
extern int32_t MaxAttackers;
extern int32_t StarCount;
extern bool MeteorShower;
// The hold before the ship is shown again.
extern bool HoldPending;
extern int32_t HoldLength;
extern int32_t HoldTicks;

// Program start: every field and counter 0, every flag clear, every string empty.
// (Tests call it to start from a clean world.)
void ResetWorld();
