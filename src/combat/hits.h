#pragma once
// Hits, explosions and drops; enemy shells and meteors in flight.
#include <cstdint>

void MakeSmallExplosion(double x, double y);
// The torpedo's explosion where the torpedo stands, with its sound; it hurts nobody by itself.
void ExplodeTorpedo();
// The player has destroyed enemy e: its explosion, maybe a diamond, its score and a kill.
void DestroyEnemy(int e);
// A meteor has crushed enemy e: its explosion only, no score, no drop and no kill.
void BlastEnemy(int e);
void DropDiamond(int32_t x, int32_t y, int32_t kind);
void LoseShip();
void ShowGameOver();
// Timer2 step 5: the ship is lost while F2 is held.
void SelfDestruct();
void MoveEnemyShells();
void MoveMeteors();
