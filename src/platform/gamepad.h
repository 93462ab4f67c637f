#pragma once
// A game controller as the keyboard: each button and the left stick stand for a key, and reach
// the game as that key's key-down, key-up and, where the key types a character, the character
// the keyboard would give. The one table of the mapping is PadMappings(); the SDL backend feeds
// SDL's game-controller events through PadInput, the headless backend feeds test events
// through the same PadInput.
#include <map>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// The buttons of a game controller, numbered as SDL's game-controller buttons.
enum class PadButton : int {
  A,
  B,
  X,
  Y,
  Back,
  Guide,
  Start,
  LeftStick,
  RightStick,
  LeftShoulder,
  RightShoulder,
  DpadUp,
  DpadDown,
  DpadLeft,
  DpadRight,
};
constexpr int PadButtonCount = 15;

// The axes of the left stick, numbered as SDL's; values run -32768 .. 32767, down is positive.
enum class PadAxis : int { LeftX, LeftY };

// A key as the pad sends it: the virtual key whose key-down and key-up it sends (0: none), and
// the character a press types (0: none).
struct PadKey {
  int Key;
  char Char;
};

struct PadMapping {
  PadButton Button;
  const char* Name;    // as the README, --help and the sim scripts name it
  PadKey Keys;         // outside a battle
  PadKey InBattle;     // while a battle is fought
  PadKey InNameEntry;  // while the name prompt asks: the letter picker
  const char* Does;    // for the player
};

// Every button the game uses; the others send nothing.
const std::vector<PadMapping>& PadMappings();
// The button of that name (as in PadMappings, any case), or false.
bool PadButtonNamed(std::string_view name, PadButton& button);

// One event for the game.
struct KeyEvent {
  enum Kind { Down, Up, Char } What;
  int Key;  // the virtual key, or the typed character
  bool operator==(const KeyEvent&) const = default;
};

// The held state of every pad. A key goes down when its first source (a button or a stick
// direction, on any pad) is pressed and up when its last one is released, so a stick and the
// D-pad held together, or two pads, never leave a key down nor send it down twice.
class PadInput {
 public:
  std::vector<KeyEvent> Button(int pad, PadButton button, bool down, bool in_battle,
                               bool in_name_entry = false);
  std::vector<KeyEvent> Axis(int pad, PadAxis axis, int value);
  // A pad unplugged: every key it held goes up.
  std::vector<KeyEvent> Removed(int pad);

 private:
  void Press(int pad, int source, PadKey key, std::vector<KeyEvent>& out);
  void Release(int pad, int source, std::vector<KeyEvent>& out);
  // What each pad's pressed sources sent down, by pad and source.
  std::map<std::pair<int, int>, PadKey> pressed_;
  std::map<int, int> holders_;  // by virtual key: the sources holding it down
};

}  // namespace platform
