#pragma once
#include <cstdint>

void MoveEnemies();

// An attacker's top speed (px per tick) and steering pull (px per tick per tick) by Type 1 .. 7.
double EnemyTopSpeed(int32_t type);
double EnemyPull(int32_t type);
