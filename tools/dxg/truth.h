#pragma once
// The truth of the battle's pictures: for each pair of things that can hit each other, how
// often a hit the game counts is a visible touch of the two pictures, and how often a visible
// touch is a hit the game counts.
#include <ostream>
#include <string>

// Reads the image lists of PICS_DIR (list1.dxg, list2.dxg, list6.dxg, meteor.dxg), measures
// every pair and writes the table as Markdown. Returns the number of held pairs below the
// targets (at least 85 % of counted hits touch, at least 80 % of touches count); each of
// them is named on `problems`. Throws platform::Error for a list that cannot be read.
int WriteTruthTable(const std::string& pics_dir, std::ostream& table, std::ostream& problems);
