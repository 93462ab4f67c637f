#include "menus/shop.h"

#include <array>

#include "missions/waves.h"
#include "presentation/text.h"
#include "sound/sound.h"
#include "world/window.h"
#include "world/world.h"

namespace {

// One upgrade on sale: its price in diamonds, the limit past which it is refused, its effect.
struct ShopItem {
  int32_t Price;
  bool (*AtLimit)();
  void (*Buy)();
};

bool NoLimit() {
  return false;
}

// By ShopCursor 0..6; item 7 is the launch. The limits are compared as they always were, in
// floating point: the fire interval steps down by 0.1 to about 0.05 and no further.
const std::array<ShopItem, 7> ShopItems = {{
    {5, [] { return Ship.Energy + Ship.EnergyPending >= 15; }, [] { Ship.EnergyPending += 1; }},
    {20, [] { return ShellSpeed <= -6.0; }, [] { ShellSpeed -= 0.5; }},
    {20, [] { return Ship.FireInterval <= 0.1; }, [] { Ship.FireInterval -= 0.1; }},
    {20, [] { return Ship.Speed >= 4.0; }, [] { Ship.Speed += 0.5; }},
    {10, NoLimit, [] { Ship.MissileCount += 10; }},
    {10, NoLimit, [] { Ship.TorpedoCount += 5; }},
    {100, NoLimit, [] { Ship.Lives += 1; }},
}};

constexpr int16_t LaunchItem = 7;

void BuyItem(const ShopItem& item) {
  if (Ship.DiamondCount < item.Price || item.AtLimit()) {
    PlaySound("otkaz");
    return;
  }
  item.Buy();
  Ship.DiamondCount -= item.Price;
  PlaySound("uluch");
  UpdateStatusPanel();
}

// The ship leaves the base: a short hold, then the first wave of the next mission. The
// missiles, torpedoes and diamonds go along; the shells are filled up for every mission.
void LaunchNextMission() {
  StartBattleTimers();
  HoldPending = true;
  HoldLength = 1;
  StartWave();
  GameState = Battle;
  MissCount = 0;
  KillCount = 0;
  EscapedCount = 0;
  HitCount = 0;
  Ship.ShellCount = ShellStock;
  // The refill bought here is paid out in battle; its sound tells the player it is coming.
  if (Ship.Energy < FullEnergy && Ship.EnergyPending > 0) PlaySound("energy");
}

}  // namespace

void ShopPurchase() {
  if (ShopCursor == LaunchItem) {
    LaunchNextMission();
  } else if (ShopCursor >= 0 && ShopCursor < static_cast<int16_t>(ShopItems.size())) {
    BuyItem(ShopItems[ShopCursor]);
  }
}
