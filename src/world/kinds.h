#pragma once
// The game's kinds as tables, one row each: the enemy types (world/enemy_kinds.h), the player's
// weapons, the entries of the menu and of the base's shop. Every rule that asks what a kind is
// or does reads its row here, so a kind is described in one place.
#include <array>
#include <cstdint>
#include <string_view>

#include "world/enemy_kinds.h"
#include "world/world.h"

// The numbers of HeavyWeapon: the weapon Ctrl launches, chosen with Up and Down.
constexpr int16_t MissileWeapon = 1;
constexpr int16_t TorpedoWeapon = 2;

// One of the player's weapons.
struct PlayerWeapon {
  int16_t Heavy;  // its HeavyWeapon, 0 for the gun on Space
  char Key;       // the character that launches it in battle, 0 for none
  int32_t ShipRecord::*Stock;
  std::string_view Sound;   // played at each launch
  std::string_view Sprite;  // the sprite kind of one in flight
  int32_t Damage;           // hit points it takes from an enemy it meets
};

// clang-format off
inline constexpr std::array<PlayerWeapon, 3> PlayerWeapons = {{
    {0,             0,   &ShipRecord::ShellCount,   "vystrel1", "sn",      1},
    {MissileWeapon, '1', &ShipRecord::MissileCount, "puskr",    "raketa",  10},
    {TorpedoWeapon, '2', &ShipRecord::TorpedoCount, "puskt",    "torpeda", 10},
}};
// clang-format on

inline constexpr const PlayerWeapon& Gun = PlayerWeapons[0];
inline constexpr const PlayerWeapon& MissileLauncher = PlayerWeapons[1];
inline constexpr const PlayerWeapon& TorpedoTube = PlayerWeapons[2];

// The heavy weapon of that HeavyWeapon number, or nullptr.
const PlayerWeapon* HeavyWeaponRow(int16_t heavy);

// What an entry of the menu does on Enter.
enum class MenuChoice { NewGame, MissionOrder, HallOfFame, Quit };

// The menu's entries by MenuItem, 1 first; Up and Down wrap round them.
inline constexpr std::array<MenuChoice, 4> MenuEntries = {
    MenuChoice::NewGame, MenuChoice::MissionOrder, MenuChoice::HallOfFame, MenuChoice::Quit};

// An entry of the base's shop: an upgrade for its price in diamonds, refused past its limit, or
// the launch into the next mission (no price, nothing bought).
struct ShopEntry {
  int32_t Price;
  bool (*AtLimit)();
  void (*Buy)();
  bool Launch;
};

// The shop's entries by ShopCursor, 0 first; Up and Down wrap round them.
extern const std::array<ShopEntry, 8> ShopEntries;
