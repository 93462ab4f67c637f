// Ирвента in a browser page. The page waits for the player's first key or click (a browser lets
// a page sound only after one); then the game starts as on the desktop, and from there on it is
// stepped one turn at a time, each turn re-armed for when the next is due: the page never waits
// inside the game, and a late timer fires once, as on the desktop.
#include <emscripten.h>

#include <iostream>
#include <memory>

#include "files/options.h"
#include "platform/game_dirs.h"
#include "platform/web_backend.h"
#include "shell/form.h"

namespace {

constexpr int Width = 642, Height = 450;

// Where the page keeps the game's files: its pictures and sounds come with the page; the
// player's own files live in the browser's storage, mounted at kPlayerBase.
constexpr const char* kDataDir = "/irventa";
constexpr const char* kPlayerBase = "/player";

struct Game {
  std::unique_ptr<platform::WebBackend> backend;
  std::unique_ptr<TForm1> form;
  bool armed = false;
};
Game* TheGame = nullptr;

void Step(void*);

void Arm(int ms) {
  if (TheGame->armed || TheGame->backend->ShowingError()) return;
  TheGame->armed = true;
  emscripten_async_call(Step, nullptr, ms);
}

void Step(void*) {
  TheGame->armed = false;
  const int next = TheGame->backend->Turn();
  Arm(next);
}

}  // namespace

extern "C" {

// The player's first key or click: the game's start-up, in the page's handler of it.
EMSCRIPTEN_KEEPALIVE void irventa_start() {
  if (TheGame) return;
  TheGame = new Game;
  try {
    TheGame->backend = platform::CreateWebBackend(Width, Height);
  } catch (const std::exception& e) {
    std::cerr << "Ирвента: " << e.what() << '\n';
    EM_ASM({ irventaPage.error("", UTF8ToString($0)); }, e.what());
    return;
  }
  platform::WebBackend& backend = *TheGame->backend;
  if (!platform::Dirs().Problem.empty()) backend.ReportError(platform::Dirs().Problem);
  TheGame->form = std::make_unique<TForm1>(backend);
  Form1 = TheGame->form.get();
  Form1->AutoPause = ReadOptions().Options.AutoPause;
  // A file that fails at start-up is reported, and the page stays without the menu.
  backend.Guarded([] { Form1->FormCreate(); });
  backend.Guarded([] { Form1->ShowStartupPicture(); });
  Arm(0);
}

// The page's OK under an error box.
EMSCRIPTEN_KEEPALIVE void irventa_error_dismissed() {
  if (!TheGame || !TheGame->backend) return;
  TheGame->backend->ErrorDismissed();
  Arm(0);
}

EMSCRIPTEN_KEEPALIVE void irventa_fullscreen(int on) {
  if (TheGame && TheGame->backend) TheGame->backend->FullscreenChanged(on != 0);
}

// The ticks a timer of the window has fired, or -1: how the page's rates are measured.
EMSCRIPTEN_KEEPALIVE double irventa_timer_ticks(const char* name) {
  if (!TheGame || !TheGame->backend) return -1;
  for (const platform::Timer* timer : TheGame->backend->Timers().Timers())
    if (timer->Name() == name) return static_cast<double>(timer->TickCount());
  return -1;
}

}  // extern "C"

// The player's files are in place (the page read them from the browser's storage before this
// runs); the game itself starts on the first key.
int main() {
  const platform::DirsQuery query{
      .WorkDir = "/", .ShareDir = kDataDir, .XdgDataHome = kPlayerBase, .Home = "/home/web_user"};
  platform::UseGameDirs(platform::FindGameDirs(query, platform::BuiltInStartingFiles()));
  for (const std::string& problem : ReadOptions().Problems)
    std::cerr << "Ирвента: " << problem << '\n';
  EM_ASM({ irventaPage.ready(); });
  return 0;
}
