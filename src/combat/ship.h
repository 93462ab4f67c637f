#pragma once
// The ship, the starfield and pickups. Each step checks its own conditions unless noted.
void MoveStars();
void CollectPickups();
void AwardExtraLife();
void MoveShip();
// Timer2 step 6: one unit of pending energy per tick in Battle.
void EnergyRefill();
