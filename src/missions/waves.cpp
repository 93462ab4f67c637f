#include "missions/waves.h"

void LoadMissionRows() {}
void StartWave() {}
void NextWave() {}
void RaiseReturnBanner() {}
void HoldStep() {}
