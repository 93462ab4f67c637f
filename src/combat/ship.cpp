#include "combat/ship.h"

#include <cmath>

#include "combat/hits.h"
#include "presentation/sprite.h"
#include "presentation/text.h"
#include "sound/sound.h"
#include "world/random.h"
#include "world/world.h"

namespace {

// A star is born somewhere above the field; nine in eleven fall fast, the rest drift slowly.
void BornStar(int i) {
  Star& star = Stars[i];
  star.X = Random(450);
  star.Y = Random(300) - 300;
  star.Image = Random(5) + 1;
  star.Active = true;
  double r = Random(100) / 100.0;
  int32_t t = Random(11);
  star.Speed = t < 9 ? 5 * r : 0.5 * r;
  SpawnSprite("zvezda", i);
}

void SteerShip() {
  Ship.VelocityY = 0;
  if (RightHeld) Ship.VelocityX = Ship.Speed;
  // Left is tested last, so it wins when both arrows are held.
  if (LeftHeld) Ship.VelocityX = -Ship.Speed;
  if (!LeftHeld && !RightHeld) Ship.VelocityX = 0;
  Ship.X += Ship.VelocityX;
  if (Ship.X < 10) Ship.X = 10;
  if (Ship.X > FieldWidth - 50) Ship.X = FieldWidth - 50;
}

// Ramming costs shield but still counts as a kill.
// Kept: Alive is not looked at; the destroyed lie
// parked out of reach and the escaped below the field.
void RamEnemies() {
  for (int e = 1; e <= EnemySlots; ++e) {
    const Enemy& enemy = Enemies[e];
    if (std::fabs(enemy.X - Ship.X) < 22 && std::fabs((enemy.Y + 7) - (Ship.Y + 17)) < 24) {
      Ship.Energy -= 5;
      DestroyEnemy(e);
    }
  }
}

}  // namespace

void MoveStars() {
  // Only the stars dark at the start of the step are born, each at most once.
  for (int i = 1; i <= StarCount; ++i)
    if (!Stars[i].Active) BornStar(i);
  for (int i = 1; i <= StarCount; ++i)
    if (Stars[i].Active) Stars[i].Y += Stars[i].Speed;
  // Fifty pixels below the field a star goes out, to be born again on the next step.
  for (int i = 1; i <= StarCount; ++i)
    if (Stars[i].Y >= 500) Stars[i].Active = false;
}

void CollectPickups() {
  for (Pickup& diamond : Diamonds) {
    if (!diamond.Active) continue;
    if (diamond.Y > 600) diamond.Active = false;
    diamond.Y += 4;
    if (std::fabs(diamond.X - Ship.X) < 20 && std::fabs(diamond.Y - Ship.Y) < 20) {
      Ship.Score += 25;
      if (diamond.Kind == DiamondKind) {
        PlaySound("almaz");
        ++Ship.DiamondCount;
      }
      UpdateStatusPanel();
      diamond.Active = false;
    }
  }
}

void AwardExtraLife() {
  // One life per step: a big jump of score is paid out over the following steps.
  if (Ship.Score - Ship.LifeScoreMark < 5000) return;
  ++Ship.Lives;
  Ship.LifeScoreMark += 5000;
  PlaySound("zhizn");
  UpdateStatusPanel();
}

void MoveShip() {
  SteerShip();
  RamEnemies();
  if (Ship.Energy <= 0) LoseShip();
  if (Ship.Lives <= 0) ShowGameOver();
}

void EnergyRefill() {
  // It runs on during the hold, when the logic step stands still.
  if (Ship.EnergyPending <= 0 || GameState != Battle) return;
  ++Ship.Energy;
  --Ship.EnergyPending;
  UpdateStatusPanel();
}
