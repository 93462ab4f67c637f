// irventa-sim: the game started exactly as the binary starts it, on the headless window, and
// driven by a script (docs/sim.md).
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>

#include "platform/backend.h"
#include "platform/game_dirs.h"
#include "replay/script.h"
#include "shell/form.h"
#include "world/random.h"

namespace {

struct Options {
  std::optional<uint64_t> seed;
  std::string workdir;
  bool realtime = false;
  std::string script;
};

constexpr const char* Usage = "usage: irventa-sim [--seed N] [--workdir DIR] [--realtime] SCRIPT\n";

std::optional<Options> ParseOptions(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--seed" && i + 1 < argc) {
      char* end = nullptr;
      errno = 0;
      const unsigned long long v = std::strtoull(argv[++i], &end, 10);
      if (errno != 0 || *end != '\0' || argv[i][0] == '-' || argv[i][0] == '\0')
        return std::nullopt;
      o.seed = v;
    } else if (a == "--workdir" && i + 1 < argc) {
      o.workdir = argv[++i];
    } else if (a == "--realtime") {
      o.realtime = true;
    } else if (o.script.empty() && !a.starts_with("--")) {
      o.script = a;
    } else {
      return std::nullopt;
    }
  }
  if (o.script.empty()) return std::nullopt;
  return o;
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<Options> options = ParseOptions(argc, argv);
  if (!options) {
    std::cerr << Usage;
    return 2;
  }
  // The script is named from where the tool was started, before the game's directory counts.
  std::ifstream script(options->script);
  if (!script) {
    std::cerr << "irventa-sim: cannot open the script \"" << options->script << "\"\n";
    return 2;
  }
  if (!options->workdir.empty()) {
    std::error_code ec;
    std::filesystem::current_path(options->workdir, ec);
    if (ec) {
      std::cerr << "irventa-sim: cannot change to \"" << options->workdir << "\": " << ec.message()
                << "\n";
      return 2;
    }
  }
  auto backend = platform::CreateHeadlessBackend(642, 450);
  platform::UseThisProcessDirs(*backend);
  int status = 0;
  {
    TForm1 form(*backend);
    Form1 = &form;
    backend->Guarded([] { Form1->FormCreate(); });
    // FormCreate seeds from the clock and draws no number; a fixed seed takes its place.
    if (options->seed) RandSeed(*options->seed);
    sim::Runner runner(*backend, options->realtime);
    status = runner.Run(options->script, script, std::cerr);
    if (options->realtime) runner.ReportTimers(std::cout);
    Form1 = nullptr;
  }
  return status;
}
