#include "combat/weapons.h"

void AutoFire() {}
void MissileLaunch() {}
void TorpedoLaunch() {}
void LaunchMissile(int slot) { (void)slot;}
void LaunchTorpedo() {}
void MovePlayerShells() {}
void MoveMissiles() {}
void MoveTorpedo() {}
