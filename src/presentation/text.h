#pragma once
// Texts of letter sprites and the status panel.
#include <cstdint>
#include <string_view>

// The status panel's left edge, where the playfield ends; text lines are placed from it.
constexpr int32_t PanelLeft = 500;

// x is measured from the panel's left edge (x 500); each character k at 500 + x + 15k, y + 10.
void DrawTextLine(int32_t x, int32_t y, std::string_view text);
void UpdateStatusPanel();
