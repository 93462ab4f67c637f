#include "missions/enemy_movement.h"

void MoveEnemies() {}
