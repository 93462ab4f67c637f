// The craft and everything that flies: the fighter, the seven enemy types, the shots, the
// missile and torpedo, the diamond, the meteors and the stars.
#include <cmath>

#include "art.h"

namespace art {

namespace {

platform::Picture ShapePicture(const Sources& src, const std::string& shape,
                               const std::string& name) {
  const Shape& s = src.shapes[shape];
  Canvas c(s.width, s.height);
  DrawShape(c.cr(), src, shape, 0, 0);
  return c.ToPicture(name);
}

// A round glowing shell: white-hot centre, coloured rim, soft edge.
platform::Picture Ball(const std::string& name, int size, Rgb colour) {
  Canvas c(size, size);
  const double r = size / 2.0;
  cairo_pattern_t* g = cairo_pattern_create_radial(r - 0.4, r - 0.4, 0, r, r, r);
  cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 1);
  cairo_pattern_add_color_stop_rgba(g, 0.35, colour.r, colour.g, colour.b, 1);
  cairo_pattern_add_color_stop_rgba(g, 0.75, colour.r, colour.g, colour.b, 0.6);
  cairo_pattern_add_color_stop_rgba(g, 1, colour.r, colour.g, colour.b, 0);
  cairo_set_source(c.cr(), g);
  cairo_paint(c.cr());
  cairo_pattern_destroy(g);
  return c.ToPicture(name);
}

// A bolt of light along the picture's height: hot core, coloured sheath.
platform::Picture Bolt(const std::string& name, int w, int h, Rgb colour, bool bright_front_up) {
  Canvas c(w, h);
  cairo_t* cr = c.cr();
  cairo_pattern_t* along =
      cairo_pattern_create_linear(0, bright_front_up ? 0 : h, 0, bright_front_up ? h : 0);
  cairo_pattern_add_color_stop_rgba(along, 0, 1, 1, 1, 1);
  cairo_pattern_add_color_stop_rgba(along, 0.25, colour.r, colour.g, colour.b, 1);
  cairo_pattern_add_color_stop_rgba(along, 1, colour.r, colour.g, colour.b, 0.1);
  cairo_set_source(cr, along);
  RoundedRect(cr, 0, 0, w, h, w / 2.0);
  cairo_fill(cr);
  // The white core down the middle.
  cairo_pattern_t* core =
      cairo_pattern_create_linear(0, bright_front_up ? 0 : h, 0, bright_front_up ? h : 0);
  cairo_pattern_add_color_stop_rgba(core, 0, 1, 1, 1, 1);
  cairo_pattern_add_color_stop_rgba(core, 1, 1, 1, 1, 0);
  cairo_set_source(cr, core);
  RoundedRect(cr, w / 2.0 - w / 6.0, 0.5, w / 3.0, h - 1, w / 6.0);
  cairo_fill(cr);
  cairo_pattern_destroy(along);
  cairo_pattern_destroy(core);
  return c.ToPicture(name);
}

}  // namespace

void AddShip(Pictures& list, const Sources& src) {
  list.push_back(ShapePicture(src, "flyer1", "flyer1"));
}

void AddEnemies(Pictures& list, const Sources& src) {
  for (int type = 1; type <= 7; ++type) {
    std::string name = "enemy" + std::to_string(type);
    list.push_back(ShapePicture(src, name, name));
  }
}

void AddShots(Pictures& list, const Sources& src) {
  // The player's shell flies up: its bright head leads.
  list.push_back(Bolt("snaryad1", 3, 9, src.palette["shell"], true));
  list.push_back(Ball("enemysnaryad1", 6, src.palette["enemy_shell"]));
  list.push_back(Ball("enemysnaryad2", 6, src.palette["fan_shell"]));
  list.push_back(Ball("enemysnaryad3", 5, src.palette["burst_shell"]));
  // The laser bolt points down, the way it flies when it is not turned.
  list.push_back(Bolt("enemysnaryad4", 3, 14, src.palette["laser_beam"], false));

  {
    Canvas c(13, 13);
    DrawGem(c.cr(), src, 6.5, 6.5, 12);
    DrawSparkle(c.cr(), 4, 3.5, 3, {1, 1, 1}, 0.9);
    list.push_back(c.ToPicture("almaz"));
  }
  list.push_back(ShapePicture(src, "raketa", "raketa"));

  // The torpedo: one body, four flames, one of which is shown at random in each frame.
  const Rgb fire = src.palette["fire"], ember = src.palette["ember"];
  const double lengths[4] = {5.0, 7.5, 6.0, 8.5};
  const double widths[4] = {2.0, 2.6, 2.3, 2.8};
  for (int f = 0; f < 4; ++f) {
    Canvas c(6, 20);
    cairo_t* cr = c.cr();
    const double top = 10.5, len = lengths[f], w = widths[f];
    cairo_pattern_t* flame = cairo_pattern_create_linear(0, top, 0, top + len);
    cairo_pattern_add_color_stop_rgba(flame, 0, 1, 1, 0.9, 1);
    cairo_pattern_add_color_stop_rgba(flame, 0.3, fire.r, fire.g, fire.b, 1);
    cairo_pattern_add_color_stop_rgba(flame, 1, ember.r, ember.g, ember.b, 0);
    cairo_set_source(cr, flame);
    cairo_move_to(cr, 3 - w, top);
    cairo_curve_to(cr, 3 - w, top + len * 0.5, 3 - 0.3, top + len * 0.8, 3, top + len);
    cairo_curve_to(cr, 3 + 0.3, top + len * 0.8, 3 + w, top + len * 0.5, 3 + w, top);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_pattern_destroy(flame);
    DrawShape(cr, src, "torpeda", 0, 0);
    list.push_back(c.ToPicture("torpeda" + std::to_string(f + 1)));
  }
}

void AddStars(Pictures& list, const Sources& src) {
  const Rgb warm = src.palette["star_warm"], cold = src.palette["star_cold"];
  struct Star {
    int size;
    Rgb colour;
    double alpha;
  };
  // Two faint points, two small stars, and a rare bright one with a cross of light.
  const Star stars[5] = {{1, cold, 0.6},
                         {1, warm, 0.95},
                         {2, Mix(cold, {1, 1, 1}, 0.4), 0.85},
                         {2, warm, 1.0},
                         {3, {1, 1, 1}, 1.0}};
  for (int i = 0; i < 5; ++i) {
    const Star& s = stars[i];
    Canvas c(s.size, s.size);
    cairo_t* cr = c.cr();
    if (s.size == 3) {
      SetColour(cr, cold, 0.55);
      cairo_rectangle(cr, 1, 0, 1, 3);
      cairo_rectangle(cr, 0, 1, 3, 1);
      cairo_fill(cr);
      SetColour(cr, s.colour, 1.0);
      cairo_rectangle(cr, 1, 1, 1, 1);
      cairo_fill(cr);
    } else if (s.size == 2) {
      SetColour(cr, s.colour, s.alpha);
      cairo_rectangle(cr, 0, 0, 2, 2);
      cairo_fill(cr);
      SetColour(cr, {1, 1, 1}, s.alpha * 0.8);
      cairo_rectangle(cr, 0, 0, 1, 1);
      cairo_fill(cr);
    } else {
      SetColour(cr, s.colour, s.alpha);
      cairo_paint(cr);
    }
    list.push_back(c.ToPicture("zvezda" + std::to_string(i + 1)));
  }
}

void AddMeteors(Pictures& list, const Sources& src) {
  const Rgb rock = src.palette["rock"], dark = src.palette["rock_dark"], ink = src.palette["ink"];
  // Every meteor is drawn in the box of the first, so all five share one size.
  const int size = 24;
  for (int shape = 1; shape <= 5; ++shape) {
    Rng rng(0x6d65746f72ull + shape);
    Canvas c(size, size);
    cairo_t* cr = c.cr();
    const double cx = size / 2.0, cy = size / 2.0;
    const int corners = 9 + shape;
    const double base = 8.5 + (shape % 3) * 0.8;
    Rgb tint = Mix(rock, shape % 2 ? dark : Rgb{0.62, 0.5, 0.4}, 0.25);
    cairo_new_path(cr);
    for (int k = 0; k < corners; ++k) {
      double a = 2 * M_PI * k / corners;
      double r = base * rng.Range(0.78, 1.12);
      double x = cx + std::cos(a) * r, y = cy + std::sin(a) * r;
      if (k == 0)
        cairo_move_to(cr, x, y);
      else
        cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
    cairo_pattern_t* lit = cairo_pattern_create_radial(cx - 4, cy - 4, 1, cx, cy, base * 1.2);
    const Rgb hi = Scale(tint, 1.3), lo = Scale(tint, 0.35);
    cairo_pattern_add_color_stop_rgb(lit, 0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(lit, 0.55, tint.r, tint.g, tint.b);
    cairo_pattern_add_color_stop_rgb(lit, 1, lo.r, lo.g, lo.b);
    cairo_set_source(cr, lit);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(lit);
    SetColour(cr, ink, 0.9);
    cairo_set_line_width(cr, 1);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    // Craters: a dark hollow with a lit lower rim, the light coming from the top left.
    const int craters = 2 + shape % 3;
    for (int k = 0; k < craters; ++k) {
      double a = rng.Range(0, 2 * M_PI), d = rng.Range(0, base * 0.55);
      double x = cx + std::cos(a) * d, y = cy + std::sin(a) * d, r = rng.Range(1.3, 2.6);
      SetColour(cr, Scale(tint, 0.45), 0.9);
      cairo_arc(cr, x, y, r, 0, 2 * M_PI);
      cairo_fill(cr);
      SetColour(cr, Scale(tint, 1.35), 0.7);
      cairo_set_line_width(cr, 0.8);
      cairo_arc(cr, x, y, r, 0.1 * M_PI, 0.9 * M_PI);
      cairo_stroke(cr);
    }
    list.push_back(c.ToPicture("meteor" + std::to_string(shape) + "1"));
  }
}

}  // namespace art
