// Texts of letter sprites and the status panel, read back from the letters on screen.
#include <algorithm>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/cp1251.h"
#include "platform/error.h"
#include "presentation/sprite.h"
#include "presentation/text.h"
#include "shell/inspect.h"
#include "support/game_fixture.h"
#include "world/world.h"

namespace {

// The letters of the current generation at surface y: their x and character, left to right.
std::vector<std::pair<double, char>> LettersAt(int y) {
  std::vector<std::pair<double, char>> letters;
  for (const spr* s : LiveSprites())
    if (s->SpriteKind.size() == 1 && s->TableIndex == TextGeneration && s->Y == y)
      letters.emplace_back(s->X, s->SpriteKind[0]);
  std::sort(letters.begin(), letters.end());
  return letters;
}

double LeftOf(int y) {
  const auto letters = LettersAt(y);
  return letters.empty() ? -1 : letters.front().first;
}

using TextTest = GameTest;

TEST_F(TextTest, ALineStandsFromThePanelEdgeFifteenPixelsALetter) {
  DrawTextLine(-400, 0, "12");
  DrawTextLine(3, 40, "1 2");  // a space is a glyph of its own
  Frame();
  EXPECT_EQ(LettersAt(10), (std::vector<std::pair<double, char>>{{100, '1'}, {115, '2'}}));
  EXPECT_EQ(LettersAt(50),
            (std::vector<std::pair<double, char>>{{503, '1'}, {518, ' '}, {533, '2'}}));
  for (const spr* s : LiveSprites())
    if (s->SpriteKind.size() == 1) {
      EXPECT_EQ(s->Z(), 1);
    }
}

TEST_F(TextTest, LettersOfTheLastGenerationLeaveInTheNextFrame) {
  DrawTextLine(0, 0, "55");
  Frame();
  TextGeneration += 1;
  DrawTextLine(0, 100, "66");
  Frame();
  EXPECT_EQ(CountSprites("5"), 0);
  EXPECT_EQ(Line(110), "66");
}

// A line longer than the screen makes only the letters that begin on it: a letter at x 641
// still shows its first column, one at 642 would show nothing.
TEST_F(TextTest, ALineEndsAtTheSurfacesRightEdge) {
  const struct {
    int32_t x;
    std::size_t length;
    double last;  // the last letter's left edge
  } cases[] = {{-300, 5000000, 635}, {-150, 100, 635}, {-499, 50, 631}, {141, 3, 641}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    TextGeneration += 1;
    DrawTextLine(c.x, 0, std::string(c.length, '5'));
    const auto letters = LettersAt(10);
    ASSERT_FALSE(letters.empty());
    EXPECT_EQ(letters.size(), static_cast<std::size_t>((c.last - (500 + c.x)) / 15 + 1));
    EXPECT_EQ(letters.back().first, c.last);
  }
  EXPECT_EQ(LettersThatFit(-400), 36) << "x 100 .. 640 holds 36 whole letters";
  EXPECT_EQ(LettersThatFit(141), 0);
}

TEST_F(TextTest, OnlyThePanelWrapsTheGenerationPastAHundred) {
  TextGeneration = 100;
  DrawTextLine(-400, 300, "7");
  UpdateStatusPanel();
  EXPECT_EQ(TextGeneration, 1);
  Frame();
  EXPECT_EQ(CountSprites("7"), 0);
  EXPECT_EQ(Line(40), "0");  // the new panel's score
  TextGeneration = 99;
  UpdateStatusPanel();
  EXPECT_EQ(TextGeneration, 100);
}

TEST_F(TextTest, ACharacterWithoutAGlyphEndsTheLineAndKeepsTheLettersBeforeIt) {
  try {
    DrawTextLine(0, 0, "12#34");
    ADD_FAILURE() << "a missing glyph must fail";
  } catch (const platform::Error& e) {
    EXPECT_STREQ(e.what(), "Image '#' not found");
  }
  Frame();
  EXPECT_EQ(Line(10), "12");
}

// A negative score needs a minus glyph the set lacks: the panel stops there, and the wave
// below it is not drawn either.
TEST_F(TextTest, TheFailedGlyphAbandonsTheRestOfThePanel) {
  Ship.Lives = 3;
  Ship.Score = -5;
  WaveIndex = 2;
  Backend().Guarded([] { UpdateStatusPanel(); });
  Frame();
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0], "Image '-' not found");
  EXPECT_EQ(Line(20), "**");
  EXPECT_EQ(Line(40), "");
  EXPECT_EQ(Line(60), "");
}

struct Panel {
  int32_t lives, wave, energy;
  int16_t heavy;
  const char *ships, *waves, *missiles, *torpedoes;
  std::vector<double> energy_x;  // the cells' places at y 80
  std::string cells;
};

void PrintTo(const Panel& c, std::ostream* os) {
  *os << "lives " << c.lives << ", wave " << c.wave << ", energy " << c.energy;
}

class PanelTest : public GameTest, public testing::WithParamInterface<Panel> {};

// It reads from top to bottom.
TEST_P(PanelTest, ShowsWhereTheRulesPutIt) {
  const Panel& c = GetParam();
  Ship.Lives = c.lives;
  WaveIndex = c.wave;
  Ship.Energy = c.energy;
  HeavyWeapon = c.heavy;
  Ship.Score = 4250;
  Ship.ShellCount = 30;
  Ship.MissileCount = 2;
  Ship.TorpedoCount = 1;
  Ship.DiamondCount = 17;
  UpdateStatusPanel();
  Frame();

  EXPECT_EQ(Line(20), c.ships);
  EXPECT_EQ(Line(40), "4250");
  EXPECT_EQ(Line(60), c.waves);
  EXPECT_EQ(Line(140), " (x30");
  EXPECT_EQ(Line(170), c.missiles);
  EXPECT_EQ(Line(200), c.torpedoes);
  EXPECT_EQ(Line(230), "+x17");
  if (*c.ships) {
    EXPECT_EQ(LeftOf(20), 500);
  }
  EXPECT_EQ(LeftOf(40), 500);
  if (*c.waves) {
    EXPECT_EQ(LeftOf(60), 505);
  }
  EXPECT_EQ(LeftOf(140), 505);
  EXPECT_EQ(LeftOf(170), 505);
  EXPECT_EQ(LeftOf(200), 505);
  EXPECT_EQ(LeftOf(230), 520);

  std::vector<double> xs;
  std::string cells;
  for (auto [x, ch] : LettersAt(80)) xs.push_back(x), cells += ch;
  EXPECT_EQ(xs, c.energy_x);
  EXPECT_EQ(cells, c.cells);
  // Nothing else is drawn.
  EXPECT_EQ(ScreenLineRows().size(),
            5u + (*c.ships ? 1 : 0) + (*c.waves ? 1 : 0) + (c.energy ? 1 : 0));
}

std::vector<double> Cells(int n) {
  std::vector<double> xs;
  for (int k = 1; k <= n; ++k) xs.push_back(500 + 6 * k);
  return xs;
}

INSTANTIATE_TEST_SUITE_P(
    Values, PanelTest,
    testing::Values(
        // The last ship and no wave yet show nothing; no energy, no cell.
        Panel{1, 0, 0, 1, "", "", ">!x2", ".?x1", {}, ""},
        Panel{2, 5, 10, 2, "*", "~~~~~", ".!x2", ">?x1", Cells(10), "EEEEEEEEEE"},
        // Past five spare ships and five waves the panel counts; units past ten are extra.
        Panel{7, 6, 12, 1, "*x6", "~6", ">!x2", ".?x1", Cells(12), "EEEEEEEEEE%%"},
        // The bar ends at the surface's right edge however much energy there is: the cell at
        // x 638 is the last that shows.
        Panel{2, 1, 10000000, 1, "*", "~", ">!x2", ".?x1", Cells(23),
              "EEEEEEEEEE" + std::string(13, '%')}));

}  // namespace
