// The game's icon for the desktop's menu: the player's fighter, drawn from its own shape, over a
// patch of the game's space.
#include <algorithm>

#include "art.h"

namespace art {

platform::Picture DrawIcon(const Sources& src, int size) {
  Canvas c(size, size);
  cairo_t* cr = c.cr();
  const double s = size;
  // The backdrop: a rounded square of deep space, lighter behind the ship.
  SourceRadial(cr, s * 0.5, s * 0.45, 0, s * 0.5, s * 0.5, s * 0.75,
               {{0, Mix(src.palette["space_bottom"], src.palette["nebula_b"], 0.5)},
                {1, src.palette["space_top"]}});
  RoundedRect(cr, 0, 0, s, s, s * 0.18);
  cairo_fill_preserve(cr);
  SetColour(cr, src.palette["steel"], 0.8);
  cairo_set_line_width(cr, std::max(1.0, s / 48));
  cairo_stroke(cr);
  // A few stars, fewer on the small sizes where they would only be noise.
  if (size >= 32) {
    const double stars[][3] = {{0.2, 0.22, 0.9},
                               {0.78, 0.3, 0.7},
                               {0.27, 0.72, 0.6},
                               {0.83, 0.78, 0.8},
                               {0.66, 0.12, 0.5}};
    for (const auto& star : stars) {
      SetColour(cr, src.palette["star_cold"], star[2]);
      cairo_arc(cr, star[0] * s, star[1] * s, std::max(0.5, s / 90), 0, 6.2832);
      cairo_fill(cr);
    }
  }
  // The fighter, nose up, as tall as the square allows with a margin.
  const Shape& ship = src.shapes["flyer1"];
  const double k = s * 0.8 / ship.height;
  DrawShape(cr, src, "flyer1", (s - ship.width * k) / 2, (s - ship.height * k) / 2, k);
  return c.ToPicture("irventa");
}

}  // namespace art
