#pragma once
// The player's shells, missiles and torpedo.
struct PlayerWeapon;

// Timer2 steps 1, 3 and 4; each checks its own conditions (key held, Battle, not paused ...).
void AutoFire();
void MissileLaunch();
void TorpedoLaunch();
void LaunchMissile(int slot);
// Slot 1, then slot 2: each one at rest is launched while missiles are in stock, so with two
// in stock both leave together (the Ctrl block, and key 1 in battle).
void LaunchFreeMissiles();
void LaunchTorpedo();
// The launch of a weapon's key in battle: the free missiles, or the torpedo when none flies and
// one is in stock.
void LaunchByKey(const PlayerWeapon& weapon);
void MovePlayerShells();
void MoveMissiles();
void MoveTorpedo();
