#include "missions/new_game.h"

#include "missions/waves.h"
#include "presentation/sprite.h"
#include "world/random.h"
#include "world/window.h"
#include "world/world.h"

namespace {

void StartTimers() {
  StartBattleTimers();
  Window->Timer(4).SetEnabled(true);
}

void FitOutShip() {
  Ship.X = 100;
  Ship.Y = FieldHeight - 50;
  Ship.VelocityX = 0;
  Ship.VelocityY = 0;
  Ship.Speed = 2.5;
  Ship.Lives = 3;
  Ship.Active = true;
  Ship.Energy = FullEnergy;
  Ship.EnergyPending = 0;
  Ship.MissileCount = 0;
  Ship.TorpedoCount = 0;
  Ship.ShellCount = ShellStock;
  Ship.FireInterval = 0.55;
  Ship.LastShotTime = 0;
  Ship.DiamondCount = 0;
}

// Parked shells lie below the ship, out of every enemy's way.
void ParkPlayerShells() {
  for (Projectile& shell : PlayerShells) {
    shell.X = Ship.X;
    shell.Y = Ship.Y + 1000;
    shell.Active = false;
  }
}

template <int N>
void ParkEnemyShells(Table<Projectile, N>& shells) {
  for (Projectile& shell : shells) {
    shell.X = -100;
    shell.Y = -100;
    shell.Active = false;
  }
}

void ResetEnemyFire() {
  EnemyShellCount = 0;
  EnemyShellLimit = 7;
  EnemyShell2Count = 0;
  EnemyShell2Limit = 10;
  EnemyShell3Count = 0;
  EnemyShell3Limit = 4;
  ParkEnemyShells(EnemyShells);
  ParkEnemyShells(EnemyShells2);
  ParkEnemyShells(EnemyShells3);
}

// Kept: the first five stars get no sprite here: the wave start shows the first three anew, and the
// other two stay unseen until they fall out and are born again.
void ScatterFirstStars() {
  StarCount = 50;
  for (int j = 1; j <= 5; ++j) {
    Star& s = Stars[j];
    s.X = Random(600);
    s.Y = Random(500);
    s.Active = true;
    s.Image = Random(3);
    s.Speed = Random(10) / 10.0 + 0.5;
  }
}

void SetBanner(Effect& banner, int32_t x, int32_t y, int32_t frame) {
  banner.X = x;
  banner.Y = y;
  banner.Frame = frame;
  banner.Active = false;
}

void ClearEffects() {
  for (Effect& explosion : EnemyExplosions) explosion.Active = false;
  ShipExplosion.Active = false;
  TorpedoExplosion.Active = false;
  SetBanner(AlertBanner, 200, 200, 0);
  SetBanner(PauseBanner, 210, 170, 0);
  SetBanner(ReturnBanner, 170, 170, 1);
  SetBanner(ArrivalBanner, 165, 240, 1);
}

}  // namespace

// What a new game leaves alone carries over from the game before: the other explosions and
// bonus signs, stars 6 .. 50, the enemy entries wave 1 does not use, HoldLength and HoldTicks.
void NewGame() {
  GameClock = 0;
  StartTimers();
  LoadMissionRows();
  Ship.Score = 0;
  Ship.LifeScoreMark = 0;
  WaveIndex = 0;
  MaxAttackers = 3;
  FitOutShip();
  ActiveShellCount = 0;
  ShellLimit = 100;
  ShellSpeed = -4.0;
  HeavyWeapon = 1;
  ShowShip();
  MissCount = HitCount = KillCount = EscapedCount = 0;
  ParkPlayerShells();
  for (Projectile& missile : Missiles) missile.Active = false;
  Torpedo.Active = false;
  ResetEnemyFire();
  for (Pickup& diamond : Diamonds) diamond.Active = false;
  ScatterFirstStars();
  MeteorShower = false;
  for (Projectile& meteor : Meteors) meteor.Active = false;
  HoldPending = false;
  ClearEffects();
  StartWave();
}
