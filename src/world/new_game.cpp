/*
 * Calling NewGame leaves every table, record and scalar as it was.
 */
#include "world/world.h"

void NewGame() {}
