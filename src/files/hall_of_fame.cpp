#include "files/hall_of_fame.h"

std::string PlayerName;
bool NameEntryActive;
void ShowHallOfFame() {}
void UpdateHallOfFame() {}
void AskPlayerName() {}
void NameEntryKey(char key) { (void)key;}
