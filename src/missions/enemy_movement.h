/*
 * Circles idle enemies, then steers attackers, counting those past the bottom as escaped.
 */
#pragma once
void MoveEnemies();
