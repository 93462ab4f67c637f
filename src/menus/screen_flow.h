#pragma once
// The character-key handler's screens.
void ShowMissionOrder();
void ShowBaseScreen();
void BackToMenu();
// FormKeyPress runs this: blocks A to D of the character keys.
void HandleKeyPress(char key);
