#include "combat/weapons.h"

#include <cmath>

#include "combat/hits.h"
#include "presentation/sprite.h"
#include "presentation/text.h"
#include "sound/sound.h"
#include "world/entries.h"
#include "world/kinds.h"
#include "world/world.h"

namespace {

constexpr double MissileSpeed = 5;
constexpr double MissilePull = 0.3;

void FireGun() {
  int i = FirstFreeEntry(PlayerShells, ShellLimit);
  if (i == 0) return;
  PlaySound(Gun.Sound);
  Projectile& shell = PlayerShells[i];
  shell.X = Ship.X + 10;
  shell.Y = Ship.Y;
  shell.VelocityX = 0;
  shell.VelocityY = ShellSpeed;
  shell.Active = true;
  Ship.LastShotTime = GameClock;
  --(Ship.*Gun.Stock);
  UpdateStatusPanel();
  SpawnSprite(Gun.Sprite, i);
}

bool ShellMeetsEnemy(const Projectile& s, const Enemy& e) {
  return std::fabs(s.X - e.X - 12) < 12 && std::fabs(s.Y - e.Y - 8) < 8;
}

// Kept: every entry is tested, flying or not; a shell at rest lies parked far below every enemy.
void ShellHits() {
  for (int e = 1; e <= EnemySlots; ++e) {
    if (!Enemies[e].Alive) continue;
    for (int i = 1; i <= ShellLimit; ++i) {
      Projectile& shell = PlayerShells[i];
      if (!ShellMeetsEnemy(shell, Enemies[e])) continue;
      Enemy& enemy = Enemies[e];
      enemy.HitPoints -= Gun.Damage;
      if (enemy.HitPoints < 1)
        DestroyEnemy(e);
      else
        MakeSmallExplosion(shell.X, shell.Y);
      shell.X = Ship.X;
      shell.Y = 1000;
      shell.Active = false;
      ++HitCount;
    }
  }
}

// Where a missile at rest waits for its launch: under the ship's wings.
void PlaceAtRest(int slot) {
  Missiles[slot].X = Ship.X + (slot == 1 ? 2 : 17);
  Missiles[slot].Y = Ship.Y + 10;
}

// The alive enemy nearest to the missile; on equal distances the later entry. 0 when none lives.
int NearestEnemy(const Projectile& m) {
  int best = 0;
  double best_distance = 0;
  for (int e = 1; e <= EnemySlots; ++e) {
    if (!Enemies[e].Alive) continue;
    double dx = Enemies[e].X - m.X;
    double dy = Enemies[e].Y - m.Y;
    double distance = std::sqrt(dx * dx + dy * dy);
    if (best == 0 || distance <= best_distance) {
      best = e;
      best_distance = distance;
    }
  }
  return best;
}

// The missile turns towards its target by the pull and flies on at its one speed.
// Mended: with no enemy alive (or one standing exactly on it) there is nothing to turn to: it
// flies straight on.
void SteerMissile(Projectile& m) {
  m.SteerX = 0;
  m.SteerY = 0;
  int target = NearestEnemy(m);
  if (target != 0) {
    double dx = Enemies[target].X - m.X;
    double dy = Enemies[target].Y - m.Y;
    double distance = std::sqrt(dx * dx + dy * dy);
    if (distance > 0) {
      m.SteerX = MissilePull * dx / distance;
      m.SteerY = MissilePull * dy / distance;
    }
  }
  m.VelocityX += m.SteerX;
  m.VelocityY += m.SteerY;
  double v = std::sqrt(m.VelocityX * m.VelocityX + m.VelocityY * m.VelocityY);
  m.VelocityX = MissileSpeed * m.VelocityX / v;
  m.VelocityY = MissileSpeed * m.VelocityY / v;
}

void OpenMissileExplosion(const Projectile& m) {
  // Kept: nineteen entries take turns; when all of them burn, entry 20 is taken over.
  int n = FirstFreeEntry(MissileExplosions, 19);
  if (n == 0) n = 20;
  MissileExplosions[n].Active = true;
  MissileExplosions[n].Frame = 1;
  MissileExplosions[n].X = Nearest(m.X + 3);
  MissileExplosions[n].Y = Nearest(m.Y - 3);
  SpawnSprite("vzryvr", n);
}

// Kept: the hit test still runs for a missile that has just left the field, and goes on over
// the remaining enemies with a missile already parked.
void MissileHits(Projectile& m) {
  for (int e = 1; e <= EnemySlots; ++e) {
    Enemy& enemy = Enemies[e];
    if (!enemy.Alive) continue;
    if (!(std::fabs(m.X - enemy.X - 5) < 19 && std::fabs(m.Y - enemy.Y - 5) < 19)) continue;
    OpenMissileExplosion(m);
    enemy.HitPoints -= MissileLauncher.Damage;
    if (enemy.HitPoints < 1)
      DestroyEnemy(e);
    else
      MakeSmallExplosion(enemy.X, enemy.Y);
    m.Active = false;
    m.X = -100;
    m.Y = -100;
  }
}

void FlyMissile(Projectile& m) {
  // Flying home, the missile is ended without a blast (no enemy is left to meet).
  if (GameState == ReturnToBase) m.Active = false;
  SteerMissile(m);
  m.X += m.VelocityX;
  m.Y += m.VelocityY;
  if (m.X < -50 || m.X > FieldWidth + 50 || m.Y < -50 || m.Y > FieldHeight + 50) m.Active = false;
  MissileHits(m);
}

void BlastTorpedo() {
  Projectile& t = Torpedo;
  ExplodeTorpedo();
  for (int f = 1; f <= EnemySlots; ++f) {
    Enemy& enemy = Enemies[f];
    if (!enemy.Alive || std::fabs(enemy.X - t.X) >= 60 || std::fabs(enemy.Y - t.Y) >= 60) continue;
    enemy.HitPoints -= TorpedoTube.Damage;
    if (enemy.HitPoints < 1)
      DestroyEnemy(f);
    else
      MakeSmallExplosion(enemy.X, enemy.Y);
  }
  // A torpedo sent off point-blank hurts its own ship.
  if (std::fabs(t.Y - Ship.Y) < 40 && std::fabs(t.X - Ship.X) < 30) {
    Ship.Energy -= 3;
    if (Ship.Energy < 1) LoseShip();
    UpdateStatusPanel();
  }
  t.Active = false;
  t.Y = -100;
}

}  // namespace

void AutoFire() {
  if (!FireHeld || GameState != Battle || PauseBanner.Active) return;
  ActiveShellCount = 0;
  for (int i = 1; i <= ShellLimit; ++i)
    if (PlayerShells[i].Active) ++ActiveShellCount;
  if (ActiveShellCount < ShellLimit && Ship.ShellCount > 0 &&
      GameClock - Ship.LastShotTime > Ship.FireInterval)
    FireGun();
}

void LaunchFreeMissiles() {
  for (int slot = 1; slot <= MissileCapacity; ++slot)
    if (!Missiles[slot].Active && Ship.*MissileLauncher.Stock > 0) LaunchMissile(slot);
}

void MissileLaunch() {
  if (HeavyFireHeld && GameState == Battle && HeavyWeapon == MissileLauncher.Heavy &&
      !PauseBanner.Active)
    LaunchFreeMissiles();
}

void LaunchTorpedoIfReady() {
  if (!Torpedo.Active && Ship.*TorpedoTube.Stock > 0) LaunchTorpedo();
}

void TorpedoLaunch() {
  if (HeavyFireHeld && GameState == Battle && HeavyWeapon == TorpedoTube.Heavy &&
      !PauseBanner.Active)
    LaunchTorpedoIfReady();
}

void LaunchByKey(const PlayerWeapon& weapon) {
  if (&weapon == &MissileLauncher) LaunchFreeMissiles();
  if (&weapon == &TorpedoTube) LaunchTorpedoIfReady();
}

void LaunchMissile(int slot) {
  PlaySound(MissileLauncher.Sound);
  // Mended: the missile starts at the ship. MoveMissiles keeps the second slot there only while two
  // are in stock, so the last missile of three, launched from the second slot after a hit left it
  // parked at (-100, -100), would otherwise start off the field and end unseen at once.
  PlaceAtRest(slot);
  Projectile& m = Missiles[slot];
  m.Active = true;
  m.VelocityX = 0;
  m.VelocityY = -6;
  m.SteerX = 0;
  m.SteerY = 0;
  --(Ship.*MissileLauncher.Stock);
  UpdateStatusPanel();
  SpawnSprite(MissileLauncher.Sprite, slot);
}

void LaunchTorpedo() {
  PlaySound(TorpedoTube.Sound);
  Torpedo.Active = true;
  Torpedo.X = Ship.X + 9;
  Torpedo.Y = Ship.Y + 10;
  Torpedo.VelocityX = 0;
  Torpedo.VelocityY = -1;
  Torpedo.SteerX = 0;
  Torpedo.SteerY = -0.1;
  --(Ship.*TorpedoTube.Stock);
  UpdateStatusPanel();
  SpawnSprite(TorpedoTube.Sprite, 1);  // the torpedo is a single record: its index is not read
}

void MovePlayerShells() {
  for (int i = 1; i <= ShellLimit; ++i) {
    Projectile& shell = PlayerShells[i];
    if (!shell.Active) continue;
    shell.X += shell.VelocityX;
    shell.Y += shell.VelocityY;
    if (shell.Y < -5) {
      shell.Y = 1000;
      shell.Active = false;
      ++MissCount;
    }
  }
  ShellHits();
}

void MoveMissiles() {
  // Missiles at rest wait at the ship, the second only while a second one is in stock.
  if (!Missiles[1].Active) PlaceAtRest(1);
  if (!Missiles[2].Active && Ship.MissileCount > 1) PlaceAtRest(2);
  for (int slot = 1; slot <= MissileCapacity; ++slot)
    if (Missiles[slot].Active) FlyMissile(Missiles[slot]);
}

void MoveTorpedo() {
  Projectile& t = Torpedo;
  if (!t.Active) {
    t.X = Ship.X + 5;
    t.Y = Ship.Y + 7;
    return;
  }
  // Flying home, the torpedo is ended without a blast (no enemy is left to set it off).
  if (GameState == ReturnToBase) t.Active = false;
  t.VelocityX += t.SteerX;
  t.VelocityY += t.SteerY;
  t.X += t.VelocityX;
  t.Y += t.VelocityY;
  if (t.Y < -20) t.Active = false;
  // Kept: after a blast the pass goes on with the torpedo parked above the field.
  for (int e = 1; e <= EnemySlots; ++e) {
    const Enemy& enemy = Enemies[e];
    if (enemy.Alive && std::fabs(t.X - enemy.X - 5) < 19 && std::fabs(t.Y - enemy.Y - 5) < 19)
      BlastTorpedo();
  }
}
