// The screens: title, main menu, game over, the mission order, victory, dismissal, the hall of
// fame's backdrop, and the base with its shop.
#include <algorithm>
#include <cmath>

#include "art.h"

namespace art {

namespace {

// Where each picture stands on the 642 x 450 surface decides its size: the full pictures
// start at (1, 1); the others must stay inside the 500 x 450 field.
constexpr int kWindowW = 641, kWindowH = 449;  // from (1, 1) to the window's last pixel
constexpr int kFieldW = 499, kFieldH = 449;    // from (1, 1) to the field's last pixel

std::pair<std::string, std::string> Columns(const std::string& line) {
  size_t bar = line.find('|');
  if (bar == std::string::npos) return {line, ""};
  auto trim = [](std::string s) {
    size_t a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
  };
  return {trim(line.substr(0, bar)), trim(line.substr(bar + 1))};
}

// A heading in the game's metal letters: light steel at the top, darker below, dark edge.
void MetalHeading(cairo_t* cr, const Sources& src, const std::string& text, double x, double y,
                  double size, Rgb glow, Font font = Font::SansBold) {
  UseFont(cr, font, size);
  DrawGlowText(cr, text, x, y, Align::Centre, glow, glow, size * 0.14, 0.5);
  cairo_save(cr);
  cairo_new_path(cr);
  cairo_move_to(cr, x - TextWidth(cr, text) / 2, y);
  cairo_text_path(cr, text.c_str());
  SetColour(cr, src.palette["ink"]);
  cairo_set_line_width(cr, std::max(2.0, size / 14));
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke_preserve(cr);
  const Rgb ice = src.palette["ice"], steel = src.palette["steel"];
  cairo_pattern_t* metal = cairo_pattern_create_linear(0, y - size * 0.8, 0, y + size * 0.1);
  cairo_pattern_add_color_stop_rgb(metal, 0, 1, 1, 1);
  cairo_pattern_add_color_stop_rgb(metal, 0.45, ice.r, ice.g, ice.b);
  cairo_pattern_add_color_stop_rgb(metal, 0.55, steel.r, steel.g, steel.b);
  cairo_pattern_add_color_stop_rgb(metal, 1, Scale(ice, 0.9).r, Scale(ice, 0.9).g,
                                   Scale(ice, 0.9).b);
  cairo_set_source(cr, metal);
  cairo_fill(cr);
  cairo_pattern_destroy(metal);
  cairo_restore(cr);
}

// Paragraphs of a text block, wrapped to the width; returns the y after the last line.
double Paragraphs(cairo_t* cr, const Sources& src, const std::vector<std::string>& lines, double x,
                  double y, double width, double size, double leading, Rgb colour) {
  UseFont(cr, Font::Sans, size);
  for (const std::string& para : lines) {
    if (para.empty()) {
      y += leading * 0.5;
      continue;
    }
    for (const std::string& l : WrapText(cr, para, width)) {
      DrawText(cr, l, x, y, Align::Left, colour, 0.6, src.palette["ink"]);
      y += leading;
    }
  }
  return y;
}

// A text that has grown past its plate stops the build, rather than being cut off unseen.
void CheckFits(double bottom, double limit, const std::string& what) {
  if (bottom > limit)
    throw SourceError{"the text of " + what + " does not fit its picture: it reaches y " +
                      std::to_string(static_cast<int>(bottom)) + " of " +
                      std::to_string(static_cast<int>(limit))};
}

// A thin line with a bright middle, the divider of every plate.
void Divider(cairo_t* cr, const Sources& src, double x1, double x2, double y) {
  const Rgb steel = src.palette["steel"];
  cairo_pattern_t* g = cairo_pattern_create_linear(x1, 0, x2, 0);
  cairo_pattern_add_color_stop_rgba(g, 0, steel.r, steel.g, steel.b, 0);
  cairo_pattern_add_color_stop_rgba(g, 0.5, steel.r, steel.g, steel.b, 1);
  cairo_pattern_add_color_stop_rgba(g, 1, steel.r, steel.g, steel.b, 0);
  cairo_set_source(cr, g);
  cairo_rectangle(cr, x1, std::floor(y) + 0.0, x2 - x1, 1);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
}

// A selection bar: the amber light that marks the chosen item of a menu.
void SelectionBar(cairo_t* cr, const Sources& src, double x, double y, double w, double h) {
  const Rgb amber = src.palette["amber"];
  RoundedRect(cr, x, y, w, h, h / 2.5);
  SourceLit(cr, amber, 0, y, 0, y + h, 0.95);
  cairo_fill_preserve(cr);
  SetColour(cr, Scale(amber, 1.5), 0.9);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

void MarkerArrow(cairo_t* cr, const Sources& src, double x, double cy, double size) {
  cairo_move_to(cr, x, cy - size / 2);
  cairo_line_to(cr, x + size * 0.8, cy);
  cairo_line_to(cr, x, cy + size / 2);
  cairo_close_path(cr);
  SetColour(cr, src.palette["ink"]);
  cairo_fill(cr);
}

}  // namespace

void AddMenu(Pictures& list, const Sources& src) {
  const auto& items = src.texts.Lines("menu");
  const int w = 260, h = 170;  // at (220, 200): inside the field
  for (int item = 1; item <= 4; ++item) {
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    DrawPlate(cr, src, 0, 0, w, h);
    for (int i = 0; i < 4 && i < static_cast<int>(items.size()); ++i) {
      const double y = 18 + i * 32;
      const bool selected = i + 1 == item;
      if (selected) {
        SelectionBar(cr, src, 16, y, w - 32, 26);
        MarkerArrow(cr, src, 26, y + 13, 10);
      }
      UseFont(cr, Font::SansBold, 16);
      if (selected)
        DrawText(cr, items[i], w / 2.0, y + 19, Align::Centre, src.palette["ink"]);
      else
        DrawText(cr, items[i], w / 2.0, y + 19, Align::Centre, src.palette["ice"], 1.0,
                 src.palette["ink"]);
    }
    Divider(cr, src, 20, w - 20, h - 24);
    UseFont(cr, Font::Sans, 12);
    DrawText(cr, src.texts.Line("menu_hint"), w / 2.0, h - 10, Align::Centre, src.palette["dim"]);
    list.push_back(c.ToPicture("menu1" + std::to_string(item)));
  }
}

void AddGameOver(Pictures& list, const Sources& src) {
  const int w = 240, h = 90;  // at (130, 150): centred over the field
  Canvas c(w, h);
  cairo_t* cr = c.cr();
  DrawPlate(cr, src, 0, 0, w, h, 0.8);
  UseFont(cr, Font::SansBold, 20);
  const std::string text = src.texts.Line("gameover");
  DrawGlowText(cr, text, w / 2.0, 48, Align::Centre, src.palette["red"], src.palette["red"], 5,
               0.7);
  cairo_save(cr);
  cairo_new_path(cr);
  cairo_move_to(cr, w / 2.0 - TextWidth(cr, text) / 2, 48);
  cairo_text_path(cr, text.c_str());
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 30, 0, 50);
  const Rgb fire = src.palette["fire"], red = src.palette["red"];
  cairo_pattern_add_color_stop_rgb(g, 0, fire.r, fire.g, fire.b);
  cairo_pattern_add_color_stop_rgb(g, 1, red.r, red.g, red.b);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  SetColour(cr, src.palette["ink"]);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  cairo_restore(cr);
  Divider(cr, src, 30, w - 30, 60);
  UseFont(cr, Font::Sans, 12);
  DrawText(cr, src.texts.Line("gameover_hint"), w / 2.0, 77, Align::Centre, src.palette["dim"]);
  list.push_back(c.ToPicture("gameover"));
}

namespace {

void Title(Pictures& list, const Sources& src) {
  Canvas c(kWindowW, kWindowH);
  cairo_t* cr = c.cr();
  DrawSpace(cr, src, kWindowW, kWindowH, 1001);
  DrawPlanet(cr, src, 590, 455, 190, {0.28, 0.45, 0.78}, {0.55, 0.8, 1.0}, 77);
  // A wave of enemies high on the right, the fighter climbing towards them on the left.
  const int formation[3][5] = {{6, 4, 4, 4, 6}, {3, 2, 2, 2, 3}, {1, 1, 1, 1, 1}};
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 5; ++col)
      DrawShape(cr, src, "enemy" + std::to_string(formation[row][col]), 490 + col * 29,
                150 + row * 22, 1.0, 0.9);
  // Shots rising from the fighter.
  const Rgb shell = src.palette["shell"];
  for (int k = 0; k < 4; ++k) FillBolt(cr, shell, 117, 150 - k * 32.0, 4, 14, 0);
  // The fighter, large: its engines burning.
  const double k = 4.0, sx = 119 - 12 * k, sy = 190;
  const Rgb engine = src.palette["engine"];
  for (const Nozzle& n : ShapeNozzles(src, "flyer1")) {
    const double ex = sx + n.x * k, ey = sy + n.y * k - 2;
    cairo_pattern_t* flame = cairo_pattern_create_linear(0, ey, 0, ey + 60);
    cairo_pattern_add_color_stop_rgba(flame, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(flame, 0.3, engine.r, engine.g, engine.b, 0.8);
    cairo_pattern_add_color_stop_rgba(flame, 1, engine.r, engine.g, engine.b, 0);
    cairo_set_source(cr, flame);
    cairo_move_to(cr, ex - 6, ey);
    cairo_curve_to(cr, ex - 6, ey + 30, ex - 1, ey + 50, ex, ey + 62);
    cairo_curve_to(cr, ex + 1, ey + 50, ex + 6, ey + 30, ex + 6, ey);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_pattern_destroy(flame);
  }
  DrawShape(cr, src, "flyer1", sx, sy, k);
  // The name of the game.
  MetalHeading(cr, src, src.texts.Line("title"), 330, 100, 72, src.palette["steel"],
               Font::SerifBold);
  UseFont(cr, Font::Sans, 16);
  DrawText(cr, src.texts.Line("subtitle"), 330, 132, Align::Centre, src.palette["amber"], 1.0,
           src.palette["ink"]);
  list.push_back(c.ToPicture("zastavka1"));
}

// The pictures at (150, 50) over a black field: 340 wide, so they end at x 490.
constexpr int kDocW = 340, kDocH = 390;

// A page of the command centre: the plate, a large heading and the line under it.
void Page(cairo_t* cr, const Sources& src, const std::string& heading, Rgb glow) {
  DrawPlate(cr, src, 0, 0, kDocW, kDocH, 0.92);
  MetalHeading(cr, src, heading, kDocW / 2.0, 46, 30, glow);
  Divider(cr, src, 20, kDocW - 20, 60);
}

void Order(Pictures& list, const Sources& src) {
  Canvas c(kDocW, kDocH);
  cairo_t* cr = c.cr();
  DrawPlate(cr, src, 0, 0, kDocW, kDocH, 0.92);
  MetalHeading(cr, src, src.texts.Line("order_heading"), kDocW / 2.0, 29, 22, src.palette["steel"]);
  UseFont(cr, Font::Sans, 12);
  DrawText(cr, src.texts.Line("order_from"), kDocW / 2.0, 46, Align::Centre, src.palette["amber"]);
  Divider(cr, src, 20, kDocW - 20, 53);
  double y = Paragraphs(cr, src, src.texts.Lines("order"), 16, 69, kDocW - 32, 12, 14.5,
                        src.palette["ice"]);
  Divider(cr, src, 20, kDocW - 20, y - 5);
  UseFont(cr, Font::SansBold, 12);
  DrawText(cr, src.texts.Line("order_keys_heading"), kDocW / 2.0, y + 10, Align::Centre,
           src.palette["amber"]);
  y += 26;
  for (const std::string& line : src.texts.Lines("order_keys")) {
    auto [key, what] = Columns(line);
    RoundedRect(cr, 16, y - 11, 76, 14.5, 3);
    SetColour(cr, src.palette["steel"], 0.35);
    cairo_fill(cr);
    UseFont(cr, Font::SansBold, 12);
    DrawText(cr, key, 54, y, Align::Centre, src.palette["gold"]);
    UseFont(cr, Font::Sans, 12);
    DrawText(cr, what, 102, y, Align::Left, src.palette["ice"]);
    y += 15;
  }
  CheckFits(y - 9, kDocH - 6, "[order]");
  list.push_back(c.ToPicture("prikaz1"));
}

// A laurel branch curving up one side of a circle, leaves in pairs along its stem.
void Laurel(cairo_t* cr, const Sources& src, double cx, double cy, double r, bool right) {
  const Rgb gold = src.palette["gold"], ink = src.palette["ink"];
  // Angles on screen (y down, growing clockwise): the branch starts just off the bottom and
  // climbs its side of the circle.
  const double from = right ? M_PI * 0.4 : M_PI * 0.6, span = M_PI * 0.8;
  const double dir = right ? -1 : 1;  // the way the angle goes along the stem
  SetColour(cr, Scale(gold, 0.65));
  cairo_set_line_width(cr, 2);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_new_path(cr);
  if (right)
    cairo_arc_negative(cr, cx, cy, r, from, from - span);
  else
    cairo_arc(cr, cx, cy, r, from, from + span);
  cairo_stroke(cr);
  const int leaves = 9;
  for (int i = 0; i < leaves; ++i) {
    const double t = (i + 0.5) / leaves;
    const double a = from + dir * t * span;
    const double x = cx + std::cos(a) * r, y = cy + std::sin(a) * r;
    const double along = a + dir * M_PI / 2;  // the direction the stem grows
    const double size = 1.0 - 0.45 * t;
    for (int side = -1; side <= 1; side += 2) {
      cairo_save(cr);
      cairo_translate(cr, x, y);
      cairo_rotate(cr, along + side * 0.55);
      cairo_scale(cr, 8 * size, 3.2 * size);
      cairo_new_path(cr);
      cairo_arc(cr, 1, 0, 1, 0, 2 * M_PI);
      cairo_restore(cr);
      const Rgb c = side * dir < 0 ? Scale(gold, 1.15) : Scale(gold, 0.8);
      SetColour(cr, c);
      cairo_fill_preserve(cr);
      SetColour(cr, ink, 0.6);
      cairo_set_line_width(cr, 0.8);
      cairo_stroke(cr);
    }
  }
}

// An order: a striped ribbon block, and below it a golden star of rays with a red star.
void OrderStar(cairo_t* cr, const Sources& src, double cx, double cy, double r) {
  const Rgb gold = src.palette["gold"], red = src.palette["red"], ink = src.palette["ink"];
  // The ribbon block above the star, red with a golden middle stripe.
  const double bw = r * 0.9, bh = r * 0.55, by = cy - r - bh + r * 0.15;
  cairo_move_to(cr, cx - bw / 2, by);
  cairo_line_to(cr, cx + bw / 2, by);
  cairo_line_to(cr, cx + bw / 2, by + bh);
  cairo_line_to(cr, cx, by + bh + r * 0.18);
  cairo_line_to(cr, cx - bw / 2, by + bh);
  cairo_close_path(cr);
  cairo_pattern_t* band = cairo_pattern_create_linear(cx - bw / 2, 0, cx + bw / 2, 0);
  const double stops[][2] = {{0, 0}, {0.38, 0}, {0.38, 1}, {0.62, 1}, {0.62, 0}, {1, 0}};
  for (const auto& st : stops) {
    Rgb c = st[1] > 0 ? gold : red;
    cairo_pattern_add_color_stop_rgb(band, st[0], c.r, c.g, c.b);
  }
  cairo_set_source(cr, band);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(band);
  SetColour(cr, ink, 0.8);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  // Rays: sixteen, long and short by turns.
  cairo_new_path(cr);
  for (int i = 0; i < 16; ++i) {
    double a = i * M_PI / 8 - M_PI / 2, rr = i % 2 ? r * 0.78 : r;
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx + std::cos(a - 0.13) * rr * 0.9, cy + std::sin(a - 0.13) * rr * 0.9);
    cairo_line_to(cr, cx + std::cos(a) * rr, cy + std::sin(a) * rr);
    cairo_line_to(cr, cx + std::cos(a + 0.13) * rr * 0.9, cy + std::sin(a + 0.13) * rr * 0.9);
    cairo_close_path(cr);
  }
  cairo_pattern_t* g = cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.3, 0, cx, cy, r);
  cairo_pattern_add_color_stop_rgb(g, 0, 1, 1, 0.85);
  cairo_pattern_add_color_stop_rgb(g, 0.5, gold.r, gold.g, gold.b);
  cairo_pattern_add_color_stop_rgb(g, 1, Scale(gold, 0.55).r, Scale(gold, 0.55).g,
                                   Scale(gold, 0.55).b);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  SetColour(cr, Scale(gold, 0.4), 0.9);
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);
  // The five-pointed star in the middle.
  cairo_new_path(cr);
  for (int i = 0; i < 10; ++i) {
    double a = -M_PI / 2 + i * M_PI / 5, rr = i % 2 ? r * 0.21 : r * 0.5;
    double x = cx + std::cos(a) * rr, y = cy + std::sin(a) * rr;
    if (i == 0)
      cairo_move_to(cr, x, y);
    else
      cairo_line_to(cr, x, y);
  }
  cairo_close_path(cr);
  cairo_pattern_t* rs =
      cairo_pattern_create_linear(cx - r * 0.4, cy - r * 0.4, cx + r * 0.4, cy + r * 0.4);
  cairo_pattern_add_color_stop_rgb(rs, 0, Scale(red, 1.35).r, Scale(red, 1.35).g,
                                   Scale(red, 1.35).b);
  cairo_pattern_add_color_stop_rgb(rs, 1, Scale(red, 0.6).r, Scale(red, 0.6).g, Scale(red, 0.6).b);
  cairo_set_source(cr, rs);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(rs);
  SetColour(cr, ink, 0.8);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  DrawSparkle(cr, cx - r * 0.42, cy - r * 0.48, r * 0.45, {1, 1, 1}, 0.9);
}

void Victory(Pictures& list, const Sources& src) {
  Canvas c(kDocW, kDocH);
  cairo_t* cr = c.cr();
  Page(cr, src, src.texts.Line("victory_heading"), src.palette["gold"]);
  // Fireworks behind the order.
  Rng rng(4004);
  const Rgb colours[3] = {src.palette["gold"], src.palette["green"], src.palette["cell_extra"]};
  for (int burst = 0; burst < 3; ++burst) {
    double bx = 60 + burst * 110, by = 100 + (burst % 2) * 40;
    Rgb col = colours[burst];
    // Streaks of light out from the burst's heart, each ending in a spark.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 1.2);
    for (int k = 0; k < 14; ++k) {
      double a = k * 2 * M_PI / 14 + rng.Range(-0.1, 0.1), d = rng.Range(22, 32);
      double ex = bx + std::cos(a) * d, ey = by + std::sin(a) * d;
      SourceLinear(cr, bx + std::cos(a) * 6, by + std::sin(a) * 6, ex, ey,
                   {{0, col, 0}, {1, col, 0.8}});
      cairo_move_to(cr, bx + std::cos(a) * 6, by + std::sin(a) * 6);
      cairo_line_to(cr, ex, ey);
      cairo_stroke(cr);
      DrawSparkle(cr, ex, ey, 4, col, 1.0);
    }
  }
  Laurel(cr, src, kDocW / 2.0, 160, 58, false);
  Laurel(cr, src, kDocW / 2.0, 160, 58, true);
  OrderStar(cr, src, kDocW / 2.0, 168, 40);
  double y = Paragraphs(cr, src, src.texts.Lines("victory"), 22, 246, kDocW - 44, 13, 16,
                        src.palette["ice"]);
  // The victory parade: three fighters in formation, engines burning, and under them the
  // key that leads on.
  const Rgb engine = src.palette["engine"];
  CheckFits(y, 320, "[victory]");
  const double k = 1.1, top = std::max(y - 6, 306.0);
  for (int f = 0; f < 3; ++f) {
    const double x = kDocW / 2.0 - 12 * k + (f - 1) * 44, fy = top + (f == 1 ? 0 : 12);
    for (const Nozzle& n : ShapeNozzles(src, "flyer1")) {
      const double ty = fy + n.y * k;
      cairo_pattern_t* trail = cairo_pattern_create_linear(0, ty, 0, kDocH - 30);
      cairo_pattern_add_color_stop_rgba(trail, 0, engine.r, engine.g, engine.b, 0.7);
      cairo_pattern_add_color_stop_rgba(trail, 1, engine.r, engine.g, engine.b, 0);
      cairo_set_source(cr, trail);
      cairo_rectangle(cr, x + (n.x - 1.5) * k, ty, 3 * k, kDocH - 30 - ty);
      cairo_fill(cr);
      cairo_pattern_destroy(trail);
    }
    DrawShape(cr, src, "flyer1", x, fy, k);
  }
  UseFont(cr, Font::Sans, 12);
  DrawText(cr, src.texts.Line("victory_hint"), kDocW / 2.0, kDocH - 12, Align::Centre,
           src.palette["amber"], 1.0, src.palette["ink"]);
  list.push_back(c.ToPicture("pozdr0"));
}

void Dismissal(Pictures& list, const Sources& src) {
  Canvas c(kDocW, kDocH);
  cairo_t* cr = c.cr();
  Page(cr, src, src.texts.Line("dismissal_heading"), src.palette["red"]);
  // The fighter grounded, crossed out in red.
  DrawShape(cr, src, "flyer1", kDocW / 2.0 - 12 * 2.6, 80, 2.6, 0.75, false);
  SetColour(cr, src.palette["red"], 0.85);
  cairo_set_line_width(cr, 6);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_arc(cr, kDocW / 2.0, 124, 56, 0, 2 * M_PI);
  cairo_stroke(cr);
  cairo_move_to(cr, kDocW / 2.0 - 40, 124 - 40);
  cairo_line_to(cr, kDocW / 2.0 + 40, 124 + 40);
  cairo_stroke(cr);
  double y = Paragraphs(cr, src, src.texts.Lines("dismissal"), 22, 214, kDocW - 44, 13, 17,
                        src.palette["ice"]);
  CheckFits(y, 300, "[dismissal]");
  // The centre's stamp, set at a slant.
  cairo_save(cr);
  cairo_translate(cr, kDocW / 2.0 + 40, std::max(y + 40, 320.0));
  cairo_rotate(cr, -0.18);
  const Rgb red = src.palette["red"];
  SetColour(cr, red, 0.85);
  cairo_set_line_width(cr, 2.5);
  RoundedRect(cr, -80, -20, 160, 36, 5);
  cairo_stroke(cr);
  cairo_set_line_width(cr, 1);
  RoundedRect(cr, -76, -16, 152, 28, 3);
  cairo_stroke(cr);
  UseFont(cr, Font::SansBold, 15);
  DrawText(cr, src.texts.Line("dismissal_stamp"), 0, 4, Align::Centre, red, 0, {0, 0, 0}, 0.9);
  cairo_restore(cr);
  list.push_back(c.ToPicture("otstr"));
}

void HallOfFame(Pictures& list, const Sources& src) {
  Canvas c(kWindowW, kWindowH);
  cairo_t* cr = c.cr();
  DrawSpace(cr, src, kWindowW, kWindowH, 2002, 0.8);
  // The table stands on a calm plate: names from x 200, scores from x 350, rows 130 to 330.
  // The picture is placed at (1, 1), so surface positions are one more than these. Plate,
  // heading and laurels stand about the window's middle, surface x 321.
  const double mid = 320, px = mid - 138, py = 118, pw = 276, ph = 226;
  DrawPlate(cr, src, px, py, pw, ph, 0.94);
  for (int row = 0; row < 10; ++row) {
    double y = 129 + row * 20;  // the rows' tops, one above the surface rows
    if (row % 2 == 0) {
      SetColour(cr, src.palette["steel"], 0.1);
      cairo_rectangle(cr, px + 8, y - 1, pw - 16, 20);
      cairo_fill(cr);
    }
  }
  // The heading sits between the name prompt (rows 10 and 60) and the table.
  MetalHeading(cr, src, src.texts.Line("fame_heading"), mid, 108, 24, src.palette["gold"]);
  for (double side : {-1.0, 1.0}) {
    Laurel(cr, src, mid + side * 232, 236, 60, side > 0);
    OrderStar(cr, src, mid + side * 232, 246, 30);
  }
  list.push_back(c.ToPicture("slava1"));
}

}  // namespace

void AddFullScreens(Pictures& list, const Sources& src) {
  Title(list, src);
  Victory(list, src);
  Dismissal(list, src);
  Order(list, src);
  HallOfFame(list, src);
}

namespace {

// The base's hangar, behind the shop: a window onto space above the deck and the ship on
// its stand. The shop plates cover the middle; what is left shows around them.
void BaseHangar(Pictures& list, const Sources& src) {
  Canvas c(kFieldW, kFieldH);
  cairo_t* cr = c.cr();
  const Rgb steel = src.palette["steel"], metal = src.palette["enemy_metal"],
            plate = src.palette["plate"];
  // The window onto space, with the planet the base circles.
  DrawSpace(cr, src, kFieldW, kFieldH, 3003, 0.7);
  DrawPlanet(cr, src, 420, 60, 110, {0.7, 0.42, 0.25}, {1.0, 0.75, 0.5}, 19);
  // Walls: panels down both sides and a deck along the bottom.
  for (int side = 0; side < 2; ++side) {
    double x = side == 0 ? 0 : kFieldW - 44;
    cairo_pattern_t* g = cairo_pattern_create_linear(x, 0, x + 44, 0);
    const Rgb a = Scale(metal, side == 0 ? 1.2 : 0.8), b = Scale(metal, side == 0 ? 0.6 : 0.4);
    cairo_pattern_add_color_stop_rgb(g, 0, a.r, a.g, a.b);
    cairo_pattern_add_color_stop_rgb(g, 1, b.r, b.g, b.b);
    cairo_set_source(cr, g);
    cairo_rectangle(cr, x, 0, 44, kFieldH);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    for (int k = 0; k < 9; ++k) {
      SetColour(cr, src.palette["ink"], 0.7);
      cairo_rectangle(cr, x + 4, 8 + k * 50, 36, 1);
      cairo_fill(cr);
      SetColour(cr, steel, 0.5);
      cairo_rectangle(cr, x + 4, 9 + k * 50, 36, 1);
      cairo_fill(cr);
      DrawSparkle(cr, x + 22, 30 + k * 50, 2.5, src.palette["amber"], 0.7);
    }
  }
  // The top beam with the base's name.
  cairo_pattern_t* beam = cairo_pattern_create_linear(0, 0, 0, 60);
  cairo_pattern_add_color_stop_rgba(beam, 0, Scale(plate, 1.6).r, Scale(plate, 1.6).g,
                                    Scale(plate, 1.6).b, 0.95);
  cairo_pattern_add_color_stop_rgba(beam, 1, plate.r, plate.g, plate.b, 0.9);
  cairo_set_source(cr, beam);
  cairo_rectangle(cr, 0, 0, kFieldW, 60);
  cairo_fill(cr);
  cairo_pattern_destroy(beam);
  Divider(cr, src, 0, kFieldW, 60);
  MetalHeading(cr, src, src.texts.Line("base_heading"), kFieldW / 2.0, 36, 26,
               src.palette["steel"]);
  UseFont(cr, Font::Sans, 12);
  DrawText(cr, src.texts.Line("base_sub"), kFieldW / 2.0, 52, Align::Centre, src.palette["amber"]);
  // The hangar deck: steel plates running away to the window, lit from the top left.
  const double deck_top = 318;
  cairo_pattern_t* deck = cairo_pattern_create_linear(0, deck_top, 0, kFieldH);
  cairo_pattern_add_color_stop_rgb(deck, 0, 0.09, 0.11, 0.17);
  cairo_pattern_add_color_stop_rgb(deck, 1, 0.2, 0.23, 0.3);
  cairo_set_source(cr, deck);
  cairo_rectangle(cr, 44, deck_top, kFieldW - 88, kFieldH - deck_top);
  cairo_fill(cr);
  cairo_pattern_destroy(deck);
  SetColour(cr, steel, 0.9);
  cairo_rectangle(cr, 44, deck_top, kFieldW - 88, 1.5);
  cairo_fill(cr);
  cairo_save(cr);
  cairo_rectangle(cr, 44, deck_top, kFieldW - 88, kFieldH - deck_top);
  cairo_clip(cr);
  SetColour(cr, src.palette["ink"], 0.55);
  cairo_set_line_width(cr, 1);
  for (int k = -8; k <= 8; ++k) {
    cairo_move_to(cr, kFieldW / 2.0 + k * 14, deck_top);
    cairo_line_to(cr, kFieldW / 2.0 + k * 70, kFieldH);
  }
  for (double y = deck_top + 8, step = 8; y < kFieldH; step *= 1.35, y += step) {
    cairo_move_to(cr, 44, y);
    cairo_line_to(cr, kFieldW - 44, y);
  }
  cairo_stroke(cr);
  cairo_restore(cr);
  for (int k = 0; k < 12; ++k) {
    double x = 44 + k * 38;
    cairo_move_to(cr, x, kFieldH);
    cairo_line_to(cr, x + 12, kFieldH);
    cairo_line_to(cr, x + 22, kFieldH - 10);
    cairo_line_to(cr, x + 10, kFieldH - 10);
    cairo_close_path(cr);
  }
  SetColour(cr, src.palette["amber"], 0.6);
  cairo_fill(cr);
  // Fighters parked on the deck either side of the shop, each on its own shadow.
  const double k = 1.6, ship_y = 338;
  for (double x : {60.0, kFieldW - 60.0 - 24 * k}) {
    cairo_save(cr);
    cairo_translate(cr, x + 12 * k + 6, ship_y + 33 * k + 2);
    cairo_scale(cr, 24, 5);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    SetColour(cr, {0, 0, 0}, 0.5);
    cairo_fill(cr);
    DrawShape(cr, src, "flyer1", x, ship_y, k, 1.0, false);
  }
  // Lamps along the wall tops throw pools of light on the deck.
  for (double x : {80.0, kFieldW - 80.0}) {
    cairo_pattern_t* pool = cairo_pattern_create_radial(x, deck_top + 30, 0, x, deck_top + 30, 60);
    cairo_pattern_add_color_stop_rgba(pool, 0, 1, 0.85, 0.6, 0.18);
    cairo_pattern_add_color_stop_rgba(pool, 1, 1, 0.85, 0.6, 0);
    cairo_set_source(cr, pool);
    cairo_paint(cr);
    cairo_pattern_destroy(pool);
  }
  list.push_back(c.ToPicture("baza1"));
}

// The shop menu at (120, 250): 280 x 190, ending at x 400 and y 440.
void ShopMenus(Pictures& list, const Sources& src) {
  const int w = 280, h = 190;
  const auto& items = src.texts.Lines("shop");
  for (int cursor = 0; cursor <= 7; ++cursor) {
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    DrawPlate(cr, src, 0, 0, w, h, 0.93);
    UseFont(cr, Font::SansBold, 13);
    DrawText(cr, src.texts.Line("shop_heading"), w / 2.0, 19, Align::Centre, src.palette["amber"]);
    Divider(cr, src, 16, w - 16, 25);
    for (int i = 0; i < 8 && i < static_cast<int>(items.size()); ++i) {
      auto [label, price] = Columns(items[i]);
      const double y = 29 + i * 17.8;
      const bool selected = i == cursor;
      if (selected) SelectionBar(cr, src, 10, y, w - 20, 17);
      const Rgb ink = src.palette["ink"];
      const Rgb text = selected ? ink : (i == 7 ? src.palette["green"] : src.palette["ice"]);
      UseFont(cr, i == 7 ? Font::SansBold : Font::Sans, 12);
      DrawText(cr, label, 22, y + 13, Align::Left, text, selected ? 0 : 0.6, ink);
      if (!price.empty()) {
        UseFont(cr, Font::SansBold, 12);
        DrawText(cr, price, w - 34, y + 13, Align::Right, selected ? ink : src.palette["gold"],
                 selected ? 0 : 0.6, ink);
        DrawGem(cr, src, w - 23, y + 8.5, 11);
      }
    }
    UseFont(cr, Font::Sans, 12);
    DrawText(cr, src.texts.Line("shop_hint"), w / 2.0, h - 5, Align::Centre, src.palette["dim"]);
    list.push_back(c.ToPicture("men2" + std::to_string(cursor)));
  }
}

// The picture of an item in its description.
void ItemPicture(cairo_t* cr, const Sources& src, int item, double cx, double cy) {
  switch (item) {
    case 0:
      for (int k = 0; k < 5; ++k) {
        cairo_save(cr);
        cairo_translate(cr, cx - 26 + k * 11, cy - 24);
        cairo_scale(cr, 2, 3);
        RoundedRect(cr, 0.5, 1.5, 4, 13, 1.2);
        cairo_restore(cr);
        SetColour(cr, k < 4 ? src.palette["cell"] : src.palette["cell_extra"]);
        cairo_fill(cr);
      }
      break;
    case 1: {
      const Rgb shell = src.palette["shell"];
      for (int k = 0; k < 3; ++k)
        FillBolt(cr, shell, cx - 18 + k * 16, cy - 34 + (k % 2) * 14, 6, 46, 0);
      break;
    }
    case 2:
      DrawShape(cr, src, "flyer1", cx - 12 * 1.8, cy - 4, 1.8);
      for (int k = 0; k < 4; ++k)
        FillBolt(cr, src.palette["shell"], cx - 2, cy - 50 + k * 12, 4, 8, 0.3);
      break;
    case 3:
      for (int k = 0; k < 3; ++k) {
        DrawShape(cr, src, "flyer1", cx - 40 + k * 14, cy - 30, 1.8, 0.25 + 0.375 * k);
      }
      break;
    case 4:
      for (int k = 0; k < 3; ++k) DrawShape(cr, src, "raketa", cx - 22 + k * 16, cy - 30, 3.2);
      break;
    case 5:
      DrawShape(cr, src, "torpeda", cx - 3 * 4, cy - 34, 4.0);
      break;
    case 6:
      DrawShape(cr, src, "flyer1", cx - 12 * 2, cy - 34, 2.0);
      break;
    default: {
      // The launch: the fighter under a rising arrow.
      DrawShape(cr, src, "flyer1", cx - 12 * 1.6, cy - 8, 1.6);
      const Rgb green = src.palette["green"];
      cairo_move_to(cr, cx, cy - 46);
      cairo_line_to(cr, cx + 16, cy - 26);
      cairo_line_to(cr, cx + 6, cy - 26);
      cairo_line_to(cr, cx + 6, cy - 14);
      cairo_line_to(cr, cx - 6, cy - 14);
      cairo_line_to(cr, cx - 6, cy - 26);
      cairo_line_to(cr, cx - 16, cy - 26);
      cairo_close_path(cr);
      SetColour(cr, green);
      cairo_fill(cr);
    }
  }
}

// The item descriptions at (50, 70): 400 x 165, ending at x 450 and y 235.
void ItemInfos(Pictures& list, const Sources& src) {
  const int w = 400, h = 165;
  const auto& items = src.texts.Lines("shop");
  for (int item = 0; item <= 7; ++item) {
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    DrawPlate(cr, src, 0, 0, w, h, 0.93);
    // The item's picture in a round window on the left.
    const double cx = 64, cy = h / 2.0;
    cairo_arc(cr, cx, cy, 48, 0, 2 * M_PI);
    cairo_pattern_t* g = cairo_pattern_create_radial(cx - 14, cy - 14, 4, cx, cy, 48);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.12, 0.2, 0.38);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.02, 0.04, 0.1);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    SetColour(cr, src.palette["steel"]);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    ItemPicture(cr, src, item, cx, cy + 8);
    const auto& text = src.texts.Lines("info_" + std::to_string(item));
    UseFont(cr, Font::SansBold, 15);
    DrawTextFitted(cr, text[0], 126, 32, Align::Left, w - 140, src.palette["amber"], 0.8,
                   src.palette["ink"]);
    Divider(cr, src, 126, w - 16, 40);
    std::vector<std::string> body(text.begin() + 1, text.end());
    CheckFits(Paragraphs(cr, src, body, 126, 60, w - 142, 12, 16, src.palette["ice"]) - 12, h - 26,
              "[info_" + std::to_string(item) + "]");
    auto [label, price] = Columns(items[item]);
    if (!price.empty()) {
      UseFont(cr, Font::SansBold, 13);
      DrawText(cr, price, w - 36, h - 16, Align::Right, src.palette["gold"], 0.8,
               src.palette["ink"]);
      DrawGem(cr, src, w - 24, h - 20.5, 13);
    }
    list.push_back(c.ToPicture("info1" + std::to_string(item)));
  }
}

}  // namespace

void AddBase(Pictures& list, const Sources& src) {
  BaseHangar(list, src);
  ShopMenus(list, src);
  ItemInfos(list, src);
}

}  // namespace art
