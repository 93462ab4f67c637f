// Ирвента: the window, its start-up, and the event loop until the window closes.
// Started where its pictures are (the build's run directory), the game keeps everything there;
// installed, it finds its data beside the program. `--record FILE` writes the game as it is
// played, `--replay FILE` shows a recorded game again (docs/replays.md).
#include <clocale>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "files/hall_of_fame.h"
#include "platform/backend.h"
#include "platform/cp1251.h"
#include "platform/game_dirs.h"
#include "record.h"
#include "script.h"
#include "shell/form.h"
#include "world/random.h"

#ifdef IRVENTA_BENCH_HOOKS
// The measurements' build only (bench/battle): a battle that lasts, and a report of its frames.
void InstallBenchHooks(TForm1& form);
#endif

namespace {

constexpr int Width = 642, Height = 450;

// SDL opens its input method in the locale the environment names, and in a UTF-8 locale that
// reads the whole UTF-8 compose table, thousands of lines and milliseconds of start-up, for
// typing the game takes in plain ASCII only. While SDL starts, the environment says "C"; then
// it is put back as it was (the caption is still written in the user's character set).
class PlainLocaleWhileSdlStarts {
 public:
  PlainLocaleWhileSdlStarts() {
    if (const char* all = std::getenv("LC_ALL")) saved_ = all;
    had_ = std::getenv("LC_ALL") != nullptr;
    setenv("LC_ALL", "C", 1);
  }
  ~PlainLocaleWhileSdlStarts() {
    if (had_)
      setenv("LC_ALL", saved_.c_str(), 1);
    else
      unsetenv("LC_ALL");
  }

 private:
  bool had_ = false;
  std::string saved_;
};

constexpr const char* Usage =
    "usage: irventa [--record FILE | --replay FILE]\n"
    "  --record FILE  write the game as it is played into FILE (an irventa-sim script)\n"
    "  --replay FILE  show the game recorded in FILE; Esc ends it\n";

struct Options {
  std::string record;
  std::string replay;
};

// One option a word, each with the file it names.
std::optional<Options> ParseOptions(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    std::string* file = a == "--record" ? &o.record : a == "--replay" ? &o.replay : nullptr;
    if (!file || i + 1 >= argc || !file->empty() || argv[i + 1][0] == '\0') return std::nullopt;
    *file = argv[++i];
  }
  if (!o.record.empty() && !o.replay.empty()) return std::nullopt;
  return o;
}

void Report(const std::string& what) {
  std::cerr << "Ирвента: " << what << '\n';
}

// The game as the player plays it, recorded when a recorder is given.
int Play(sim::Recorder* recorder) {
  std::unique_ptr<platform::Backend> backend;
  try {
    PlainLocaleWhileSdlStarts plain;
    backend = recorder ? platform::CreateRecordedSdlBackend(Width, Height, *recorder)
                       : platform::CreateSdlBackend(Width, Height);
  } catch (const std::exception& e) {
    Report(e.what());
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
    // What start-up put up is shown at once, not when the first frame is due 20 ms later: the
    // sprites drawn where they stand, nothing moved, no timer run.
    backend->Guarded([&form] {
      if (!form.DXDraw1.CanDraw()) return;
      form.DXDraw1.Fill(0x000000);
      form.DXSpriteEngine1.Draw();
      form.DXDraw1.Flip();
    });
    if (recorder) recorder->Start(RandomSeed(), HallOfFameText());
    backend->Run();  // closing the window runs FormClose
    if (recorder) recorder->Finish();
    Form1 = nullptr;
  }
  return 0;
}

// A recorded game in the window at the game's speed; the player's hall of fame stays as it is.
// The exit status is the sim's: 0 the whole recording shown, 1 it did not end as recorded,
// 2 the file cannot be read or holds a line that is not a replay's.
int Replay(const std::string& path) {
  std::ifstream script(path);
  if (!script) {
    Report("cannot open the replay \"" + path + "\"");
    return 2;
  }
  std::unique_ptr<platform::DrivenBackend> backend;
  try {
    PlainLocaleWhileSdlStarts plain;
    backend = platform::CreateReplaySdlBackend(Width, Height);
  } catch (const std::exception& e) {
    Report(e.what());
    return 1;
  }
  platform::UseThisProcessDirs(*backend);
  platform::HoldPlayerFiles();
  int status = 0;
  {
    TForm1 form(*backend);
    Form1 = &form;
    backend->Guarded([] { Form1->FormCreate(); });
    const std::string caption = platform::Cp1251ToUtf8("Ирвента"_cp);
    backend->SetCaption(caption + ": повтор");
    sim::Runner runner(*backend, /*realtime=*/false, /*writes_files=*/false);
    status = runner.Run(path, script, std::cerr);
    // The last picture stays until the viewer closes it.
    backend->SetCaption(caption + ": повтор окончен");
    backend->Run();
    Form1 = nullptr;
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  // The window system reads the caption in the user's character set; the game's own texts are
  // 1251 bytes and never depend on it.
  std::setlocale(LC_CTYPE, "");
  const std::optional<Options> options = ParseOptions(argc, argv);
  if (!options) {
    std::cerr << Usage;
    return 2;
  }
  if (!options->replay.empty()) return Replay(options->replay);
  if (options->record.empty()) return Play(nullptr);
  std::unique_ptr<sim::Recorder> recorder;
  try {
    recorder = std::make_unique<sim::Recorder>(options->record);
  } catch (const std::exception& e) {
    Report(e.what());
    return 1;
  }
  return Play(recorder.get());
}
