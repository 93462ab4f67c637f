// Arbitrary bytes as the hall-of-fame file "scor", read by the game's own routines on a headless
// game: the table shown from the menu, then the score entered at the end of a game, once with
// the name prompt and once under a known name. A damaged file may be reported, never crash,
// hang or touch memory it does not own; and a table the game has written must read again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/application.h"
#include "files/hall_of_fame.h"
#include "platform/backend.h"
#include "shell/form.h"
#include "support/game_fixture.h"
#include "world/world.h"

namespace {

struct Game {
  GameFilesCopy files;
  std::unique_ptr<WorkingDirectory> in;
  platform::HeadlessBackend* backend = nullptr;  // the application's
  std::unique_ptr<app::Application> app;
};

Game* game = nullptr;

void WriteScor(const uint8_t* data, size_t size) {
  std::ofstream("scor", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

std::size_t Errors() {
  return game->backend->Messages().size();
}

bool ReportedBadScore(std::size_t from) {
  const auto& messages = game->backend->Messages();
  for (std::size_t i = from; i < messages.size(); ++i)
    if (messages[i].find("is not a valid integer value") != std::string::npos) return true;
  return false;
}

// One routine on the headless game, as a key handler would run it.
void Run(void (*routine)()) {
  game->backend->Guarded(routine);
}

}  // namespace

// The run directory (the working directory of the fuzzer) gives the pictures; sound stays off.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  game = new Game;
  // libFuzzer ends by exit(), past every destructor: the scratch copy goes here instead.
  static const std::string scratch = game->files.Path();
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
  });
  game->files.Write("tovek.cfg", "nomusik\n");
  game->in = std::make_unique<WorkingDirectory>(game->files.Path());
  ResetProgramState();
  auto backend = platform::CreateHeadlessBackend(app::PictureWidth, app::PictureHeight);
  game->backend = backend.get();
  game->app = std::make_unique<app::Application>(std::move(backend),
                                                 app::RunSettings{.Mode = app::Mode::Replay});
  game->app->Start();
  if (Errors() != 0 || !std::filesystem::exists("pics/list1.dxg")) {
    std::fprintf(stderr, "fuzz_hall_of_fame: run it in the run directory (pics/ there)\n");
    std::abort();
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WriteScor(data, size);
  GameState = InfoScreen;
  Run(ShowHallOfFame);

  // The end of a game with a high score and no name yet: the prompt opens, nothing is written.
  WriteScor(data, size);
  GameState = HallOfFame;
  PlayerName.clear();
  NameEntryActive = false;
  Ship.Score = 2000000000;
  Run(UpdateHallOfFame);

  // The same under a known name: every score is read as a number, and when all of them are
  // numbers the score goes in and the table is written whole. What the game wrote, it reads back
  // without a complaint about its scores.
  WriteScor(data, size);
  NameEntryActive = false;
  PlayerName = "abc";
  std::size_t from = Errors();
  Run(UpdateHallOfFame);
  if (!ReportedBadScore(from)) {
    from = Errors();
    Run(UpdateHallOfFame);
    if (ReportedBadScore(from)) std::abort();
  }

  // A frame draws the last table's letters and backdrops; then the screen is emptied, so that
  // no run inherits the sprites of the one before.
  game->backend->Guarded([] { Form1->DXTimer1Timer(); });
  Form1->DXSpriteEngine1.Clear();
  return 0;
}
