// The application: its start-up done once and as each kind of run needs it, and its turns,
// which fire the timers exactly as the virtual clock's own advance does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/application.h"
#include "platform/backend.h"
#include "platform/keys.h"
#include "replay/dump.h"
#include "support/game_fixture.h"
#include "world/world.h"

namespace {

struct Game {
  platform::HeadlessBackend* window;
  std::unique_ptr<app::Application> app;
};

Game Started(app::Mode mode) {
  ResetProgramState();
  auto backend = platform::CreateHeadlessBackend(app::PictureWidth, app::PictureHeight);
  Game game{backend.get(), nullptr};
  game.app = std::make_unique<app::Application>(std::move(backend),
                                                app::RunSettings{.Mode = mode, .Seed = 7});
  game.app->Start();
  return game;
}

// What a run leaves: every timer's ticks and next due time, and the whole world.
std::string Left(Game& game) {
  std::string left;
  for (const platform::Timer* t : game.window->Timers().Timers())
    left +=
        t->Name() + " " + std::to_string(t->TickCount()) + " " + std::to_string(t->DueMs()) + "\n";
  return left + sim::DumpState(sim::Names(*game.window), *game.window);
}

// A battle started from the menu, the ship steered and firing, for `ms` of virtual time.
void PlayBattle(Game& game, const std::function<void(int64_t)>& run) {
  game.window->SendChar(platform::EnterKey);
  game.window->SendKeyDown(platform::VK_RIGHT);
  game.window->SendKeyDown(platform::VK_SPACE);
  run(1237);
  game.window->SendKeyUp(platform::VK_RIGHT);
  run(2011);
}

TEST(ApplicationTest, TurnsAndWaitsPlayAGameAsTheVirtualClocksAdvanceDoes) {
  Game advanced = Started(app::Mode::Replay);
  PlayBattle(advanced, [&](int64_t ms) { advanced.window->Advance(ms); });
  const std::string want = Left(advanced);
  advanced.app.reset();

  Game stepped = Started(app::Mode::Replay);
  PlayBattle(stepped, [&](int64_t ms) {
    const int64_t until = stepped.window->Clock().NowMs() + ms;
    for (;;) {
      const std::optional<int64_t> next = stepped.app->Turn();
      ASSERT_TRUE(next.has_value());
      ASSERT_GE(*next, 0);
      ASSERT_LE(*next, platform::IdleTurnMs);
      const int64_t left = until - stepped.window->Clock().NowMs();
      if (left == 0) break;
      stepped.app->Backend().Wait(std::min(*next, left));
    }
  });
  EXPECT_EQ(GameState, Battle);
  EXPECT_EQ(Left(stepped), want);
}

TEST(ApplicationTest, PlayShowsTheStartUpPictureAtOnceAScriptedRunWaitsForItsFrame) {
  for (const app::Mode mode : {app::Mode::Play, app::Mode::Replay}) {
    Game game = Started(mode);
    EXPECT_EQ(Form1, &game.app->Form());
    EXPECT_EQ(GameState, Menu);
    EXPECT_EQ(game.window->Draw().FlipCount(), mode == app::Mode::Play ? 1 : 0);
    // Start-up is done once: a second call changes nothing.
    MenuItem = 3;
    game.app->Start();
    EXPECT_EQ(MenuItem, 3);
    game.app.reset();
    EXPECT_EQ(Form1, nullptr);
  }
}

TEST(ApplicationTest, TheRunIsOverOnceTheWindowClosesAndStaysOver) {
  Game game = Started(app::Mode::Play);
  ASSERT_TRUE(game.app->Turn().has_value());
  EXPECT_FALSE(game.app->Over());
  game.app->Form().Close();  // Esc in the menu
  EXPECT_FALSE(game.app->Turn().has_value());
  EXPECT_TRUE(game.app->Over());
  const int64_t ticks = game.app->Form().Timer4.TickCount();
  game.app->Backend().Wait(1000);
  EXPECT_FALSE(game.app->Turn().has_value());
  EXPECT_EQ(game.app->Form().Timer4.TickCount(), ticks);
}

}  // namespace
