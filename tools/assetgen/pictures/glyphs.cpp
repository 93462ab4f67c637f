// The letters of every text and the symbols of the status panel. Texts stand at a fixed
// advance of 15 pixels, the energy cells at 6, so every glyph fits its advance.
#include <algorithm>
#include <cmath>

#include "art.h"
#include "platform/cp1251.h"

namespace art {

namespace {

constexpr int kGlyphWidth = 14;
constexpr int kGlyphHeight = 19;
constexpr double kBaseline = 15;
constexpr double kFontSize = 19.5;

// A letter of the font, narrowed where it would not fit the advance, in the ice-white of the
// game's texts over a thin dark edge that keeps it readable on any backdrop.
platform::Picture Letter(const Sources& src, const std::string& utf8) {
  Canvas c(kGlyphWidth, kGlyphHeight);
  cairo_t* cr = c.cr();
  UseFont(cr, Font::SansBold, kFontSize);
  DrawTextFitted(cr, utf8, kGlyphWidth / 2.0, kBaseline, Align::Centre, kGlyphWidth - 1.0,
                 src.palette["ice"], 1.0, src.palette["ink"]);
  return c.ToPicture(utf8);
}

using Painter = void (*)(cairo_t*, const Sources&);

// The name a symbol goes by in this language: its own, or the one [symbols] gives it ("E #": the
// energy cell is "#"), where a letter of the language would take the symbol's name.
std::string SymbolName(const Sources& src, const std::string& name) {
  if (!src.texts.Has("symbols")) return name;
  for (const std::string& line : src.texts.Lines("symbols"))
    if (line.size() > name.size() && line.compare(0, name.size(), name) == 0 &&
        line[name.size()] == ' ')
      return line.substr(name.size() + 1);
  return name;
}

// Image names are found whatever their case, so "e" would find the energy cell "E".
bool SameName(const std::string& a, const std::string& b) {
  const std::string la = platform::Utf8To1251(a), lb = platform::Utf8To1251(b);
  if (la.size() != lb.size()) return false;
  for (size_t i = 0; i < la.size(); ++i)
    if (platform::Lower1251(static_cast<unsigned char>(la[i])) !=
        platform::Lower1251(static_cast<unsigned char>(lb[i])))
      return false;
  return true;
}

platform::Picture Symbol(const std::string& name, int w, int h, const Sources& src, Painter paint) {
  Canvas c(w, h);
  paint(c.cr(), src);
  return c.ToPicture(name);
}

// An energy cell: a lit bar with a bright cap, 5 pixels wide so neighbours 6 apart leave a gap.
void Cell(cairo_t* cr, Rgb colour, const Sources& src) {
  RoundedRect(cr, 0.5, 1.5, 4, 13, 1.2);
  SourceLit(cr, colour, 0.5, 0, 4.5, 0);
  cairo_fill_preserve(cr);
  SetColour(cr, src.palette["ink"], 0.9);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  SetColour(cr, {1, 1, 1}, 0.55);
  cairo_rectangle(cr, 1.3, 2.5, 1, 10);
  cairo_fill(cr);
}

// A language written in other letters adds its own, blank-separated, after every symbol, so a
// letter that clashes with a symbol's name stops the build.
void AddLetters(Pictures& list, const Sources& src) {
  if (!src.texts.Has("letters")) return;
  for (const std::string& line : src.texts.Lines("letters"))
    for (size_t at = 0; at < line.size();) {
      const size_t end = std::min(line.find(' ', at), line.size());
      const std::string letter = line.substr(at, end - at);
      at = end + 1;
      if (letter.empty()) continue;
      for (const platform::Picture& p : list)
        if (SameName(p.Name, letter))
          throw SourceError{src.texts.File() + ": [letters]: \"" + letter +
                            "\" takes the name of the glyph \"" + p.Name + "\""};
      list.push_back(Letter(src, letter));
    }
}

}  // namespace

void AddGlyphs(Pictures& list, const Sources& src) {
  // Letters and digits from the font.
  const char* letters[] = {"а", "б", "в", "г", "д", "е", "ж", "з", "и", "к", "л", "м", "н", "о",
                           "п", "р", "с", "т", "у", "ф", "х", "ц", "ч", "ш", "щ", "ы", "ь", "ю",
                           "я", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", ":", "."};
  for (const char* l : letters) list.push_back(Letter(src, l));

  // The space is a glyph like any other: an empty cell.
  {
    Canvas c(kGlyphWidth, kGlyphHeight);
    list.push_back(c.ToPicture(" "));
  }

  // The panel's symbols, each a small picture of what it counts.
  list.push_back(Symbol(SymbolName(src, "*"), kGlyphWidth, kGlyphHeight, src,
                        [](cairo_t* cr, const Sources& s) {
                          DrawShape(cr, s, "ship_icon", 1.5, 0.5, 0.46);  // a spare ship
                        }));
  list.push_back(Symbol(SymbolName(src, "~"), kGlyphWidth, kGlyphHeight, src,
                        [](cairo_t* cr, const Sources& s) {
                          // A wave: the head of an enemy of the formation, one for each wave of the
                          // mission.
                          const Rgb body = s.palette["drone"], ink = s.palette["ink"];
                          cairo_move_to(cr, 7, 8);
                          cairo_line_to(cr, 0.5, 4.5);
                          cairo_line_to(cr, 1.5, 12.5);
                          cairo_close_path(cr);
                          cairo_move_to(cr, 7, 8);
                          cairo_line_to(cr, 13.5, 4.5);
                          cairo_line_to(cr, 12.5, 12.5);
                          cairo_close_path(cr);
                          cairo_new_sub_path(cr);
                          cairo_arc(cr, 7, 9.5, 4, 0, 2 * M_PI);
                          SourceLit(cr, body, 1, 4, 13, 14);
                          cairo_fill_preserve(cr);
                          SetColour(cr, ink);
                          cairo_set_line_width(cr, 1);
                          cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
                          cairo_stroke(cr);
                          DrawSparkle(cr, 7, 8.5, 2.2, s.palette["enemy_eye"], 1.0);
                        }));
  list.push_back(Symbol(SymbolName(src, "E"), 5, 16, src,
                        [](cairo_t* cr, const Sources& s) { Cell(cr, s.palette["cell"], s); }));
  list.push_back(Symbol(SymbolName(src, "%"), 5, 16, src, [](cairo_t* cr, const Sources& s) {
    Cell(cr, s.palette["cell_extra"], s);
  }));
  list.push_back(Symbol(SymbolName(src, "+"), kGlyphWidth, kGlyphHeight, src,
                        [](cairo_t* cr, const Sources& s) {
                          DrawGem(cr, s, 7, 9.5, 12);
                          DrawSparkle(cr, 4.5, 6, 2.5, {1, 1, 1}, 0.9);
                        }));
  list.push_back(Symbol(SymbolName(src, "!"), kGlyphWidth, kGlyphHeight, src,
                        [](cairo_t* cr, const Sources& s) {
                          DrawShape(cr, s, "raketa", 4.5, 1.5, 1.1);  // a missile
                        }));
  list.push_back(Symbol(SymbolName(src, "?"), kGlyphWidth, kGlyphHeight, src,
                        [](cairo_t* cr, const Sources& s) {
                          // The torpedo with a short flame.
                          const Rgb fire = s.palette["fire"];
                          cairo_pattern_t* flame = cairo_pattern_create_linear(0, 12, 0, 17);
                          cairo_pattern_add_color_stop_rgba(flame, 0, 1, 1, 0.9, 1);
                          cairo_pattern_add_color_stop_rgba(flame, 1, fire.r, fire.g, fire.b, 0);
                          cairo_set_source(cr, flame);
                          cairo_move_to(cr, 5.5, 12.5);
                          cairo_line_to(cr, 7, 17.5);
                          cairo_line_to(cr, 8.5, 12.5);
                          cairo_close_path(cr);
                          cairo_fill(cr);
                          cairo_pattern_destroy(flame);
                          DrawShape(cr, s, "torpeda", 3.5, 0.5, 1.15);
                        }));
  list.push_back(Symbol(SymbolName(src, "("), kGlyphWidth, kGlyphHeight, src,
                        [](cairo_t* cr, const Sources& s) {
                          // Shells: a short burst of three bolts.
                          const Rgb shell = s.palette["shell"];
                          for (int k = 0; k < 3; ++k)
                            FillBolt(cr, shell, 3 + k * 3.5, 2 + (k % 2) * 3, 2.4, 11, 0.15);
                        }));
  list.push_back(Symbol(SymbolName(src, "x"), kGlyphWidth, kGlyphHeight, src,
                        [](cairo_t* cr, const Sources& s) {
                          // The multiplication sign before a count.
                          cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                          for (int pass = 0; pass < 2; ++pass) {
                            SetColour(cr, pass == 0 ? s.palette["ink"] : s.palette["dim"]);
                            cairo_set_line_width(cr, pass == 0 ? 3.6 : 1.8);
                            cairo_move_to(cr, 4, 6);
                            cairo_line_to(cr, 10, 12);
                            cairo_move_to(cr, 10, 6);
                            cairo_line_to(cr, 4, 12);
                            cairo_stroke(cr);
                          }
                        }));
  list.push_back(Symbol(SymbolName(src, ">"), kGlyphWidth, kGlyphHeight, src,
                        [](cairo_t* cr, const Sources& s) {
                          // The marker of the selected weapon: an amber arrowhead.
                          cairo_move_to(cr, 3, 3.5);
                          cairo_line_to(cr, 12, 9);
                          cairo_line_to(cr, 3, 14.5);
                          cairo_line_to(cr, 5.5, 9);
                          cairo_close_path(cr);
                          const Rgb a = s.palette["amber"];
                          SourceLit(cr, a, 3, 3, 12, 14);
                          cairo_fill_preserve(cr);
                          SetColour(cr, s.palette["ink"]);
                          cairo_set_line_width(cr, 1);
                          cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
                          cairo_stroke(cr);
                        }));
  list.push_back(Symbol(SymbolName(src, "_"), kGlyphWidth, kGlyphHeight, src,
                        [](cairo_t* cr, const Sources& s) {
                          // The cursor of the name entry: a bar on the baseline.
                          SetColour(cr, s.palette["ink"]);
                          cairo_rectangle(cr, 1, 13, 12, 4);
                          cairo_fill(cr);
                          SetColour(cr, s.palette["amber"]);
                          cairo_rectangle(cr, 2, 14, 10, 2);
                          cairo_fill(cr);
                        }));
  AddLetters(list, src);
}

}  // namespace art
