// A gamepad reaches the game as the keyboard would: each mapped button as its key's down, up
// and typed character, the left stick as the arrows, several pads at once, and an unplugged
// pad lets go of what it held.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/gamepad.h"
#include "platform/keys.h"

namespace platform {
namespace {

using Events = std::vector<KeyEvent>;
constexpr KeyEvent Down(int key) {
  return {KeyEvent::Down, key};
}
constexpr KeyEvent Up(int key) {
  return {KeyEvent::Up, key};
}
constexpr KeyEvent Char(char ch) {
  return {KeyEvent::Char, static_cast<unsigned char>(ch)};
}

struct ButtonCase {
  PadButton button;
  bool in_battle;
  Events press, release;
};

TEST(GamepadTest, EachButtonSendsItsKeysDownUpAndTypedCharacter) {
  const ButtonCase cases[] = {
      {PadButton::DpadLeft, false, {Down(VK_LEFT)}, {Up(VK_LEFT)}},
      {PadButton::DpadRight, true, {Down(VK_RIGHT)}, {Up(VK_RIGHT)}},
      {PadButton::DpadUp, false, {Down(VK_UP)}, {Up(VK_UP)}},
      {PadButton::DpadDown, true, {Down(VK_DOWN)}, {Up(VK_DOWN)}},
      // Space types a blank on the keyboard too.
      {PadButton::A, true, {Down(VK_SPACE), Char(' ')}, {Up(VK_SPACE)}},
      {PadButton::B, true, {Down(VK_CONTROL)}, {Up(VK_CONTROL)}},
      {PadButton::X, true, {Down(VK_CONTROL)}, {Up(VK_CONTROL)}},
      {PadButton::LeftShoulder, true, {Down(VK_UP)}, {Up(VK_UP)}},
      {PadButton::RightShoulder, true, {Down(VK_DOWN)}, {Up(VK_DOWN)}},
      {PadButton::Start, false, {Down(VK_RETURN), Char(EnterKey)}, {Up(VK_RETURN)}},
      // In a battle Start is "p", which has no key code of its own.
      {PadButton::Start, true, {Char('p')}, {}},
      {PadButton::Back, true, {Down(VK_ESCAPE), Char(EscKey)}, {Up(VK_ESCAPE)}},
      {PadButton::Back, false, {Down(VK_ESCAPE), Char(EscKey)}, {Up(VK_ESCAPE)}},
      {PadButton::Y, true, {}, {}},
      {PadButton::Guide, false, {}, {}},
      {PadButton::LeftStick, true, {}, {}},
  };
  for (const ButtonCase& c : cases) {
    PadInput pads;
    const int b = static_cast<int>(c.button);
    EXPECT_EQ(pads.Button(0, c.button, true, c.in_battle), c.press) << b << " " << c.in_battle;
    // Held, a second report of the press sends nothing more; the release lets go.
    EXPECT_EQ(pads.Button(0, c.button, true, c.in_battle), Events{}) << b;
    EXPECT_EQ(pads.Button(0, c.button, false, c.in_battle), c.release) << b;
    EXPECT_EQ(pads.Button(0, c.button, false, c.in_battle), Events{}) << b;
  }
}

TEST(GamepadTest, EveryButtonOfTheTableHasANameTheSimFinds) {
  for (const PadMapping& m : PadMappings()) {
    PadButton found;
    ASSERT_TRUE(PadButtonNamed(m.Name, found)) << m.Name;
    EXPECT_EQ(found, m.Button) << m.Name;
  }
  PadButton found;
  EXPECT_TRUE(PadButtonNamed("start", found));
  EXPECT_FALSE(PadButtonNamed("Y", found));
}

// Start pressed in a battle and let go on the next screen lets go of what it pressed.
TEST(GamepadTest, AButtonReleasesTheKeyItPressedWhateverTheScreenNow) {
  PadInput pads;
  EXPECT_EQ(pads.Button(0, PadButton::Start, true, false), (Events{Down(VK_RETURN), Char(13)}));
  EXPECT_EQ(pads.Button(0, PadButton::Start, false, true), Events{Up(VK_RETURN)});
  EXPECT_EQ(pads.Button(0, PadButton::Start, true, true), Events{Char('p')});
  EXPECT_EQ(pads.Button(0, PadButton::Start, false, false), Events{});
}

TEST(GamepadTest, TheLeftStickIsTheArrowsWithAMarginAgainstFlicker) {
  PadInput pads;
  EXPECT_EQ(pads.Axis(0, PadAxis::LeftX, -15000), Events{});  // not yet pushed
  EXPECT_EQ(pads.Axis(0, PadAxis::LeftX, -16000), Events{Down(VK_LEFT)});
  EXPECT_EQ(pads.Axis(0, PadAxis::LeftX, -9000), Events{});  // still held
  EXPECT_EQ(pads.Axis(0, PadAxis::LeftX, -7999), Events{Up(VK_LEFT)});
  // A flick across lets go of one side before the other goes down.
  EXPECT_EQ(pads.Axis(0, PadAxis::LeftX, -32768), Events{Down(VK_LEFT)});
  EXPECT_EQ(pads.Axis(0, PadAxis::LeftX, 32767), (Events{Up(VK_LEFT), Down(VK_RIGHT)}));
  EXPECT_EQ(pads.Axis(0, PadAxis::LeftX, -32768), (Events{Up(VK_RIGHT), Down(VK_LEFT)}));
  EXPECT_EQ(pads.Axis(0, PadAxis::LeftY, 20000), Events{Down(VK_DOWN)});  // down is positive
  EXPECT_EQ(pads.Axis(0, PadAxis::LeftY, -20000), (Events{Up(VK_DOWN), Down(VK_UP)}));
  EXPECT_EQ(pads.Axis(0, PadAxis::LeftY, 0), Events{Up(VK_UP)});
}

// The stick and the D-pad, or two pads, holding one key: it goes down once and up with the
// last of them, so the ship never stops while a hand still holds the way.
TEST(GamepadTest, AKeyHeldFromTwoSourcesGoesUpWithTheLast) {
  PadInput pads;
  EXPECT_EQ(pads.Button(0, PadButton::DpadLeft, true, true), Events{Down(VK_LEFT)});
  EXPECT_EQ(pads.Axis(0, PadAxis::LeftX, -30000), Events{});
  EXPECT_EQ(pads.Button(1, PadButton::DpadLeft, true, true), Events{});
  EXPECT_EQ(pads.Button(0, PadButton::DpadLeft, false, true), Events{});
  EXPECT_EQ(pads.Axis(0, PadAxis::LeftX, 0), Events{});
  EXPECT_EQ(pads.Button(1, PadButton::DpadLeft, false, true), Events{Up(VK_LEFT)});
  // B and X are both Ctrl.
  EXPECT_EQ(pads.Button(0, PadButton::B, true, true), Events{Down(VK_CONTROL)});
  EXPECT_EQ(pads.Button(0, PadButton::X, true, true), Events{});
  EXPECT_EQ(pads.Button(0, PadButton::B, false, true), Events{});
  EXPECT_EQ(pads.Button(0, PadButton::X, false, true), Events{Up(VK_CONTROL)});
}

TEST(GamepadTest, AnUnpluggedPadLetsGoOfEverythingItHeldAndNothingElse) {
  PadInput pads;
  pads.Button(0, PadButton::A, true, true);
  pads.Axis(0, PadAxis::LeftX, 32000);
  pads.Button(0, PadButton::B, true, true);
  pads.Button(1, PadButton::B, true, true);
  pads.Button(1, PadButton::DpadLeft, true, true);
  Events released = pads.Removed(0);
  std::sort(released.begin(), released.end(),
            [](const KeyEvent& a, const KeyEvent& b) { return a.Key < b.Key; });
  // Ctrl stays down: the other pad still holds it.
  EXPECT_EQ(released, (Events{Up(VK_SPACE), Up(VK_RIGHT)}));
  EXPECT_EQ(pads.Removed(0), Events{});
  EXPECT_EQ(pads.Button(0, PadButton::A, false, true), Events{});  // a late release: nothing
  EXPECT_EQ(pads.Removed(1), (Events{Up(VK_CONTROL), Up(VK_LEFT)}));
}

}  // namespace
}  // namespace platform
