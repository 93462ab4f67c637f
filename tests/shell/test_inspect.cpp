// Reading the letters on screen back, as the sim tool and the tests do.
#include "presentation/sprite.h"
#include "presentation/text.h"
#include "shell/inspect.h"
#include "support/game_fixture.h"
#include "world/world.h"

namespace {

TEST_F(GameTest, ALineReadsTheCurrentLettersLeftToRightWithABlankPerMissingAdvance) {
  TextGeneration = 5;
  SpawnLetter('3', 145, 30);  // made out of order on purpose
  SpawnLetter('1', 100, 30);
  SpawnLetter('2', 115, 30);
  SpawnLetter('4', 190, 30);
  SpawnLetter('5', 200, 30);
  SpawnLetter('7', 100, 31);  // another row
  EXPECT_EQ(ScreenLine(30), "12 3  45");
  EXPECT_EQ(Line(31), "7");

  // Letters of an older generation are no longer read, even before the frame removes them.
  TextGeneration = 6;
  SpawnLetter('\xF4', 505, 30);  // ф, in the panel
  SpawnLetter('x', 475, 30);
  EXPECT_EQ(Line(30), "x ф");
  EXPECT_EQ(ScreenLine(30, -1000000, 500), "x");
  EXPECT_EQ(ScreenLine(30, 500, 1000000), "ф");
  EXPECT_EQ(ScreenLineRows(), std::vector<int>{30});
  EXPECT_EQ(CountSprites("x"), 1);
  EXPECT_EQ(CountSprites("1"), 1);
  Frame();
  EXPECT_EQ(CountSprites("1"), 0);
}

}  // namespace
