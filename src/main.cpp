// Ирвента: the window, its start-up, and the event loop until the window closes.
// There is no command line. Started where its pictures are (the build's run directory), the game
// keeps everything there; installed, it finds its data beside the program.
#include <clocale>
#include <exception>
#include <iostream>
#include <memory>

#include "platform/backend.h"
#include "platform/game_dirs.h"
#include "shell/form.h"

#ifdef IRVENTA_BENCH_HOOKS
// The measurements' build only (bench/battle): a battle that lasts, and a report of its frames.
void InstallBenchHooks(TForm1& form);
#endif

int main() {
  // The window system reads the caption in the user's character set; the game's own texts are
  // 1251 bytes and never depend on it.
  std::setlocale(LC_CTYPE, "");
  std::unique_ptr<platform::Backend> backend;
  try {
    backend = platform::CreateSdlBackend(642, 450);
  } catch (const std::exception& e) {
    std::cerr << "Ирвента: " << e.what() << '\n';
    return 1;
  }
  platform::UseThisProcessDirs(*backend);
  {
    TForm1 form(*backend);
    Form1 = &form;
#ifdef IRVENTA_BENCH_HOOKS
    InstallBenchHooks(form);
#endif
    // A file that fails at start-up is reported, and the window stays open without the menu.
    backend->Guarded([] { Form1->FormCreate(); });
    backend->Run();  // closing the window runs FormClose
    Form1 = nullptr;
  }
  return 0;
}
