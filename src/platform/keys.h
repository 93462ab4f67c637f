#pragma once
// The virtual key codes the game reads, and the typed characters it is given.
namespace platform {

enum VirtualKey : int {
  VK_BACK = 8,
  VK_RETURN = 13,
  VK_CONTROL = 17,
  VK_ESCAPE = 27,
  VK_SPACE = 32,
  VK_LEFT = 37,
  VK_UP = 38,
  VK_RIGHT = 39,
  VK_DOWN = 40,
  VK_F1 = 112,
  VK_F2 = 113,
  VK_F3 = 114,
  VK_F4 = 115,
  VK_F5 = 116,
  VK_F6 = 117,
  // The letter picker of the name prompt, which only a gamepad sends: the letter before, the
  // letter after, take it, drop the last one.
  VK_PICK_PREV = 200,
  VK_PICK_NEXT = 201,
  VK_PICK_TAKE = 202,
  VK_PICK_DROP = 203,
};

// The typed characters the game reads besides the printable ones.
constexpr char BackspaceKey = 8;
constexpr char EnterKey = 13;
constexpr char EscKey = 27;

}  // namespace platform
