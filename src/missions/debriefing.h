#pragma once
#include <cstdint>

extern int32_t DebriefStep;

void EnterDebriefing();
// Timer3 step 8, while GameState is Debriefing.
void DebriefingStep();
