/*
 * Draws a list of pictures as rows of labelled cells in one PNG. A first pass measures the labels
 * and places the cells, which gives the sheet its size; a second pass paints checkerboard, picture
 * and label into those cells. Cells and labels share the pictures' index, and both passes must set
 * the same font, or the measured widths no longer fit the drawn text.
 */
#include "sheet.h"

#include <cairo.h>

#include <algorithm>
#include <memory>

#include "platform/cp1251.h"
#include "platform/error.h"

namespace {

constexpr int kSheetWidth = 1024;
constexpr int kPad = 8;
constexpr int kLabelHeight = 16;
constexpr double kFontSize = 11;

using Cairo = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;
using CairoSurface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

// Cairo wants premultiplied pixels in native-endian ARGB words.
CairoSurface ToCairo(const platform::Picture& p) {
  CairoSurface s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, p.Width, p.Height),
                 &cairo_surface_destroy);
  cairo_surface_flush(s.get());
  unsigned char* data = cairo_image_surface_get_data(s.get());
  // Rows may be padded, so each is reached by the stride in bytes, not by four times the width.
  const int stride = cairo_image_surface_get_stride(s.get());
  for (int y = 0; y < p.Height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
    for (int x = 0; x < p.Width; ++x) {
      const uint8_t* px = &p.Rgba[(static_cast<size_t>(y) * p.Width + x) * 4];
      const uint32_t a = px[3];
      // Adding 127 rounds to nearest: 200 at alpha 128 gives 25727 / 255 = 100, while alpha 255
      // keeps the value and alpha 0 gives 0.
      auto pre = [a](uint32_t c) { return (c * a + 127) / 255; };
      row[x] = a << 24 | pre(px[0]) << 16 | pre(px[1]) << 8 | pre(px[2]);
    }
  }
  cairo_surface_mark_dirty(s.get());
  return s;
}

struct Cell {
  int x, y, width, height;
};

double LabelWidth(cairo_t* cr, const std::string& utf8) {
  cairo_text_extents_t extents;
  cairo_text_extents(cr, utf8.c_str(), &extents);
  return extents.x_advance;
}

void Checkerboard(cairo_t* cr, int x, int y, int w, int h) {
  constexpr int kSquare = 8;
  cairo_save(cr);
  cairo_rectangle(cr, x, y, w, h);
  // Squares at the right and bottom edges may overhang the area; the clip cuts them, and the
  // restore below lifts it for later drawing.
  cairo_clip(cr);
  for (int sy = 0; sy < h; sy += kSquare)
    for (int sx = 0; sx < w; sx += kSquare) {
      const bool light = ((sx + sy) / kSquare) % 2 == 0;
      cairo_set_source_rgb(cr, light ? 0.62 : 0.48, light ? 0.62 : 0.48, light ? 0.62 : 0.48);
      cairo_rectangle(cr, x + sx, y + sy, kSquare, kSquare);
      cairo_fill(cr);
    }
  cairo_restore(cr);
}

}  // namespace

void WriteContactSheet(const std::vector<platform::Picture>& pictures, const std::string& png) {
  // Lay the cells out in rows first, on a scratch surface that only measures the labels.
  CairoSurface scratch(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1),
                       &cairo_surface_destroy);
  Cairo measure(cairo_create(scratch.get()), &cairo_destroy);
  cairo_select_font_face(measure.get(), "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                         CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(measure.get(), kFontSize);
  std::vector<Cell> cells;
  std::vector<std::string> labels;
  int x = kPad, y = kPad, row_height = 0, width = kPad;
  for (const platform::Picture& p : pictures) {
    labels.push_back(platform::Cp1251ToUtf8(p.Name));
    // The cast drops the fraction of the label's width, so one pixel is added to keep the cell
    // wide enough.
    const int w = std::max(p.Width, static_cast<int>(LabelWidth(measure.get(), labels.back())) + 1);
    const int h = p.Height + kLabelHeight;
    // The first cell of a row never wraps, so one too wide for the sheet is still placed: width
    // 1100 at x 8 moves x to 1116, and the sheet grows to that.
    if (x > kPad && x + w + kPad > kSheetWidth) {
      x = kPad;
      y += row_height + kPad;
      row_height = 0;
    }
    cells.push_back({x, y, w, h});
    x += w + kPad;
    width = std::max(width, x);
    row_height = std::max(row_height, h);
  }
  // With no pictures this is 8 + 0 + 8 = 16, beside a width of 8, so the sheet still has a size.
  const int height = y + row_height + kPad;

  CairoSurface sheet(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height),
                     &cairo_surface_destroy);
  Cairo cr(cairo_create(sheet.get()), &cairo_destroy);
  cairo_set_source_rgb(cr.get(), 0.16, 0.16, 0.18);
  cairo_paint(cr.get());
  cairo_select_font_face(cr.get(), "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                         CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr.get(), kFontSize);
  for (size_t i = 0; i < pictures.size(); ++i) {
    const platform::Picture& p = pictures[i];
    const Cell& c = cells[i];
    Checkerboard(cr.get(), c.x, c.y, p.Width, p.Height);
    CairoSurface image = ToCairo(p);
    cairo_set_source_surface(cr.get(), image.get(), c.x, c.y);
    cairo_paint(cr.get());
    cairo_set_source_rgb(cr.get(), 0.9, 0.9, 0.9);
    // Text is placed by its baseline, here 4 above the cell's bottom, which leaves room for
    // descenders.
    cairo_move_to(cr.get(), c.x, c.y + p.Height + kLabelHeight - 4);
    cairo_show_text(cr.get(), labels[i].c_str());
  }
  cairo_surface_flush(sheet.get());
  if (cairo_surface_write_to_png(sheet.get(), png.c_str()) != CAIRO_STATUS_SUCCESS)
    throw platform::Error("Cannot write file \"" + png + "\"");
}
