#include "world/window.h"

#include "world/world.h"

GameWindow* Window = nullptr;

void StartBattleTimers() {
  for (int n = 1; n <= 3; ++n) Window->Timer(n).SetEnabled(true);
}

void StopBattleTimers() {
  for (int n = 1; n <= 3; ++n) Window->Timer(n).SetEnabled(false);
}

// Mended: a pause is the logic stopped with no hold to start it again. The pause banner alone says
// nothing: "p" just before a hold's end leaves it showing over a world the hold's end set moving.
bool BattlePaused() {
  return !Window->Timer(1).Enabled() && !HoldPending;
}
