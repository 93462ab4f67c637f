#pragma once
// Texts of letter sprites and the status panel.
#include <cstdint>
#include <optional>
#include <string_view>

#include "presentation/line_texts.h"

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

// The languages of the texts, in the order of their columns in the table of texts. Russian is
// the game's own; another is chosen in irventa.cfg or on the command line.
enum class Language : uint8_t { Russian, English };
void SetLanguage(Language language);
Language CurrentLanguage();
// The language's code: "ru", "en", as irventa.cfg and --lang write it.
std::string_view LanguageCode(Language language);
std::optional<Language> LanguageOfCode(std::string_view code);

// A letter-sprite text by its key, in code page 1251. The texts come from the [lines] blocks of
// assets/pictures/texts.*.txt, and the picture generator refuses one that needs a letter the
// glyphs lack, so a text of the table is always drawn whole.
std::string_view Text(LineText key);
