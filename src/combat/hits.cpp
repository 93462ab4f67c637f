#include "combat/hits.h"

#include <cmath>

#include "presentation/sprite.h"
#include "presentation/text.h"
#include "sound/sound.h"
#include "world/entries.h"
#include "world/kinds.h"
#include "world/random.h"
#include "world/world.h"

namespace {

// The enemy's explosion stands where the enemy was hit. With every entry burning nothing new
// is shown; a wave never has more enemies than the table has entries.
void OpenEnemyExplosion(const Enemy& enemy) {
  int n = FirstFreeEntry(EnemyExplosions);
  if (n == 0) return;  // Mended: with every entry burning nothing new is shown
  EnemyExplosions[n].Active = true;
  EnemyExplosions[n].X = Nearest(enemy.X);
  EnemyExplosions[n].Y = Nearest(enemy.Y);
  EnemyExplosions[n].Frame = 1;
  SpawnSprite("vzryven", n);
}

// An attacking type 6 is worth 100 and shows the bonus sign over its wreck.
void AwardBonus(Enemy& enemy) {
  enemy.ScoreValue = 100;
  int b = FirstFreeEntry(Bonuses);
  if (b == 0) return;  // Mended: no sign when every entry shows one
  Bonuses[b].X = Nearest(enemy.X);
  Bonuses[b].Y = Nearest(enemy.Y);
  Bonuses[b].Frame = 0;
  Bonuses[b].Active = true;
  SpawnSprite("bonus1", b);
}

void Park(Projectile& p) {
  p.X = -100;
  p.Y = -100;
}

bool ShellLeftField(const Projectile& s) {
  return s.X < -20 || s.X > FieldWidth + 20 || s.Y < -20 || s.Y > FieldHeight + 20;
}

bool ShellMeetsShip(const Projectile& s) {
  return std::fabs(s.X - Ship.X - 12) < 12 && std::fabs(s.Y - Ship.Y - 17) < 17;
}

// Kept: the enemies' plain shells and laser bolts hurt the ship only in battle; fan and burst
// shells hurt it in every state the logic step runs in, on the way home and after the game too.
template <int N>
void MoveShellTable(Table<Projectile, N>& shells, int32_t& count, bool hits_ship, bool is_plain) {
  for (int i = 1; i <= N; ++i) {
    Projectile& s = shells[i];
    if (!s.Active) continue;
    s.X += s.VelocityX;
    s.Y += s.VelocityY;
    if (ShellLeftField(s)) {
      s.Active = false;
      --count;
      Park(s);
    }
    if (!hits_ship || !ShellMeetsShip(s)) continue;
    if (!is_plain) PlaySound("vzryvsn");
    s.Active = false;
    --count;
    Ship.Energy -= (is_plain && s.Kind != 4) ? 1 : 2;
    MakeSmallExplosion(s.X, s.Y);
    Park(s);
    UpdateStatusPanel();
  }
}

void CrushEnemies(const Projectile& m) {
  for (int e = 1; e <= EnemySlots; ++e) {
    Enemy& enemy = Enemies[e];
    if (!enemy.Alive) continue;
    if (std::fabs(m.X - enemy.X - 2) < 22 && std::fabs(m.Y - enemy.Y - 7) < 27) {
      enemy.HitPoints -= 10;
      if (enemy.HitPoints < 1) BlastEnemy(e);
    }
  }
}

// A meteor meeting the torpedo blows it up; that explosion hurts nobody.
void MeteorMeetsTorpedo(Projectile& m) {
  if (!(std::fabs(Torpedo.X - m.X - 10) < 15 && std::fabs(Torpedo.Y - m.Y - 10) < 15 &&
        Torpedo.Active))
    return;
  ExplodeTorpedo();
  Torpedo.Active = false;
  Torpedo.Y = -500;
  m.Active = false;
}

}  // namespace

void ExplodeTorpedo() {
  PlaySound("vzryvt");
  TorpedoExplosion.Active = true;
  TorpedoExplosion.Frame = 1;
  TorpedoExplosion.X = Nearest(Torpedo.X - 20);
  TorpedoExplosion.Y = Nearest(Torpedo.Y - 20);
  SpawnSprite("vzryvt", 1);
}

void MakeSmallExplosion(double x, double y) {
  PlaySound("vzryvsn");
  // Kept: thirteen entries take turns; when all of them burn, entry 14 is taken over. 15 stays
  // unused.
  int n = FirstFreeEntry(ShellExplosions, 13);
  if (n == 0) n = 14;
  ShellExplosions[n].Active = true;
  ShellExplosions[n].Frame = 1;
  ShellExplosions[n].X = Nearest(x);
  ShellExplosions[n].Y = Nearest(y);
  SpawnSprite("vzryvsn", n);
}

void DestroyEnemy(int e) {
  Enemy& enemy = Enemies[e];
  const EnemyKind& kind = EnemyKindOf(enemy.Type);
  PlaySound("vzryven");
  OpenEnemyExplosion(enemy);
  if (Random(5) + 1 <= kind.Drop) DropDiamond(Nearest(enemy.X), Nearest(enemy.Y), DiamondKind);
  if (kind.Bonus && enemy.Attacking) AwardBonus(enemy);
  enemy.X = -100;
  enemy.Y = -100;
  enemy.Attacking = false;
  enemy.Alive = false;
  --EnemiesLeft;
  Ship.Score += enemy.ScoreValue;
  ++KillCount;
  UpdateStatusPanel();
}

void BlastEnemy(int e) {
  Enemy& enemy = Enemies[e];
  PlaySound("vzryven");
  OpenEnemyExplosion(enemy);
  // Crushed by a meteor: no score, no drop, and no kill for the debriefing.
  enemy.X = -200;
  enemy.Y = -200;
  enemy.Attacking = false;
  enemy.Alive = false;
  --EnemiesLeft;
}

void DropDiamond(int32_t x, int32_t y, int32_t kind) {
  int i = FirstFreeEntry(Diamonds);
  if (i == 0) return;  // Mended: a full table drops nothing
  Diamonds[i].X = x;
  Diamonds[i].Y = y;
  Diamonds[i].Kind = kind;
  Diamonds[i].Active = true;
  SpawnSprite("almaz", i);
}

void LoseShip() {
  SpawnSprite("vzryvf", 1);  // it stands on the ship and reads no entry
  PlaySound("vzryvfl");
  Ship.Energy = FullEnergy;
  --Ship.Lives;
  // Kept: Frame is left alone; an explosion still running simply goes on.
  ShipExplosion.Active = true;
  if (Ship.Lives > 0) {
    Ship.Active = false;
    HoldPending = true;
    HoldLength = 2;
  }
  UpdateStatusPanel();
}

void ShowGameOver() {
  HoldPending = false;
  Ship.Active = false;
  GameState = GameOver;
  if (SoundEnabled && MusicOn) PlaySound("gameover");
  SpawnSprite("gameover", 1);
}

// Kept: in every state Timer2 runs in, GameOver included, where Lives goes below 0.
void SelfDestruct() {
  if (SelfDestructHeld) LoseShip();
}

void MoveEnemyShells() {
  MoveShellTable(EnemyShells, EnemyShellCount, GameState == Battle, true);
  MoveShellTable(EnemyShells2, EnemyShell2Count, true, false);
  MoveShellTable(EnemyShells3, EnemyShell3Count, true, false);
}

void MoveMeteors() {
  for (Projectile& m : Meteors) {
    if (!m.Active) continue;
    m.X += m.VelocityX;
    m.Y += m.VelocityY;
    CrushEnemies(m);
    // Kept: the rest runs even for a meteor that has just been used up here.
    if (std::fabs(m.Y - Ship.Y - 7) < 20 && std::fabs(m.X - Ship.X) < 20) {
      Ship.Energy = 0;
      m.Active = false;
    }
    MeteorMeetsTorpedo(m);
    if (m.Y > 500) m.Active = false;
  }
}
