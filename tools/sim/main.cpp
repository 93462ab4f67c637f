// irventa-sim: the game started exactly as the binary starts it, on the headless window, and
// driven by a script (docs/sim.md). A plain run plays a recording; --trusted runs the
// developer's language.
#include <cerrno>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>

#include "app/application.h"
#include "platform/backend.h"
#include "platform/error.h"
#include "presentation/text.h"
#include "replay/script.h"
#include "replay/workspace.h"

namespace {

// A missing seed stays distinct from `--seed 0`: the optional is handed to the game as it is, with
// no number filled in.
struct Options {
  std::optional<uint64_t> seed;
  std::string workdir;
  bool realtime = false;
  bool trusted = false;
  Language language = Language::Russian;
  std::string script;
};

constexpr const char* Usage =
    "usage: irventa-sim [--trusted] [--seed N] [--workdir DIR] [--realtime] [--lang ru|en] "
    "SCRIPT\n";

std::optional<Options> ParseOptions(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--seed" && i + 1 < argc) {
      char* end = nullptr;
      // strtoull sets errno on overflow but doesn't clear it on success, so an old error would
      // reject a good number.
      errno = 0;
      const unsigned long long v = std::strtoull(argv[++i], &end, 10);
      // "12x" leaves `end` on the x. "-1" needs its own test, since strtoull would wrap it to
      // 18446744073709551615 without an error; so does "", where `end` already points at the
      // terminator.
      if (errno != 0 || *end != '\0' || argv[i][0] == '-' || argv[i][0] == '\0')
        return std::nullopt;
      o.seed = v;
    } else if (a == "--workdir" && i + 1 < argc) {
      o.workdir = argv[++i];
    } else if (a == "--lang" && i + 1 < argc) {
      const std::optional<Language> language = LanguageOfCode(argv[++i]);
      if (!language) return std::nullopt;
      o.language = *language;
    } else if (a == "--realtime") {
      o.realtime = true;
    } else if (a == "--trusted") {
      o.trusted = true;
    } else if (o.script.empty() && !a.starts_with("--")) {
      // Only the first bare word is taken; a second one falls through and fails the parse.
      o.script = a;
    } else {
      return std::nullopt;
    }
  }
  if (o.script.empty()) return std::nullopt;
  return o;
}

int Run(const Options& options, const std::string& script) {
  sim::Workspace workspace(options.workdir);
  auto backend = platform::CreateHeadlessBackend(app::PictureWidth, app::PictureHeight);
  // Taken before the move below empties `backend`. The runner drives the window through this
  // reference, and `game`, declared before the runner, is destroyed after it.
  platform::HeadlessBackend& window = *backend;
  SetLanguage(options.language);
  app::Application game(std::move(backend), {.Mode = app::Mode::Replay, .Seed = options.seed});
  game.Start();
  sim::Runner runner(window, options.realtime,
                     options.trusted ? sim::Language::Developer : sim::Language::Recording);
  const int status = runner.Run(options.script, script, std::cerr);
  // Printed whatever the status, and on stdout, apart from the runner's messages on stderr.
  if (options.realtime) runner.ReportTimers(std::cout);
  return status;
}

}  // namespace

// Exits with 2 for bad usage or a platform::Error, otherwise with the runner's status.
int main(int argc, char** argv) {
  const std::optional<Options> options = ParseOptions(argc, argv);
  if (!options) {
    std::cerr << Usage;
    return 2;
  }
  try {
    // The script is named from where the tool was started, before the game's directory counts.
    const std::string script = sim::ReadScript(options->script);
    return Run(*options, script);
  } catch (const platform::Error& e) {
    std::cerr << "irventa-sim: " << e.what() << "\n";
    return 2;
  }
}
