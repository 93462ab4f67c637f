// The craft and everything that flies: the fighter, the seven enemy types, the shots, the
// missile and torpedo, the diamond, the meteors and the stars.
#include <algorithm>
#include <cmath>
#include <vector>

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
  const Rgb rock = src.palette["rock"], dark = src.palette["rock_dark"];
  // Every meteor is drawn in the box of the first, so all five share one size.
  const int size = 24;
  const double cx = size / 2.0, cy = size / 2.0;
  // The light of every picture: from the top left, a little towards the viewer.
  const double lx = -0.55, ly = -0.6, lz = 0.58;
  for (int shape = 1; shape <= 5; ++shape) {
    Rng rng(0x6d65746f72ull + shape);
    // A lumpy outline: a circle bent by a few waves of random phase.
    double amp[3], phase[3];
    for (int k = 0; k < 3; ++k) {
      amp[k] = rng.Range(0.04, 0.12);
      phase[k] = rng.Range(0, 2 * M_PI);
    }
    const double base = 9.0 + (shape % 3) * 0.6;
    auto radius = [&](double a) {
      double r = 1.0;
      for (int k = 0; k < 3; ++k) r += amp[k] * std::sin((k + 2) * a + phase[k]);
      return base * r;
    };
    struct Crater {
      double x, y, r;
    };
    std::vector<Crater> craters;
    for (int k = 0; k < 3 + shape % 3; ++k) {
      double a = rng.Range(0, 2 * M_PI), d = rng.Range(0, base * 0.6);
      craters.push_back({cx + std::cos(a) * d, cy + std::sin(a) * d, rng.Range(1.4, 2.8)});
    }
    const Rgb tint = Mix(rock, dark, 0.15 * (shape % 3));
    Canvas c(size, size);
    unsigned char* data = cairo_image_surface_get_data(c.surface());
    const int stride = cairo_image_surface_get_stride(c.surface());
    for (int py = 0; py < size; ++py)
      for (int px = 0; px < size; ++px) {
        double r = 0, g = 0, b = 0, cover = 0;
        // Four samples a pixel smooth the rock's edge.
        for (int sy = 0; sy < 2; ++sy)
          for (int sx = 0; sx < 2; ++sx) {
            double x = px + 0.25 + 0.5 * sx - cx, y = py + 0.25 + 0.5 * sy - cy;
            double d = std::hypot(x, y), edge = radius(std::atan2(y, x));
            if (d >= edge) continue;
            double nx = x / edge, ny = y / edge,
                   nz = std::sqrt(std::max(0.0, 1 - nx * nx - ny * ny));
            double shade = 0.0;
            for (const Crater& k : craters) {
              double dx = px + 0.5 - k.x, dy = py + 0.5 - k.y, dk = std::hypot(dx, dy);
              if (dk < k.r) {
                // Inside a crater the wall facing the light is in shadow, the far wall lit.
                double t = dk / k.r;
                nx -= dx / k.r * 0.9 * t;
                ny -= dy / k.r * 0.9 * t;
                shade -= 0.12;
              }
            }
            double len = std::sqrt(nx * nx + ny * ny + nz * nz);
            double light = std::max(0.0, (nx * lx + ny * ly + nz * lz) / len);
            double grain = (static_cast<double>(rng.Next() % 1000) / 1000.0 - 0.5) * 0.08;
            double k = std::clamp(0.2 + 1.25 * light + shade + grain, 0.08, 1.45);
            Rgb col = Scale(tint, k);
            // The rim darkens toward the outline, the game's dark edge.
            double rim = std::clamp((edge - d) / 0.9, 0.0, 1.0);
            col = Mix(src.palette["ink"], col, 0.45 + 0.55 * rim);
            r += col.r;
            g += col.g;
            b += col.b;
            cover += 1;
          }
        if (cover == 0) continue;
        const double a = cover / 4;
        auto byte = [](double v) {
          return static_cast<uint32_t>(std::clamp(v / 4, 0.0, 1.0) * 255 + 0.5);
        };
        uint32_t alpha = static_cast<uint32_t>(a * 255 + 0.5);
        // Premultiplied, as cairo keeps its pixels.
        reinterpret_cast<uint32_t*>(data + py * stride)[px] =
            (alpha << 24) | (byte(r) << 16) | (byte(g) << 8) | byte(b);
      }
    cairo_surface_mark_dirty(c.surface());
    list.push_back(c.ToPicture("meteor" + std::to_string(shape) + "1"));
  }
}

}  // namespace art
