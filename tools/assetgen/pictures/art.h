#pragma once
// The drawing kit of the picture generator: a cairo canvas that becomes a named picture, the
// fonts, and the readable sources of assets/pictures (palette, texts, shapes).
#include <cairo.h>

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "platform/picture.h"

namespace art {

using Pictures = std::vector<platform::Picture>;

// Thrown for a source file that will not open or does not parse; main reports it and fails.
struct SourceError {
  std::string message;
};

struct Rgb {
  double r = 0, g = 0, b = 0;
};
Rgb Mix(Rgb a, Rgb b, double t);
Rgb Scale(Rgb c, double k);  // k < 1 darkens, k > 1 brightens toward white

// The one palette of the game, read from palette.txt: "name #rrggbb" per line.
class Palette {
 public:
  void Load(const std::string& path);
  Rgb operator[](const std::string& name) const;

 private:
  std::map<std::string, Rgb> colours_;
};

// Every word of one language, read from its texts.LANG.txt: "[key]" heads a block of lines.
class Texts {
 public:
  void Load(const std::string& path);
  const std::vector<std::string>& Lines(const std::string& key) const;
  const std::string& Line(const std::string& key) const;  // the first line of the block
  bool Has(const std::string& key) const { return blocks_.count(key) > 0; }
  // The letter-sprite texts of the [lines] block, by key: `key "text"`, padding kept.
  std::map<std::string, std::string> LetterLines() const;
  const std::string& File() const { return file_; }

 private:
  std::string file_;
  std::map<std::string, std::vector<std::string>> blocks_;
};

// Stops the build when a letter-sprite text needs a character that no glyph of the list draws:
// at play time such a text would end at that letter.
void CheckLetterLines(const Texts& texts, const Pictures& glyphs);

// One layer of a vector shape: a palette colour, how it is painted, and its outline.
struct ShapeLayer {
  std::string colour;
  std::string style;  // "shade" (lit from the top left, outlined), "flat", "glow", "line"
  std::string kind;   // "path", "circle", "ellipse"
  std::string path;   // SVG path data for "path"
  double a = 0, b = 0, c = 0, d = 0;  // circle cx cy r, ellipse cx cy rx ry
};
struct Shape {
  int width = 0, height = 0;
  std::vector<ShapeLayer> layers;
};

// The craft drawings of shapes.txt: "[name] W H" heads a shape, each further line is a layer.
class Shapes {
 public:
  void Load(const std::string& path);
  const Shape& operator[](const std::string& name) const;

 private:
  std::map<std::string, Shape> shapes_;
};

// The fonts, DejaVu from the system's font folder, loaded through FreeType.
enum class Font { Sans, SansBold, SerifBold };

struct Sources {
  Palette palette;
  Texts texts;
  Shapes shapes;
};

// The smallest text size, in pixels, that a player reads at a glance; UseFont refuses less.
constexpr double kSmallestText = 12;

// Loads the fonts once; the faces live for the whole run.
void LoadFonts(const std::string& font_dir);
void UseFont(cairo_t* cr, Font font, double size);

// A drawing surface of one picture. Transparent where nothing is drawn.
class Canvas {
 public:
  Canvas(int width, int height);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  cairo_t* cr() const { return cr_; }
  int width() const { return width_; }
  int height() const { return height_; }
  cairo_surface_t* surface() const { return surface_; }
  // The straight-alpha RGBA picture of what is drawn, under the given (UTF-8) name.
  platform::Picture ToPicture(const std::string& utf8_name) const;

 private:
  int width_, height_;
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

// A small seeded generator, so the same sources give the same pictures on every build.
class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed) {}
  uint64_t Next();
  double Uniform();                    // 0 <= x < 1
  double Range(double lo, double hi);  // lo <= x < hi

 private:
  uint64_t state_;
};

// --- Drawing helpers shared by every picture ---------------------------------------------

enum class Align { Left, Centre, Right };

void SetColour(cairo_t* cr, Rgb c, double alpha = 1.0);

// Gradients as the source of the next fill or paint.
struct Stop {
  double at;
  Rgb colour;
  double alpha = 1.0;
};
void SourceLinear(cairo_t* cr, double x0, double y0, double x1, double y1,
                  std::initializer_list<Stop> stops);
void SourceRadial(cairo_t* cr, double x0, double y0, double r0, double x1, double y1, double r1,
                  std::initializer_list<Stop> stops);
// The light of every picture: bright where (x0, y0) is, the top left, falling into shadow
// toward (x1, y1).
void SourceLit(cairo_t* cr, Rgb c, double x0, double y0, double x1, double y1, double alpha = 1.0);
// A bolt of light in the box, its white-hot head at the top, fading to tail_alpha below.
void FillBolt(cairo_t* cr, Rgb c, double x, double y, double w, double h, double tail_alpha);
// A band of light crossing the letters of a text (baseline at y), centred at band_x.
void TextGlint(cairo_t* cr, const std::string& utf8, double x, double y, Align align, double band_x,
               double band_half_width, double height, double alpha);
void AppendPathData(cairo_t* cr, const std::string& svg_path);  // M L H V C Q Z, abs and rel
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);

// A craft shape from shapes.txt drawn with its top-left at (x, y), scaled by k; without its
// lights (the "glow" layers) when the craft stands idle.
void DrawShape(cairo_t* cr, const Sources& src, const std::string& name, double x, double y,
               double k = 1.0, double alpha = 1.0, bool lights = true);

// The engines of a craft: where the shape's lights of that colour stand (centre x, the y of
// their lower edge), in the shape's own units, so flames drawn behind it leave its nozzles.
struct Nozzle {
  double x, y;
};
std::vector<Nozzle> ShapeNozzles(const Sources& src, const std::string& name,
                                 const std::string& colour = "engine");

// Width of a UTF-8 text in the current font.
double TextWidth(cairo_t* cr, const std::string& utf8);
// Text with its baseline at y; fill colour, optional dark outline of the given width.
void DrawText(cairo_t* cr, const std::string& utf8, double x, double y, Align align, Rgb fill,
              double outline = 0.0, Rgb outline_colour = {0, 0, 0}, double alpha = 1.0);
// Text with a soft glow of `glow` around it (several widened outlines of falling alpha).
void DrawGlowText(cairo_t* cr, const std::string& utf8, double x, double y, Align align, Rgb fill,
                  Rgb glow, double radius, double alpha = 1.0);
// Fits the text into max_width by narrowing it; returns the horizontal scale used.
double DrawTextFitted(cairo_t* cr, const std::string& utf8, double x, double y, Align align,
                      double max_width, Rgb fill, double outline = 0.0,
                      Rgb outline_colour = {0, 0, 0});
// Breaks a paragraph into lines no wider than max_width in the current font.
std::vector<std::string> WrapText(cairo_t* cr, const std::string& utf8, double max_width);

// The game's frame: a dark translucent plate with a lit steel border and corner marks.
void DrawPlate(cairo_t* cr, const Sources& src, double x, double y, double w, double h,
               double alpha = 0.88);
// Deep space: a gradient, nebula clouds and stars, all from the seed.
void DrawSpace(cairo_t* cr, const Sources& src, int w, int h, uint64_t seed, double nebula = 1.0);
// A lit planet of radius r centred at (cx, cy).
void DrawPlanet(cairo_t* cr, const Sources& src, double cx, double cy, double r, Rgb base, Rgb rim,
                uint64_t seed);
// A small four-pointed sparkle.
void DrawSparkle(cairo_t* cr, double cx, double cy, double r, Rgb c, double alpha);
// A diamond (the game's currency) of the given width, centred at (cx, cy).
void DrawGem(cairo_t* cr, const Sources& src, double cx, double cy, double w);

// --- The pictures -------------------------------------------------------------------------

// Craft and shots: the ship, the seven enemies, shells, missile, torpedo, diamond, meteors,
// stars.
void AddShip(Pictures& list, const Sources& src);
void AddEnemies(Pictures& list, const Sources& src);
void AddShots(Pictures& list, const Sources& src);  // shells, diamond, missile, torpedo
void AddStars(Pictures& list, const Sources& src);
void AddMeteors(Pictures& list, const Sources& src);

// Explosions and signs of the battle.
void AddExplosions(Pictures& list, const Sources& src);
void AddBonus(Pictures& list, const Sources& src);
void AddBattleBanners(Pictures& list, const Sources& src);  // warning and pause
void AddReturnBanners(Pictures& list, const Sources& src);  // return banner and arrival

// Screens.
void AddMenu(Pictures& list, const Sources& src);
void AddGameOver(Pictures& list, const Sources& src);
void AddFullScreens(Pictures& list, const Sources& src);  // title, order, victory, ...
void AddBase(Pictures& list, const Sources& src);

// The letters and panel symbols.
void AddGlyphs(Pictures& list, const Sources& src);

// The desktop icon, size x size, drawn from the fighter's shape.
platform::Picture DrawIcon(const Sources& src, int size);

}  // namespace art
