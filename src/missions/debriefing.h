#pragma once
// The debriefing after a mission, one line a 500 ms tick.
void EnterDebriefing();
// Timer3 step 8, while GameState is Debriefing.
void DebriefingStep();
