#include "presentation/sprite.h"

void spr::MoveStep(int move_count) { (void)move_count; }
