#include "missions/debriefing.h"

int32_t DebriefStep;
void EnterDebriefing() {}
void DebriefingStep() {}
