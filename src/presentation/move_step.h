#pragma once
// The arithmetic by which sprites turn with their entries. Angles are doubles; a turn is
// rounded to the nearest integer, a value exactly halfway going to the even neighbour.
#include <cstdint>

#include "world/entries.h"

// Hundredths of a turn, counter-clockwise on screen from straight up (0 .. 99): up 0, left 25,
// down 50, right 75. A velocity with VY exactly 0 counts as straight up, whatever VX is.
int32_t Heading(double vx, double vy);
// The turn, in 1/256 of a turn clockwise, that faces an image drawn pointing up along a heading.
int32_t HeadingRotation(int32_t heading);
// A laser shot's image faces down; a shot moving almost level is drawn half a turn round.
int32_t LaserRotation(double vx, double vy);
// Odd diamonds spin clockwise, even ones the other way, 250/256 of a turn per unit of the clock.
int32_t DiamondSpin(double game_clock, int32_t index);
