#pragma once
#include <cstdint>

void MoveEnemies();

// An attacker's top speed (px per tick) by Type 1 .. 7.
double EnemyTopSpeed(int32_t type);
