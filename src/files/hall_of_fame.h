#pragma once
// The hall of fame: the table in "scor", its screen, and the name entry.
#include <optional>
#include <string>

// The table's text as the game would read it now (a recording starts with it); empty when it
// cannot be read.
std::optional<std::string> HallOfFameText();
// Puts this text in the table's place, as the game rewrites it (a replay starts from the table
// its recorded game found): into "scor", or into memory in a run that holds its files.
void ReplaceHallOfFame(const std::string& text);

// At start-up: the temporary files that rewrites of "scor" and "irventa.cfg" cut short by a kill
// left behind, removed while no other copy of the game is rewriting them.
void RemoveInterruptedWrites();

void ShowHallOfFame();
void UpdateHallOfFame();
void AskPlayerName();
// A typed character while the name prompt is open.
void NameEntryKey(char key);
// The letter picker of a pad in the name prompt: the letter before (-1) or after (+1) the one
// shown under the cursor, and taking it; a pad's delete is Backspace to NameEntryKey.
void NameEntryPick(int step);
void NameEntryTake();
