#pragma once
// Where the 642 x 450 picture stands in a window of another size: as large as fits with its
// shape kept, in the middle, black bars on the two sides the shape leaves free.

namespace platform {

struct PictureBox {
  int X, Y, W, H;
  bool operator==(const PictureBox&) const = default;
};

// The box of a picture_w x picture_h picture in a window_w x window_h window. A window of a
// whole multiple of the picture's size is filled exactly; the sides are rounded to the nearest
// pixel and the bars split evenly (the odd pixel goes right or below).
PictureBox FitPicture(int window_w, int window_h, int picture_w, int picture_h);

// How the window is opened: its size as a whole multiple of the picture's, the whole screen
// instead, and how the picture is scaled when its size is not the window's.
struct WindowMode {
  int Scale = 1;
  bool Fullscreen = false;
  bool Smooth = false;  // linear filtering; otherwise sharp pixels (nearest neighbour)
};

}  // namespace platform
