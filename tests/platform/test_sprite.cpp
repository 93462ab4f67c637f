#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/sprite.h"
#include "platform/surface.h"

namespace platform {
namespace {

// Records what the engine asks the surface to draw.
class RecordingSurface : public Surface {
 public:
  struct Call {
    const Picture* picture;
    int x, y, w, h, rotation;
  };
  std::vector<Call> calls;
  int Width() const override { return 642; }
  int Height() const override { return 450; }
  bool CanDraw() const override { return true; }
  void Fill(uint32_t) override {}
  void DrawPicture(const Picture& p, int x, int y, int w, int h, int rotation) override {
    calls.push_back({&p, x, y, w, h, rotation});
  }
  void Flip() override {}
  std::vector<uint8_t> Snapshot() const override { return {}; }
  int64_t FlipCount() const override { return 0; }
};

Picture Solid(const std::string& name, uint32_t rgba, int w = 1, int h = 1) {
  Picture p;
  p.Name = name;
  p.Width = w;
  p.Height = h;
  for (int i = 0; i < w * h; ++i)
    for (int shift : {24, 16, 8, 0}) p.Rgba.push_back(static_cast<uint8_t>(rgba >> shift));
  return p;
}

class TestSprite : public Sprite {
 public:
  TestSprite(SpriteEngine& engine, const Picture* image, int z = 0, double x = 10, double y = 10)
      : Sprite(engine) {
    Image = image;
    X = x;
    Y = y;
    Width = image ? image->Width : 0;
    Height = image ? image->Height : 0;
    SetZ(z);
  }
  ~TestSprite() override {
    if (farewell) farewell();
  }
  std::function<void(TestSprite&)> step;
  std::function<void()> farewell;
  int moves = 0;
  void MoveStep(int move_count) override {
    ++moves;
    last_count = move_count;
    if (step) step(*this);
  }
  int last_count = 0;
};

class SpriteEngineTest : public ::testing::Test {
 protected:
  RecordingSurface surface;
  SpriteEngine engine{surface};
  Picture a = Solid("a", 0xFF0000FF, 4, 4), b = Solid("b", 0x00FF00FF, 4, 4),
          c = Solid("c", 0x0000FFFF, 4, 4), d = Solid("d", 0xFFFFFFFF, 4, 4);

  std::string DrawOrder() {
    surface.calls.clear();
    engine.Draw();
    std::string order;
    for (const auto& call : surface.calls) order += call.picture->Name;
    return order;
  }
};

TEST_F(SpriteEngineTest, DrawsByAscendingZAndLaterEntrantsBeneath) {
  new TestSprite(engine, &a, 2);
  new TestSprite(engine, &b, 1);
  new TestSprite(engine, &c, 2);
  new TestSprite(engine, &d, 1);
  EXPECT_EQ(DrawOrder(), "dbca");
  std::string visited;
  engine.ForEach([&](const Sprite& s) { visited += s.Image->Name; });
  EXPECT_EQ(visited, "dbca");
}

TEST_F(SpriteEngineTest, NewZRefilesAtTheTopOfTheEntryOrderAndTheSameZChangesNothing) {
  auto* first = new TestSprite(engine, &a, 1);
  new TestSprite(engine, &b, 1);
  EXPECT_EQ(DrawOrder(), "ba");
  first->SetZ(1);
  EXPECT_EQ(DrawOrder(), "ba");
  first->SetZ(0);
  first->SetZ(1);  // back in its layer as its newest entrant
  EXPECT_EQ(DrawOrder(), "ab");
}

TEST_F(SpriteEngineTest, SpritesMadeDuringTheMovePassWaitForTheNextFrame) {
  auto* parent = new TestSprite(engine, &a);
  TestSprite* child = nullptr;
  parent->step = [&](TestSprite&) {
    if (!child) child = new TestSprite(engine, &b);
  };
  engine.Move(16);
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(parent->last_count, 16);
  EXPECT_EQ(child->moves, 0);
  engine.Move(16);
  EXPECT_EQ(child->moves, 1);
}

TEST_F(SpriteEngineTest, DeadSpritesFinishTheirStepAndAreGoneBeforeTheDraw) {
  auto* doomed = new TestSprite(engine, &a);
  new TestSprite(engine, &b);
  bool finished = false;
  doomed->step = [&](TestSprite& self) {
    self.MarkDead();
    self.MarkDead();
    finished = true;
  };
  engine.Move(16);
  EXPECT_TRUE(finished);
  EXPECT_EQ(engine.Count(), 2u);
  engine.Dead();
  EXPECT_EQ(engine.Count(), 1u);
  EXPECT_EQ(DrawOrder(), "b");
  engine.Clear();
  EXPECT_EQ(engine.Count(), 0u);
}

// Each step names a sprite by its picture: "a3" makes it at Z 3, "a>-2" moves it to Z -2, "-a"
// destroys it. After every step the draw order must be the one the layering rules give.
TEST_F(SpriteEngineTest, JoinsNewZsAndLeavingKeepTheDrawOrder) {
  struct Case {
    std::vector<std::pair<std::string, std::string>> steps;  // step, draw order after it
  };
  const Case cases[] = {
      {{{"a0", "a"}, {"b-1", "ba"}, {"c5", "bac"}, {"d3", "badc"}, {"-a", "bdc"}}},
      {{{"a1", "a"}, {"b1", "ba"}, {"c1", "cba"}, {"-b", "ca"}, {"d1", "dca"}, {"-c", "da"}}},
      // out of the middle of a crowded layer, into empty layers on either side and back
      {{{"a1", "a"},
        {"b1", "ba"},
        {"c1", "cba"},
        {"b>0", "bca"},
        {"b>2", "cab"},
        {"b>1", "bca"},
        {"a>-5", "abc"},
        {"c>9", "abc"},
        {"c>-5", "cab"}}},
      // past sprites of other layers in both directions
      {{{"a0", "a"},
        {"b1", "ab"},
        {"c2", "abc"},
        {"d3", "abcd"},
        {"b>-7", "bacd"},
        {"b>7", "acdb"},
        {"c>3", "acdb"},
        {"c>3", "acdb"},
        {"d>2", "adcb"},
        {"-a", "dcb"},
        {"-b", "dc"},
        {"-d", "c"},
        {"-c", ""}}},
  };
  const std::map<char, const Picture*> pictures = {{'a', &a}, {'b', &b}, {'c', &c}, {'d', &d}};
  for (const Case& k : cases) {
    engine.Clear();
    std::map<char, TestSprite*> made;
    for (const auto& [step, order] : k.steps) {
      SCOPED_TRACE(step);
      const char name = step[0];
      if (name == '-') {
        delete made[step[1]];
      } else if (step[1] == '>') {
        made[name]->SetZ(std::stoi(step.substr(2)));
      } else {
        made[name] = new TestSprite(engine, pictures.at(name), std::stoi(step.substr(1)));
      }
      ASSERT_EQ(DrawOrder(), order);
      ASSERT_EQ(engine.Count(), order.size());
    }
  }
}

TEST_F(SpriteEngineTest, AMovePassStepsEachSpriteAliveAtItsStartOnce) {
  auto* low = new TestSprite(engine, &a, 0);
  auto* high = new TestSprite(engine, &b, 5);
  TestSprite* above = nullptr;
  TestSprite* below = nullptr;
  low->step = [&](TestSprite& self) {
    if (above) return;
    above = new TestSprite(engine, &c, 9);  // would come up later in this pass
    below = new TestSprite(engine, &d, -9);
    high->SetZ(-1);  // now ahead of the sprite stepping
    self.SetZ(7);    // now behind those still to step
  };
  engine.Move(16);
  EXPECT_EQ(low->moves, 1);
  EXPECT_EQ(high->moves, 1);
  EXPECT_EQ(above->moves, 0);
  EXPECT_EQ(below->moves, 0);
  EXPECT_EQ(DrawOrder(), "dbac");
}

// Destroying one sprite may destroy or condemn others: none is visited after it is gone, and one
// condemned later in the draw order still goes in the same pass.
TEST_F(SpriteEngineTest, ADestructorThatTakesOthersAlongLeavesNoDanglingSprite) {
  auto* leader = new TestSprite(engine, &a, 0);
  auto* escort = new TestSprite(engine, &b, 1);
  auto* condemned = new TestSprite(engine, &c, 2);
  new TestSprite(engine, &d, 3);
  TestSprite* wreck = nullptr;
  leader->farewell = [&] {
    escort->SetZ(-3);  // a new place, while the pass still has it at its old one
    delete escort;
    condemned->MarkDead();
    wreck = new TestSprite(engine, &a, 3);
    wreck->MarkDead();  // made during the pass: it waits for the next one
  };
  leader->MarkDead();
  escort->MarkDead();
  engine.Dead();
  EXPECT_EQ(DrawOrder(), "ad");
  engine.Dead();
  EXPECT_EQ(DrawOrder(), "d");

  auto* partner = new TestSprite(engine, &b, 5);
  auto* holder = new TestSprite(engine, &c, -5);
  holder->farewell = [&] { delete partner; };
  engine.Clear();
  EXPECT_EQ(engine.Count(), 0u);
  EXPECT_EQ(DrawOrder(), "");
}

// A platform failure in a step abandons the pass; the engine goes on filing and drawing.
TEST_F(SpriteEngineTest, AStepThatThrowsLeavesTheEngineWhole) {
  auto* thrower = new TestSprite(engine, &a);
  thrower->step = [](TestSprite&) { throw std::runtime_error("Image 'x' not found"); };
  EXPECT_THROW(engine.Move(16), std::runtime_error);
  thrower->step = nullptr;
  new TestSprite(engine, &b);
  thrower->MarkDead();
  engine.Dead();
  EXPECT_EQ(DrawOrder(), "b");
}

TEST_F(SpriteEngineTest, BoxesTruncateTowardZeroAndOffSurfaceBoxesAreSkipped) {
  struct Case {
    double x, y;
    bool drawn;
    int box_x, box_y;
  };
  const Case cases[] = {
      {-0.9, 5.7, true, 0, 5},     // toward zero, not down
      {-3.5, -3.5, true, -3, -3},  // partly on the surface
      {-4.0, 10, false, 0, 0},     // ends just left of the surface
      {641.9, 449.9, true, 641, 449}, {642, 10, false, 0, 0}, {10, 450, false, 0, 0},
      {10, -3.9, true, 10, -3},  // rounding down would put it off the top
  };
  for (const Case& k : cases) {
    engine.Clear();
    new TestSprite(engine, &a, 0, k.x, k.y);
    surface.calls.clear();
    engine.Draw();
    SCOPED_TRACE(std::to_string(k.x) + ", " + std::to_string(k.y));
    ASSERT_EQ(surface.calls.size(), k.drawn ? 1u : 0u);
    if (k.drawn) {
      EXPECT_EQ(surface.calls[0].x, k.box_x);
      EXPECT_EQ(surface.calls[0].y, k.box_y);
    }
  }
}

// Drawing on the real software surface, checked pixel by pixel.
class SoftwareDrawTest : public ::testing::Test {
 protected:
  std::unique_ptr<Surface> surface = CreateSoftwareSurface(642, 450);

  uint32_t PixelAt(const std::vector<uint8_t>& rgba, int x, int y) {
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * surface->Width() + x) * 4];
    return static_cast<uint32_t>(p[0]) << 16 | p[1] << 8 | p[2];
  }
  std::vector<uint8_t> DrawOne(const Picture& p, int x, int y, int w, int h, int rotation,
                               uint32_t background = 0) {
    surface->Fill(background);
    surface->DrawPicture(p, x, y, w, h, rotation);
    surface->Flip();
    return surface->Snapshot();
  }
};

// Left half red, right half blue.
Picture TwoHalves() {
  Picture p;
  p.Name = "halves";
  p.Width = 2;
  p.Height = 1;
  p.Rgba = {255, 0, 0, 255, 0, 0, 255, 255};
  return p;
}

TEST_F(SoftwareDrawTest, StretchesThePictureIntoTheBox) {
  const Picture p = TwoHalves();
  auto shot = DrawOne(p, 100, 50, 40, 10, 0);
  EXPECT_EQ(PixelAt(shot, 100, 50), 0xFF0000u);
  EXPECT_EQ(PixelAt(shot, 119, 59), 0xFF0000u);
  EXPECT_EQ(PixelAt(shot, 120, 50), 0x0000FFu);
  EXPECT_EQ(PixelAt(shot, 139, 59), 0x0000FFu);
  EXPECT_EQ(PixelAt(shot, 140, 55), 0u);
  EXPECT_EQ(PixelAt(shot, 120, 60), 0u);
}

TEST_F(SoftwareDrawTest, TurnsClockwiseAboutTheBoxCentreByRotationOver256) {
  const Picture p = TwoHalves();
  struct Case {
    int rotation;
    uint32_t top, bottom, left, right;
  };
  // Box 40 x 40 at (200, 200): probes 5 px inside each edge, at the middle of that edge.
  const Case cases[] = {
      {0, 0, 0, 0xFF0000, 0x0000FF},
      {64, 0xFF0000, 0x0000FF, 0, 0},  // a quarter turn clockwise puts the left side on top
      {128, 0, 0, 0x0000FF, 0xFF0000},
      {192, 0x0000FF, 0xFF0000, 0, 0},
      {256 + 64, 0xFF0000, 0x0000FF, 0, 0},  // only the value mod 256 counts
      {-192, 0xFF0000, 0x0000FF, 0, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.rotation);
    auto shot = DrawOne(p, 200, 200, 40, 40, k.rotation);
    const bool upright = (((k.rotation % 256) + 256) % 256) % 128 == 0;
    if (upright) {
      EXPECT_EQ(PixelAt(shot, 205, 220), k.left);
      EXPECT_EQ(PixelAt(shot, 234, 220), k.right);
    } else {
      EXPECT_EQ(PixelAt(shot, 220, 205), k.top);
      EXPECT_EQ(PixelAt(shot, 220, 234), k.bottom);
    }
  }
}

TEST_F(SoftwareDrawTest, TurnedPictureKeepsTheBoxSizeAboutItsCentre) {
  // A wide box turned a quarter stands upright about the same centre.
  const Picture p = Solid("bar", 0xFFFFFFFF, 1, 1);
  auto shot = DrawOne(p, 100, 100, 40, 10, 64);
  EXPECT_EQ(PixelAt(shot, 120, 86), 0xFFFFFFu);   // above the original box
  EXPECT_EQ(PixelAt(shot, 120, 123), 0xFFFFFFu);  // below it
  EXPECT_EQ(PixelAt(shot, 102, 105), 0u);         // its old ends are empty
  EXPECT_EQ(PixelAt(shot, 137, 105), 0u);
}

TEST_F(SoftwareDrawTest, BlendsByAlpha) {
  Picture p;
  p.Name = "glass";
  p.Width = 2;
  p.Height = 1;
  p.Rgba = {0, 0, 0, 0, 0, 0, 0, 128};  // clear, then half-transparent black
  auto shot = DrawOne(p, 10, 10, 2, 1, 0, 0xFFFFFF);
  EXPECT_EQ(PixelAt(shot, 10, 10), 0xFFFFFFu);
  const uint32_t half = PixelAt(shot, 11, 10);
  EXPECT_NEAR(static_cast<int>(half & 0xFF), 127, 2);
}

// Opaque pictures are copied rather than blended: upright they must still give exactly their
// own pixels, stretched, and nothing outside the box; turned, the box's corners must keep the
// background instead of taking the transparent corners of the turned picture.
TEST_F(SoftwareDrawTest, OpaquePictureCoversItsBoxAndTurnedKeepsTheCornersBeneath) {
  Picture p;
  p.Name = "opaque";
  p.Width = 3;
  p.Height = 2;
  const uint32_t colours[6] = {0xFF0000, 0x00FF00, 0x0000FF, 0x7F3F1F, 0x010203, 0xFEFDFC};
  for (uint32_t c : colours)
    p.Rgba.insert(p.Rgba.end(), {static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8),
                                 static_cast<uint8_t>(c), 255});
  const uint32_t background = 0x204060;
  auto shot = DrawOne(p, 300, 200, 30, 20, 0, background);
  for (int y = 199; y <= 220; ++y)
    for (int x = 299; x <= 330; ++x) {
      const bool inside = x >= 300 && x < 330 && y >= 200 && y < 220;
      const uint32_t want = inside ? colours[(y - 200) / 10 * 3 + (x - 300) / 10] : background;
      ASSERT_EQ(PixelAt(shot, x, y), want) << x << ", " << y;
    }
  for (int rotation : {32, 96, 224}) {  // odd eighths of a turn: the corners are bare
    SCOPED_TRACE(rotation);
    shot = DrawOne(p, 300, 200, 30, 30, rotation, background);
    for (auto [x, y] : {std::pair{300, 200}, {329, 200}, {300, 229}, {329, 229}})
      EXPECT_EQ(PixelAt(shot, x, y), background) << x << ", " << y;
    EXPECT_NE(PixelAt(shot, 315, 215), background);
  }
}

TEST_F(SoftwareDrawTest, SnapshotHoldsTheLastFlippedFrame) {
  surface->Fill(0x123456);
  surface->Flip();
  surface->Fill(0xFFFFFF);  // drawn but not yet shown
  auto shot = surface->Snapshot();
  ASSERT_EQ(shot.size(), 642u * 450 * 4);
  EXPECT_EQ(PixelAt(shot, 641, 449), 0x123456u);
  EXPECT_EQ(shot[3], 255);
  EXPECT_EQ(surface->FlipCount(), 1);
}

TEST_F(SoftwareDrawTest, OnePictureDrawsOnTwoSurfaces) {
  // The picture's cached texture belongs to the first surface's renderer.
  const Picture p = Solid("white", 0xFFFFFFFF);
  auto other = CreateSoftwareSurface(642, 450);
  DrawOne(p, 0, 0, 1, 1, 0);
  other->Fill(0);
  other->DrawPicture(p, 5, 5, 1, 1, 0);
  other->Flip();
  surface.reset();
  other->DrawPicture(p, 6, 6, 1, 1, 0);
  other->Flip();
  auto shot = other->Snapshot();
  EXPECT_EQ(shot[(5 * 642 + 5) * 4], 255);
  EXPECT_EQ(shot[(6 * 642 + 6) * 4], 255);
}

}  // namespace
}  // namespace platform
