#include "combat/ship.h"

void MoveStars() {}
void CollectPickups() {}
void AwardExtraLife() {}
void MoveShip() {}
void EnergyRefill() {}
