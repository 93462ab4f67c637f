// The page's sounds, made in a worker beside the page by the game's own generator from the
// scores it carries (a few kilobytes in place of the megabytes of the finished files): each
// finished file is posted to the page as its bytes, the title tune first.
#include <emscripten.h>

#include <exception>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "score.h"
#include "synth.h"

namespace {

constexpr const char* kScores = "/scores";
constexpr const char* kMade = "/made";

std::string Made(const std::string& name) {
  soundgen::WriteWave(
      std::string(kMade) + "/" + name + ".wav",
      soundgen::Render(soundgen::ParseFile(std::string(kScores) + "/" + name + ".snd")));
  std::ifstream in(std::string(kMade) + "/" + name + ".wav", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

extern "C" {

// One sound, posted to the page as {name, bytes} or {name, error}.
EMSCRIPTEN_KEEPALIVE void irventa_make_sound(const char* name) {
  try {
    const std::string bytes = Made(name);
    EM_ASM({ postMessage({name : UTF8ToString($0), bytes : HEAPU8.slice($1, $1 + $2)}); }, name,
           bytes.data(), bytes.size());
  } catch (const std::exception& e) {
    EM_ASM({ postMessage({name : UTF8ToString($0), error : UTF8ToString($1)}); }, name, e.what());
  }
}

}  // extern "C"

// The work is started by the worker's script once the runtime is up (browser_worker.js).
int main() {
  return 0;
}
