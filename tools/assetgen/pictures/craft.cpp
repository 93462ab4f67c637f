// The craft and everything that flies: the fighter, the seven enemy types, the shots, the
// missile and torpedo, the diamond, the meteors and the stars.
#include <algorithm>
#include <cmath>
#include <vector>

#include "art.h"
#include "world/enemy_kinds.h"

namespace art {

namespace {

platform::Picture ShapePicture(const Sources& src, const std::string& shape,
                               const std::string& name) {
  const Shape& s = src.shapes[shape];
  Canvas c(s.width, s.height);
  DrawShape(c.cr(), src, shape, 0, 0);
  return c.ToPicture(name);
}

// A picture made pixel by pixel: colour and opacity of each pixel centre.
struct Pixel {
  Rgb colour;
  double alpha = 0;
};
template <typename Paint>
platform::Picture PixelPicture(const std::string& name, int w, int h, Paint paint) {
  Canvas c(w, h);
  unsigned char* data = cairo_image_surface_get_data(c.surface());
  const int stride = cairo_image_surface_get_stride(c.surface());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Pixel p = paint(x, y);
      const double a = std::clamp(p.alpha, 0.0, 1.0);
      auto byte = [a](double v) {
        return static_cast<uint32_t>(std::clamp(v, 0.0, 1.0) * a * 255 + 0.5);
      };
      // Premultiplied, as cairo keeps its pixels.
      reinterpret_cast<uint32_t*>(data + y * stride)[x] =
          static_cast<uint32_t>(a * 255 + 0.5) << 24 | byte(p.colour.r) << 16 |
          byte(p.colour.g) << 8 | byte(p.colour.b);
    }
  cairo_surface_mark_dirty(c.surface());
  return c.ToPicture(name);
}

// A shell is tested by the top-left point of its box, so its hot core sits right there: a
// white-hot block of core_w x core_h pixels in the corner, its colour round it, and a glow,
// too faint to be taken for the shell itself, trailing away from the corner.
platform::Picture CornerShell(const std::string& name, int w, int h, int core_w, int core_h,
                              Rgb colour) {
  return PixelPicture(name, w, h, [=](int x, int y) {
    // The core's far corner is left to the glow, so the core reads round.
    if (x < core_w && y < core_h && !(x == core_w - 1 && y == core_h - 1 && core_w > 2)) {
      const double heat = x + y == 0 ? 0.9 : x + y == 1 ? 0.6 : 0.25;
      return Pixel{Mix(colour, {1, 1, 1}, heat), 1.0};
    }
    // Distance past the core's edge, the glow fading with it.
    const double d = std::hypot(std::max(0, x - core_w + 1), std::max(0, y - core_h + 1));
    return Pixel{colour, std::max(0.0, 0.46 - 0.1 * d)};
  });
}

// A bolt: the corner core, and the beam trailing down the box at a glow's strength.
platform::Picture CornerBolt(const std::string& name, int w, int h, int core_w, int core_h,
                             Rgb colour) {
  return PixelPicture(name, w, h, [=](int x, int y) {
    if (x < core_w && y < core_h) return Pixel{Mix(colour, {1, 1, 1}, y == 0 ? 0.8 : 0.45), 1.0};
    if (x >= core_w) return Pixel{colour, y < core_h + 2 ? 0.25 : 0.0};
    const double t = static_cast<double>(y - core_h) / std::max(1, h - core_h);
    return Pixel{colour, 0.42 * (1 - t)};
  });
}

constexpr int kGemBox = 28;
constexpr double kGemRadius = 7.5;

// A round brilliant from above: the octagonal table in the middle, eight star facets and
// eight girdle facets round it, lit from the top left.
void DrawBrilliant(cairo_t* cr, const Sources& src, double cx, double cy, double r) {
  const Rgb gem = src.palette["gem"], ink = src.palette["ink"];
  const double light = -3 * M_PI / 4;  // the top left
  auto at = [&](double radius, double a) {
    return std::pair<double, double>{cx + radius * std::cos(a), cy + radius * std::sin(a)};
  };
  for (int k = 0; k < 8; ++k) {
    const double a0 = k * M_PI / 4 + M_PI / 8, a1 = a0 + M_PI / 4, mid = (a0 + a1) / 2;
    const double lit = 0.75 + 0.55 * std::cos(mid - light);
    // Girdle facet: from the rim to the star's points.
    auto [x0, y0] = at(r, a0);
    auto [x1, y1] = at(r, a1);
    auto [xm, ym] = at(r * 0.55, mid);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_line_to(cr, xm, ym);
    cairo_close_path(cr);
    SetColour(cr, Scale(gem, lit));
    cairo_fill(cr);
    auto [t0x, t0y] = at(r * 0.55, mid);
    auto [s0x, s0y] = at(r * 0.45, a1);
    auto [t1x, t1y] = at(r * 0.55, mid + M_PI / 4);
    cairo_move_to(cr, x1, y1);
    cairo_line_to(cr, t0x, t0y);
    cairo_line_to(cr, s0x, s0y);
    cairo_line_to(cr, t1x, t1y);
    cairo_close_path(cr);
    SetColour(cr, Scale(gem, 0.6 + 0.5 * std::cos(a1 - light)));
    cairo_fill(cr);
  }
  // The table.
  for (int k = 0; k < 8; ++k) {
    auto [x, y] = at(r * 0.45, k * M_PI / 4 + M_PI / 8);
    k == 0 ? cairo_move_to(cr, x, y) : cairo_line_to(cr, x, y);
  }
  cairo_close_path(cr);
  SourceLinear(cr, cx - r, cy - r, cx + r, cy + r,
               {{0, Mix(gem, {1, 1, 1}, 0.7)}, {1, Scale(gem, 0.9)}});
  cairo_fill(cr);
  // The rim, the game's dark edge.
  for (int k = 0; k < 8; ++k) {
    auto [x, y] = at(r, k * M_PI / 4 + M_PI / 8);
    k == 0 ? cairo_move_to(cr, x, y) : cairo_line_to(cr, x, y);
  }
  cairo_close_path(cr);
  SetColour(cr, Mix(ink, gem, 0.3));
  cairo_set_line_width(cr, 1.0);
  cairo_stroke(cr);
}

}  // namespace

void AddShip(Pictures& list, const Sources& src) {
  list.push_back(ShapePicture(src, "flyer1", "flyer1"));
}

// Every enemy type's picture, named by its row, in the order of the types.
void AddEnemies(Pictures& list, const Sources& src) {
  for (const EnemyKind& kind : StockEnemyKinds) {
    const std::string name(kind.Picture);
    list.push_back(ShapePicture(src, name, name));
  }
}

void AddShots(Pictures& list, const Sources& src) {
  // The player's shell flies up: its bright head leads, at the point that hits.
  list.push_back(CornerBolt("snaryad1", 2, 9, 2, 3, src.palette["shell"]));
  list.push_back(CornerShell("enemysnaryad1", 6, 6, 3, 3, src.palette["enemy_shell"]));
  list.push_back(CornerShell("enemysnaryad2", 6, 6, 3, 3, src.palette["fan_shell"]));
  list.push_back(CornerShell("enemysnaryad3", 6, 6, 3, 3, src.palette["burst_shell"]));
  // The laser bolt flies down unturned; its burning end is the point that hits, the beam
  // behind it a streak of light.
  list.push_back(CornerBolt("enemysnaryad4", 2, 12, 2, 3, src.palette["laser_beam"]));

  {
    // The diamond spins about its box's centre and is collected when its box's corner is
    // within 20 of the ship's: a round-cut stone seen from above, of the size and place
    // that make the touch and the pick-up agree.
    const int box = kGemBox;
    Canvas c(box, box);
    DrawBrilliant(c.cr(), src, box / 2.0, box / 2.0, kGemRadius);
    DrawSparkle(c.cr(), box / 2.0 - kGemRadius * 0.45, box / 2.0 - kGemRadius * 0.5, 3, {1, 1, 1},
                0.9);
    list.push_back(c.ToPicture("almaz"));
  }
  {
    // The missile burns: a haze of its exhaust's light round the whole body, too faint to be
    // taken for the missile itself, so that it stands out of the starfield at once.
    const Shape& shape = src.shapes["raketa"];
    Canvas c(shape.width, shape.height);
    const Rgb haze = src.palette["ember"];
    SourceRadial(c.cr(), shape.width / 2.0, shape.height * 0.6, 0, shape.width / 2.0,
                 shape.height * 0.6, shape.height * 0.55,
                 {{0, haze, 0.48}, {0.7, haze, 0.36}, {1, haze, 0.1}});
    cairo_paint(c.cr());
    DrawShape(c.cr(), src, "raketa", 0, 0);
    list.push_back(c.ToPicture("raketa"));
  }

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
      amp[k] = rng.Range(0.03, 0.07);
      phase[k] = rng.Range(0, 2 * M_PI);
    }
    const double base = 7.6 + (shape % 3) * 0.4;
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
      craters.push_back({cx + std::cos(a) * d, cy + std::sin(a) * d, rng.Range(1.0, 2.0)});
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
