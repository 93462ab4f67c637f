// Explosions, the bonus sign and the battle's banners. Every series is drawn at one size,
// since later frames are shown in the box of the first.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "art.h"

namespace art {

namespace {

double Smooth(double t) {
  t = std::clamp(t, 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

// One moment t (0 the flash, 1 gone) of a fireball of radius up to r at (cx, cy): it blooms
// from white through yellow and orange into red embers and smoke, and fades.
void Fireball(cairo_t* cr, const Sources& src, double cx, double cy, double r, double t,
              uint64_t seed, bool ring) {
  const Rgb fire = src.palette["fire"], ember = src.palette["ember"], red = src.palette["red"],
            smoke = src.palette["smoke"];
  Rng rng(seed);
  const double grow = 0.3 + 0.7 * std::sqrt(std::clamp(t * 1.5, 0.0, 1.0));
  const double radius = r * grow;
  const double fade = 1.0 - Smooth((t - 0.5) / 0.5);
  const double heat = 1.0 - Smooth(t / 0.75);
  cairo_save(cr);
  // Smoke first, behind the fire: it rises out of the blast and stays when the fire is out.
  if (t > 0.25) {
    const double s = Smooth((t - 0.25) / 0.5);
    const double thin = 1.0 - Smooth((t - 0.8) / 0.2) * 0.7;
    for (int k = 0; k < 6; ++k) {
      double a = rng.Range(0, 2 * M_PI), d = radius * rng.Range(0.15, 0.5);
      double x = cx + std::cos(a) * d, y = cy + std::sin(a) * d - radius * 0.1 * s;
      double pr = radius * rng.Range(0.4, 0.62);
      cairo_pattern_t* puff = cairo_pattern_create_radial(x, y, 0, x, y, pr);
      cairo_pattern_add_color_stop_rgba(puff, 0, smoke.r, smoke.g, smoke.b, 0.7 * s * thin);
      cairo_pattern_add_color_stop_rgba(puff, 0.6, smoke.r, smoke.g, smoke.b, 0.35 * s * thin);
      cairo_pattern_add_color_stop_rgba(puff, 1, smoke.r, smoke.g, smoke.b, 0);
      cairo_set_source(cr, puff);
      cairo_arc(cr, x, y, pr, 0, 2 * M_PI);
      cairo_fill(cr);
      cairo_pattern_destroy(puff);
    }
  }
  // The fire: a core and ragged tongues, white-hot at first, cooling to orange and red.
  const Rgb hot = Mix(Mix(fire, ember, 0.5), {1, 1, 0.9}, heat);
  const Rgb mid = Mix(red, fire, heat), edge = Mix(Scale(red, 0.7), ember, heat);
  Rng lumps(seed * 7 + 1);
  for (int k = 0; k <= 6; ++k) {
    double a = lumps.Range(0, 2 * M_PI);
    double d = k == 0 ? 0 : radius * lumps.Range(0.2, 0.55);
    double x = cx + std::cos(a) * d, y = cy + std::sin(a) * d;
    double lr = k == 0 ? radius * 0.85 : radius * lumps.Range(0.3, 0.55);
    double la = fade * (k == 0 ? 1.0 : 0.85);
    cairo_pattern_t* ball = cairo_pattern_create_radial(x, y, 0, x, y, lr);
    cairo_pattern_add_color_stop_rgba(ball, 0, hot.r, hot.g, hot.b, la);
    cairo_pattern_add_color_stop_rgba(ball, 0.35, Mix(hot, mid, 0.5).r, Mix(hot, mid, 0.5).g,
                                      Mix(hot, mid, 0.5).b, la);
    cairo_pattern_add_color_stop_rgba(ball, 0.75, edge.r, edge.g, edge.b, la * 0.6);
    cairo_pattern_add_color_stop_rgba(ball, 1, edge.r, edge.g, edge.b, 0);
    cairo_set_source(cr, ball);
    cairo_arc(cr, x, y, lr, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(ball);
  }
  // The first flash: a white glare over everything.
  if (heat > 0.6) {
    double g = (heat - 0.6) / 0.4;
    cairo_pattern_t* glare = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius * 0.7);
    cairo_pattern_add_color_stop_rgba(glare, 0, 1, 1, 1, g);
    cairo_pattern_add_color_stop_rgba(glare, 1, 1, 1, 1, 0);
    cairo_set_source(cr, glare);
    cairo_arc(cr, cx, cy, radius * 0.7, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(glare);
  }
  // Sparks flying out along fixed directions, so consecutive frames continue one motion.
  Rng sparks(seed ^ 0x5a5a);
  const int count = std::max(5, static_cast<int>(r * 0.7));
  for (int k = 0; k < count; ++k) {
    double a = sparks.Range(0, 2 * M_PI), speed = sparks.Range(0.65, 1.0);
    double d0 = r * speed * (0.35 + 0.75 * t), d1 = d0 + r * 0.15 * (1 - t) + 0.8;
    double alpha = (1 - t) * 0.95;
    if (alpha <= 0.02) continue;
    SetColour(cr, Mix(fire, {1, 1, 1}, heat * 0.7), alpha);
    cairo_set_line_width(cr, std::max(0.9, r / 16));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, cx + std::cos(a) * d0, cy + std::sin(a) * d0);
    cairo_line_to(cr, cx + std::cos(a) * d1, cy + std::sin(a) * d1);
    cairo_stroke(cr);
  }
  // The shock ring of the big blasts runs out to the edge of the box.
  if (ring && t > 0.05) {
    double rr = r * (0.45 + 0.55 * Smooth(t * 1.2));
    double a = 0.7 * (1 - Smooth(t));
    cairo_pattern_t* wave = cairo_pattern_create_radial(cx, cy, rr * 0.82, cx, cy, rr);
    cairo_pattern_add_color_stop_rgba(wave, 0, 1, 0.9, 0.7, 0);
    cairo_pattern_add_color_stop_rgba(wave, 0.75, 1, 0.92, 0.75, a);
    cairo_pattern_add_color_stop_rgba(wave, 1, 1, 0.9, 0.7, 0);
    cairo_set_source(cr, wave);
    cairo_arc(cr, cx, cy, rr, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(wave);
  }
  cairo_restore(cr);
}

// The light of a detonation at one pixel, straight alpha.
struct Light {
  Rgb colour;
  double alpha;
};

// The flash by its distance u from the centre (1 at the box's edge): white-hot in the middle,
// yellow, then an ember haze held just over half opaque out to the edge's fall.
Light FlashAt(const Sources& src, double u) {
  const Rgb fire = src.palette["fire"], ember = src.palette["ember"];
  const Rgb white = {1, 1, 0.95}, yellow = {1, 0.95, 0.7};
  const double haze = 0.56;
  if (u < 0.3) return {Mix(white, yellow, u / 0.3), 1};
  if (u < 0.6) return {Mix(yellow, fire, (u - 0.3) / 0.3), 1 - 0.05 * (u - 0.3) / 0.3};
  const double t = Smooth((u - 0.6) / 0.4);
  return {Mix(fire, ember, t), 0.95 + (haze - 0.95) * t};
}

// How the first frame of a missile's or the torpedo's blast fades at its box's edge: over the
// last `soft` pixels, to `top` in the top row (0: to nothing).
struct Fall {
  double soft, top;
};

// How much of the flash a pixel keeps, at u, v from the centre (1 at the centres of the edge
// pixels): all of it inside a rounded square, fading over the last pixels to its edge.
double Keep(double u, double v, int size, Fall fall) {
  constexpr double p = 8;  // the rounded square's exponent: 2 would be a circle
  const double square = std::pow(std::pow(u, p) + std::pow(v, p), 1 / p);
  return Smooth((1 - square) * (size / 2.0) / fall.soft);
}

uint32_t Premultiplied(Light l) {
  auto byte = [](double x) { return static_cast<uint32_t>(std::lround(x * 255)); };
  const double a = l.alpha;
  return byte(a) << 24 | byte(l.colour.r * a) << 16 | byte(l.colour.g * a) << 8 |
         byte(l.colour.b * a);
}

// The detonation of a missile or the torpedo: in the first instant its light fills the whole
// reach of the blast, so what the blast hits is what the eye sees lit; it fades inside the box,
// so no edge of the picture shows.
void Detonation(Canvas& c, const Sources& src, Fall fall) {
  const int w = c.width(), h = c.height();
  cairo_surface_t* light = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_surface_flush(light);
  unsigned char* data = cairo_image_surface_get_data(light);
  const int stride = cairo_image_surface_get_stride(light);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const double u = std::fabs((x + 0.5) * 2 / w - 1) / (1 - 1.0 / w);
      const double v = std::fabs((y + 0.5) * 2 / h - 1) / (1 - 1.0 / h);
      Light l = FlashAt(src, std::hypot(u, v));
      const double keep = Keep(u, v, std::min(w, h), fall);
      l.alpha *= y == 0 ? std::max(keep, fall.top) : keep;
      reinterpret_cast<uint32_t*>(data + y * stride)[x] = Premultiplied(l);
    }
  cairo_surface_mark_dirty(light);
  cairo_set_source_surface(c.cr(), light, 0, 0);
  cairo_paint(c.cr());
  cairo_surface_destroy(light);
}

void AddSeries(Pictures& list, const Sources& src, const std::string& prefix, int first, int last,
               int w, int h, double cx, double cy, double r, bool ring, uint64_t seed,
               const std::vector<double>& times, const Fall* detonation = nullptr) {
  for (int f = first; f <= last; ++f) {
    Canvas c(w, h);
    if (f == first && detonation) Detonation(c, src, *detonation);
    Fireball(c.cr(), src, cx, cy, r, times[f - first], seed, ring);
    list.push_back(c.ToPicture(prefix + std::to_string(f)));
  }
}

// A banner's lettering with a pulsing glow: k is the pulse, 0 (calm) to 1 (brightest).
void PulsingWord(cairo_t* cr, const std::string& word, double x, double y, Rgb fill, Rgb glow,
                 double k) {
  DrawGlowText(cr, word, x, y, Align::Centre, Mix(Scale(fill, 0.8), {1, 1, 1}, k * 0.35), glow,
               1.5 + 2.5 * k, 0.55 + 0.45 * k);
  DrawText(cr, word, x, y, Align::Centre, Mix(fill, {1, 1, 1}, k * 0.4), 0, {0, 0, 0},
           0.8 + 0.2 * k);
}

}  // namespace

void AddExplosions(Pictures& list, const Sources& src) {
  // An enemy's explosion shows frames 1..5; frame 0 is the flash that is looked up as it ends.
  AddSeries(list, src, "vzryv", 0, 5, 28, 24, 12.5, 10, 11.5, false, 11,
            {0.0, 0.08, 0.28, 0.5, 0.72, 0.92});
  // The ship's explosion shows 0..5 and is bigger, with a shock ring.
  AddSeries(list, src, "vzryvf", 0, 5, 40, 40, 16, 18, 17, true, 23,
            {0.04, 0.2, 0.38, 0.56, 0.74, 0.92});
  // A hit that did not kill: a small flash.
  AddSeries(list, src, "vzryvs", 1, 4, 12, 12, 6, 6, 5.5, false, 37, {0.05, 0.35, 0.65, 0.9});
  // A missile goes off 3 right of and 3 above its box's corner, where its fuse is; its
  // first flash lights the box it reaches. The fuse fires up to 8 below an enemy, so the flash's
  // top row is all that shows of some hits: it keeps the haze there and fades on the other sides.
  const Fall missile = {1, 1};
  AddSeries(list, src, "vzryvr", 1, 5, 22, 22, 11, 11, 10, false, 41, {0.05, 0.27, 0.5, 0.72, 0.92},
            &missile);
  // The torpedo's blast reaches far: it fills a box of 80, placed 20 up and left of the
  // torpedo, and its first flash fills the box and fades in its last pixels.
  const Fall torpedo = {2.5, 0};
  AddSeries(list, src, "vzryvt", 1, 7, 80, 80, 40, 40, 38, true, 53,
            {0.04, 0.16, 0.3, 0.45, 0.6, 0.76, 0.92}, &torpedo);
}

void AddBonus(Pictures& list, const Sources& src) {
  // The 100 points of an attacking commander: a golden number with a glint that runs across
  // it; the sign loops its six frames twice in its life.
  const Rgb gold = src.palette["gold"], amber = src.palette["amber"], ink = src.palette["ink"];
  for (int f = 0; f <= 5; ++f) {
    Canvas c(32, 16);
    cairo_t* cr = c.cr();
    UseFont(cr, Font::SansBold, 13);
    const double k = 0.5 + 0.5 * std::cos(2 * M_PI * f / 6);
    DrawGlowText(cr, "100", 16, 13, Align::Centre, gold, amber, 1.5 + 1.5 * k, 0.8);
    DrawText(cr, "100", 16, 13, Align::Centre, Mix(gold, {1, 1, 1}, 0.3 * k), 0.7, ink);
    TextGlint(cr, "100", 16, 13, Align::Centre, -6 + 44.0 * f / 5, 5, 16, 0.85);
    list.push_back(c.ToPicture("bonus1_" + std::to_string(f)));
  }
}

void AddBattleBanners(Pictures& list, const Sources& src) {
  const Rgb red = src.palette["red"], amber = src.palette["amber"], ice = src.palette["ice"],
            steel = src.palette["steel"];
  // The warning at every wave start: it beats twice in its fourteen frames.
  for (int f = 0; f <= 13; ++f) {
    Canvas c(100, 34);
    cairo_t* cr = c.cr();
    const double k = 0.5 + 0.5 * std::cos(2 * M_PI * f / 7);
    RoundedRect(cr, 1, 1, 98, 32, 5);
    SetColour(cr, src.palette["plate"], 0.55 + 0.2 * k);
    cairo_fill_preserve(cr);
    SetColour(cr, Mix(red, amber, k * 0.5), 0.6 + 0.4 * k);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // Warning stripes at both ends.
    cairo_save(cr);
    RoundedRect(cr, 1, 1, 98, 32, 5);
    cairo_clip(cr);
    for (int s = 0; s < 2; ++s)
      for (int side = 0; side < 2; ++side) {
        double x0 = side == 0 ? -4 + s * 4 : 91 + s * 4;
        cairo_move_to(cr, x0, 33);
        cairo_line_to(cr, x0 + 6, 1);
        cairo_line_to(cr, x0 + 7.6, 1);
        cairo_line_to(cr, x0 + 1.6, 33);
        cairo_close_path(cr);
      }
    SetColour(cr, amber, 0.35 + 0.45 * k);
    cairo_fill(cr);
    cairo_restore(cr);
    UseFont(cr, Font::SansBold, 12.5);
    cairo_save(cr);
    cairo_translate(cr, 50, 0);
    cairo_scale(cr, 0.94, 1);
    PulsingWord(cr, src.texts.Line("warning"), 0, 22, Mix(red, amber, 0.35), red, k);
    cairo_restore(cr);
    list.push_back(c.ToPicture("vnimanie" + std::to_string(f)));
  }
  // The pause: a calm breathing of the word, ten frames a loop; frame 0 is its first look.
  // Under the word, the key that goes on.
  for (int f = 0; f <= 10; ++f) {
    const int w = 96, h = 46;
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    const double k = 0.5 + 0.5 * std::cos(2 * M_PI * f / 10);
    DrawPlate(cr, src, 0, 0, w, h, 0.7);
    UseFont(cr, Font::SansBold, 14);
    PulsingWord(cr, src.texts.Line("pause"), w / 2.0, 20.5, ice, steel, k);
    UseFont(cr, Font::Sans, 12);
    DrawText(cr, src.texts.Line("pause_hint"), w / 2.0, 37, Align::Centre, src.palette["amber"],
             0.6, src.palette["ink"]);
    list.push_back(c.ToPicture("pause" + std::to_string(f)));
  }
}

void AddReturnBanners(Pictures& list, const Sources& src) {
  const Rgb ice = src.palette["ice"], amber = src.palette["amber"], green = src.palette["green"],
            steel = src.palette["steel"];
  // The return banner: "mission complete" over "return to base", a light sweeping across
  // once in the fifteen frames it loops over.
  for (int f = 0; f <= 14; ++f) {
    Canvas c(160, 50);
    cairo_t* cr = c.cr();
    DrawPlate(cr, src, 0, 0, 160, 50, 0.75);
    UseFont(cr, Font::SansBold, 12);
    DrawText(cr, src.texts.Line("mission_done"), 80, 18, Align::Centre, green, 0.8,
             src.palette["ink"]);
    UseFont(cr, Font::SansBold, 12.5);
    const std::string word = src.texts.Line("return");
    double k = 0.5 + 0.5 * std::cos(2 * M_PI * f / 15);
    DrawGlowText(cr, word, 80, 38, Align::Centre, amber, src.palette["ember"], 1.5 + k, 0.6);
    DrawText(cr, word, 80, 38, Align::Centre, Mix(amber, {1, 1, 1}, 0.2));
    TextGlint(cr, word, 80, 38, Align::Centre, -20 + 200.0 * f / 15, 14, 50, 0.9);
    list.push_back(c.ToPicture("vozvr" + std::to_string(f)));
  }
  // The arrival: the ship, standing where the glide left it, climbs into the base's bay,
  // the doors close behind it and the bay lights go green.
  const int w = 170, h = 200;
  const double ship_x = 85, ship_y = 160;     // where the ship stands when the banner appears
  const double bay_centre = 85, dock_y = 30;  // the bay's middle and the ship's last top
  for (int f = 1; f <= 32; ++f) {
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    const double appear = Smooth((f - 1) / 6.0);
    // The base: a broad hull with a bay in the middle.
    cairo_save(cr);
    cairo_push_group(cr);
    const Rgb hull = src.palette["hull_dark"], metal = src.palette["enemy_metal"];
    cairo_move_to(cr, 10, 40);
    cairo_line_to(cr, 30, 14);
    cairo_line_to(cr, 140, 14);
    cairo_line_to(cr, 160, 40);
    cairo_line_to(cr, 140, 52);
    cairo_line_to(cr, 30, 52);
    cairo_close_path(cr);
    SourceLit(cr, hull, 0, 14, 0, 52);
    cairo_fill_preserve(cr);
    SetColour(cr, src.palette["ink"]);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // Side pods, a dome, antennas with beacons, and rows of lit windows.
    SetColour(cr, metal);
    cairo_rectangle(cr, 2, 30, 14, 16);
    cairo_rectangle(cr, 154, 30, 14, 16);
    cairo_fill(cr);
    SetColour(cr, src.palette["ink"]);
    cairo_rectangle(cr, 2.5, 30.5, 13, 15);
    cairo_rectangle(cr, 154.5, 30.5, 13, 15);
    cairo_stroke(cr);
    cairo_arc(cr, 85, 14, 14, M_PI, 2 * M_PI);
    cairo_pattern_t* dome = cairo_pattern_create_radial(80, 6, 1, 85, 14, 15);
    const Rgb glass = src.palette["glass"];
    cairo_pattern_add_color_stop_rgb(dome, 0, 0.9, 1, 1);
    cairo_pattern_add_color_stop_rgb(dome, 0.4, glass.r, glass.g, glass.b);
    cairo_pattern_add_color_stop_rgb(dome, 1, glass.r * 0.3, glass.g * 0.3, glass.b * 0.4);
    cairo_set_source(cr, dome);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(dome);
    SetColour(cr, src.palette["ink"]);
    cairo_stroke(cr);
    SetColour(cr, steel);
    cairo_move_to(cr, 45, 14);
    cairo_line_to(cr, 41, 2);
    cairo_move_to(cr, 125, 14);
    cairo_line_to(cr, 129, 2);
    cairo_stroke(cr);
    const bool beacon = f % 6 < 3;
    DrawSparkle(cr, 41, 2.5, beacon ? 4 : 2, src.palette["red"], beacon ? 1 : 0.5);
    DrawSparkle(cr, 129, 2.5, beacon ? 2 : 4, src.palette["red"], beacon ? 0.5 : 1);
    for (int k = 0; k < 6; ++k) {
      SetColour(cr, src.palette["gold"], 0.85);
      cairo_rectangle(cr, 22 + k * 7, 34, 3.5, 2.5);
      cairo_rectangle(cr, 106 + k * 7, 34, 3.5, 2.5);
      cairo_fill(cr);
    }
    // The bay: dark when open, the doors slide shut after the ship is in.
    const double close = Smooth((f - 25) / 4.0);
    SetColour(cr, {0.01, 0.02, 0.05});
    cairo_rectangle(cr, 70, 26, 30, 26);
    cairo_fill(cr);
    SetColour(cr, Mix(metal, steel, 0.4));
    cairo_rectangle(cr, 70, 26, 15 * close, 26);
    cairo_rectangle(cr, 100 - 15 * close, 26, 15 * close, 26);
    cairo_fill(cr);
    // Bay lights: amber while guiding the ship in, green once it is home.
    const bool home = f >= 29;
    for (int i = 0; i < 4; ++i) {
      bool on = home || ((f + i) % 4 < 2);
      Rgb lc = home ? green : amber;
      DrawSparkle(cr, 64, 28 + i * 6.5, on ? 3.5 : 1.5, lc, on ? 1.0 : 0.4);
      DrawSparkle(cr, 106, 28 + i * 6.5, on ? 3.5 : 1.5, lc, on ? 1.0 : 0.4);
    }
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, appear);
    cairo_restore(cr);
    // The ship: still for the first frames, then climbing and shrinking into the bay.
    const double go = Smooth((f - 4) / 20.0);
    if (f <= 25) {
      const double scale = 1.0 - 0.65 * go;
      const double centre = ship_x + 12 + (bay_centre - ship_x - 12) * go;
      const double x = centre - 12 * scale;
      const double y = ship_y + (dock_y - ship_y) * go;
      cairo_save(cr);
      if (f >= 22) {
        // Inside the bay the ship is hidden by the bay's edge.
        cairo_rectangle(cr, 70, 0, 30, 52);
        cairo_clip(cr);
      }
      // The engine flame while it climbs.
      if (go > 0 && go < 1) {
        double fl = 10 * scale * (0.6 + 0.4 * std::sin(f * 2.1));
        for (const Nozzle& n : ShapeNozzles(src, "flyer1")) {
          const double ny = y + (n.y - 1) * scale;
          cairo_pattern_t* flame = cairo_pattern_create_linear(0, ny, 0, ny + fl);
          Rgb e = src.palette["engine"];
          cairo_pattern_add_color_stop_rgba(flame, 0, 1, 1, 1, 0.95);
          cairo_pattern_add_color_stop_rgba(flame, 0.4, e.r, e.g, e.b, 0.8);
          cairo_pattern_add_color_stop_rgba(flame, 1, e.r, e.g, e.b, 0);
          cairo_set_source(cr, flame);
          cairo_rectangle(cr, x + (n.x - 2) * scale, ny, 4 * scale, fl);
          cairo_fill(cr);
          cairo_pattern_destroy(flame);
        }
      }
      DrawShape(cr, src, "flyer1", x, y, scale);
      cairo_restore(cr);
    }
    if (home) {
      UseFont(cr, Font::SansBold, 12);
      double k = Smooth((f - 29) / 2.0);
      DrawText(cr, src.texts.Line("home"), w / 2.0, 68, Align::Centre, green, 0.8,
               src.palette["ink"], k);
    }
    (void)ice;
    list.push_back(c.ToPicture("vozvrat" + std::to_string(f)));
  }
}

}  // namespace art
