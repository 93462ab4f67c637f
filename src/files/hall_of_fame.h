#pragma once
// The hall of fame: the table in "scor", its screen, and the name entry.
void ShowHallOfFame();
void UpdateHallOfFame();
void AskPlayerName();
// A typed character while the name prompt is open.
void NameEntryKey(char key);
