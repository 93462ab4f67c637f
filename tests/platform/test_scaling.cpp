// The picture in a window of any size: its box (shape kept, centred, black bars), and the
// pixels the window shows, sharp or smooth; at the picture's own size, the very same bytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "platform/detail/render_surface.h"
#include "platform/scaling.h"

namespace platform {

void PrintTo(const PictureBox& b, std::ostream* os) {
  *os << b.W << "x" << b.H << "+" << b.X << "+" << b.Y;
}

namespace {

constexpr int W = 642, H = 450;

TEST(ScalingTest, ThePictureFillsAsMuchOfTheWindowAsItsShapeAllows) {
  struct Case {
    int w, h;
    PictureBox box;
  };
  const Case cases[] = {
      {642, 450, {0, 0, 642, 450}},        // the game's own window
      {1284, 900, {0, 0, 1284, 900}},      // whole factors fill the window exactly
      {3852, 2700, {0, 0, 3852, 2700}},    // six times
      {1920, 1080, {189, 0, 1541, 1080}},  // a full-HD screen: bars left and right
      {3840, 2160, {379, 0, 3082, 2160}},
      {900, 400, {164, 0, 571, 400}},    // wide: bars left and right, the odd pixel right
      {642, 1000, {0, 275, 642, 450}},   // tall: bars above and below
      {1284, 1001, {0, 50, 1284, 900}},  // the odd pixel goes below
      {1, 1, {0, 0, 1, 1}},
      {0, 450, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(FitPicture(c.w, c.h, W, H), c.box) << c.w << "x" << c.h;
}

// A picture of random opaque pixels shown through the window's own code on SDL's software
// renderer, into a window-sized image.
class ShownPicture : public ::testing::Test {
 protected:
  void SetUp() override {
    std::mt19937 random(7);
    picture_.resize(static_cast<size_t>(W) * H);
    for (uint32_t& p : picture_) p = 0xFF000000u | (random() & 0xFFFFFFu);
  }
  void TearDown() override { Drop(); }

  // The window's pixels after showing the picture at that size.
  const uint32_t* Show(int w, int h, SDL_ScaleMode mode) {
    Drop();
    out_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, detail::kTargetFormat);
    // Whatever the window held before must not show through the bars.
    SDL_FillRect(out_, nullptr, 0xFF808080u);
    renderer_ = SDL_CreateSoftwareRenderer(out_);
    texture_ = SDL_CreateTexture(renderer_, detail::kTargetFormat, SDL_TEXTUREACCESS_STATIC, W, H);
    SDL_UpdateTexture(texture_, nullptr, picture_.data(), W * 4);
    SDL_SetTextureScaleMode(texture_, mode);
    detail::ShowPicture(renderer_, texture_, W, H);
    SDL_RenderFlush(renderer_);
    return static_cast<const uint32_t*>(out_->pixels);
  }
  uint32_t Pixel(int x, int y) const { return picture_[static_cast<size_t>(y) * W + x]; }
  int Pitch() const { return out_->pitch / 4; }

  void Drop() {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (out_) SDL_FreeSurface(out_);
    texture_ = nullptr;
    renderer_ = nullptr;
    out_ = nullptr;
  }

  std::vector<uint32_t> picture_;
  SDL_Surface* out_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
};

TEST_F(ShownPicture, AtItsOwnSizeTheWindowShowsThePictureByteForByte) {
  const uint32_t* shown = Show(W, H, SDL_ScaleModeNearest);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) ASSERT_EQ(shown[y * Pitch() + x], Pixel(x, y)) << x << "," << y;
}

TEST_F(ShownPicture, AtWholeFactorsEveryPixelBecomesASharpSquare) {
  for (int factor : {2, 3}) {
    const uint32_t* shown = Show(W * factor, H * factor, SDL_ScaleModeNearest);
    for (int y = 0; y < H * factor; ++y)
      for (int x = 0; x < W * factor; ++x)
        ASSERT_EQ(shown[y * Pitch() + x], Pixel(x / factor, y / factor))
            << factor << "x at " << x << "," << y;
  }
}

TEST_F(ShownPicture, TheBarsAreBlackAndThePictureStandsWholeBetweenThem) {
  // 1284 x 1000: twice the picture with 50 rows of bar above and below.
  const uint32_t* shown = Show(1284, 1000, SDL_ScaleModeNearest);
  for (int y = 0; y < 1000; ++y) {
    for (int x = 0; x < 1284; ++x) {
      const uint32_t want = (y < 50 || y >= 950) ? 0xFF000000u : Pixel(x / 2, (y - 50) / 2);
      ASSERT_EQ(shown[y * Pitch() + x], want) << x << "," << y;
    }
  }
}

TEST_F(ShownPicture, SmoothScalingBlendsNeighboursWhereSharpScalingKeepsPixels) {
  const PictureBox box = FitPicture(1920, 1080, W, H);
  const uint32_t* sharp = Show(1920, 1080, SDL_ScaleModeNearest);
  const std::vector<uint32_t> sharp_copy(sharp, sharp + 1080 * Pitch());
  const uint32_t* smooth = Show(1920, 1080, SDL_ScaleModeLinear);
  int blended = 0;
  for (int y = box.Y; y < box.Y + box.H; y += 7) {
    for (int x = box.X; x < box.X + box.W; x += 7) {
      // A sharp pixel is one of the picture's own, from where it stands scaled.
      const int px = (x - box.X) * W / box.W, py = (y - box.Y) * H / box.H;
      bool own = false;
      for (int dy = -1; dy <= 1 && !own; ++dy)
        for (int dx = -1; dx <= 1 && !own; ++dx)
          own = px + dx >= 0 && px + dx < W && py + dy >= 0 && py + dy < H &&
                sharp_copy[y * Pitch() + x] == Pixel(px + dx, py + dy);
      ASSERT_TRUE(own) << x << "," << y;
      if (smooth[y * Pitch() + x] != sharp_copy[y * Pitch() + x]) ++blended;
    }
  }
  EXPECT_GT(blended, 1000);
  EXPECT_EQ(smooth[0], 0xFF000000u);  // the bar
}

// The software window's own scaling: every pixel of the box is the nearest source pixel, at
// whole factors and between them, and nothing outside the box is touched. A changed part of
// the picture scaled alone gives exactly the pixels the whole would, and touches no other.
TEST(StretchNearestTest, EveryPixelIsItsNearestSourcePixelAndAPartOnlyItsOwn) {
  constexpr int sw = 7, sh = 5;
  std::vector<uint32_t> src(sw * sh);
  for (int i = 0; i < sw * sh; ++i) src[i] = 0x1000u + i;
  const PictureBox whole{0, 0, sw, sh};
  for (const PictureBox box :
       {PictureBox{0, 0, 7, 5}, PictureBox{0, 0, 14, 10}, PictureBox{3, 1, 21, 15},
        PictureBox{1, 2, 28, 20}, PictureBox{2, 0, 17, 12}, PictureBox{0, 3, 9, 6}}) {
    const int dw = box.X + box.W + 2, dh = box.Y + box.H + 1;
    auto nearest = [&](int x, int y) {
      return src[((y - box.Y) * sh / box.H) * sw + (x - box.X) * sw / box.W];
    };
    std::vector<uint32_t> dst(static_cast<size_t>(dw) * dh, 0xDEADu);
    EXPECT_EQ(detail::ScaledPart(box, sw, sh, whole), box);
    detail::StretchNearest(src.data(), sw, sh, sw, dst.data(), dw, box, box);
    for (int y = 0; y < dh; ++y) {
      for (int x = 0; x < dw; ++x) {
        const bool inside = x >= box.X && x < box.X + box.W && y >= box.Y && y < box.Y + box.H;
        ASSERT_EQ(dst[y * dw + x], inside ? nearest(x, y) : 0xDEADu)
            << box.W << "x" << box.H << " at " << x << "," << y;
      }
    }
    for (const PictureBox changed : {PictureBox{0, 0, 1, 1}, PictureBox{2, 1, 3, 2},
                                     PictureBox{6, 4, 1, 1}, PictureBox{1, 0, 5, 5}}) {
      const PictureBox part = detail::ScaledPart(box, sw, sh, changed);
      std::vector<uint32_t> only(static_cast<size_t>(dw) * dh, 0xDEADu);
      detail::StretchNearest(src.data(), sw, sh, sw, only.data(), dw, box, part);
      for (int y = 0; y < dh; ++y) {
        for (int x = 0; x < dw; ++x) {
          const bool in_part =
              x >= part.X && x < part.X + part.W && y >= part.Y && y < part.Y + part.H;
          // The part is exactly the scaled pixels whose source changed.
          const int sx = (x - box.X) * sw / box.W, sy = (y - box.Y) * sh / box.H;
          const bool from_changed = x >= box.X && x < box.X + box.W && y >= box.Y &&
                                    y < box.Y + box.H && sx >= changed.X &&
                                    sx < changed.X + changed.W && sy >= changed.Y &&
                                    sy < changed.Y + changed.H;
          ASSERT_EQ(in_part, from_changed) << box.W << "x" << box.H << " at " << x << "," << y;
          ASSERT_EQ(only[y * dw + x], in_part ? nearest(x, y) : 0xDEADu);
        }
      }
    }
  }
}

}  // namespace
}  // namespace platform
