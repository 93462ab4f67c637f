// The game at its heaviest battle: the logic step and the frame over the full tables, on the
// headless window started as the program starts it in the run directory.
//
// The load: wave 91's 32 enemies, half of them attacking and half idling in formation, 100
// player shells, every enemy-shell table full (lasers among the plain shells), 10 meteors, 50
// stars, and a status panel with every counter and a 20-cell energy bar. Everything is placed
// so that nothing meets anything for a batch of ticks: the shells fly up between the
// formation's columns, the attackers come from below them, the meteors fall between the two.
// The world is saved once and put back before every batch, outside the timing, so every tick
// measured does the same work; a batch in which anything was hit, born or ended is an error.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "app/application.h"
#include "missions/new_game.h"
#include "missions/waves.h"
#include "platform/backend.h"
#include "platform/keys.h"
#include "presentation/sprite.h"
#include "presentation/text.h"
#include "shell/form.h"
#include "sound/sound.h"
#include "world/random.h"
#include "world/world.h"

#ifndef IRVENTA_BENCH_RUN_DIR
#define IRVENTA_BENCH_RUN_DIR "."
#endif

namespace {

// The program as it starts: a headless window, TForm1, FormCreate in the run directory.
class Game {
 public:
  explicit Game(platform::FrameDrawing drawing = platform::FrameDrawing::Whole) {
    ResetWorld();
    ResetSound();
    auto backend = platform::CreateHeadlessBackend(app::PictureWidth, app::PictureHeight, drawing);
    backend_ = backend.get();
    app_ = std::make_unique<app::Application>(
        std::move(backend), app::RunSettings{.Mode = app::Mode::Replay, .Seed = 1});
    app_->Start();
  }
  platform::HeadlessBackend& Backend() { return *backend_; }
  TForm1& Form() { return app_->Form(); }
  bool Failed() const { return !backend_->Messages().empty(); }
  const std::string& FirstMessage() const { return backend_->Messages().front(); }

 private:
  platform::HeadlessBackend* backend_ = nullptr;  // the application's
  std::unique_ptr<app::Application> app_;
};

// Ticks between two restores of the world: short enough that nothing reaches anything.
constexpr int BatchTicks = 10;

constexpr int AttackerCount = 16;
// The second line, both leaders with the three in front of each, so the group rule runs too.
constexpr int Attackers[AttackerCount] = {11, 12, 13, 14, 15, 16, 17, 18,
                                          19, 20, 22, 23, 24, 27, 31, 32};

void PlaceAttackers() {
  for (int k = 0; k < AttackerCount; ++k) {
    Enemy& e = Enemies[Attackers[k]];
    e.Attacking = true;
    e.X = 160 + 19 * k;
    e.Y = 240 + 20 * (k % 5);
    e.VelocityX = (k % 3 - 1) * 0.5;
    e.VelocityY = 1;
  }
}

// Ten columns of ten, each column just right of a formation column and clear of its neighbour.
void FillPlayerShells() {
  for (int i = 1; i <= PlayerShellCapacity; ++i) {
    Projectile& s = PlayerShells[i];
    s = {};
    s.X = 104 + 35 * ((i - 1) % 10);
    s.Y = 45 + 20 * ((i - 1) / 10);
    s.VelocityY = ShellSpeed;
    s.Active = true;
  }
}

// Right of the ship's column and above it, flying down and aside.
void FillEnemyShells() {
  for (int i = 1; i <= EnemyShellCapacity; ++i) {
    Projectile& s = EnemyShells[i];
    s = {};
    s.X = 140 + (i * 7) % 340;
    s.Y = 60 + (i * 13) % 280;
    s.VelocityX = (i % 5 - 2) * 0.4;
    s.VelocityY = 2;
    s.Kind = i % 5 == 0 ? 4 : 1;  // every fifth a laser bolt
    s.Active = true;
  }
  for (int i = 1; i <= EnemyShell2Capacity; ++i) {
    Projectile& s = EnemyShells2[i];
    s = {};
    const double a = (i % 5 - 2) * 0.35;
    s.X = 150 + 15 * i;
    s.Y = 100 + 5 * i;
    s.VelocityX = 5 * std::sin(a);
    s.VelocityY = 5 * std::cos(a);
    s.Kind = 2;
    s.Active = true;
  }
  for (int i = 1; i <= EnemyShell3Capacity; ++i) {
    Projectile& s = EnemyShells3[i];
    s = {};
    s.X = 200 + 25 * i;
    s.Y = 150;
    s.VelocityY = 3;
    s.Kind = 1;
    s.Active = true;
  }
  EnemyShellCount = EnemyShellLimit = EnemyShellCapacity;
  EnemyShell2Count = EnemyShell2Limit = EnemyShell2Capacity;
  EnemyShell3Count = EnemyShell3Limit = EnemyShell3Capacity;
}

// Below the formation and above the attackers.
void FillMeteors() {
  for (int i = 1; i <= MeteorCapacity; ++i) {
    Projectile& m = Meteors[i];
    m = {};
    m.X = 30 + 47 * (i - 1);
    m.Y = 140 + 4 * (i - 1);
    m.VelocityX = (i % 3 - 1) * 0.3;
    m.VelocityY = 1;
    m.Kind = static_cast<uint16_t>((i - 1) % 5 + 1);
    m.SpinFrame = (i - 1) % 8 + 1;
    m.Active = true;
  }
}

// High enough that none falls out (and is born again) within a batch.
void FillStars() {
  StarCount = StarCapacity;
  for (int i = 1; i <= StarCapacity; ++i) {
    Star& s = Stars[i];
    s.X = (i * 97) % 500;
    s.Y = (i * 37) % 400;
    s.Image = (i - 1) % 5 + 1;
    s.Speed = (i % 10) * 0.5;
    s.Active = true;
  }
}

// Every picture of the load, once each: the sprites a battle in this state would have made.
void SpawnLoadSprites() {
  Form1->DXSpriteEngine1.Clear();
  ShowShip();
  for (int i = 1; i <= EnemySlots; ++i) SpawnSprite("en", i);
  for (int i = 1; i <= PlayerShellCapacity; ++i) SpawnSprite("sn", i);
  for (int i = 1; i <= EnemyShellCapacity; ++i)
    SpawnSprite(EnemyShells[i].Kind == 4 ? "sne4" : "sne", i);
  for (int i = 1; i <= EnemyShell2Capacity; ++i) SpawnSprite("sne2", i);
  for (int i = 1; i <= EnemyShell3Capacity; ++i) SpawnSprite("sne3", i);
  for (int i = 1; i <= MeteorCapacity; ++i) SpawnSprite("meteor", i);
  for (int i = 1; i <= StarCapacity; ++i) SpawnSprite("zvezda", i);
  UpdateStatusPanel();
}

// A battle deep in the campaign with every table as full as a battle fills it.
void BuildHeaviestLoad() {
  GameState = Battle;
  NewGame();
  WaveIndex = 90;
  StartWave();  // wave 91: the two groups, 32 enemies
  AlertBanner.Active = false;
  GameClock = 200;
  Ship.X = 100;
  Ship.Y = 400;
  Ship.Energy = 20;  // ten cells and ten extra cells on the panel
  Ship.Lives = 6;
  Ship.Score = 123450;
  Ship.LifeScoreMark = 120000;
  Ship.DiamondCount = 99;
  Ship.MissileCount = 5;
  Ship.TorpedoCount = 3;
  Ship.ShellCount = 870;
  PlaceAttackers();
  FillPlayerShells();
  FillEnemyShells();
  FillMeteors();
  FillStars();
  SpawnLoadSprites();
}

// Every explosion, blast and bonus sign burning at once, over the field.
void AddEveryExplosion() {
  auto place = [](Effect& e, int n, int frame) {
    e.X = 20 + (n * 53) % 440;
    e.Y = 20 + (n * 31) % 380;
    e.Frame = frame;
    e.Active = true;
  };
  for (int i = 1; i <= EnemyExplosionCapacity; ++i) {
    place(EnemyExplosions[i], i, (i - 1) % 5 + 1);
    SpawnSprite("vzryven", i);
  }
  for (int i = 1; i <= ShellExplosionCapacity; ++i) {
    place(ShellExplosions[i], i + 50, (i - 1) % 4 + 1);
    SpawnSprite("vzryvsn", i);
  }
  for (int i = 1; i <= MissileExplosionCapacity; ++i) {
    place(MissileExplosions[i], i + 65, (i - 1) % 5 + 1);
    SpawnSprite("vzryvr", i);
  }
  for (int i = 1; i <= BonusCapacity; ++i) {
    place(Bonuses[i], i + 85, i);
    SpawnSprite("bonus1", i);
  }
  place(TorpedoExplosion, 91, 3);
  SpawnSprite("vzryvt", 1);
  ShipExplosion.Frame = 2;
  ShipExplosion.Active = true;
  SpawnSprite("vzryvf", 0);
}

// Everything a logic step may change.
struct WorldSnapshot {
  ShipRecord ship = Ship;
  decltype(PlayerShells) player_shells = PlayerShells;
  decltype(EnemyShells) enemy_shells = EnemyShells;
  decltype(EnemyShells2) enemy_shells2 = EnemyShells2;
  decltype(EnemyShells3) enemy_shells3 = EnemyShells3;
  decltype(Missiles) missiles = Missiles;
  Projectile torpedo = Torpedo;
  decltype(Meteors) meteors = Meteors;
  decltype(Enemies) enemies = Enemies;
  decltype(Stars) stars = Stars;
  decltype(Diamonds) diamonds = Diamonds;
  double game_clock = GameClock;
  int32_t enemies_left = EnemiesLeft;
  int32_t hits = HitCount, misses = MissCount, kills = KillCount, escapes = EscapedCount;
  int32_t counts[3] = {EnemyShellCount, EnemyShell2Count, EnemyShell3Count};
  int32_t text_generation = TextGeneration;

  void Restore() const {
    Ship = ship;
    PlayerShells = player_shells;
    EnemyShells = enemy_shells;
    EnemyShells2 = enemy_shells2;
    EnemyShells3 = enemy_shells3;
    Missiles = missiles;
    Torpedo = torpedo;
    Meteors = meteors;
    Enemies = enemies;
    Stars = stars;
    Diamonds = diamonds;
    GameClock = game_clock;
    EnemiesLeft = enemies_left;
    HitCount = hits;
    MissCount = misses;
    KillCount = kills;
    EscapedCount = escapes;
    EnemyShellCount = counts[0];
    EnemyShell2Count = counts[1];
    EnemyShell3Count = counts[2];
  }

  // Nothing was hit, lost, born or ended since the snapshot.
  bool Unchanged() const {
    auto active = [](const auto& table) {
      int n = 0;
      for (const auto& e : table) n += e.Active ? 1 : 0;
      return n;
    };
    return EnemiesLeft == enemies_left && HitCount == hits && MissCount == misses &&
           KillCount == kills && EscapedCount == escapes && EnemyShellCount == counts[0] &&
           EnemyShell2Count == counts[1] && EnemyShell3Count == counts[2] &&
           Ship.Energy == ship.Energy && Ship.Lives == ship.Lives &&
           TextGeneration == text_generation && active(PlayerShells) == PlayerShellCapacity &&
           active(Meteors) == MeteorCapacity && active(Stars) == StarCapacity &&
           GameState == Battle;
  }
};

int Attacking() {
  int n = 0;
  for (int i = 1; i <= EnemySlots; ++i) n += Enemies[i].Alive && Enemies[i].Attacking ? 1 : 0;
  return n;
}

// One Timer1 tick (LogicTick, then GameClock += 0.02) at the heaviest load.
void BM_LogicTickHeaviestLoad(benchmark::State& state) {
  Game game;
  BuildHeaviestLoad();
  if (game.Failed()) return state.SkipWithError(game.FirstMessage().c_str());
  const WorldSnapshot saved;
  const std::size_t sprites = game.Form().DXSpriteEngine1.Count();
  int in_batch = 0;
  for (auto _ : state) {
    if (in_batch == BatchTicks) {
      if (!saved.Unchanged() || game.Form().DXSpriteEngine1.Count() != sprites)
        return state.SkipWithError("the load changed within a batch");
      saved.Restore();
      in_batch = 0;
    }
    const auto start = std::chrono::steady_clock::now();
    game.Form().Timer1Timer();
    const auto stop = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
    ++in_batch;
  }
  state.counters["enemies"] = EnemySlots;
  state.counters["attacking"] = Attacking();
  state.counters["sprites"] = static_cast<double>(sprites);
}
BENCHMARK(BM_LogicTickHeaviestLoad)->UseManualTime()->Unit(benchmark::kMicrosecond);

// One frame (DXTimer1Timer: fill, move, removal, draw, flip) with every sprite of the load
// and the full panel, on SDL's software renderer. The frame changes no entry, so every frame
// draws the same picture.
void FrameBenchmark(benchmark::State& state, bool every_explosion) {
  Game game;
  BuildHeaviestLoad();
  if (every_explosion) AddEveryExplosion();
  // The panel's letters of the generation before go in these first frames.
  game.Form().DXTimer1Timer();
  game.Form().DXTimer1Timer();
  if (game.Failed()) return state.SkipWithError(game.FirstMessage().c_str());
  const std::size_t sprites = game.Form().DXSpriteEngine1.Count();
  for (auto _ : state) game.Form().DXTimer1Timer();
  if (game.Form().DXSpriteEngine1.Count() != sprites)
    return state.SkipWithError("sprites came or went during the frames");
  state.counters["sprites"] = static_cast<double>(sprites);
}

void BM_FrameHeaviestLoad(benchmark::State& state) {
  FrameBenchmark(state, false);
}
BENCHMARK(BM_FrameHeaviestLoad)->Unit(benchmark::kMillisecond);

// The same with all 87 explosions and the 5 bonus signs on top: the most the tables can show.
void BM_FrameHeaviestLoadEveryExplosion(benchmark::State& state) {
  FrameBenchmark(state, true);
}
BENCHMARK(BM_FrameHeaviestLoadEveryExplosion)->Unit(benchmark::kMillisecond);

// One frame of the title and menu, the screen the program opens on: the title covers the
// field, so this frame blends the most pixels.
void BM_FrameMenu(benchmark::State& state) {
  Game game;
  game.Form().DXTimer1Timer();
  if (game.Failed()) return state.SkipWithError(game.FirstMessage().c_str());
  for (auto _ : state) game.Form().DXTimer1Timer();
  state.counters["sprites"] = static_cast<double>(game.Form().DXSpriteEngine1.Count());
}
BENCHMARK(BM_FrameMenu)->Unit(benchmark::kMillisecond);

}  // namespace

// The game reads its files from its working directory: the run directory, unless the bench
// is started from another directory that holds them.
int main(int argc, char** argv) {
  if (!std::filesystem::exists("pics/list1.dxg"))
    std::filesystem::current_path(IRVENTA_BENCH_RUN_DIR);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

// One second of a sustained battle of the first mission as the window plays it (66 logic
// steps, 50 frames), Space held and the ship weaving, its energy kept full: the frames drawn
// whole and drawn in changed boxes only. The ship clears the mission's five waves in about five
// minutes of battle, fewer than a fast run takes: a new game then starts, outside the timing.
template <platform::FrameDrawing drawing>
void BM_BattleSecond(benchmark::State& state) {
  Game game(drawing);
  const auto start = [&game] {
    game.Backend().Guarded([] {
      GameState = Battle;
      NewGame();
    });
  };
  start();
  game.Backend().SendKeyDown(platform::VK_SPACE);
  int second = 0;
  const int64_t pixels0 = game.Form().DXDraw1.PixelsPresented();
  for (auto _ : state) {
    const int key = ++second % 2 ? platform::VK_RIGHT : platform::VK_LEFT;
    const int lives = Ship.Lives;
    game.Backend().SendKeyDown(key);
    for (int i = 0; i < 50; ++i) {
      game.Backend().Advance(20);
      Ship.Energy = 10;
    }
    game.Backend().SendKeyUp(key);
    if (GameState == Battle) continue;
    if (Ship.Lives < lives) return state.SkipWithError("a ship was lost");
    state.PauseTiming();
    start();
    state.ResumeTiming();
  }
  state.counters["px/frame"] =
      static_cast<double>(game.Form().DXDraw1.PixelsPresented() - pixels0) /
      (50.0 * static_cast<double>(state.iterations()));
}
BENCHMARK(BM_BattleSecond<platform::FrameDrawing::Whole>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BattleSecond<platform::FrameDrawing::ChangedBoxes>)->Unit(benchmark::kMillisecond);
