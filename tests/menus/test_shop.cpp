// The base between two missions: upgrades for diamonds, and the launch into the next mission.
#include <gtest/gtest.h>

#include <string>

#include "presentation/text.h"
#include "sound/sound.h"
#include "support/game_fixture.h"
#include "world/world.h"

namespace {

constexpr char Enter = 13;

// Purchases go through the real key handler: a test sets ShopCursor and sends Enter. Items 0 to 6
// are goods and item 7 is the launch.
class ShopTest : public GameTest {
 protected:
  // Home after mission 1 with the ship as a new game leaves it.
  void SetUp() override {
    // The fixture must be set up first, as the lines below use its window and its world.
    GameTest::SetUp();
    MenuItem = 1;
    Backend().SendChar(Enter);
    // Wave 5 ends the first mission, so a launch from here goes on to wave 6.
    WaveIndex = 5;
    EnemiesLeft = 0;
    Form().Timer1.SetEnabled(false);
    Form().Timer2.SetEnabled(false);
    GameState = AtBase;
  }

  // Enter on the item; true when it was sold.
  bool Buy(int16_t item) {
    ShopCursor = item;
    // The counts are taken before the key, because requests add up over the test; only the
    // difference tells what this Enter did.
    const int refusals = SoundRequests("otkaz");
    const int upgrades = SoundRequests("uluch");
    Backend().SendChar(Enter);
    const bool sold = SoundRequests("uluch") == upgrades + 1;
    // The two sides must differ: a key that asked for both sounds, or for neither, makes them
    // equal and fails, so the result of Buy is never ambiguous.
    EXPECT_NE(sold, SoundRequests("otkaz") == refusals + 1) << "one sound or the other";
    return sold;
  }

  // Purchases of the item accepted in a row before the first refusal.
  int SalesUntilRefused(int16_t item) {
    // The cap of 50 ends the loop even if an item had lost its limit. The refused purchase at the
    // end is not counted.
    int sales = 0;
    while (sales < 50 && Buy(item)) ++sales;
    return sales;
  }
};

TEST_F(ShopTest, FourDiamondsBuyNothing) {
  for (int16_t item = 0; item <= 6; ++item) {
    SCOPED_TRACE(item);
    // The cheapest item costs 5, so 4 is one diamond short of anything on sale.
    Ship.DiamondCount = 4;
    // A copy from before the key, to show that a refusal leaves the stocks and the upgrades as
    // they were.
    const ShipRecord ship = Ship;
    const double shell_speed = ShellSpeed;
    EXPECT_FALSE(Buy(item));
    EXPECT_EQ(Ship.DiamondCount, 4);
    EXPECT_EQ(Ship.EnergyPending, ship.EnergyPending);
    EXPECT_EQ(ShellSpeed, shell_speed);
    EXPECT_EQ(Ship.FireInterval, ship.FireInterval);
    EXPECT_EQ(Ship.Speed, ship.Speed);
    EXPECT_EQ(Ship.MissileCount, ship.MissileCount);
    EXPECT_EQ(Ship.TorpedoCount, ship.TorpedoCount);
    EXPECT_EQ(Ship.Lives, ship.Lives);
  }
  EXPECT_EQ(GameState, AtBase);
}

TEST_F(ShopTest, PricesAndLimitsFromTheStartValues) {
  const struct {
    const char* item_name;
    int16_t item;
    int price;
    int sales;  // before the first refusal, with diamonds to spare
    double (*value)();
    double last;  // the value the last sale leaves
  } cases[] = {
      {"energy", 0, 5, 5, [] { return double(Ship.EnergyPending); }, 5},
      {"shell speed", 1, 20, 4, [] { return ShellSpeed; }, -6.0},
      {"rate of fire", 2, 20, 5, [] { return Ship.FireInterval; }, 0.05},
      {"ship speed", 3, 20, 3, [] { return Ship.Speed; }, 4.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item_name);
    // All start values are set again for each row, so the rows do not depend on their order.
    Ship.Energy = 10;
    Ship.EnergyPending = 0;
    ShellSpeed = -4.0;
    Ship.FireInterval = 0.55;
    Ship.Speed = 2.5;
    Ship.DiamondCount = 1000;
    EXPECT_EQ(SalesUntilRefused(c.item), c.sales);
    // The refused purchase costs nothing: five energy sales leave 975 diamonds, four of shell
    // speed 920.
    EXPECT_EQ(Ship.DiamondCount, 1000 - c.sales * c.price);
    // Repeated steps of 0.1 are not exact in binary, hence the tolerance.
    EXPECT_NEAR(c.value(), c.last, 1e-9);
  }
}

TEST_F(ShopTest, TheEnergyLimitCountsWhatIsStillToBePaidOut) {
  // 12 and 2 make 14, so one sale reaches 15 and the next is refused although 95 diamonds remain.
  Ship.Energy = 12;
  Ship.EnergyPending = 2;
  Ship.DiamondCount = 100;
  EXPECT_TRUE(Buy(0));
  EXPECT_FALSE(Buy(0));
  EXPECT_EQ(Ship.EnergyPending, 3);
}

TEST_F(ShopTest, ThePriceMayTakeTheLastDiamond) {
  Ship.DiamondCount = 5;
  EXPECT_TRUE(Buy(0));
  EXPECT_EQ(Ship.DiamondCount, 0);
  Ship.DiamondCount = 100;
  EXPECT_TRUE(Buy(6));
  EXPECT_EQ(Ship.DiamondCount, 0);
  EXPECT_EQ(Ship.Lives, 4);
}

TEST_F(ShopTest, StocksAndShipsHaveNoLimit) {
  // The exact price of everything bought below, 1800 diamonds: 30 missile packs and 30 torpedo
  // packs at 10, and 12 ships at 100.
  Ship.DiamondCount = 10 * 30 + 10 * 30 + 100 * 12;
  for (int i = 0; i < 30; ++i) {
    ASSERT_TRUE(Buy(4));
    ASSERT_TRUE(Buy(5));
  }
  for (int i = 0; i < 12; ++i) ASSERT_TRUE(Buy(6));
  // Ten missiles and five torpedoes a pack; the twelve ships add to the three of a new game.
  EXPECT_EQ(Ship.MissileCount, 300);
  EXPECT_EQ(Ship.TorpedoCount, 150);
  EXPECT_EQ(Ship.Lives, 15);
  EXPECT_EQ(Ship.DiamondCount, 0);
  // This refusal is for want of diamonds, not because of a limit.
  EXPECT_FALSE(Buy(4));
}

TEST_F(ShopTest, APurchaseRedrawsThePanel) {
  Ship.DiamondCount = 10;
  const int32_t generation = TextGeneration;
  ASSERT_TRUE(Buy(4));
  EXPECT_NE(TextGeneration, generation);
  // The ">" marks the item under the cursor, item 4 here; the ten missiles just bought already
  // show.
  EXPECT_EQ(Line(170), ">!x10");
  EXPECT_EQ(Line(230), "+x0");
}

TEST_F(ShopTest, TheLaunchStartsTheNextMissionAfreshButKeepsTheStocks) {
  // Values that a new mission does not start with, so that each reset, and each stock kept, can be
  // told from a field left alone.
  HitCount = 40;
  MissCount = 200;
  KillCount = 150;
  EscapedCount = 5;
  Ship.ShellCount = 12;
  Ship.MissileCount = 7;
  Ship.TorpedoCount = 3;
  Ship.DiamondCount = 9;
  const int energy_sounds = SoundRequests("energy");
  ShopCursor = 7;
  Backend().SendChar(Enter);
  EXPECT_EQ(GameState, Battle);
  EXPECT_EQ(WaveIndex, 6);
  EXPECT_EQ(EnemiesLeft, 30);
  EXPECT_TRUE(Form().Timer1.Enabled());
  EXPECT_TRUE(Form().Timer2.Enabled());
  EXPECT_TRUE(Form().Timer3.Enabled());
  EXPECT_TRUE(HoldPending);
  EXPECT_EQ(HoldLength, 1);
  EXPECT_EQ(HitCount, 0);
  EXPECT_EQ(MissCount, 0);
  EXPECT_EQ(KillCount, 0);
  EXPECT_EQ(EscapedCount, 0);
  EXPECT_EQ(Ship.ShellCount, 1000);
  EXPECT_EQ(Ship.MissileCount, 7);
  EXPECT_EQ(Ship.TorpedoCount, 3);
  EXPECT_EQ(Ship.DiamondCount, 9);
  // The ship comes from a new game with no refill pending, so the launch is silent.
  EXPECT_EQ(SoundRequests("energy"), energy_sounds) << "nothing to refill";
}

TEST_F(ShopTest, TheLaunchAnnouncesAPendingRefill) {
  const struct {
    int energy, pending;
    // The sound needs both a refill pending and energy short of full: 10 with 2 pending is silent,
    // and so is 7 with none.
    bool sound;
  } cases[] = {{7, 3, true}, {10, 2, false}, {7, 0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.energy) + "+" + std::to_string(c.pending));
    // The launch of the case before has moved on to the battle, where Enter does nothing.
    GameState = AtBase;
    Ship.Energy = c.energy;
    Ship.EnergyPending = c.pending;
    const int energy_sounds = SoundRequests("energy");
    ShopCursor = 7;
    Backend().SendChar(Enter);
    EXPECT_EQ(SoundRequests("energy"), energy_sounds + (c.sound ? 1 : 0));
  }
}

}  // namespace
