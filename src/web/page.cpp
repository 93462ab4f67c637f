// Ирвента in a browser page. The page waits for the player's first key or click (a browser lets
// a page sound only after one); then the application starts as on the desktop, and from there
// on it is stepped one turn at a time, each turn re-armed for when the next is due: the page
// never waits inside the game, and a late timer fires once, as on the desktop.
#include <emscripten.h>

#include <algorithm>
#include <iostream>
#include <memory>

#include "app/application.h"
#include "files/options.h"
#include "menus/leave_question.h"
#include "platform/clock.h"
#include "platform/game_dirs.h"
#include "platform/keymap.h"
#include "platform/web_backend.h"
#include "world/world.h"

namespace {

// Where the page keeps the game's files: its pictures and sounds come with the page; the
// player's own files live in the browser's storage, mounted at kPlayerBase.
constexpr const char* kDataDir = "/irventa";
constexpr const char* kPlayerBase = "/player";

struct Page {
  platform::WebBackend* backend = nullptr;  // the application's
  std::unique_ptr<app::Application> game;
  platform::WallClock clock;
  bool armed = false;
  bool locking = false;  // a turn waits for the lock across tabs
};
Page* ThePage = nullptr;

void Step(void*);

void Arm(int64_t ms) {
  if (ThePage->armed || ThePage->locking || ThePage->backend->ShowingError() ||
      ThePage->game->Over())
    return;
  ThePage->armed = true;
  emscripten_async_call(Step, nullptr, static_cast<int>(ms));
}

// One turn; the samples of waiting sounds are read in the time left before the next.
void RunTurn() {
  const std::optional<int64_t> next = ThePage->game->Turn();
  if (!next) return;
  const int64_t start = ThePage->clock.NowMs();
  ThePage->backend->Wait(*next);
  Arm(std::max<int64_t>(0, *next - (ThePage->clock.NowMs() - start)));
}

// Input outside a battle may store the hall of fame or an option: such a turn runs under the
// lock across the game's tabs, once the player's files are read again (page.js).
void Step(void*) {
  ThePage->armed = false;
  if (EM_ASM_INT({ return Module.irventaStore.busy() ? 1 : 0; })) {
    Arm(1);
    return;
  }
  if (GameState != Battle && ThePage->backend->InputWaiting()) {
    ThePage->locking = true;
    EM_ASM({ Module.irventaStore.lockThen(function() { Module._irventa_locked_turn(); }); });
    return;
  }
  RunTurn();
}

void Report(const std::string& what) {
  std::cerr << "Ирвента: " << what << '\n';
}

}  // namespace

extern "C" {

// The player's first key or click: the game's start-up, in the page's handler of it.
EMSCRIPTEN_KEEPALIVE void irventa_start() {
  if (ThePage) return;
  std::unique_ptr<platform::WebBackend> backend;
  try {
    backend = platform::CreateWebBackend(app::PictureWidth, app::PictureHeight);
  } catch (const std::exception& e) {
    Report(e.what());
    EM_ASM({ irventaPage.error("", UTF8ToString($0)); }, e.what());
    return;
  }
  ThePage = new Page;
  ThePage->backend = backend.get();
  if (!platform::Dirs().Problem.empty()) backend->ReportError(platform::Dirs().Problem);
  ThePage->game = std::make_unique<app::Application>(
      std::move(backend), app::RunSettings{.AutoPause = ReadOptions().Options.AutoPause});
  ThePage->game->Start();
  Arm(0);
}

EMSCRIPTEN_KEEPALIVE void irventa_locked_turn() {
  ThePage->locking = false;
  RunTurn();
  EM_ASM({ Module.irventaStore.unlock(); });
}

// The page's OK under an error box.
EMSCRIPTEN_KEEPALIVE void irventa_error_dismissed() {
  if (!ThePage) return;
  ThePage->backend->ErrorDismissed();
  Arm(0);
}

// Written into irventa.cfg, under the lock as any store.
EMSCRIPTEN_KEEPALIVE void irventa_fullscreen_locked(int on) {
  if (ThePage) ThePage->backend->FullscreenChanged(on != 0);
  EM_ASM({ Module.irventaStore.unlock(); });
}
EMSCRIPTEN_KEEPALIVE void irventa_fullscreen(int on) {
  if (!ThePage) return;
  EM_ASM({ Module.irventaStore.lockThen(function() { Module._irventa_fullscreen_locked($0); }); },
         on);
}

// The ticks a timer of the window has fired, or -1: how the page's rates are measured.
EMSCRIPTEN_KEEPALIVE double irventa_timer_ticks(const char* name) {
  if (!ThePage) return -1;
  for (const platform::Timer* timer : ThePage->backend->Timers().Timers())
    if (timer->Name() == name) return static_cast<double>(timer->TickCount());
  return -1;
}

// Where the ship stands across the field: what the page's test compares with the sim.
EMSCRIPTEN_KEEPALIVE double irventa_ship_x() {
  return Ship.X;
}

// The screen (GameState), plus 100 while the name prompt is open: where the page's test is.
EMSCRIPTEN_KEEPALIVE int irventa_game_state() {
  return GameState + (NameEntryActive ? 100 : 0);
}

}  // extern "C"

// The player's files are in place (the page read them from the browser's storage before this
// runs); the game itself starts on the first key.
int main() {
  const platform::DirsQuery query{
      .WorkDir = "/", .ShareDir = kDataDir, .XdgDataHome = kPlayerBase, .Home = "/home/web_user"};
  platform::UseGameDirs(platform::FindGameDirs(query, platform::BuiltInStartingFiles()));
  // irventa.cfg's keys as on the desktop; the page carries the Russian pictures only, so it
  // plays in Russian whatever the file's language says.
  const ParsedOptions options = ReadOptions();
  for (const std::string& problem : options.Problems) Report(problem);
  platform::SetKeysByPosition(options.Options.KeysByPosition);
  SetAskBeforeLeaving(options.Options.AskBeforeEsc);
  EM_ASM({ irventaPage.ready(); });
  return 0;
}
