// Ирвента: the window, its start-up, and the event loop until the window closes.
// Without arguments the game starts as it always has: started where its pictures are (the
// build's run directory) it keeps everything there; installed, it finds its data beside the
// program. The command line (irventa --help) and irventa.cfg change only the window and its
// keys for a player who asks for it; `--record FILE` writes the game as it is played,
// `--replay FILE` shows a recorded game again (docs/replays.md).
#include <clocale>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/command_line.h"
#include "app/session_bus.h"
#include "files/hall_of_fame.h"
#include "files/options.h"
#include "menus/leave_question.h"
#include "platform/backend.h"
#include "platform/cp1251.h"
#include "platform/error.h"
#include "platform/game_dirs.h"
#include "replay/record.h"
#include "replay/script.h"
#include "replay/workspace.h"
#include "shell/form.h"

#ifdef IRVENTA_BENCH_HOOKS
// The measurements' build only (bench/battle): a battle that lasts, and a report of its frames.
void InstallBenchHooks(TForm1& form);
#endif

namespace {

// Variables of the environment set while SDL starts and put back as they were afterwards.
class EnvironmentWhileSdlStarts {
 public:
  EnvironmentWhileSdlStarts() {
    // SDL opens its input method in the locale the environment names, and in a UTF-8 locale
    // that reads the whole UTF-8 compose table, thousands of lines and milliseconds of
    // start-up, for typing the game takes in plain ASCII only. While SDL starts, the
    // environment says "C" (the caption is still written in the user's character set).
    Set("LC_ALL", "C");
    // SDL asks for the session bus; with none to be had, libdbus would fork only to find no
    // dbus-launch to run. SDL goes on without the bus either way.
    if (NoSessionBusCanBeHad(std::getenv("DBUS_SESSION_BUS_ADDRESS"),
                             std::getenv("XDG_RUNTIME_DIR"), std::getenv("PATH")))
      Set("DBUS_SESSION_BUS_ADDRESS", kNoSessionBus);
  }
  ~EnvironmentWhileSdlStarts() {
    for (auto s = saved_.rbegin(); s != saved_.rend(); ++s)
      if (s->had)
        setenv(s->name, s->value.c_str(), 1);
      else
        unsetenv(s->name);
  }

 private:
  struct Saved {
    const char* name;
    bool had;
    std::string value;
  };
  void Set(const char* name, const char* value) {
    const char* was = std::getenv(name);
    saved_.push_back({name, was != nullptr, was ? was : ""});
    setenv(name, value, 1);
  }
  std::vector<Saved> saved_;
};

void Report(const std::string& what) {
  std::cerr << "Ирвента: " << what << '\n';
}

// The window, opened with SDL in the plain locale (and without a session bus that cannot be had); a
// window that cannot open is reported and null is returned. A player's directory that could not be
// made is said in the open window.
template <class Make>
auto OpenWindow(Make make) {
  decltype(make()) backend;
  try {
    EnvironmentWhileSdlStarts environment;
    backend = make();
  } catch (const std::exception& e) {
    Report(e.what());
    return backend;
  }
  // Said under the game's name, as every later message is: the window has no caption yet.
  backend->SetCaption(platform::Cp1251ToUtf8("Ирвента"_cp));
  if (!platform::Dirs().Problem.empty()) backend->ReportError(platform::Dirs().Problem);
  return backend;
}

// How the player asked for the window: the command line over irventa.cfg.
struct Setup {
  platform::WindowMode Window;
  bool AutoPause = false;
};

// The desktop's loop: a turn, then a wait for the next one or for the window's input.
void RunUntilOver(app::Application& game) {
  while (const std::optional<int64_t> next = game.Turn()) game.Backend().Wait(*next);
}

// The game as the player plays it, recorded when a recorder is given.
int Play(const Setup& setup, sim::Recorder* recorder) {
  using app::PictureHeight, app::PictureWidth;
  std::unique_ptr<platform::Backend> backend = OpenWindow([&] {
    return recorder ? platform::CreateRecordedSdlBackend(PictureWidth, PictureHeight, *recorder,
                                                         setup.Window)
                    : platform::CreateSdlBackend(PictureWidth, PictureHeight, setup.Window);
  });
  if (!backend) return 1;
  app::Application game(std::move(backend), {.Mode = recorder ? app::Mode::Record : app::Mode::Play,
                                             .AutoPause = setup.AutoPause,
                                             .Recorder = recorder});
#ifdef IRVENTA_BENCH_HOOKS
  InstallBenchHooks(game.Form());
#endif
  game.Start();
  RunUntilOver(game);  // closing the window runs FormClose
  return 0;
}

// A recorded game in the window at the game's speed; the player's hall of fame stays as it is.
// The exit status is the sim's: 0 the whole recording shown, 1 it did not end as recorded,
// 2 the file cannot be read or holds a line that is not a replay's.
int Replay(const std::string& path, const Setup& setup) {
  std::string script;
  try {
    script = sim::ReadScript(path);
  } catch (const platform::Error& e) {
    Report(e.what());
    return 2;
  }
  if (const std::string refused = sim::FirstLineNotOfARecording(path, script); !refused.empty()) {
    Report(refused);
    return 2;
  }
  std::unique_ptr<platform::DrivenBackend> backend = OpenWindow([&] {
    return platform::CreateReplaySdlBackend(app::PictureWidth, app::PictureHeight, setup.Window);
  });
  if (!backend) return 1;
  platform::HoldPlayerFiles();
  platform::DrivenBackend& window = *backend;
  app::Application game(std::move(backend), {.Mode = app::Mode::Replay});
  game.Start();
  const std::string caption = platform::Cp1251ToUtf8("Ирвента"_cp);
  window.SetCaption(caption + ": повтор");
  sim::Runner runner(window, /*realtime=*/false, sim::Language::Recording);
  std::ostringstream failure;
  const int status = runner.Run(path, script, failure);
  // A replay that did not end as recorded says why, in the window as on stderr.
  if (!failure.str().empty()) window.ReportError(failure.str());
  // The last picture stays until the viewer closes it.
  window.SetCaption(caption + ": повтор окончен");
  RunUntilOver(game);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  // The window system reads the caption in the user's character set; the game's own texts are
  // 1251 bytes and never depend on it.
  std::setlocale(LC_CTYPE, "");
  const ParsedCommandLine command = ParseCommandLine(argc, argv);
  if (!command.Error.empty()) {
    std::cerr << "irventa: " << command.Error << '\n' << UsageLine();
    return 2;
  }
  const CommandLine& line = command.Line;
  if (line.Help) {
    std::cout << HelpText();
    return 0;
  }
  if (line.Version) {
    std::cout << VersionText();
    return 0;
  }
  // The player's directory holds irventa.cfg, which says how to open the window; a damaged
  // line of it is said once, and its default used.
  platform::UseGameDirs(
      platform::FindGameDirs(platform::ThisProcessQuery(), platform::BuiltInStartingFiles()));
  const ParsedOptions options = ReadOptions();
  for (const std::string& problem : options.Problems) Report(problem);
  const Setup setup{
      .Window = {.Scale = line.Scale.value_or(options.Options.Scale),
                 .Fullscreen = line.Fullscreen.value_or(options.Options.Fullscreen),
                 .Smooth = options.Options.Smooth},
      .AutoPause = options.Options.AutoPause,
  };
  SetLanguage(line.Lang.value_or(options.Options.Lang));
  platform::SetKeysByPosition(options.Options.KeysByPosition);
  SetAskBeforeLeaving(options.Options.AskBeforeEsc);
  if (!line.Replay.empty()) return Replay(line.Replay, setup);
  RemoveInterruptedWrites();
  if (line.Record.empty()) return Play(setup, nullptr);
  std::unique_ptr<sim::Recorder> recorder;
  try {
    recorder = std::make_unique<sim::Recorder>(line.Record);
  } catch (const std::exception& e) {
    Report(e.what());
    return 1;
  }
  return Play(setup, recorder.get());
}
