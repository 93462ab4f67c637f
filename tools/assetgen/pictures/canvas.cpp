// The canvas, the fonts and the drawing helpers every picture shares.
#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "art.h"

namespace art {

// Goes from a at t = 0 to b at t = 1, channel by channel. t is not clamped, so a value outside
// that range leaves the span between the two colours.
Rgb Mix(Rgb a, Rgb b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Up to 1 the channels are multiplied; above 1 the colour moves k - 1 of the way to white,
// reaching it at k = 2. A channel of 0.4 becomes 0.22 at k = 0.55 and 0.61 at k = 1.35.
Rgb Scale(Rgb c, double k) {
  if (k <= 1.0) return {c.r * k, c.g * k, c.b * k};
  return Mix(c, {1, 1, 1}, std::min(1.0, k - 1.0));
}

// --- Canvas ------------------------------------------------------------------------------

Canvas::Canvas(int width, int height) : width_(width), height_(height) {
  // Cairo clears a new image surface, so pixels nobody draws on stay fully transparent.
  surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cr_ = cairo_create(surface_);
  cairo_set_antialias(cr_, CAIRO_ANTIALIAS_GOOD);
}

// The context holds a reference of its own to the surface, so both calls are needed before the
// pixels are freed.
Canvas::~Canvas() {
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

platform::Picture Canvas::ToPicture(const std::string& utf8_name) const {
  // Drawing may still be pending inside cairo; the flush must come before the pixel memory is read
  // directly.
  cairo_surface_flush(surface_);
  platform::Picture p;
  // Names are stored as the game looks them up: in code page 1251. Every name but the
  // Cyrillic glyph names is plain ASCII.
  p.Name = utf8_name;
  p.Width = width_;
  p.Height = height_;
  p.Rgba.resize(static_cast<size_t>(width_) * height_ * 4);
  const unsigned char* data = cairo_image_surface_get_data(surface_);
  // The stride is in bytes and may be larger than width * 4, so rows are found by it and not by
  // the width.
  const int stride = cairo_image_surface_get_stride(surface_);
  for (int y = 0; y < height_; ++y) {
    // Each pixel is one 32-bit word in the machine's own byte order with alpha in its top byte.
    // Shifting the word therefore works on any byte order, where reading single bytes would not.
    const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
    for (int x = 0; x < width_; ++x) {
      uint32_t px = row[x];
      unsigned a = px >> 24;
      unsigned r = (px >> 16) & 0xFF, g = (px >> 8) & 0xFF, b = px & 0xFF;
      uint8_t* out = &p.Rgba[(static_cast<size_t>(y) * width_ + x) * 4];
      // A fully transparent pixel has no colour to recover, and the division below would be by
      // zero.
      if (a == 0) {
        out[0] = out[1] = out[2] = out[3] = 0;
        continue;
      }
      // Cairo keeps premultiplied alpha; the lists hold straight alpha.
      out[0] = static_cast<uint8_t>(std::min(255u, (r * 255 + a / 2) / a));
      // Adding a / 2 rounds to the nearest value: alpha 128 with a stored 64 gives (16320 + 64) /
      // 128 = 128. The limit of 255 covers a channel stored larger than its alpha.
      out[1] = static_cast<uint8_t>(std::min(255u, (g * 255 + a / 2) / a));
      out[2] = static_cast<uint8_t>(std::min(255u, (b * 255 + a / 2) / a));
      out[3] = static_cast<uint8_t>(a);
    }
  }
  return p;
}

// --- Random numbers ----------------------------------------------------------------------

uint64_t Rng::Next() {
  // splitmix64: small, fast and the same on every machine.
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  // The mixing works on a copy, so the state itself moves by the same step on each call. The
  // products wrap at 64 bits, which the generator relies on.
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Keeps the top 53 bits, as many as a double holds exactly, and divides by 2 to the power 53. The
// largest result is therefore still below 1.
double Rng::Uniform() {
  return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0);
}

// Takes one number from the generator even when lo equals hi. An added or removed call shifts each
// later value drawn from the same generator, and so changes the picture.
double Rng::Range(double lo, double hi) {
  return lo + (hi - lo) * Uniform();
}

// --- Fonts -------------------------------------------------------------------------------

namespace {

FT_Library g_freetype = nullptr;
// Indexed by the value of Font and null until LoadFonts has run.
cairo_font_face_t* g_faces[3] = {nullptr, nullptr, nullptr};
cairo_font_options_t* g_font_options = nullptr;

cairo_font_face_t* LoadFace(const std::string& path) {
  FT_Face face = nullptr;
  if (FT_New_Face(g_freetype, path.c_str(), 0, &face) != 0)
    throw SourceError{"cannot load the font " + path};
  // The cairo face uses the FreeType face without owning it, so the FT_Face must not be released
  // while the cairo face is in use.
  return cairo_ft_font_face_create_for_ft_face(face, 0);
}

}  // namespace

// Has to run before the first UseFont. A missing font stops the loading with a SourceError, and
// the faces after it stay null.
void LoadFonts(const std::string& font_dir) {
  if (FT_Init_FreeType(&g_freetype) != 0) throw SourceError{"FreeType does not start"};
  // The order of these three must match the order of the Font enum, because UseFont turns the enum
  // straight into an index.
  g_faces[0] = LoadFace(font_dir + "/DejaVuSans.ttf");
  g_faces[1] = LoadFace(font_dir + "/DejaVuSans-Bold.ttf");
  g_faces[2] = LoadFace(font_dir + "/DejaVuSerif-Bold.ttf");
  // Unhinted outlines: the letters keep their shapes at every size and on every machine.
  g_font_options = cairo_font_options_create();
  cairo_font_options_set_hint_style(g_font_options, CAIRO_HINT_STYLE_NONE);
  // Without metric hinting the advances are not rounded to whole pixels, so measured text widths
  // scale evenly with the size.
  cairo_font_options_set_hint_metrics(g_font_options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_antialias(g_font_options, CAIRO_ANTIALIAS_GRAY);
}

// The size is checked before the context is touched, so a refused call leaves the previous font in
// place.
void UseFont(cairo_t* cr, Font font, double size) {
  // Every word on the pictures is there to be read at 1x: none is set below 12 pixels.
  if (size < kSmallestText)
    throw SourceError{"a text of " + std::to_string(size) + " px is below the " +
                      std::to_string(static_cast<int>(kSmallestText)) + " px that reads at 1x"};
  cairo_set_font_face(cr, g_faces[static_cast<int>(font)]);
  cairo_set_font_size(cr, size);
  cairo_set_font_options(cr, g_font_options);
}

// --- Paths and text ----------------------------------------------------------------------

void SetColour(cairo_t* cr, Rgb c, double alpha) {
  cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

namespace {

void SetStops(cairo_pattern_t* p, std::initializer_list<Stop> stops) {
  for (const Stop& s : stops)
    cairo_pattern_add_color_stop_rgba(p, s.at, s.colour.r, s.colour.g, s.colour.b, s.alpha);
}

// Takes over the caller's reference to the pattern; the caller must not use or destroy it
// afterwards.
void UseAsSource(cairo_t* cr, cairo_pattern_t* p) {
  cairo_set_source(cr, p);
  cairo_pattern_destroy(p);  // the context keeps its own reference
}

}  // namespace

// The gradient stays the context's source until another is set or the state is restored. Its
// points are read in the user space in force at this call.
void SourceLinear(cairo_t* cr, double x0, double y0, double x1, double y1,
                  std::initializer_list<Stop> stops) {
  cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
  SetStops(p, stops);
  UseAsSource(cr, p);
}

void SourceRadial(cairo_t* cr, double x0, double y0, double r0, double x1, double y1, double r1,
                  std::initializer_list<Stop> stops) {
  cairo_pattern_t* p = cairo_pattern_create_radial(x0, y0, r0, x1, y1, r1);
  SetStops(p, stops);
  UseAsSource(cr, p);
}

void SourceLit(cairo_t* cr, Rgb c, double x0, double y0, double x1, double y1, double alpha) {
  SourceLinear(cr, x0, y0, x1, y1,
               {{0, Scale(c, 1.35), alpha}, {0.45, c, alpha}, {1, Scale(c, 0.55), alpha}});
}

void FillBolt(cairo_t* cr, Rgb c, double x, double y, double w, double h, double tail_alpha) {
  // The gradient runs straight down, so its x does not matter and is left at 0.
  SourceLinear(cr, 0, y, 0, y + h, {{0, {1, 1, 1}}, {0.3, c}, {1, c, tail_alpha}});
  // A radius of half the width makes both ends half circles, which needs a box at least as high as
  // it is wide.
  RoundedRect(cr, x, y, w, h, w / 2);
  cairo_fill(cr);
}

// Reads the path in one pass. The lambdas share the position i, and the loop remembers the current
// point, the start of the subpath and the last command. "m1,2 3,4" from the origin moves to (1, 2)
// and then draws a line to (4, 6). A malformed path throws, but the segments read before the error
// are already in the context.
void AppendPathData(cairo_t* cr, const std::string& d) {
  size_t i = 0;
  auto skip = [&] {
    while (i < d.size() && (std::isspace(static_cast<unsigned char>(d[i])) || d[i] == ',')) ++i;
  };
  // strtod stops at the first character that cannot continue the number, so "1-2" reads as 1 and
  // -2 and "10.5.5" as 10.5 and .5, with no separator needed.
  auto number = [&]() -> double {
    skip();
    const char* start = d.c_str() + i;
    char* end = nullptr;
    double v = std::strtod(start, &end);
    if (end == start) throw SourceError{"a number is missing in the path \"" + d + "\""};
    i += static_cast<size_t>(end - start);
    return v;
  };
  auto more_numbers = [&] {
    skip();
    return i < d.size() && (std::isdigit(static_cast<unsigned char>(d[i])) || d[i] == '-' ||
                            d[i] == '+' || d[i] == '.');
  };
  char cmd = 0;
  double cx = 0, cy = 0, sx = 0, sy = 0;
  for (skip(); i < d.size(); skip()) {
    // Without a letter the previous command is repeated with new numbers. A stray character that
    // is neither goes to number(), which throws, so the loop cannot stand still.
    if (std::isalpha(static_cast<unsigned char>(d[i]))) cmd = d[i++];
    if (cmd == 0) throw SourceError{"the path \"" + d + "\" does not begin with a command"};
    const bool rel = std::islower(static_cast<unsigned char>(cmd));
    // Fixed before the command's numbers are read, so the control points and the end of a relative
    // curve are all measured from the point where it starts.
    const double ox = rel ? cx : 0, oy = rel ? cy : 0;
    switch (std::toupper(static_cast<unsigned char>(cmd))) {
      case 'M': {
        // The numbers go into variables first because declarations are evaluated left to right,
        // while the order of function arguments is not fixed; reading them inside the call could
        // swap x and y.
        double x = number() + ox, y = number() + oy;
        cairo_move_to(cr, x, y);
        cx = sx = x;
        cy = sy = y;
        cmd = rel ? 'l' : 'L';  // further pairs are lines
        break;
      }
      case 'L': {
        double x = number() + ox, y = number() + oy;
        cairo_line_to(cr, x, y);
        cx = x;
        cy = y;
        break;
      }
      // Changes x alone; the line keeps the current y.
      case 'H':
        cx = number() + ox;
        cairo_line_to(cr, cx, cy);
        break;
      case 'V':
        cy = number() + oy;
        cairo_line_to(cr, cx, cy);
        break;
      case 'C': {
        double x1 = number() + ox, y1 = number() + oy, x2 = number() + ox, y2 = number() + oy;
        double x = number() + ox, y = number() + oy;
        cairo_curve_to(cr, x1, y1, x2, y2, x, y);
        cx = x;
        cy = y;
        break;
      }
      case 'Q': {
        double qx = number() + ox, qy = number() + oy, x = number() + ox, y = number() + oy;
        // Cairo has no quadratic curve, so it is raised to a cubic whose control points lie two
        // thirds of the way from each end to the quadratic one. With start 0, control 3 and end 6
        // they are 2 and 4.
        cairo_curve_to(cr, cx + 2.0 / 3 * (qx - cx), cy + 2.0 / 3 * (qy - cy),
                       x + 2.0 / 3 * (qx - x), y + 2.0 / 3 * (qy - y), x, y);
        cx = x;
        cy = y;
        break;
      }
      case 'Z':
        cairo_close_path(cr);
        // Closing returns the pen to where the subpath began, so a relative command after Z counts
        // from there.
        cx = sx;
        cy = sy;
        // Z takes no numbers and cannot be repeated by them, so the next item must be a letter.
        // Numbers found here get a message of their own.
        cmd = 0;
        if (more_numbers()) throw SourceError{"numbers after Z in the path \"" + d + "\""};
        break;
      default:
        throw SourceError{std::string("unknown path command '") + cmd + "' in \"" + d + "\""};
    }
  }
}

// Four quarter circles, clockwise from the top right; cairo joins them with the straight sides.
// The new subpath prevents a line from the previous point to the first arc. The radius must not
// exceed half the width or height, or the corners overlap.
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

// Measures the advance, not the ink, so trailing blanks count. The result depends on the font set
// by the last UseFont on this context.
double TextWidth(cairo_t* cr, const std::string& utf8) {
  cairo_text_extents_t e;
  cairo_text_extents(cr, utf8.c_str(), &e);
  return e.x_advance;
}

namespace {

double AlignedX(cairo_t* cr, const std::string& utf8, double x, Align align) {
  if (align == Align::Left) return x;
  double w = TextWidth(cr, utf8);
  return align == Align::Centre ? x - w / 2 : x - w;
}

// The outline of a text as the current path, its baseline at y.
void TextPath(cairo_t* cr, const std::string& utf8, double x, double y, Align align) {
  // Drops whatever path was left, which would otherwise be painted or clipped together with the
  // letters.
  cairo_new_path(cr);
  cairo_move_to(cr, AlignedX(cr, utf8, x, align), y);
  cairo_text_path(cr, utf8.c_str());
}

}  // namespace

void DrawText(cairo_t* cr, const std::string& utf8, double x, double y, Align align, Rgb fill,
              double outline, Rgb outline_colour, double alpha) {
  cairo_save(cr);
  TextPath(cr, utf8, x, y, align);
  if (outline > 0) {
    SetColour(cr, outline_colour, alpha);
    // A stroke lies half inside the letter, and the fill then covers that half. Doubling the width
    // leaves the requested amount visible outside: an outline of 2 is stroked 4 wide.
    cairo_set_line_width(cr, outline * 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
  }
  SetColour(cr, fill, alpha);
  cairo_fill(cr);
  cairo_restore(cr);
}

void DrawGlowText(cairo_t* cr, const std::string& utf8, double x, double y, Align align, Rgb fill,
                  Rgb glow, double radius, double alpha) {
  cairo_save(cr);
  TextPath(cr, utf8, x, y, align);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  const int steps = 5;
  // Goes from the widest stroke to the narrowest over the same path. A radius of 10 gives widths
  // of 20, 16, 12, 8 and 4. The outermost ring gets one layer of 0.16, while next to the letters
  // the five layers add up to about 0.58.
  for (int s = steps; s >= 1; --s) {
    SetColour(cr, glow, alpha * 0.16);
    cairo_set_line_width(cr, radius * 2 * s / steps);
    cairo_stroke_preserve(cr);
  }
  SetColour(cr, fill, alpha);
  cairo_fill(cr);
  cairo_restore(cr);
}

void TextGlint(cairo_t* cr, const std::string& utf8, double x, double y, Align align, double band_x,
               double band_half_width, double height, double alpha) {
  cairo_save(cr);
  TextPath(cr, utf8, x, y, align);
  // The letters become the clip, so the paint below touches nothing else. The final restore
  // removes the clip again.
  cairo_clip(cr);
  // The gradient runs from the top left to the bottom right of the band, which makes the glint
  // slant. Both end stops are transparent, so the text beyond the band is left unchanged. The
  // slant is measured from y = 0, not from the baseline.
  SourceLinear(cr, band_x - band_half_width, 0, band_x + band_half_width, height,
               {{0, {1, 1, 1}, 0}, {0.5, {1, 1, 0.92}, alpha}, {1, {1, 1, 1}, 0}});
  cairo_paint(cr);
  cairo_restore(cr);
}

double DrawTextFitted(cairo_t* cr, const std::string& utf8, double x, double y, Align align,
                      double max_width, Rgb fill, double outline, Rgb outline_colour) {
  double w = TextWidth(cr, utf8);
  // Text that already fits keeps k = 1 and is never stretched. A text 200 wide with 150 allowed
  // gets k = 0.75, and centred on x = 100 it starts at 25.
  double k = w > max_width ? max_width / w : 1.0;
  cairo_save(cr);
  double left = align == Align::Left ? x : align == Align::Centre ? x - w * k / 2 : x - w * k;
  cairo_translate(cr, left, y);
  cairo_scale(cr, k, 1.0);
  // Drawn at the origin, since position and narrowing are already in the transform. Dividing the
  // outline by k keeps its width at the sides of the letters as requested; above and below them it
  // comes out thicker.
  DrawText(cr, utf8, 0, 0, Align::Left, fill, outline / k, outline_colour);
  cairo_restore(cr);
  return k;
}

// Fills each line greedily. Runs of blanks and line breaks count as one separator, and an empty
// text gives an empty list. The font must be set beforehand with UseFont.
std::vector<std::string> WrapText(cairo_t* cr, const std::string& utf8, double max_width) {
  std::vector<std::string> lines;
  std::istringstream words(utf8);
  std::string word, line;
  while (words >> word) {
    std::string tried = line.empty() ? word : line + " " + word;
    // A line must hold something before it is broken, so a single word wider than max_width stands
    // alone on its line, uncut.
    if (!line.empty() && TextWidth(cr, tried) > max_width) {
      lines.push_back(line);
      line = word;
    } else {
      line = tried;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// --- Shapes ------------------------------------------------------------------------------

namespace {

void ShapeLayerPath(cairo_t* cr, const ShapeLayer& layer) {
  cairo_new_path(cr);
  if (layer.kind == "path") {
    AppendPathData(cr, layer.path);
  } else if (layer.kind == "circle") {
    cairo_new_sub_path(cr);
    cairo_arc(cr, layer.a, layer.b, layer.c, 0, 2 * M_PI);
  } else {  // ellipse
    // The ellipse is a unit circle under a stretched transform. The restore comes before any
    // painting, so a later stroke keeps an even width; the path survives it because cairo does not
    // save paths with the state. Neither radius may be 0, as cairo rejects such a scale.
    cairo_save(cr);
    cairo_translate(cr, layer.a, layer.b);
    cairo_scale(cr, layer.c, layer.d);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
  }
}

}  // namespace

// Paints the layers in their listed order, later ones over earlier ones. Each layer is lit across
// its own bounding box, not across the whole shape. The transform lets the code below work in the
// shape's own units.
void DrawShape(cairo_t* cr, const Sources& src, const std::string& name, double x, double y,
               double k, double alpha, bool lights) {
  const Shape& shape = src.shapes[name];
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, k, k);
  const Rgb ink = src.palette["ink"];
  for (const ShapeLayer& layer : shape.layers) {
    if (!lights && layer.style == "glow") continue;
    const Rgb c = src.palette[layer.colour];
    ShapeLayerPath(cr, layer);
    double x1, y1, x2, y2;
    cairo_path_extents(cr, &x1, &y1, &x2, &y2);
    // The halo reaches past the box but is cut off by the layer's path. For a circle 8 across its
    // radius is 6.5, so the colour is still partly visible at the edge, 4 from the centre. The
    // added 0.5 keeps the radius above zero.
    if (layer.style == "glow") {
      // Lights and engine flames: a soft halo under a bright core, never outlined.
      cairo_pattern_t* halo =
          cairo_pattern_create_radial((x1 + x2) / 2, (y1 + y2) / 2, 0, (x1 + x2) / 2, (y1 + y2) / 2,
                                      std::max(x2 - x1, y2 - y1) * 0.75 + 0.5);
      cairo_pattern_add_color_stop_rgba(halo, 0, 1, 1, 1, alpha);
      cairo_pattern_add_color_stop_rgba(halo, 0.35, c.r, c.g, c.b, alpha);
      cairo_pattern_add_color_stop_rgba(halo, 1, c.r, c.g, c.b, 0);
      cairo_set_source(cr, halo);
      cairo_fill(cr);
      cairo_pattern_destroy(halo);
      continue;
    }
    if (layer.style == "line") {
      SetColour(cr, c, alpha);
      // This width is in shape units and grows with k, unlike the outline of a "shade" layer
      // below.
      cairo_set_line_width(cr, 1.0);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      cairo_stroke(cr);
      continue;
    }
    if (layer.style == "flat") {
      SetColour(cr, c, alpha);
      cairo_fill(cr);
      continue;
    }
    SourceLit(cr, c, x1, y1, x2, y2, alpha);
    cairo_fill_preserve(cr);
    if (layer.style == "shade") {
      SetColour(cr, Mix(ink, c, 0.25), alpha * 0.9);
      // Dividing by k cancels the scaling, so the outline measures one unit of the caller's space
      // at any size.
      cairo_set_line_width(cr, 1.0 / k);
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      cairo_stroke(cr);
    } else {  // "soft": lit but without the outline, for small details
      // The fill kept the path for a stroke that does not come here. Cairo does not restore paths,
      // so the last layer's would otherwise be left in the caller's context.
      cairo_new_path(cr);
    }
  }
  cairo_restore(cr);
}

std::vector<Nozzle> ShapeNozzles(const Sources& src, const std::string& name,
                                 const std::string& colour) {
  std::vector<Nozzle> nozzles;
  // Path layers are skipped because their a to d are not filled with a position. The lower edge is
  // the centre plus the vertical radius: an ellipse of 20 50 3 6 gives the point (20, 56).
  for (const ShapeLayer& layer : src.shapes[name].layers)
    if (layer.style == "glow" && layer.colour == colour && layer.kind != "path")
      nozzles.push_back({layer.a, layer.b + (layer.kind == "ellipse" ? layer.d : layer.c)});
  return nozzles;
}

// --- Common scenery ----------------------------------------------------------------------

void DrawPlate(cairo_t* cr, const Sources& src, double x, double y, double w, double h,
               double alpha) {
  const Rgb deep = src.palette["plate"], edge = src.palette["steel"], light = src.palette["ice"];
  cairo_save(cr);
  // The half pixel puts the border line on pixel centres: a plate at x = 10, 100 wide, has its
  // edges at 10.5 and 109.5.
  RoundedRect(cr, x + 0.5, y + 0.5, w - 1, h - 1, 7);
  cairo_pattern_t* fill = cairo_pattern_create_linear(0, y, 0, y + h);
  // The alpha passed in affects this fill alone; the border and corner marks keep fixed strengths,
  // so a faint plate still has a clear frame.
  cairo_pattern_add_color_stop_rgba(fill, 0, Scale(deep, 1.25).r, Scale(deep, 1.25).g,
                                    Scale(deep, 1.25).b, alpha);
  cairo_pattern_add_color_stop_rgba(fill, 1, Scale(deep, 0.7).r, Scale(deep, 0.7).g,
                                    Scale(deep, 0.7).b, alpha);
  cairo_set_source(cr, fill);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(fill);
  // The border is lit at its top-left and falls into shadow at the bottom right.
  cairo_pattern_t* rim = cairo_pattern_create_linear(x, y, x + w, y + h);
  cairo_pattern_add_color_stop_rgba(rim, 0, light.r, light.g, light.b, 0.95);
  cairo_pattern_add_color_stop_rgba(rim, 0.5, edge.r, edge.g, edge.b, 0.9);
  cairo_pattern_add_color_stop_rgba(rim, 1, edge.r * 0.5, edge.g * 0.5, edge.b * 0.5, 0.9);
  cairo_set_source(cr, rim);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  cairo_pattern_destroy(rim);
  // Corner marks, the instrument look of the command centre's screens.
  SetColour(cr, light, 0.9);
  cairo_set_line_width(cr, 2);
  // The marks are inset by m and their arms are a fifth of the shorter side, at most 10. A 100 by
  // 30 plate gets arms of 6.
  const double m = 4, l = std::min(10.0, std::min(w, h) / 5);
  const double cxs[2] = {x + m, x + w - m}, cys[2] = {y + m, y + h - m};
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j) {
      // The signs point each arm inward from its corner, so one drawing order serves the four
      // corners.
      double sx = i == 0 ? 1 : -1, sy = j == 0 ? 1 : -1;
      cairo_move_to(cr, cxs[i], cys[j] + sy * l);
      cairo_line_to(cr, cxs[i], cys[j]);
      cairo_line_to(cr, cxs[i] + sx * l, cys[j]);
      cairo_stroke(cr);
    }
  cairo_restore(cr);
}

// The outline alternates four tips at distance r with four inner points at 0.18 r along both axes;
// for r = 10 those are 1.8 from the centre lines. The gradient reaches zero at r, so the tips fade
// out.
void DrawSparkle(cairo_t* cr, double cx, double cy, double r, Rgb c, double alpha) {
  cairo_save(cr);
  cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
  cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, alpha);
  cairo_pattern_add_color_stop_rgba(g, 0.3, c.r, c.g, c.b, alpha * 0.6);
  cairo_pattern_add_color_stop_rgba(g, 1, c.r, c.g, c.b, 0);
  cairo_set_source(cr, g);
  cairo_move_to(cr, cx, cy - r);
  cairo_line_to(cr, cx + r * 0.18, cy - r * 0.18);
  cairo_line_to(cr, cx + r, cy);
  cairo_line_to(cr, cx + r * 0.18, cy + r * 0.18);
  cairo_line_to(cr, cx, cy + r);
  cairo_line_to(cr, cx - r * 0.18, cy + r * 0.18);
  cairo_line_to(cr, cx - r, cy);
  cairo_line_to(cr, cx - r * 0.18, cy - r * 0.18);
  cairo_close_path(cr);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  cairo_restore(cr);
}

// The sky is opaque and painted over the whole clip area, so this belongs before anything else on
// the picture. Clouds and stars draw from one generator in turn, so changing the number of clouds
// also moves the stars.
void DrawSpace(cairo_t* cr, const Sources& src, int w, int h, uint64_t seed, double nebula) {
  Rng rng(seed);
  cairo_save(cr);
  const Rgb top = src.palette["space_top"], bottom = src.palette["space_bottom"];
  cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, h);
  cairo_pattern_add_color_stop_rgb(sky, 0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(sky, 1, bottom.r, bottom.g, bottom.b);
  cairo_set_source(cr, sky);
  cairo_paint(cr);
  cairo_pattern_destroy(sky);
  // Nebula: overlapping soft clouds of the two nebula colours.
  const Rgb n1 = src.palette["nebula_a"], n2 = src.palette["nebula_b"];
  for (int i = 0; i < 22; ++i) {
    // Centres may lie up to a tenth of the size outside the picture, so clouds are also cut by its
    // edges.
    double cx = rng.Range(-0.1, 1.1) * w, cy = rng.Range(-0.1, 1.1) * h;
    double r = rng.Range(0.12, 0.35) * std::max(w, h);
    Rgb c = Mix(n1, n2, rng.Uniform());
    // The factor is applied after the number is drawn, so a nebula of 0 hides the clouds without
    // moving a single star.
    double a = rng.Range(0.06, 0.16) * nebula;
    cairo_pattern_t* cloud = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(cloud, 0, c.r, c.g, c.b, a);
    cairo_pattern_add_color_stop_rgba(cloud, 0.6, c.r, c.g, c.b, a * 0.4);
    cairo_pattern_add_color_stop_rgba(cloud, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, cloud);
    cairo_paint(cr);
    cairo_pattern_destroy(cloud);
  }
  // Stars: many faint points, fewer bright ones with a sparkle.
  const Rgb warm = src.palette["star_warm"], cold = src.palette["star_cold"];
  // One star for each 500 pixels: 640 by 480 gives 614.
  int count = w * h / 500;
  for (int i = 0; i < count; ++i) {
    double x = rng.Range(0, w), y = rng.Range(0, h);
    double b = rng.Uniform();
    // Cubing pushes most stars toward faint: 0.5 becomes 0.125. The sparkle limit of 0.7 is passed
    // by a drawn value above about 0.89, roughly one star in nine.
    b = b * b * b;
    Rgb c = Mix(cold, warm, rng.Uniform());
    SetColour(cr, Mix(c, {1, 1, 1}, b), 0.25 + 0.75 * b);
    double s = 0.6 + b * 1.2;
    cairo_rectangle(cr, std::floor(x), std::floor(y), s, s);
    cairo_fill(cr);
    // The sparkle uses no random numbers, so its limit can be changed without shifting the stars
    // that follow.
    if (b > 0.7) DrawSparkle(cr, std::floor(x) + 0.5, std::floor(y) + 0.5, 2 + b * 4, c, b);
  }
  cairo_restore(cr);
}

void DrawPlanet(cairo_t* cr, const Sources& src, double cx, double cy, double r, Rgb base, Rgb rim,
                uint64_t seed) {
  Rng rng(seed);
  cairo_save(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  // Holds the body, the bands and the night shading inside the disc; the bands are longer than the
  // disc is wide.
  cairo_clip(cr);
  // Lit from the top left: the bright side, then the night side.
  cairo_pattern_t* body = cairo_pattern_create_radial(cx - r * 0.45, cy - r * 0.45, r * 0.1,
                                                      cx - r * 0.2, cy - r * 0.2, r * 1.35);
  const Rgb hi = Scale(base, 1.3), lo = Scale(base, 0.12);
  cairo_pattern_add_color_stop_rgb(body, 0, hi.r, hi.g, hi.b);
  cairo_pattern_add_color_stop_rgb(body, 0.5, base.r, base.g, base.b);
  cairo_pattern_add_color_stop_rgb(body, 1, lo.r, lo.g, lo.b);
  cairo_set_source(cr, body);
  cairo_paint(cr);
  cairo_pattern_destroy(body);
  // Cloud bands across the disc.
  for (int i = 0; i < 9; ++i) {
    double by = cy + rng.Range(-0.9, 0.9) * r;
    double bh = rng.Range(0.03, 0.12) * r;
    SetColour(cr, Scale(base, rng.Range(0.7, 1.4)), rng.Range(0.08, 0.22));
    cairo_save(cr);
    cairo_translate(cr, cx, by);
    cairo_rotate(cr, -0.25);
    // The band is a unit circle stretched to 1.2 r by bh, with its right end tilted up. The
    // transform is undone before the fill, which paints the path already built.
    cairo_scale(cr, r * 1.2, bh);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_fill(cr);
  }
  // The night side darkens what the bands lit.
  cairo_pattern_t* night = cairo_pattern_create_linear(cx - r * 0.3, cy - r * 0.3, cx + r, cy + r);
  cairo_pattern_add_color_stop_rgba(night, 0, 0, 0, 0, 0);
  cairo_pattern_add_color_stop_rgba(night, 1, 0, 0, 0.02, 0.75);
  cairo_set_source(cr, night);
  cairo_paint(cr);
  cairo_pattern_destroy(night);
  // The rim extends past the disc and would be cut off by its clip. This also lifts a clip set by
  // the caller, until the restore at the end.
  cairo_reset_clip(cr);
  // The atmosphere's rim on the lit side.
  cairo_pattern_t* glow = cairo_pattern_create_radial(cx, cy, r * 0.92, cx, cy, r * 1.08);
  // For r = 100 the ring starts at 92, is strongest at 100 and is gone at 108. Inside the inner
  // circle the first stop continues with alpha 0, so the disc stays unchanged there.
  cairo_pattern_add_color_stop_rgba(glow, 0, rim.r, rim.g, rim.b, 0);
  cairo_pattern_add_color_stop_rgba(glow, 0.5, rim.r, rim.g, rim.b, 0.55);
  cairo_pattern_add_color_stop_rgba(glow, 1, rim.r, rim.g, rim.b, 0);
  cairo_set_source(cr, glow);
  cairo_arc(cr, cx, cy, r * 1.08, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(glow);
  cairo_restore(cr);
  (void)src;
}

void DrawGem(cairo_t* cr, const Sources& src, double cx, double cy, double w) {
  const Rgb gem = src.palette["gem"], ink = src.palette["ink"];
  // The girdle is the widest level, where crown and pavilion meet. For w = 20 the top lies 8.1
  // above cy, the girdle 2.16 above it and the bottom 9 below.
  const double h = w * 0.9, top = cy - h * 0.45, girdle = cy - h * 0.12, bottom = cy + h * 0.5;
  cairo_save(cr);
  // Crown and pavilion as facets, lit from the top left.
  struct Facet {
    double x1, y1, x2, y2, x3, y3, light;
  };
  const double l = cx - w / 2, r = cx + w / 2, tl = cx - w * 0.25, tr = cx + w * 0.25;
  // Three crown triangles and two pavilion triangles meet at the girdle's centre. The last number
  // goes to Scale: above 1 the facet turns toward white, below 1 it darkens, so the left side
  // looks lit.
  const Facet facets[] = {
      {l, girdle, tl, top, cx, girdle, 1.45},   {tl, top, tr, top, cx, girdle, 1.3},
      {tr, top, r, girdle, cx, girdle, 0.95},   {l, girdle, cx, girdle, cx, bottom, 1.05},
      {cx, girdle, r, girdle, cx, bottom, 0.6},
  };
  for (const Facet& f : facets) {
    cairo_move_to(cr, f.x1, f.y1);
    cairo_line_to(cr, f.x2, f.y2);
    cairo_line_to(cr, f.x3, f.y3);
    cairo_close_path(cr);
    SetColour(cr, Scale(gem, f.light));
    cairo_fill(cr);
  }
  cairo_move_to(cr, l, girdle);
  cairo_line_to(cr, tl, top);
  cairo_line_to(cr, tr, top);
  cairo_line_to(cr, r, girdle);
  cairo_line_to(cr, cx, bottom);
  cairo_close_path(cr);
  SetColour(cr, Mix(ink, gem, 0.3));
  // The line grows with the gem but never drops below 1: a gem 28 wide gets 2, and one of 14 or
  // less gets 1.
  cairo_set_line_width(cr, std::max(1.0, w / 14));
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
  cairo_restore(cr);
}

}  // namespace art
