/*
 * Finds enemy and weapon rows by number, and defines the shop's upgrades as function pairs that
 * read and change Ship and ShellSpeed directly. Buy never tests the limit itself, and the launch
 * row's two functions are null.
 */
#include "world/kinds.h"

#include <string>

#include "platform/error.h"

// Only a view: an array put here instead must outlive its use.
std::span<const EnemyKind> EnemyKinds = StockEnemyKinds;

const EnemyKind& EnemyKindOf(int32_t type) {
  // Type 0 must stop here, as 0 - 1 would wrap to a huge index.
  if (type < 1 || static_cast<size_t>(type) > EnemyKinds.size())
    throw platform::Error("Unknown enemy type " + std::to_string(type));
  return EnemyKinds[static_cast<size_t>(type) - 1];
}

const PlayerWeapon* HeavyWeaponRow(int16_t heavy) {
  // The gun's row has Heavy 0, so asking for 0 gives nullptr, not the gun.
  for (const PlayerWeapon& w : PlayerWeapons)
    if (w.Heavy != 0 && w.Heavy == heavy) return &w;
  return nullptr;
}

namespace {

bool NoLimit() {
  return false;
}

}  // namespace

// The limits are compared as they always were, in floating point: the fire interval steps down
// by 0.1 to about 0.05 and no further.
const std::array<ShopEntry, 8> ShopEntries = {{
    {5, [] { return Ship.Energy + Ship.EnergyPending >= 15; }, [] { Ship.EnergyPending += 1; },
     false},
    {20, [] { return ShellSpeed <= -6.0; }, [] { ShellSpeed -= 0.5; }, false},
    {20, [] { return Ship.FireInterval <= 0.1; }, [] { Ship.FireInterval -= 0.1; }, false},
    {20, [] { return Ship.Speed >= 4.0; }, [] { Ship.Speed += 0.5; }, false},
    {10, NoLimit, [] { Ship.MissileCount += 10; }, false},
    {10, NoLimit, [] { Ship.TorpedoCount += 5; }, false},
    {100, NoLimit, [] { Ship.Lives += 1; }, false},
    {0, nullptr, nullptr, true},
}};
