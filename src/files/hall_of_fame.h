#pragma once
#include <string>

extern std::string PlayerName;  // 1251; filled by the name entry, kept for the run
extern bool NameEntryActive;

void ShowHallOfFame();
void UpdateHallOfFame();
void AskPlayerName();
// A typed character while the name prompt is open.
void NameEntryKey(char key);
