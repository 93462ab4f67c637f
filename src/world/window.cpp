/*
 * Switches timers 1 to 3 through Window, which must be set before either call.
 */
#include "world/window.h"

GameWindow* Window = nullptr;

void StartBattleTimers() {
  for (int n = 1; n <= 3; ++n) Window->Timer(n).SetEnabled(true);
}

void StopBattleTimers() {
  for (int n = 1; n <= 3; ++n) Window->Timer(n).SetEnabled(false);
}
