#pragma once
// Texts of letter sprites and the status panel.
#include <cstdint>
#include <string_view>

// The status panel's left edge, where the playfield ends; text lines are placed from it.
constexpr int32_t PanelLeft = 500;
// The surface's width: a letter whose left edge stands here or further right is never seen.
constexpr int32_t SurfaceWidth = 642;

// How many letters of a line drawn from x (as DrawTextLine's x) stand wholly on the surface.
int32_t LettersThatFit(int32_t x);

// x is measured from the panel's left edge (x 500); each character k at 500 + x + 15k, y + 10.
// Letters that would begin past the surface's right edge are not made.
void DrawTextLine(int32_t x, int32_t y, std::string_view text);
void UpdateStatusPanel();
