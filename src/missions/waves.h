#pragma once
// The mission table, wave starts, the end of waves and missions, the hold.
#include <cstdint>

void LoadMissionRows();
void StartWave();
// Timer3 steps 5, 6 and 7.
void NextWave();
void RaiseReturnBanner();
void HoldStep();

// The wave of 32 has two group leaders behind the formation, each leading the three enemies in
// front of it.
constexpr int GroupWaveSize = 32;
constexpr int LeftLeader = 31, RightLeader = 32;
constexpr int LeftFollowers = 22, RightFollowers = 27;  // the first of each leader's three

// Where enemy i (1 .. 32) of a wave waits in formation.
double FormationX(int i);
double FormationY(int i);
