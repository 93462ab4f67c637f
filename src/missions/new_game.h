#pragma once
// A new game (the menu sets GameState to Battle just before).
void NewGame();
