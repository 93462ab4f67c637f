// Start-up on the headless window, from nothing to the first drawn frame: the window and its
// components, FormCreate (the settings, the 26 sound channels with their files, the nine image
// lists, the opening tune, the title and menu), then one frame. The files are in the page
// cache after the first round, as they are for a player who has started the game before.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "app/application.h"
#include "files/settings.h"
#include "platform/backend.h"
#include "presentation/text.h"
#include "shell/form.h"
#include "sound/sound.h"
#include "world/world.h"

namespace {

void ProgramStart() {
  ResetWorld();
  ResetSound();
}

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

void BM_StartupToFirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    ProgramStart();
    const auto start = Clock::now();
    auto window = platform::CreateHeadlessBackend(app::PictureWidth, app::PictureHeight);
    platform::HeadlessBackend* backend = window.get();
    auto game = std::make_unique<app::Application>(std::move(window),
                                                   app::RunSettings{.Mode = app::Mode::Replay});
    game->Start();
    game->Form().DXTimer1Timer();
    const auto stop = Clock::now();
    state.SetIterationTime(Seconds(start, stop));
    if (!backend->Messages().empty()) return state.SkipWithError(backend->Messages()[0].c_str());
    game.reset();
  }
}
BENCHMARK(BM_StartupToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

// The two loads that make up most of the start-up, each alone on a fresh window.
template <void (*Load)()>
void BM_StartupLoad(benchmark::State& state) {
  for (auto _ : state) {
    ProgramStart();
    app::Application game(platform::CreateHeadlessBackend(app::PictureWidth, app::PictureHeight),
                          {.Mode = app::Mode::Replay});
    const auto start = Clock::now();
    Load();
    state.SetIterationTime(Seconds(start, Clock::now()));
  }
}
BENCHMARK(BM_StartupLoad<LoadImageLists>)
    ->Name("BM_StartupLoadImageLists")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartupLoad<OpenSoundChannels>)
    ->Name("BM_StartupOpenSoundChannels")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
