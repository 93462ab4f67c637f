#pragma once
// The game as one application: the window's backend, the form on it and the kind of run. The
// start-up is done here once, and every front end (the desktop's loop, the sim, the tests, a
// browser page) steps the game by its turns; waiting between turns is the front end's.
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/backend.h"
#include "shell/form.h"

namespace sim {
class Recorder;
}

namespace app {

// The picture the game draws, before the window scales it.
inline constexpr int PictureWidth = 642;
inline constexpr int PictureHeight = 450;

enum class Mode {
  Play,    // the player's input reaches the game
  Record,  // as Play, and the game is written down as it is played
  Replay,  // the input comes from a script or a test, never from the window
};

struct RunSettings {
  app::Mode Mode = Mode::Play;
  // Losing the focus in a battle pauses it (irventa.cfg's autopause).
  bool AutoPause = false;
  // FormCreate seeds the game from the clock; a fixed seed takes its place.
  std::optional<uint64_t> Seed = std::nullopt;
  // Record: where the game is written; the backend tells it of every dispatch.
  sim::Recorder* Recorder = nullptr;
};

class Application {
 public:
  // The form is made over the backend and set as Form1; nothing of the game has run yet.
  Application(std::unique_ptr<platform::Backend> backend, RunSettings run);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  platform::Backend& Backend() { return *backend_; }
  TForm1& Form() { return *form_; }
  Mode RunMode() const { return run_.Mode; }

  // The start-up, once: FormCreate (a file that fails is reported, and the window stays open
  // without the menu); in play the picture it put up is shown at once; a recording begins
  // with the seed drawn and the hall of fame as found.
  void Start();
  // One turn, never blocking: the waiting events handled, every timer due fired (a frame drawn
  // when one is due). Returns the milliseconds until the next turn is due, or nothing once the
  // run is over (the window closed, a replay ended by its viewer).
  std::optional<int64_t> Turn();
  bool Over() const { return over_; }

 private:
  std::unique_ptr<platform::Backend> backend_;
  std::unique_ptr<TForm1> form_;
  RunSettings run_;
  bool started_ = false;
  bool over_ = false;
};

}  // namespace app
