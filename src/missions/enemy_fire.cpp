#include "missions/enemy_fire.h"

void LaunchAttacks() {}
void EnemyShellFire() {}
void EnemyFanFire() {}
void EnemyLaserFire() {}
void EnemyBurstFire() {}
void MeteorShowerStep() {}
void FireShell(int e) { (void)e;}
void FireFan(int e) { (void)e;}
void FireBurst(int e) { (void)e;}
void FireLaser(int e) { (void)e;}
void SpawnMeteor() {}
