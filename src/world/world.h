#pragma once
// The whole game world: fixed-capacity tables numbered from 1, the records and the scalars,
// alive for the whole run. Nothing is allocated during play: an object exists while its
// entry's Active flag (Alive for enemies) is set. Rules read and write these directly.
//
// Every field, table and scalar is written once, in the lists below: the declarations here,
// the definitions and ResetWorld in world.cpp, and the names by which the sim's scripts read,
// write and dump them are all made from these lists. One added to a list is known to
// irventa-sim and back at its start value for every test, with nothing else to edit.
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

// The fields of each record, in the order of the record: F(type, name).
// clang-format off

// Every flying object: player shells, the three enemy-shell tables, missiles, the torpedo and
// meteors.
#define IRVENTA_PROJECTILE_FIELDS(F)                                                     \
  F(double, X)                                                                           \
  F(double, Y)                                                                           \
  F(double, VelocityX)                                                                   \
  F(double, VelocityY)                                                                   \
  F(double, SteerX)      /* a missile's pull, the torpedo's acceleration */              \
  F(double, SteerY)                                                                      \
  F(bool, Active)                                                                        \
  F(uint16_t, Kind)      /* EnemyShells: 1 shell, 4 laser; EnemyShells2: 2;              \
                            EnemyShells3: 1; Meteors: shape 1 .. 5 */                    \
  F(int32_t, Angle)      /* Missiles: heading, written back by the sprite */             \
  F(int32_t, SpinFrame)  /* Meteors: rotation image 1 .. 8 */

#define IRVENTA_ENEMY_FIELDS(F)                                                          \
  F(double, X)                                                                           \
  F(double, Y)                                                                           \
  F(double, VelocityX)                                                                   \
  F(double, VelocityY)                                                                   \
  F(double, SteerX)      /* the pull towards the ship this tick */                       \
  F(double, SteerY)                                                                      \
  F(bool, Attacking)     /* diving at the ship instead of circling its place */          \
  F(int32_t, Type)       /* 1 .. 7, the digit of the mission row */                      \
  F(int32_t, HitPoints)                                                                  \
  F(bool, Alive)                                                                         \
  F(int32_t, Angle)      /* heading, written back by the sprite */                       \
  F(int32_t, ScoreValue)

// A short-lived picture at a fixed place: explosions, the bonus sign, banners.
#define IRVENTA_EFFECT_FIELDS(F)                                                         \
  F(int32_t, X)                                                                          \
  F(int32_t, Y)                                                                          \
  F(int32_t, Frame)      /* 100 ms ticks of its life so far, the picture it shows */     \
  F(bool, Active)

#define IRVENTA_STAR_FIELDS(F)                                                           \
  F(int32_t, X)                                                                          \
  F(int32_t, Image)      /* 1 .. 5 */                                                    \
  F(bool, Active)                                                                        \
  F(double, Y)                                                                           \
  F(double, Speed)

// A falling diamond.
#define IRVENTA_PICKUP_FIELDS(F)                                                         \
  F(int32_t, X)                                                                          \
  F(int32_t, Y)                                                                          \
  F(int32_t, Kind)       /* always 10 */                                                 \
  F(bool, Active)

#define IRVENTA_SHIP_FIELDS(F)                                                           \
  F(double, X)                                                                           \
  F(double, Y)                                                                           \
  F(double, VelocityX)                                                                   \
  F(double, Speed)       /* px a logic step while an arrow is held */                    \
  F(double, VelocityY)                                                                   \
  F(int32_t, Energy)                                                                     \
  F(int32_t, EnergyPending)  /* bought at the base, paid out one a 100 ms tick */        \
  F(bool, Active)                                                                        \
  F(int32_t, Lives)                                                                      \
  F(int32_t, Score)                                                                      \
  F(int32_t, LifeScoreMark)  /* the score the last extra life was paid for */            \
  F(int32_t, MissileCount)                                                               \
  F(int32_t, TorpedoCount)                                                               \
  F(int32_t, ShellCount)                                                                 \
  F(int32_t, DiamondCount)                                                               \
  F(double, FireInterval)    /* GameClock between two shells */                          \
  F(double, LastShotTime)    /* GameClock at the last shell */

// Each record type and the list of its fields.
#define IRVENTA_RECORD_TYPES(R)                                                          \
  R(Projectile, IRVENTA_PROJECTILE_FIELDS)                                               \
  R(Enemy, IRVENTA_ENEMY_FIELDS)                                                         \
  R(Effect, IRVENTA_EFFECT_FIELDS)                                                       \
  R(Star, IRVENTA_STAR_FIELDS)                                                           \
  R(Pickup, IRVENTA_PICKUP_FIELDS)                                                       \
  R(ShipRecord, IRVENTA_SHIP_FIELDS)

// clang-format on

#define IRVENTA_DECLARE_FIELD(type, name) type name;
#define IRVENTA_DECLARE_RECORD(record, fields) \
  struct record {                              \
    fields(IRVENTA_DECLARE_FIELD)              \
  };
IRVENTA_RECORD_TYPES(IRVENTA_DECLARE_RECORD)
#undef IRVENTA_DECLARE_RECORD
#undef IRVENTA_DECLARE_FIELD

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

// Numbers several rules share.
constexpr int32_t FullEnergy = 10;    // the ship's shield as a life starts; more are extra cells
constexpr int32_t ShellStock = 1000;  // the shells a game and every mission start with
constexpr int32_t DiamondKind = 10;   // the Kind of every diamond dropped

// Numbered 0..100, strings of 1251 digits.
using MissionTable = std::array<std::string, MissionRowCount>;

// clang-format off

// The tables, numbered from 1: T(record, name, capacity).
#define IRVENTA_TABLES(T)                                                                \
  T(Projectile, PlayerShells, PlayerShellCapacity)                                       \
  T(Projectile, EnemyShells, EnemyShellCapacity)    /* shells 1 and lasers 4 */          \
  T(Projectile, EnemyShells2, EnemyShell2Capacity)  /* the fan */                        \
  T(Projectile, EnemyShells3, EnemyShell3Capacity)  /* the burst */                      \
  T(Projectile, Missiles, MissileCapacity)                                               \
  T(Projectile, Meteors, MeteorCapacity)                                                 \
  T(Enemy, Enemies, EnemyCapacity)                                                       \
  T(Effect, EnemyExplosions, EnemyExplosionCapacity)                                     \
  T(Effect, ShellExplosions, ShellExplosionCapacity)                                     \
  T(Effect, MissileExplosions, MissileExplosionCapacity)                                 \
  T(Effect, Bonuses, BonusCapacity)                                                      \
  T(Star, Stars, StarCapacity)                                                           \
  T(Pickup, Diamonds, DiamondCapacity)

// The single records: R(record, name).
#define IRVENTA_RECORDS(R)                                                               \
  R(ShipRecord, Ship)                                                                    \
  R(Projectile, Torpedo)                                                                 \
  R(Effect, TorpedoExplosion)                                                            \
  R(Effect, ShipExplosion)                                                               \
  R(Effect, AlertBanner)     /* the warning at a wave's start */                         \
  R(Effect, PauseBanner)                                                                 \
  R(Effect, ReturnBanner)    /* the mission is won: home to the base */                  \
  R(Effect, ArrivalBanner)   /* the ship has come home */

// The scalars, in the order the sim's dump lists them: V(type, name, value at program start).
#define IRVENTA_SCALARS(V)                                                               \
  V(int16_t, GameState, 0)                                                               \
  V(double, GameClock, 0)          /* grows by 0.02 a logic step */                      \
  V(int32_t, WaveIndex, 0)         /* the mission row being fought, 1 .. 100 */          \
  V(int32_t, EnemiesLeft, 0)       /* of the wave, neither destroyed nor escaped */      \
  V(int32_t, EnemySlots, 0)        /* the wave's entries of Enemies: its row's length */ \
  V(int16_t, MenuItem, 0)          /* 1 .. 4 */                                          \
  V(int16_t, ShopCursor, 0)        /* 0 .. 7 */                                          \
  V(int32_t, TextGeneration, 0)    /* the letters of other generations leave */          \
  V(int32_t, DebriefStep, 0)       /* the debriefing's lines so far */                   \
  V(bool, NameEntryActive, false)                                                        \
  V(std::string, PlayerName, {})   /* 1251; filled by the name entry, kept for the run */ \
  V(int16_t, HeavyWeapon, 0)       /* 1 missiles, 2 torpedo */                           \
  V(double, ShellSpeed, 0)         /* the player's shells, px a step (upwards < 0) */    \
  V(int32_t, HitCount, 0)          /* the mission's statistics */                        \
  V(int32_t, MissCount, 0)                                                               \
  V(int32_t, KillCount, 0)                                                               \
  V(int32_t, EscapedCount, 0)                                                            \
  V(int32_t, ActiveShellCount, 0)                                                        \
  V(int32_t, ShellLimit, 0)        /* the entries of PlayerShells in use */              \
  V(int32_t, EnemyShellCount, 0)   /* flying, against the limits below */                \
  V(int32_t, EnemyShell2Count, 0)                                                        \
  V(int32_t, EnemyShell3Count, 0)                                                        \
  V(int32_t, EnemyShellLimit, 0)                                                         \
  V(int32_t, EnemyShell2Limit, 0)                                                        \
  V(int32_t, EnemyShell3Limit, 0)                                                        \
  V(int32_t, MaxAttackers, 0)      /* no launch while this many attack */                \
  V(int32_t, StarCount, 0)                                                               \
  V(bool, MeteorShower, false)                                                           \
  V(bool, HoldPending, false)      /* the hold before the ship is shown again */         \
  V(int32_t, HoldLength, 0)        /* in 500 ms ticks */                                 \
  V(int32_t, HoldTicks, 0)                                                               \
  V(int32_t, FieldWidth, 0)                                                              \
  V(int32_t, FieldHeight, 0)                                                             \
  V(bool, SoundEnabled, false)     /* the settings file said "musik1" at start-up */     \
  V(bool, MusicOn, false)                                                                \
  V(bool, EffectsOn, false)                                                              \
  V(bool, LeftHeld, false)         /* the held keys */                                   \
  V(bool, RightHeld, false)                                                              \
  V(bool, FireHeld, false)         /* Space */                                           \
  V(bool, HeavyFireHeld, false)    /* Ctrl */                                            \
  V(bool, SelfDestructHeld, false) /* F2 */                                              \
  V(MissionTable, MissionRows, {})

// clang-format on

#define IRVENTA_DECLARE_TABLE(record, name, capacity) extern Table<record, capacity> name;
#define IRVENTA_DECLARE_NAMED(type, name, ...) extern type name;
IRVENTA_TABLES(IRVENTA_DECLARE_TABLE)
IRVENTA_RECORDS(IRVENTA_DECLARE_NAMED)
IRVENTA_SCALARS(IRVENTA_DECLARE_NAMED)
#undef IRVENTA_DECLARE_TABLE
#undef IRVENTA_DECLARE_NAMED

// Program start: every record, table and scalar back to its start value (every field and
// counter 0, every flag clear, every string empty). Tests call it to start from a clean world.
void ResetWorld();
