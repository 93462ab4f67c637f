#pragma once
// A world as the program starts it, in battle, for the rules that touch no window.
#include "world/random.h"
#include "world/world.h"

inline void CleanBattleWorld(uint64_t seed = 1) {
  ResetWorld();
  FieldWidth = 500;
  FieldHeight = 450;
  GameState = Battle;
  MaxAttackers = 3;
  Ship.X = 100;
  Ship.Y = 400;
  RandSeed(seed);
}

// Puts the enemies of one mission row on the field by hand, without sprites.
inline void LineUp(int32_t slots, int32_t type) {
  EnemySlots = EnemiesLeft = slots;
  for (int i = 1; i <= slots; ++i) {
    Enemies[i] = {};
    Enemies[i].Alive = true;
    Enemies[i].Type = type;
    Enemies[i].X = 75 + 35 * ((i - 1) % 10);
    Enemies[i].Y = 100 - 25 * ((i - 1) / 10);
  }
}
