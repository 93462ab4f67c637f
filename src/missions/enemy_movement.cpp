#include "missions/enemy_movement.h"

#include <cmath>
#include <numbers>

#include "missions/waves.h"
#include "world/kinds.h"
#include "world/world.h"

namespace {

constexpr double WobbleStep = 10.0 / 21.0;
// Closer than this above the ship's top, an attacker gives up steering up and down and falls
// through, so that it leaves at the bottom.
constexpr double LowMargin = 25;
constexpr double FallPull = 0.15;
constexpr double SidestepWindow = 9;
constexpr double EscapeMargin = 20;

// An idle enemy circles its formation place; i² puts neighbours out of step.
void Wobble(int i) {
  Enemy& e = Enemies[i];
  const double phi = EnemyKindOf(e.Type).Circling * 2 * std::numbers::pi * GameClock + i * i;
  e.X += std::cos(phi) * WobbleStep;
  e.Y += std::sin(phi) * WobbleStep;
}

void SteerAtShip(Enemy& e) {
  const double a = EnemyKindOf(e.Type).Pull;
  const double dx = Ship.X - e.X;
  const double dy = Ship.Y - e.Y;
  const double d = std::sqrt(dx * dx + dy * dy);
  // Mended: right on the ship's point there is no direction to pull in: no pull this tick.
  e.SteerX = d > 0 ? a * dx / d : 0;
  e.SteerY = d > 0 ? a * dy / d : 0;
  e.VelocityX += e.SteerX;
  if (e.Y > Ship.Y - LowMargin) e.SteerY = FallPull;
  e.VelocityY += e.SteerY;
}

// A sidestepping type jumps aside when it comes over the ship's line.
void Sidestep(Enemy& e, double top_speed) {
  const double off = e.X - Ship.X;
  if (std::abs(off) < SidestepWindow) e.VelocityX = top_speed * off / (std::abs(off) + 0.1);
}

void CapSpeed(Enemy& e, double top_speed) {
  const double speed = std::sqrt(e.VelocityX * e.VelocityX + e.VelocityY * e.VelocityY);
  if (speed <= top_speed) return;
  e.VelocityX *= top_speed / speed;
  e.VelocityY *= top_speed / speed;
}

void FollowLeader(int leader, int first_follower) {
  const Enemy& lead = Enemies[leader];
  if (!lead.Attacking || !lead.Alive) return;
  for (int f = first_follower; f < first_follower + 3; ++f) {
    Enemies[f].VelocityX = lead.VelocityX;
    Enemies[f].VelocityY = lead.VelocityY;
  }
}

void Escape(Enemy& e) {
  e.Alive = false;
  e.Attacking = false;
  EnemiesLeft -= 1;
  EscapedCount += 1;
}

// Kept: the followers are given their leader's velocity after every attacker's update, so one
// processed before its leader flies with the leader's velocity of the tick before.
void Attack(int i) {
  Enemy& e = Enemies[i];
  const EnemyKind& kind = EnemyKindOf(e.Type);
  const double top_speed = kind.TopSpeed;
  SteerAtShip(e);
  if (kind.Sidesteps) Sidestep(e, top_speed);
  CapSpeed(e, top_speed);
  if (EnemySlots == GroupWaveSize) {
    FollowLeader(LeftLeader, LeftFollowers);
    FollowLeader(RightLeader, RightFollowers);
  }
  e.X += e.VelocityX;
  e.Y += e.VelocityY;
  if (e.Y > FieldHeight + EscapeMargin) Escape(e);
}

}  // namespace

void MoveEnemies() {
  for (int i = 1; i <= EnemySlots; ++i) {
    if (Enemies[i].Alive && !Enemies[i].Attacking) Wobble(i);
  }
  for (int i = 1; i <= EnemySlots; ++i) {
    if (Enemies[i].Attacking) Attack(i);
  }
}
