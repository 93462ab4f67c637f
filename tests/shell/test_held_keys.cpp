// Key-down and key-up: the held flags, the cursors with their clicks, the sound switches, F6.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "platform/keys.h"
#include "sound/sound.h"
#include "support/game_fixture.h"
#include "world/world.h"

namespace {

using namespace platform;

using HeldKeys = GameTest;

// One key and the global flag it must raise. The flag is held by address, so the test can both
// read it and tell it apart from the other flags.
struct FlagCase {
  const char* name;
  int key;
  bool* flag;
};

// The case as its test is named.
void PrintTo(const FlagCase& c, std::ostream* os) {
  *os << c.name;
}

class HeldFlag : public HeldKeys, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(HeldFlag, IsSetFromKeyDownToKeyUpOfItsKeyOnly) {
  const auto [name, key, flag] = GetParam();
  // The other held flags are watched too, so a key that raised a second flag would fail the test.
  bool* flags[] = {&LeftHeld, &RightHeld, &FireHeld, &HeavyFireHeld, &SelfDestructHeld};
  Backend().SendKeyDown(key);
  // The expected value comes from comparing addresses: for VK_LEFT only &LeftHeld equals flag, so
  // LeftHeld must be true and the other four false.
  for (bool* f : flags) EXPECT_EQ(*f, f == flag);
  Backend().SendKeyUp(VK_UP);  // another key's release leaves it held
  EXPECT_TRUE(*flag);
  Backend().SendKeyUp(key);
  for (bool* f : flags) EXPECT_FALSE(*f);
}

INSTANTIATE_TEST_SUITE_P(Keys, HeldFlag,
                         ::testing::Values(FlagCase{"Left", VK_LEFT, &LeftHeld},
                                           FlagCase{"Right", VK_RIGHT, &RightHeld},
                                           FlagCase{"Space", VK_SPACE, &FireHeld},
                                           FlagCase{"Ctrl", VK_CONTROL, &HeavyFireHeld},
                                           FlagCase{"F2", VK_F2, &SelfDestructHeld}));

// The state decides which cursor the arrows move: MenuItem in the menu, ShopCursor at the base.
// Here from and to are that cursor before and after all the presses.
struct CursorCase {
  int16_t state;
  int key;
  int presses;  // auto-repeated key-downs count as presses
  int16_t from, to;
};

void PrintTo(const CursorCase& c, std::ostream* os) {
  *os << (c.state == Menu ? "menu, " : "base, ") << (c.key == platform::VK_UP ? "Up" : "Down")
      << " x" << c.presses << " from " << c.from;
}

class Cursor : public HeldKeys, public ::testing::WithParamInterface<CursorCase> {};

TEST_P(Cursor, WrapsAroundAndClicksOnEveryPress) {
  const CursorCase& c = GetParam();
  GameState = c.state;
  int16_t& cursor = c.state == Menu ? MenuItem : ShopCursor;
  // The cursor of the other screen is parked at 1 and must still be there afterwards, so a key
  // that moved both would be caught.
  int16_t& other = c.state == Menu ? ShopCursor : MenuItem;
  cursor = c.from;
  other = 1;
  // Clicks are compared with the count before the presses, so earlier requests do not matter.
  const int clicks = SoundRequests("tumbler");
  for (int i = 0; i < c.presses; ++i) Backend().SendKeyDown(c.key);
  EXPECT_EQ(cursor, c.to);
  EXPECT_EQ(other, 1);
  EXPECT_EQ(SoundRequests("tumbler"), clicks + c.presses);
}

// The menu runs from 1 to 4 and the base from 0 to 7, both wrapping. Six Downs from 1 go 2, 3, 4,
// 1, 2, 3; nine Ups from 3 pass 0, go on to 7 and end on 2.
INSTANTIATE_TEST_SUITE_P(
    Screens, Cursor,
    ::testing::Values(CursorCase{Menu, VK_UP, 1, 1, 4}, CursorCase{Menu, VK_DOWN, 1, 4, 1},
                      CursorCase{Menu, VK_UP, 1, 3, 2}, CursorCase{Menu, VK_DOWN, 6, 1, 3},
                      CursorCase{AtBase, VK_UP, 1, 0, 7}, CursorCase{AtBase, VK_DOWN, 1, 7, 0},
                      CursorCase{AtBase, VK_DOWN, 1, 2, 3}, CursorCase{AtBase, VK_UP, 9, 3, 2}));

// Weapon 1 is the missiles and 2 the torpedo; to equals weapon where the key must change nothing.
struct WeaponCase {
  int16_t weapon;
  int missiles, torpedoes;
  int key;
  int16_t to;
};

void PrintTo(const WeaponCase& c, std::ostream* os) {
  *os << (c.weapon == 2 ? "torpedo" : "missiles") << ", stocks " << c.missiles << " " << c.torpedoes
      << ", " << (c.key == platform::VK_UP ? "Up" : "Down");
}

class WeaponSwitch : public HeldKeys, public ::testing::WithParamInterface<WeaponCase> {};

TEST_P(WeaponSwitch, ClicksOnlyWhenItSwitches) {
  const WeaponCase& c = GetParam();
  GameState = Battle;
  HeavyWeapon = c.weapon;
  Ship.MissileCount = c.missiles;
  Ship.TorpedoCount = c.torpedoes;
  // In battle the same arrows must leave the menu cursor alone; 2 is a value from which a step
  // either way would show.
  MenuItem = 2;
  const int clicks = SoundRequests("tumbler");
  Backend().SendKeyDown(c.key);
  EXPECT_EQ(HeavyWeapon, c.to);
  EXPECT_EQ(SoundRequests("tumbler"), clicks + (c.to != c.weapon ? 1 : 0));
  EXPECT_EQ(MenuItem, 2);
}

// Up asks for missiles and Down for the torpedo, and the switch needs stock of the weapon asked
// for: from 2 with 5 missiles Up gives 1, with none it stays at 2. Asking for the weapon already
// chosen is silent.
INSTANTIATE_TEST_SUITE_P(
    Stocks, WeaponSwitch,
    ::testing::Values(WeaponCase{2, 5, 0, VK_UP, 1}, WeaponCase{1, 5, 5, VK_UP, 1},
                      WeaponCase{2, 0, 5, VK_UP, 2}, WeaponCase{1, 0, 3, VK_DOWN, 2},
                      WeaponCase{2, 5, 5, VK_DOWN, 2}, WeaponCase{1, 5, 0, VK_DOWN, 1}));

// Counts the stop events of the whole log, whatever sound they belong to, so callers compare two
// readings.
int MusicStops(HeadlessBackend& backend) {
  const auto& log = backend.SoundLog();
  return static_cast<int>(
      std::count_if(log.begin(), log.end(), [](const SoundEvent& e) { return e.What == "stop"; }));
}

TEST_F(HeldKeys, F4TogglesMusicAndStopsItEitherWayF5TogglesEffects) {
  ASSERT_TRUE(SoundEnabled);  // the run directory's settings say "musik1"
  const int stops = MusicStops(Backend());
  Backend().SendKeyDown(VK_F4);
  EXPECT_FALSE(MusicOn);
  Backend().SendKeyDown(VK_F4);
  EXPECT_TRUE(MusicOn);
  // Switching off and switching on each log one stop, hence two more.
  EXPECT_EQ(MusicStops(Backend()), stops + 2);
  Backend().SendKeyDown(VK_F5);
  EXPECT_FALSE(EffectsOn);
  Backend().SendKeyDown(VK_F5);
  EXPECT_TRUE(EffectsOn);
}

TEST_F(HeldKeys, F4AndF5DoNothingWithoutSound) {
  SoundEnabled = false;
  // Both switches start false, so a toggle that ignored SoundEnabled would show as true.
  MusicOn = EffectsOn = false;
  const int stops = MusicStops(Backend());
  Backend().SendKeyDown(VK_F4);
  Backend().SendKeyDown(VK_F5);
  EXPECT_FALSE(MusicOn);
  EXPECT_FALSE(EffectsOn);
  EXPECT_EQ(MusicStops(Backend()), stops);
}

// The parameter is the game state and the number of active meteors expected after two key-downs.
class MeteorKey : public HeldKeys,
                  public ::testing::WithParamInterface<std::tuple<int16_t, int>> {};

TEST_P(MeteorKey, F6DropsAMeteorInBattleOnly) {
  auto [state, meteors] = GetParam();
  GameState = state;
  Backend().SendKeyDown(VK_F6);
  // No key-up comes between the two, so in battle each key-down adds a meteor and the count is 2.
  Backend().SendKeyDown(VK_F6);  // held: one more at the repeat
  int active = 0;
  for (const Projectile& m : Meteors) active += m.Active ? 1 : 0;
  EXPECT_EQ(active, meteors);
}

INSTANTIATE_TEST_SUITE_P(States, MeteorKey,
                         ::testing::Values(std::tuple{int16_t{Battle}, 2},
                                           std::tuple{int16_t{Menu}, 0},
                                           std::tuple{int16_t{GameOver}, 0}));

}  // namespace
