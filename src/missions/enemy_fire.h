#pragma once
// Attack launches, enemy fire and meteors.
// Timer3 steps 1 .. 4.
void LaunchAttacks();
void EnemyShellFire();
void EnemyFanFire();
void EnemyLaserFire();
// Timer2 steps 2 and 7.
void EnemyBurstFire();
void MeteorShowerStep();

void FireShell(int e);
void FireFan(int e);
void FireBurst(int e);
void FireLaser(int e);
void SpawnMeteor();
