// irventa-soundgen SOURCE_DIR OUT_DIR NAME...: synthesises SOURCE_DIR/NAME.snd into
// OUT_DIR/NAME.wav for every NAME.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "score.h"
#include "synth.h"

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s SOURCE_DIR OUT_DIR NAME...\n", argv[0]);
    return 2;
  }
  const std::filesystem::path sources = argv[1], out = argv[2];
  std::error_code ec;
  std::filesystem::create_directories(out, ec);
  // The files are independent, so each is made on a thread of its own.
  std::vector<std::future<std::string>> jobs;
  for (int i = 3; i < argc; ++i) {
    const std::string name = argv[i];
    jobs.push_back(std::async(std::launch::async, [=]() -> std::string {
      try {
        const soundgen::Score score = soundgen::ParseFile(sources / (name + ".snd"));
        soundgen::WriteWave(out / (name + ".wav"), soundgen::Render(score));
        return "";
      } catch (const std::exception& e) {
        return e.what();
      }
    }));
  }
  int failed = 0;
  for (auto& job : jobs)
    if (const std::string error = job.get(); !error.empty()) {
      std::fprintf(stderr, "irventa-soundgen: %s\n", error.c_str());
      ++failed;
    }
  return failed == 0 ? 0 : 1;
}
