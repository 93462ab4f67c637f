/*
 * Expands the lists of world.h into the globals' definitions and, in ResetWorld, into one
 * assignment for each, so a scalar's start value serves both.
 */
#include "world/world.h"

#define IRVENTA_DEFINE_TABLE(record, name, capacity) Table<record, capacity> name;
#define IRVENTA_DEFINE_RECORD(record, name) record name;
#define IRVENTA_DEFINE_SCALAR(type, name, start) type name = start;
IRVENTA_TABLES(IRVENTA_DEFINE_TABLE)
IRVENTA_RECORDS(IRVENTA_DEFINE_RECORD)
IRVENTA_SCALARS(IRVENTA_DEFINE_SCALAR)

void ResetWorld() {
// The trailing ... takes a table's capacity, so one macro clears tables and records.
#define IRVENTA_CLEAR(type, name, ...) name = {};
#define IRVENTA_RESET_SCALAR(type, name, start) name = start;
  IRVENTA_TABLES(IRVENTA_CLEAR)
  IRVENTA_RECORDS(IRVENTA_CLEAR)
  IRVENTA_SCALARS(IRVENTA_RESET_SCALAR)
#undef IRVENTA_CLEAR
#undef IRVENTA_RESET_SCALAR
}
