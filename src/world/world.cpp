#include "world/world.h"

#include "world/keys.h"

int32_t FieldWidth, FieldHeight;
ShipRecord Ship;
int32_t HitCount, MissCount, KillCount, EscapedCount;
Table<Projectile, PlayerShellCapacity> PlayerShells;
Table<Projectile, EnemyShellCapacity> EnemyShells;
Table<Projectile, EnemyShell2Capacity> EnemyShells2;
Table<Projectile, EnemyShell3Capacity> EnemyShells3;
Table<Projectile, MissileCapacity> Missiles;
Projectile Torpedo;
Table<Projectile, MeteorCapacity> Meteors;
Table<Enemy, EnemyCapacity> Enemies;
Table<Effect, EnemyExplosionCapacity> EnemyExplosions;
Table<Effect, ShellExplosionCapacity> ShellExplosions;
Table<Effect, MissileExplosionCapacity> MissileExplosions;
Effect TorpedoExplosion;
Effect ShipExplosion;
Table<Effect, BonusCapacity> Bonuses;
Effect AlertBanner;
Effect PauseBanner;
Effect ReturnBanner;
Effect ArrivalBanner;
Table<Star, StarCapacity> Stars;
Table<Pickup, DiamondCapacity> Diamonds;
std::array<std::string, MissionRowCount> MissionRows;

double GameClock;
int16_t GameState;
int32_t WaveIndex;
int32_t ActiveShellCount;
int32_t ShellLimit;
double ShellSpeed;
int16_t HeavyWeapon;
int32_t EnemyShellCount, EnemyShell2Count, EnemyShell3Count;
int32_t EnemyShellLimit, EnemyShell2Limit, EnemyShell3Limit;
int32_t EnemiesLeft;
int32_t EnemySlots;
int32_t MaxAttackers;
int32_t StarCount;
bool MeteorShower;
bool HoldPending;
int32_t HoldLength;
int32_t HoldTicks;

bool LeftHeld, RightHeld, FireHeld, HeavyFireHeld, SelfDestructHeld;
int16_t MenuItem;
int16_t ShopCursor;

void ResetWorld() {
  FieldWidth = FieldHeight = 0;
  Ship = {};
  HitCount = MissCount = KillCount = EscapedCount = 0;
  PlayerShells = {};
  EnemyShells = {};
  EnemyShells2 = {};
  EnemyShells3 = {};
  Missiles = {};
  Torpedo = {};
  Meteors = {};
  Enemies = {};
  EnemyExplosions = {};
  ShellExplosions = {};
  MissileExplosions = {};
  TorpedoExplosion = {};
  ShipExplosion = {};
  Bonuses = {};
  AlertBanner = PauseBanner = ReturnBanner = ArrivalBanner = {};
  Stars = {};
  Diamonds = {};
  for (auto& row : MissionRows) row.clear();
  GameClock = 0;
  GameState = 0;
  WaveIndex = ActiveShellCount = ShellLimit = 0;
  ShellSpeed = 0;
  HeavyWeapon = 0;
  EnemyShellCount = EnemyShell2Count = EnemyShell3Count = 0;
  EnemyShellLimit = EnemyShell2Limit = EnemyShell3Limit = 0;
  EnemiesLeft = EnemySlots = MaxAttackers = StarCount = 0;
  MeteorShower = false;
  HoldPending = false;
  HoldLength = HoldTicks = 0;
}
