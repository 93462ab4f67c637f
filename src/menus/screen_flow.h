#pragma once
// The screen flow behind the character keys: what Enter and Esc do on each screen, the keys of
// a battle, and the screens they lead to. The window's FormKeyPress calls these.

// Any key at all leaves the congratulations for the hall of fame: true when it did.
bool LeaveVictory();
// Enter on the current screen; `handled` is set by a screen that must not see the same Enter
// again further down.
void EnterPressed(bool& handled);
void EscPressed();
// The pause of "p", for a battle that is running; anything else is left as it is.
void PauseRunningBattle();
// A character key in battle: "1" missiles, "2" the torpedo, "p" the pause.
void BattleKeyPressed(char key);

void ShowMissionOrder();
void ShowBaseScreen();
void BackToMenu();
