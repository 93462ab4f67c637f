#pragma once
// The mission table, wave starts, the end of waves and missions, the hold.
void LoadMissionRows();
void StartWave();
// Timer3 steps 5, 6 and 7.
void NextWave();
void RaiseReturnBanner();
void HoldStep();
