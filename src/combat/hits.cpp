#include "combat/hits.h"

void MakeSmallExplosion(double x, double y) { (void)x; (void)y;}
void DestroyEnemy(int e) { (void)e;}
void BlastEnemy(int e) { (void)e;}
void DropDiamond(int32_t x, int32_t y, int32_t kind) { (void)x; (void)y; (void)kind;}
void LoseShip() {}
void ShowGameOver() {}
void SelfDestruct() {}
void MoveEnemyShells() {}
void MoveMeteors() {}
