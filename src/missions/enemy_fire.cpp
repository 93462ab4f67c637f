#include "missions/enemy_fire.h"

#include <cmath>
#include <numbers>

#include "missions/waves.h"
#include "presentation/sprite.h"
#include "sound/sound.h"
#include "world/entries.h"
#include "world/kinds.h"
#include "world/random.h"
#include "world/world.h"

namespace {

constexpr double ShellFactor = 35;
constexpr double BurstFactor = 50;
constexpr double LaserFactor = 100;
constexpr double FanSpeed = 5;
constexpr int FanShots = 5;

// Only an enemy diving in battle, well above the ship, opens fire.
bool MayFire(const Enemy& e) {
  return e.VelocityY > 0 && GameState == Battle && Ship.Y - 100 > e.Y;
}

bool Fighting(const Enemy& e) {
  return e.Attacking && e.Alive;
}

// A diving enemy whose type fires this weapon.
bool Fires(const Enemy& e, EnemyWeapon weapon) {
  return Fighting(e) && EnemyKindOf(e.Type).Weapon == weapon;
}

// A shot leaves from the enemy's nose.
void LoadShot(Projectile& shot, const Enemy& e, uint16_t kind) {
  shot.Kind = kind;
  shot.Active = true;
  shot.X = e.X + 12;
  shot.Y = e.Y + 10;
}

void Aim(Projectile& shot, const Enemy& e, double factor) {
  shot.VelocityX = factor * e.SteerX;
  shot.VelocityY = factor * e.SteerY;
}

int CountAttackers() {
  int attackers = 0;
  for (int i = 1; i <= EnemySlots; ++i) {
    if (Enemies[i].Attacking) ++attackers;
  }
  return attackers;
}

void LaunchFollowers(int leader, int first_follower) {
  if (!Enemies[leader].Alive || !Enemies[leader].Attacking) return;
  for (int f = first_follower; f < first_follower + 3; ++f) {
    if (Enemies[f].Alive) Enemies[f].Attacking = true;
  }
}

}  // namespace

// At most one launch a tick, none while the wave's warning shows. A draw of 0 launches nobody.
// Kept: an attacker drawn again climbs anew, and a follower keeps its own VelocityY, so more
// than MaxAttackers may attack.
void LaunchAttacks() {
  if (CountAttackers() >= MaxAttackers || AlertBanner.Active) return;
  const int k = Random(EnemySlots + 1);
  if (k >= 1 && Enemies[k].Alive) {
    Enemies[k].Attacking = true;
    Enemies[k].VelocityY = -2;
  }
  if (EnemySlots == GroupWaveSize) {
    LaunchFollowers(LeftLeader, LeftFollowers);
    LaunchFollowers(RightLeader, RightFollowers);
  }
}

void EnemyShellFire() {
  for (int i = 1; i <= EnemySlots; ++i) {
    const Enemy& e = Enemies[i];
    if (Fires(e, EnemyWeapon::Shell) && EnemyShellCount < EnemyShellLimit) FireShell(i);
  }
}

// Fewer than five fan shells must be flying, so at most nine ever are.
void EnemyFanFire() {
  for (int i = 1; i <= EnemySlots; ++i) {
    const Enemy& e = Enemies[i];
    if (Fires(e, EnemyWeapon::Fan) && EnemyShell2Count < EnemyShell2Limit - FanShots) FireFan(i);
  }
}

void EnemyLaserFire() {
  for (int i = 1; i <= EnemySlots; ++i) {
    const Enemy& e = Enemies[i];
    if (Fires(e, EnemyWeapon::Laser) && EnemyShellCount < EnemyShellLimit) FireLaser(i);
  }
}

void EnemyBurstFire() {
  for (int i = 1; i <= EnemySlots; ++i) {
    const Enemy& e = Enemies[i];
    if (Fires(e, EnemyWeapon::Burst) && EnemyShell3Count < EnemyShell3Limit) FireBurst(i);
  }
}

// Mission 13 brings the meteors: they begin late in its first wave and end late in its last.
void MeteorShowerStep() {
  if (WaveIndex == 61 && EnemiesLeft < 15 && !MeteorShower) MeteorShower = true;
  if (WaveIndex == 65 && EnemiesLeft < 10) MeteorShower = false;
  if (MeteorShower && Random(3) == 0) SpawnMeteor();
}

void FireShell(int e) {
  const Enemy& enemy = Enemies[e];
  if (!MayFire(enemy)) return;
  const int b = FirstFreeEntry(EnemyShells);
  if (b == 0) return;  // Mended: a full table makes nothing
  LoadShot(EnemyShells[b], enemy, 1);
  Aim(EnemyShells[b], enemy, ShellFactor);
  EnemyShellCount += 1;
  SpawnSprite("sne", b);
}

// Kept: five shells in fixed directions, leaning to the right; the fan is not aimed.
void FireFan(int e) {
  const Enemy& enemy = Enemies[e];
  if (!MayFire(enemy)) return;
  for (int c = 1; c <= FanShots; ++c) {
    const int b = FirstFreeEntry(EnemyShells2);
    if (b == 0) return;  // Mended: a full table makes no more, and only the shots made count
    Projectile& shot = EnemyShells2[b];
    LoadShot(shot, enemy, 2);
    const double alpha = c * std::numbers::pi / 25 - std::numbers::pi / 10;
    shot.VelocityX = FanSpeed * std::sin(alpha);
    shot.VelocityY = FanSpeed * std::cos(alpha);
    SpawnSprite("sne2", b);
    EnemyShell2Count += 1;
  }
}

// A burst shot fired while the one below it still flies follows it in a line, wherever the
// ship has gone since.
void FireBurst(int e) {
  const Enemy& enemy = Enemies[e];
  if (!MayFire(enemy)) return;
  const int b = FirstFreeEntry(EnemyShells3);
  if (b == 0) return;  // Mended: a full table makes nothing
  Projectile& shot = EnemyShells3[b];
  LoadShot(shot, enemy, 1);
  if (EnemyShell3Count != 0 && b > 1 && EnemyShells3[b - 1].Active) {
    shot.VelocityX = EnemyShells3[b - 1].VelocityX;
    shot.VelocityY = EnemyShells3[b - 1].VelocityY;
  } else {
    Aim(shot, enemy, BurstFactor);
  }
  EnemyShell3Count += 1;
  PlaySound("vystrelen");
  SpawnSprite("sne3", b);
}

// Kept: a laser bolt must find its entry below the shell limit: with entries 1 .. 6 all flying it
// stays unfired, while an ordinary shell may still take entry 7.
void FireLaser(int e) {
  const Enemy& enemy = Enemies[e];
  if (!MayFire(enemy)) return;
  const int b = FirstFreeEntry(EnemyShells);
  if (b == 0 || b >= EnemyShellLimit) return;  // Mended: a full table makes nothing
  LoadShot(EnemyShells[b], enemy, 4);
  Aim(EnemyShells[b], enemy, LaserFactor);
  EnemyShellCount += 1;
  SpawnSprite("sne4", b);
  PlaySound("laser");
}

void SpawnMeteor() {
  const int k = FirstFreeEntry(Meteors);
  if (k == 0) return;  // Mended: a full table makes nothing
  Projectile& m = Meteors[k];
  m.Kind = static_cast<uint16_t>(Random(5) + 1);
  m.X = Random(500);
  m.Y = -100;
  m.VelocityX = (Random(100) - 50) / 50.0;
  m.VelocityY = Random(4) + 7;
  m.SpinFrame = 1;
  m.Active = true;
  SpawnSprite("meteor", k);
}
