#include "menus/shop.h"

#include "missions/waves.h"
#include "presentation/text.h"
#include "sound/sound.h"
#include "world/kinds.h"
#include "world/window.h"
#include "world/world.h"

namespace {

void BuyItem(const ShopEntry& item) {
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

// An entry outside the shop's does nothing.
void ShopPurchase() {
  if (ShopCursor < 0 || ShopCursor >= static_cast<int16_t>(ShopEntries.size())) return;
  const ShopEntry& entry = ShopEntries[static_cast<size_t>(ShopCursor)];
  if (entry.Launch)
    LaunchNextMission();
  else
    BuyItem(entry);
}
