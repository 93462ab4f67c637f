/*
 * Checks how SDL input becomes what the game receives: key events turn into virtual keys, and
 * typed characters come from either key events or text input. The two sources of typing do not
 * overlap: Enter, Esc and Backspace type from the key event, printable characters from the text,
 * so one press is not typed twice.
 */
#include <gtest/gtest.h>

#include "platform/keymap.h"
#include "platform/keys.h"

namespace platform {
namespace {

// SDL key codes: printable keys are their character, the others their scan code | 1 << 30.
constexpr int32_t Scan(int scancode) {
  // Bit 30 keeps these codes clear of characters: scan code 80 becomes 1073741904, while 'P', also
  // 80, stays 80.
  return scancode | (1 << 30);
}
constexpr int32_t kLeft = Scan(80), kRight = Scan(79), kDown = Scan(81), kUp = Scan(82),
                  kF1 = Scan(58), kF6 = Scan(63), kF7 = Scan(64), kLeftCtrl = Scan(224),
                  kLeftShift = Scan(225), kRightCtrl = Scan(228), kKeypadEnter = Scan(88),
                  kKeypad4 = Scan(92);

TEST(KeyMapTest, KeyEventsBecomeTheGamesVirtualKeys) {
  struct Case {
    int32_t sdl;
    int key;
  };
  // Zero means the key has no virtual key here. Left and right Ctrl share one, as do the two Enter
  // keys.
  const Case cases[] = {
      {kLeft, VK_LEFT},
      {kUp, VK_UP},
      {kRight, VK_RIGHT},
      {kDown, VK_DOWN},
      {' ', VK_SPACE},
      {kLeftCtrl, VK_CONTROL},
      {kRightCtrl, VK_CONTROL},
      {kF1, VK_F1},
      {Scan(59), VK_F2},
      {Scan(61), VK_F4},
      {Scan(62), VK_F5},
      {kF6, VK_F6},
      {'\r', VK_RETURN},
      {kKeypadEnter, VK_RETURN},
      {27, VK_ESCAPE},
      {8, VK_BACK},
      {kF7, 0},
      {kLeftShift, 0},
      {'a', 0},
      {'1', 0},
      {kKeypad4, 0},
  };
  for (const Case& k : cases) EXPECT_EQ(VirtualKeyOf(k.sdl), k.key) << k.sdl;
}

TEST(KeyMapTest, OnlyEnterEscAndBackspaceTypeFromKeyEvents) {
  struct Case {
    int32_t sdl;
    char typed;
  };
  const Case cases[] = {{'\r', 13}, {kKeypadEnter, 13}, {27, 27}, {8, 8},     {' ', 0},
                        {'p', 0},   {'\t', 0},          {127, 0}, {kLeft, 0}, {kF1, 0}};
  for (const Case& k : cases) EXPECT_EQ(TypedCharOfKey(k.sdl), k.typed) << k.sdl;
}

TEST(KeyMapTest, TextInputTypesPrintableAsciiOnly) {
  struct Case {
    const char* text;
    const char* typed;
  };
  // Letters outside ASCII are dropped with all their UTF-8 bytes and the rest is kept: "éa!" gives
  // "a!".
  const Case cases[] = {{"p", "p"},    {"P", "P"},   {" ", " "},   {"1 2~", "1 2~"}, {"ж", ""},
                        {"éa!", "a!"}, {"\x7f", ""}, {"\t\n", ""}, {"", ""}};
  for (const Case& k : cases) EXPECT_EQ(TypedCharsOfText(k.text), k.typed) << k.text;
  EXPECT_EQ(TypedCharsOfText(nullptr), "");
}

// With keys by position on, the Russian layout's letters give the Latin keys they stand on;
// every other character is as before, and a cut sequence gives nothing.
TEST(KeyMapTest, KeysByPositionGiveTheLatinKeyOfARussianLetter) {
  struct Case {
    const char* text;
    const char* typed;
  };
  const Case cases[] = {
      {"з", "p"},
      {"З", "P"},
      {"йцукенгшщзхъ", "qwertyuiop[]"},
      {"фывапролджэ", "asdfghjkl;'"},
      {"ячсмитьбю", "zxcvbnm,."},
      {"ЖЭБЮХЪ", ":\"<>{}"},
      {"ёЁ", "`~"},
      {"p1 2", "p1 2"},
      {"é\xD0", ""},
      {"\xD0\x01", ""},
  };
  // The setting outlasts the calls that use it, so it is turned off again below. EXPECT, unlike
  // ASSERT, does not return on a mismatch, so that line is still reached.
  SetKeysByPosition(true);
  for (const Case& k : cases) EXPECT_EQ(TypedCharsOfText(k.text), k.typed) << k.text;
  SetKeysByPosition(false);
  EXPECT_EQ(TypedCharsOfText("зp"), "p");
}

}  // namespace
}  // namespace platform
