#pragma once
// Held keys and the two cursors.
#include <cstdint>

extern bool LeftHeld, RightHeld, FireHeld, HeavyFireHeld, SelfDestructHeld;
extern int16_t MenuItem;    // 1..4
extern int16_t ShopCursor;  // 0..7
