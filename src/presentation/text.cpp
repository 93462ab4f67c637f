// A text is a row of letter sprites of the current generation; it is never redrawn, and it
// vanishes in the frame after the generation moves on.
#include "presentation/text.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

#include "platform/cp1251.h"
#include "presentation/sprite.h"

namespace {

#include "presentation/line_texts.inc"

constexpr int32_t LetterAdvance = 15;  // the same for every glyph, a space included
constexpr int32_t LineDrop = 10;

constexpr std::string_view LanguageCodes[] = {"ru", "en"};
static_assert(std::size(LanguageCodes) == LineLanguageCount);

Language TextLanguage = Language::Russian;

}  // namespace

int32_t LettersThatFit(int32_t x) {
  return std::max(0, (SurfaceWidth - (PanelLeft + x)) / LetterAdvance);
}

// Kept: a character without a glyph (in a name the hall of fame's file holds, a negative count)
// stops the line there (the lookup throws); the letters before it stay on screen.
// Mended: the letters past the right edge, never seen, are not made either, so a line of any
// length (a name of millions of letters in the hall of fame) costs only the letters that show.
void DrawTextLine(int32_t x, int32_t y, std::string_view text) {
  int32_t left = PanelLeft + x;
  for (char c : text) {
    if (left >= SurfaceWidth) return;
    SpawnLetter(c, left, y + LineDrop);
    left += LetterAdvance;
  }
}

std::string_view Text(LineText key) {
  return LineTexts[static_cast<std::size_t>(key)][static_cast<std::size_t>(TextLanguage)];
}

void SetLanguage(Language language) {
  TextLanguage = language;
}

Language CurrentLanguage() {
  return TextLanguage;
}

std::string_view LanguageCode(Language language) {
  return LanguageCodes[static_cast<std::size_t>(language)];
}

std::optional<Language> LanguageOfCode(std::string_view code) {
  for (std::size_t k = 0; k < std::size(LanguageCodes); ++k)
    if (LanguageCodes[k] == code) return static_cast<Language>(k);
  return std::nullopt;
}
