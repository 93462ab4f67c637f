// Drawing only the boxes that changed gives the very pixels of drawing every frame whole.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/surface.h"

namespace platform {
namespace {

// A picture of w x h with a pattern, so a pixel off by one shows; `alpha` 255 is opaque, and
// kEveryAlpha gives its pixels every alpha from 0 to 255 in turn.
constexpr int kEveryAlpha = -1;
Picture Pattern(int w, int h, int alpha, uint8_t seed) {
  Picture p;
  p.Name = "p" + std::to_string(seed);
  p.Width = w;
  p.Height = h;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const bool rim = x == 0 || y == 0 || x == w - 1 || y == h - 1;
      p.Rgba.push_back(static_cast<uint8_t>(seed * 37 + x * 11));
      p.Rgba.push_back(static_cast<uint8_t>(seed * 91 + y * 7));
      p.Rgba.push_back(static_cast<uint8_t>(x * y + seed));
      p.Rgba.push_back(static_cast<uint8_t>(alpha == kEveryAlpha  ? x + y * w
                                            : rim && alpha != 255 ? 0
                                                                  : alpha));
    }
  return p;
}

// Where two pictures first differ in colour, "" when they do not. The alpha a whole frame
// leaves in its back surface is never shown (the window has none), so it is not compared.
std::string FirstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b,
                            int width = 642) {
  for (size_t i = 0; i < a.size() && i < b.size(); ++i)
    if (i % 4 != 3 && a[i] != b[i]) {
      const size_t px = i / 4;
      auto rgba = [&](const std::vector<uint8_t>& v) {
        return std::to_string(v[px * 4]) + "," + std::to_string(v[px * 4 + 1]) + "," +
               std::to_string(v[px * 4 + 2]) + "," + std::to_string(v[px * 4 + 3]);
      };
      return "at (" + std::to_string(px % width) + ", " + std::to_string(px / width) +
             "): " + rgba(a) + " against " + rgba(b);
    }
  return a.size() == b.size() ? "" : "sizes differ";
}

struct Draw {
  int picture, x, y, w, h, turn;
};
struct Frame {
  bool fill;
  uint32_t colour;
  std::vector<Draw> draws;
};

TEST(FrameDrawingTest, ChangedBoxesGiveThePixelsOfWholeFrames) {
  const std::vector<Frame> frames = {
      {true, 0, {{0, 10, 10, 24, 16, 0}, {1, 20, 14, 9, 7, 0}}},
      {true, 0, {{0, 10, 10, 24, 16, 0}, {1, 20, 14, 9, 7, 0}}},     // a repeat
      {true, 0, {{1, 20, 14, 9, 7, 0}, {0, 10, 10, 24, 16, 0}}},     // the same two, order swapped
      {true, 0, {{1, 20, 14, 9, 7, 0}}},                             // one gone
      {true, 0, {{1, 21, 14, 9, 7, 0}, {2, 300, 200, 48, 48, 40}}},  // moved; a turned one
      {true, 0, {{1, 21, 14, 9, 7, 0}, {2, 300, 200, 48, 48, 41}}},  // turned on
      {true, 0, {{2, 300, 200, 48, 48, 41}, {0, -5, -7, 24, 16, 0}, {0, 630, 440, 24, 16, 0}}},
      {false, 0, {{1, 100, 100, 9, 7, 0}}},  // drawn over the last frame
      {true, 0, {{2, 300, 200, 48, 48, 41}, {1, 100, 100, 9, 7, 0}}},
      {true, 0x203040, {{2, 300, 200, 48, 48, 41}}},  // another fill colour
      {true, 0x203040, {{2, 300, 200, 48, 48, 41}, {3, 0, 0, 642, 450, 0}, {1, 50, 60, 9, 7, 0}}},
      {true, 0x203040, {{3, 0, 0, 642, 450, 0}, {1, 51, 60, 9, 7, 0}, {1, 52, 61, 9, 7, 128}}},
      {true, 0x203040, {{3, 0, 0, 642, 450, 0}, {1, 51, 60, 18, 14, 0}}},  // stretched
      {true, 0x203040, {{3, 0, 0, 642, 450, 0}, {1, 51, 60, 9, 7, 0}}},
      // Every alpha over the fill and over other pictures, cut by the edges of the boxes.
      {true, 0x203040, {{3, 0, 0, 642, 450, 0}, {4, 100, 100, 16, 16, 0}}},
      {true,
       0x203040,
       {{3, 0, 0, 642, 450, 0},
        {4, 103, 101, 16, 16, 0},
        {0, 110, 95, 24, 16, 0},
        {4, 112, 99, 16, 16, 0},
        {4, 634, 444, 16, 16, 0}}},
      {true, 0x102030, {{4, 300, 300, 16, 16, 0}, {1, 305, 306, 9, 7, 0}}},
      {true, 0x102030, {{4, 301, 300, 16, 16, 0}, {4, 306, 304, 16, 16, 0}}},
  };
  // Each surface keeps its own copies: a picture holds the texture of one surface at a time.
  auto pictures = [] {
    return std::vector<Picture>{Pattern(24, 16, 255, 1), Pattern(9, 7, 200, 2),
                                Pattern(48, 48, 255, 3), Pattern(642, 450, 255, 4),
                                Pattern(16, 16, kEveryAlpha, 5)};
  };
  std::vector<Picture> whole_pictures = pictures(), boxes_pictures = pictures();
  auto whole = CreateSoftwareSurface(642, 450, FrameDrawing::Whole);
  auto boxes = CreateSoftwareSurface(642, 450, FrameDrawing::ChangedBoxes);
  for (size_t i = 0; i < frames.size(); ++i) {
    for (auto [surface, set] :
         {std::pair{whole.get(), &whole_pictures}, std::pair{boxes.get(), &boxes_pictures}}) {
      if (frames[i].fill) surface->Fill(frames[i].colour);
      for (const Draw& d : frames[i].draws)
        surface->DrawPicture((*set)[d.picture], d.x, d.y, d.w, d.h, d.turn);
      surface->Flip();
    }
    ASSERT_EQ(FirstDifference(whole->Snapshot(), boxes->Snapshot()), "") << "frame " << i;
  }
  // The repeat was not drawn again, and the small changes drew far less than whole frames.
  EXPECT_EQ(boxes->PresentCount(), static_cast<int64_t>(frames.size()) - 1);
  EXPECT_LT(boxes->PixelsPresented(), whole->PixelsPresented() / 2);
}

// A turned picture drawn again is blended from the pixels SDL's turn gave it once: at every
// turn, over a pattern (the left of the surface) and over the fill, whole, cut by the surface's
// edges and by a changed box that covers only part of it, they are the pixels of SDL turning it
// in every frame. Pictures with every alpha,
// opaque ones and odd sizes; so many turns that the kept ones are given back on the way.
TEST(FrameDrawingTest, TurnedPicturesDrawnAgainGiveThePixelsOfSdlsTurnAtEveryTurn) {
  constexpr int kWidth = 200, kHeight = 150;
  constexpr int kBackground = 0, kMarker = 1;
  auto pictures = [] {
    return std::vector<Picture>{Pattern(120, kHeight, 255, 6),   Pattern(9, 7, 255, 7),
                                Pattern(24, 16, kEveryAlpha, 8), Pattern(24, 16, 255, 9),
                                Pattern(9, 7, 200, 10),          Pattern(27, 28, kEveryAlpha, 11),
                                Pattern(48, 48, 255, 12)};
  };
  std::vector<Picture> whole_pictures = pictures(), boxes_pictures = pictures();
  auto whole = CreateSoftwareSurface(kWidth, kHeight, FrameDrawing::Whole);
  auto boxes = CreateSoftwareSurface(kWidth, kHeight, FrameDrawing::ChangedBoxes);
  for (int turned = 2; turned < static_cast<int>(whole_pictures.size()); ++turned) {
    const int w = whole_pictures[turned].Width, h = whole_pictures[turned].Height;
    // Where the turned picture and the little marker drawn over it stand, frame by frame: seen
    // first, then again elsewhere, back in its first place, with the marker moved onto it (only
    // the marker's box is drawn), and cut by the top left and the bottom right edges.
    struct At {
      int x, y;
    };
    const At far{4, 140};
    const struct {
      At at, marker;
    } frames[] = {{{40, 40}, far},
                  {{110, 60}, far},
                  {{40, 40}, far},
                  {{40, 40}, {40 + w / 2 - 3, 40 + h / 2 - 2}},
                  {{-w / 2 - 3, -h / 2 + 1}, far},
                  {{kWidth - w / 2 + 2, kHeight - h / 2 - 1}, far}};
    for (int turn = 0; turn < 256; ++turn)
      for (size_t f = 0; f < std::size(frames); ++f) {
        for (auto [surface, set] :
             {std::pair{whole.get(), &whole_pictures}, std::pair{boxes.get(), &boxes_pictures}}) {
          surface->Fill(0x203040);
          surface->DrawPicture((*set)[kBackground], 0, 0, 120, kHeight, 0);
          surface->DrawPicture((*set)[turned], frames[f].at.x, frames[f].at.y, w, h, turn);
          surface->DrawPicture((*set)[kMarker], frames[f].marker.x, frames[f].marker.y, 9, 7, 0);
          surface->Flip();
        }
        ASSERT_EQ(FirstDifference(whole->Snapshot(), boxes->Snapshot(), kWidth), "")
            << w << " x " << h << " turned " << turn << ", frame " << f;
      }
  }
  // The frames were drawn in their changed boxes, not whole.
  EXPECT_LT(boxes->PixelsPresented(), whole->PixelsPresented() / 2);
}

}  // namespace
}  // namespace platform
