// A scripted battle drawn whole frame by frame and drawn in changed boxes only: every frame the
// same, pixel for pixel, from the menu through the fight, a lost ship and the game over.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "app/application.h"
#include "missions/new_game.h"
#include "platform/backend.h"
#include "platform/keys.h"
#include "shell/form.h"
#include "support/game_fixture.h"
#include "world/world.h"

namespace {

struct Played {
  std::vector<uint64_t> frames;  // a hash of every frame's pixels
  int64_t pixels_presented = 0;
};

// The colours of a frame; the alpha a whole frame leaves in its back surface is never shown.
uint64_t Hash(const std::vector<uint8_t>& rgba) {
  uint64_t h = 14695981039346656037ull;
  for (size_t i = 0; i < rgba.size(); ++i)
    if (i % 4 != 3) h = (h ^ rgba[i]) * 1099511628211ull;
  return h;
}

Played PlayBattle(platform::FrameDrawing drawing) {
  ResetProgramState();
  auto window = platform::CreateHeadlessBackend(app::PictureWidth, app::PictureHeight, drawing);
  platform::HeadlessBackend* backend = window.get();
  Played run;
  {
    app::Application game(std::move(window), {.Mode = app::Mode::Replay, .Seed = 1});
    game.Start();
    TForm1& form = game.Form();
    auto frames = [&](int count, bool keep_alive) {
      for (int i = 0; i < count; ++i) {
        backend->Advance(20);
        if (keep_alive) Ship.Energy = 10;
        run.frames.push_back(Hash(form.DXDraw1.Snapshot()));
      }
    };
    frames(25, false);  // the menu
    backend->Guarded([] {
      GameState = Battle;
      NewGame();
    });
    backend->SendKeyDown(platform::VK_SPACE);
    for (int second = 0; second < 8; ++second) {
      const int key = second % 2 ? platform::VK_RIGHT : platform::VK_LEFT;
      backend->SendKeyDown(key);
      frames(50, true);
      backend->SendKeyUp(key);
    }
    // The ship left to its fate: hits, a lost ship, explosions, and in the end the game over.
    Ship.Energy = 1;
    Ship.Lives = 1;
    frames(500, false);
    run.pixels_presented = form.DXDraw1.PixelsPresented();
  }
  return run;
}

TEST(FrameDrawing, ChangedBoxesDrawEveryFrameOfABattleAsAWholeRedrawDoes) {
  const Played whole = PlayBattle(platform::FrameDrawing::Whole);
  const Played boxes = PlayBattle(platform::FrameDrawing::ChangedBoxes);
  ASSERT_EQ(whole.frames.size(), boxes.frames.size());
  for (size_t i = 0; i < whole.frames.size(); ++i)
    ASSERT_EQ(whole.frames[i], boxes.frames[i]) << "frame " << i << " differs";
  // The script reached the end of the game, and the changed boxes were the lesser part.
  EXPECT_EQ(GameState, GameOver);
  EXPECT_LT(boxes.pixels_presented, whole.pixels_presented / 2);
}

}  // namespace
