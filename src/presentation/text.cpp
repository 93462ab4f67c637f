// A text is a row of letter sprites of the current generation; it is never redrawn, and it
// vanishes in the frame after the generation moves on.
#include "presentation/text.h"

#include "presentation/sprite.h"

namespace {

constexpr int32_t LetterAdvance = 15;  // the same for every glyph, a space included
constexpr int32_t LineDrop = 10;

}  // namespace

// Kept: a character without a glyph stops the line there (the lookup throws); the letters before it
// stay on screen.
void DrawTextLine(int32_t x, int32_t y, std::string_view text) {
  int32_t left = PanelLeft + x;
  for (char c : text) {
    SpawnLetter(c, left, y + LineDrop);
    left += LetterAdvance;
  }
}
