/*
 * Turns controller events into the key events a keyboard would give. Button and Axis name the
 * source that changed on a pad and pass it to Press or Release, which share two maps: pressed_
 * keeps the key each source sent down, holders_ counts the sources per virtual key. A Down is made
 * when a key's count leaves zero and an Up when it returns there. Each call returns its events in
 * the order they must be delivered.
 */
#include "platform/gamepad.h"

#include <cctype>

#include "platform/keys.h"

namespace platform {

namespace {

// The stick counts as pushed from a little under half its travel, and as let go again only
// well inside it, so a stick resting near the edge never flickers.
constexpr int kStickPushed = 16000;
constexpr int kStickReleased = 8000;

// The stick's four directions are sources after the buttons.
constexpr int kStickLeft = PadButtonCount, kStickRight = kStickLeft + 1, kStickUp = kStickLeft + 2,
              kStickDown = kStickLeft + 3;

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

}  // namespace

// Built on the first call and kept. The three keys of a row are for outside a battle, in a battle
// and in the name prompt. Y, Guide and the two stick clicks have no row, so Button returns nothing
// for them.
const std::vector<PadMapping>& PadMappings() {
  constexpr PadKey left{VK_LEFT, 0}, right{VK_RIGHT, 0}, up{VK_UP, 0}, down{VK_DOWN, 0};
  constexpr PadKey space{VK_SPACE, ' '}, ctrl{VK_CONTROL, 0}, esc{VK_ESCAPE, EscKey};
  constexpr PadKey enter{VK_RETURN, EnterKey};
  constexpr PadKey prev{VK_PICK_PREV, 0}, next{VK_PICK_NEXT, 0}, take{VK_PICK_TAKE, 0},
      drop{VK_PICK_DROP, 0};
  static const std::vector<PadMapping> mappings = {
      {PadButton::DpadLeft, "Left", left, left, drop,
       "Left (the left stick too); in the name prompt: delete the last letter"},
      {PadButton::DpadRight, "Right", right, right, take,
       "Right (the left stick too); in the name prompt: take the letter"},
      {PadButton::DpadUp, "Up", up, up, prev,
       "Up (the left stick too); in the name prompt: the letter before"},
      {PadButton::DpadDown, "Down", down, down, next,
       "Down (the left stick too); in the name prompt: the letter after"},
      {PadButton::A, "A", space, space, take, "Space: fire; in the name prompt: take the letter"},
      {PadButton::B, "B", ctrl, ctrl, drop,
       "Ctrl: launch the heavy weapon; in the name prompt: delete the last letter"},
      {PadButton::X, "X", ctrl, ctrl, ctrl, "Ctrl: launch the heavy weapon"},
      {PadButton::LeftShoulder, "LB", up, up, up, "Up: choose the missiles"},
      {PadButton::RightShoulder, "RB", down, down, down, "Down: choose the torpedo"},
      {PadButton::Start,
       "Start",
       enter,
       {0, 'p'},
       enter,
       "Enter; in a battle \"p\": pause; in the name prompt: store the name"},
      {PadButton::Back, "Back", esc, esc, esc, "Esc"},
  };
  return mappings;
}

bool PadButtonNamed(std::string_view name, PadButton& button) {
  for (const PadMapping& m : PadMappings()) {
    if (SameName(name, m.Name)) {
      button = m.Button;
      return true;
    }
  }
  return false;
}

// A source already pressed is ignored, so the stream of Axis values from a stick held over sends
// one press.
void PadInput::Press(int pad, int source, PadKey key, std::vector<KeyEvent>& out) {
  if (pressed_.contains({pad, source})) return;
  pressed_[{pad, source}] = key;
  // A key of 0 is not counted: Start in a battle, {0, 'p'}, sends its Char alone, and its release
  // sends nothing.
  if (key.Key && holders_[key.Key]++ == 0) out.push_back({KeyEvent::Down, key.Key});
  // Unlike Down, the character comes with each source's press: A pressed on two pads gives one
  // Down but two spaces.
  if (key.Char) out.push_back({KeyEvent::Char, static_cast<unsigned char>(key.Char)});
}

void PadInput::Release(int pad, int source, std::vector<KeyEvent>& out) {
  const auto it = pressed_.find({pad, source});
  // A release without a press stops here, so the count in holders_ cannot fall below zero.
  if (it == pressed_.end()) return;
  // Copied because the erase destroys the entry.
  const PadKey key = it->second;
  pressed_.erase(it);
  if (key.Key && --holders_[key.Key] == 0) out.push_back({KeyEvent::Up, key.Key});
}

std::vector<KeyEvent> PadInput::Button(int pad, PadButton button, bool down, bool in_battle,
                                       bool in_name_entry) {
  std::vector<KeyEvent> out;
  const int source = static_cast<int>(button);
  if (!down) {
    Release(pad, source, out);
    return out;
  }
  // The key a press stands for is fixed at the press: Start pressed in a battle that ends
  // before it is let go still lets go of what it pressed.
  for (const PadMapping& m : PadMappings())
    if (m.Button == button)
      Press(pad, source, in_battle ? m.InBattle : in_name_entry ? m.InNameEntry : m.Keys, out);
  return out;
}

std::vector<KeyEvent> PadInput::Axis(int pad, PadAxis axis, int value) {
  std::vector<KeyEvent> out;
  const bool x = axis == PadAxis::LeftX;
  const int negative = x ? kStickLeft : kStickUp, positive = x ? kStickRight : kStickDown;
  const PadKey minus{x ? VK_LEFT : VK_UP, 0}, plus{x ? VK_RIGHT : VK_DOWN, 0};
  // Between the two limits nothing changes: at 12000 a pushed side stays pushed and a resting one
  // stays at rest.
  auto follow = [&](int source, PadKey key, int travel) {
    const bool held = pressed_.contains({pad, source});
    if (travel >= kStickPushed) Press(pad, source, key, out);
    if (held && travel < kStickReleased) Release(pad, source, out);
  };
  // Let go of one side before pushing the other, so a flick across sends Up before Down.
  if (value >= 0) follow(negative, minus, -value);
  // From 20000 to -20000 on LeftX, this call releases Right, then the next presses Left.
  follow(positive, plus, value);
  if (value < 0) follow(negative, minus, -value);
  return out;
}

std::vector<KeyEvent> PadInput::Removed(int pad) {
  std::vector<KeyEvent> out;
  // The map is ordered by pad, then source, so one pad's entries lie together. The iterator steps
  // on before Release erases the entry it pointed to.
  for (auto it = pressed_.lower_bound({pad, 0}); it != pressed_.end() && it->first.first == pad;)
    Release(pad, (it++)->first.second, out);
  return out;
}

}  // namespace platform
