#pragma once
// The character-key handler's screens.
void ShowMissionOrder();
void ShowBaseScreen();
void BackToMenu();
