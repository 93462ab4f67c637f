#include "platform/scaling.h"

#include <cstdint>

namespace platform {

PictureBox FitPicture(int window_w, int window_h, int picture_w, int picture_h) {
  if (window_w <= 0 || window_h <= 0 || picture_w <= 0 || picture_h <= 0) return {0, 0, 0, 0};
  const int64_t ww = window_w, wh = window_h, pw = picture_w, ph = picture_h;
  int w, h;
  if (ww * ph <= wh * pw) {  // as wide as the window, bars above and below
    w = window_w;
    h = static_cast<int>((2 * ww * ph + pw) / (2 * pw));
  } else {  // as high as the window, bars left and right
    h = window_h;
    w = static_cast<int>((2 * wh * pw + ph) / (2 * ph));
  }
  return {(window_w - w) / 2, (window_h - h) / 2, w, h};
}

}  // namespace platform
