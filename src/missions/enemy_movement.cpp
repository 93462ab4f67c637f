#include "missions/enemy_movement.h"

#include <cmath>
#include <numbers>

#include "missions/waves.h"
#include "world/world.h"

namespace {

struct Flight {
  double TopSpeed, Pull;
};

Flight FlightOf(int32_t type) {
  switch (type) {
    case 1:
      return {2.0, 0.1};
    case 2:
      return {3.5, 0.1};
    case 3:
      return {1.5, 0.2};
    case 4:
      return {3.5, 0.1};
    case 5:
      return {2.0, 0.3};
    case 6:
      return {2.5, 0.15};
    default:
      return {2.5, 0.15};  // type 7
  }
}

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
  const double phi = (e.Type / 7.0 + 1) * 2 * std::numbers::pi * GameClock + i * i;
  e.X += std::cos(phi) * WobbleStep;
  e.Y += std::sin(phi) * WobbleStep;
}

void SteerAtShip(Enemy& e) {
  const double a = FlightOf(e.Type).Pull;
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

// A type 3 jumps aside when it comes over the ship's line.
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
  const double top_speed = FlightOf(e.Type).TopSpeed;
  SteerAtShip(e);
  if (e.Type == 3) Sidestep(e, top_speed);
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

double EnemyTopSpeed(int32_t type) {
  return FlightOf(type).TopSpeed;
}
