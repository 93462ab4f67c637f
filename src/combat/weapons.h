#pragma once
// The player's shells, missiles and torpedo.
// Timer2 steps 1, 3 and 4; each checks its own conditions (key held, Battle, not paused ...).
void AutoFire();
void MissileLaunch();
void TorpedoLaunch();
void LaunchMissile(int slot);
void LaunchTorpedo();
void MovePlayerShells();
void MoveMissiles();
void MoveTorpedo();
