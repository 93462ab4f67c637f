/*
 * Builds the form over the backend, runs the start-up once, then passes on the backend's turns
 * until it has no next one. On the way out Form1 is cleared first, and the form goes before the
 * backend it refers to.
 */
#include "app/application.h"

#include "files/hall_of_fame.h"
#include "replay/record.h"
#include "world/random.h"

namespace app {

Application::Application(std::unique_ptr<platform::Backend> backend, RunSettings run)
    : backend_(std::move(backend)), run_(run) {
  form_ = std::make_unique<TForm1>(*backend_);
  form_->AutoPause = run_.AutoPause;
  Form1 = form_.get();
}

Application::~Application() {
  Form1 = nullptr;
  form_.reset();
}

void Application::Start() {
  // Once only: again would run the start-up over a running game.
  if (started_) return;
  started_ = true;
  backend_->Guarded([this] { form_->FormCreate(); });
  // After FormCreate, whose clock seed it replaces, and before the recorder reads RandomSeed().
  if (run_.Seed) RandSeed(*run_.Seed);
  if (run_.Mode == Mode::Replay) return;
  backend_->Guarded([this] { form_->ShowStartupPicture(); });
  if (run_.Mode != Mode::Record || !run_.Recorder) return;
  run_.Recorder->Start(RandomSeed(), HallOfFameText());
  // The replay pauses where this game paused.
  if (run_.AutoPause) run_.Recorder->Set("AutoPause", "true");
}

std::optional<int64_t> Application::Turn() {
  if (over_) return std::nullopt;
  const std::optional<int64_t> next = backend_->Turn();
  if (next) return next;
  // Latched, so later calls return at once and Finish runs a single time.
  over_ = true;
  if (run_.Mode == Mode::Record && run_.Recorder) run_.Recorder->Finish();
  return std::nullopt;
}

}  // namespace app
