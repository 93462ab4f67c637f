// Hours of random play on the headless window: every virtual second nothing may stand outside
// its table, the enemy-shell counts must match their shells in flight, GameState must hold one
// of its screens, and no error may have been reported. Built with the address and undefined-
// behaviour sanitizers, so a stray write, a bad cast or a leak at exit fails the run as well.
//
// And the way home, on which no key works, must end by itself.
//
// IRVENTA_SOAK_SEEDS (a seed, or FIRST-LAST) and IRVENTA_SOAK_MINUTES (virtual minutes a seed)
// size the run; CTest gives each seed a test of its own. Every ten seconds of wall time a line
// says how far the seed has come, so a long run is seen to go on; IRVENTA_SOAK_VERBOSE prints
// the state every virtual minute as well.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/application.h"
#include "combat/hits.h"
#include "files/hall_of_fame.h"
#include "missions/debriefing.h"
#include "platform/backend.h"
#include "platform/keys.h"
#include "presentation/sprite.h"
#include "shell/form.h"
#include "support/game_fixture.h"
#include "world/random.h"
#include "world/world.h"

namespace {

using namespace platform;

struct SoakSize {
  int FirstSeed = 1;
  int LastSeed = 1;
  int64_t MinutesEach = 60;
};

SoakSize SizeFromEnvironment() {
  SoakSize size;
  if (const char* seeds = std::getenv("IRVENTA_SOAK_SEEDS")) {
    std::istringstream in(seeds);
    char dash = 0;
    in >> size.FirstSeed;
    size.LastSeed = size.FirstSeed;
    if (in >> dash >> size.LastSeed && dash != '-') size.LastSeed = size.FirstSeed;
  }
  if (const char* minutes = std::getenv("IRVENTA_SOAK_MINUTES"))
    size.MinutesEach = std::atoll(minutes);
  return size;
}

// What one soak saw, so that a run which never got past the menu cannot pass for a soak.
struct Reached {
  std::set<int> States;
  int MaxWave = 0;
  int Games = 0;
  int Starts = 0;
  int Kills = 0;
};

// The game as the program runs it, started again whenever the player closes the window.
class Program {
 public:
  explicit Program(uint64_t seed) : seed_(seed) { Start(); }
  ~Program() { Stop(); }

  void Start() {
    ResetProgramState();
    auto backend = CreateHeadlessBackend(app::PictureWidth, app::PictureHeight);
    backend_ = backend.get();
    game_ = std::make_unique<app::Application>(
        std::move(backend),
        app::RunSettings{.Mode = app::Mode::Replay, .Seed = seed_ + 7919 * starts_++});
    game_->Start();
  }
  void Stop() {
    game_.reset();
    backend_ = nullptr;
  }
  HeadlessBackend& Window() { return *backend_; }
  int Starts() const { return starts_; }

 private:
  uint64_t seed_;
  int starts_ = 0;
  HeadlessBackend* backend_ = nullptr;  // the application's
  std::unique_ptr<app::Application> game_;
};

bool IsScreen(int state) {
  return (state >= Menu && state <= Debriefing) || state == DismissalPending || state == Dismissed;
}

template <typename Table>
int ActiveEntries(const Table& table) {
  int n = 0;
  for (const auto& entry : table) n += entry.Active ? 1 : 0;
  return n;
}

// Every value that picks an entry, an image or a screen, against the range it may hold.
// Returns the first broken rule, or nothing.
std::string BrokenRule(const Program& program, bool frames_run) {
  std::ostringstream why;
  auto check = [&](bool ok, const std::string& rule, long long value) {
    if (!ok && why.str().empty()) why << rule << " (is " << value << ")";
  };
  check(IsScreen(GameState), "GameState is a screen of the state table", GameState);
  check(MenuItem >= 1 && MenuItem <= 4, "MenuItem in 1..4", MenuItem);
  check(ShopCursor >= 0 && ShopCursor <= 7, "ShopCursor in 0..7", ShopCursor);
  check(WaveIndex >= 0 && WaveIndex <= 100, "WaveIndex in 0..100", WaveIndex);
  check(EnemySlots >= 0 && EnemySlots <= EnemyCapacity, "EnemySlots in 0..50", EnemySlots);
  // 0 until the first game of a run.
  check(HeavyWeapon >= 0 && HeavyWeapon <= 2, "HeavyWeapon in 0..2", HeavyWeapon);
  check(StarCount >= 0 && StarCount <= StarCapacity, "StarCount in 0..50", StarCount);
  check(ActiveShellCount >= 0 && ActiveShellCount <= ShellLimit,
        "ActiveShellCount in 0..ShellLimit", ActiveShellCount);
  check(ShellLimit == 0 || ShellLimit == PlayerShellCapacity,
        "ShellLimit is 0 or the table's capacity", ShellLimit);
  check(DebriefStep >= 0 && DebriefStep <= 100, "DebriefStep in 0..100 (it is held at 100)",
        DebriefStep);

  // The fire rules trust these counts to keep the unbounded searches inside their tables.
  check(EnemyShellCount == ActiveEntries(EnemyShells), "EnemyShellCount = active EnemyShells",
        EnemyShellCount);
  check(EnemyShell2Count == ActiveEntries(EnemyShells2), "EnemyShell2Count = active EnemyShells2",
        EnemyShell2Count);
  check(EnemyShell3Count == ActiveEntries(EnemyShells3), "EnemyShell3Count = active EnemyShells3",
        EnemyShell3Count);
  check(EnemyShellCount <= EnemyShellLimit + 4, "EnemyShellCount near its limit", EnemyShellCount);
  check(EnemyShell2Count <= EnemyShell2Limit + 4, "EnemyShell2Count near its limit",
        EnemyShell2Count);
  check(EnemyShell3Count <= EnemyShell3Limit + 4, "EnemyShell3Count near its limit",
        EnemyShell3Count);

  // Entries past EnemySlots keep what the last wave that used them left (a new game does not
  // clear them), and no rule looks at them.
  int alive = 0;
  for (int i = 1; i <= std::min<int>(EnemySlots, EnemyCapacity); ++i) {
    const Enemy& e = Enemies[i];
    if (!e.Alive) continue;
    check(e.Type >= 1 && e.Type <= 7, "an alive enemy's Type in 1..7", e.Type);
    ++alive;
  }
  if (GameState == Battle) check(EnemiesLeft == alive, "EnemiesLeft = alive enemies", EnemiesLeft);
  check(EnemiesLeft >= 0 && EnemiesLeft <= EnemySlots, "EnemiesLeft in 0..EnemySlots", EnemiesLeft);

  // Each timed record's Frame stays within its animation: an image name is built from it.
  auto frames = [&](const auto& table, int last, const char* name) {
    for (const Effect& e : table) check(e.Frame >= 0 && e.Frame <= last, name, e.Frame);
  };
  auto frame = [&](const Effect& e, int last, const char* name) {
    check(e.Frame >= 0 && e.Frame <= last, name, e.Frame);
  };
  frames(EnemyExplosions, 6, "EnemyExplosions Frame in 0..6");
  frames(ShellExplosions, 5, "ShellExplosions Frame in 0..5");
  frames(MissileExplosions, 6, "MissileExplosions Frame in 0..6");
  frames(Bonuses, 11, "Bonuses Frame in 0..11");
  frame(ShipExplosion, 6, "ShipExplosion Frame in 0..6");
  frame(TorpedoExplosion, 8, "TorpedoExplosion Frame in 0..8");
  frame(AlertBanner, 15, "AlertBanner Frame in 0..15");
  frame(PauseBanner, 11, "PauseBanner Frame in 0..11");
  frame(ReturnBanner, 29, "ReturnBanner Frame in 0..29");
  frame(ArrivalBanner, 33, "ArrivalBanner Frame in 0..33");
  for (const Projectile& m : Meteors) {
    if (!m.Active) continue;
    check(m.SpinFrame >= 1 && m.SpinFrame <= 8, "an active meteor's SpinFrame in 1..8",
          m.SpinFrame);
    check(m.Kind >= 1 && m.Kind <= 5, "an active meteor's Kind in 1..5", m.Kind);
  }
  for (const Projectile& s : EnemyShells)
    if (s.Active) check(s.Kind == 1 || s.Kind == 4, "an EnemyShells Kind is 1 or 4", s.Kind);
  for (const Star& s : Stars)
    check(s.Image >= 0 && s.Image <= 5, "a star's Image in 0..5", s.Image);
  for (const Pickup& d : Diamonds)
    if (d.Active) check(d.Kind == 10, "a diamond's Kind is 10", d.Kind);

  // Sprites follow bounded tables and the current screen, so their number stays bounded too;
  // but only a frame frees them, and without the focus there is none.
  const auto sprites = static_cast<long long>(Form1->DXSpriteEngine1.Count());
  // A name being typed shows every letter of it, however long.
  const long long most = 3000 + static_cast<long long>(PlayerName.size());
  if (frames_run) check(sprites <= most, "live sprites at most 3000 and the name", sprites);
  if (frames_run && sprites > most) {
    // The kinds that crowd the engine tell where the sprites come from.
    std::map<std::string, int> kinds;
    Form1->DXSpriteEngine1.ForEach([&](const platform::Sprite& s) {
      if (auto* d = dynamic_cast<const spr*>(&s)) ++kinds[d->SpriteKind];
    });
    for (const auto& [kind, n] : kinds)
      if (n > 20) why << ", " << n << " of kind " << kind;
  }

  const auto& messages = const_cast<Program&>(program).Window().Messages();
  if (!messages.empty() && why.str().empty()) why << "an error was reported: " << messages.front();
  return why.str();
}

// A random player. Keys are held for a while, auto-repeating as a keyboard does; typed
// characters lean towards Enter, so the screens move on, and towards the letters while a name
// is asked for. Now and then the whole wave is destroyed through the game's own DestroyEnemy,
// so that missions end and the base and the victory are reached, not only the game over.
class Player {
 public:
  explicit Player(uint64_t seed) : rng_(seed) {}

  void Act(HeadlessBackend& window, int64_t now) {
    ReleaseDue(window, now);
    Repeat(window, now);
    if (Chance(0.35)) Type(window);
    if (Chance(0.15)) Hold(window, now);
    if (GameState == Battle && Chance(killChance_)) KillAll();
    // Now and then the window loses the focus for a while: the frame stops, the timers do not.
    if (Chance(0.0005)) {
      window.SetActive(false);
      inactiveUntil_ = now + Pick(200, 8000);
    }
    if (inactiveUntil_ && now >= inactiveUntil_) {
      window.SetActive(true);
      inactiveUntil_ = 0;
    }
  }
  // After a restart nothing is held any more.
  void Forget() {
    held_.clear();
    inactiveUntil_ = 0;
  }
  int Kills() const { return kills_; }
  bool Focused() const { return inactiveUntil_ == 0; }
  // Between games a player plays more or less well; the best clears waves so fast that the
  // campaign's end comes within reach.
  void NewTemper() {
    const double r = std::uniform_real_distribution<double>(0, 1)(rng_);
    killChance_ = r < 0.4 ? 0.01 : r < 0.8 ? 0.05 : 0.3;
    // The best neither blows the ship up nor gives the game up.
    ace_ = r >= 0.8;
  }

 private:
  struct HeldKey {
    int Key;
    int64_t Until;
    int64_t NextRepeat;
  };

  bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }
  int64_t Pick(int64_t lo, int64_t hi) {
    return std::uniform_int_distribution<int64_t>(lo, hi)(rng_);
  }

  void Hold(HeadlessBackend& window, int64_t now) {
    static constexpr int keys[] = {VK_LEFT,  VK_RIGHT, VK_UP,      VK_DOWN,    VK_SPACE,
                                   VK_SPACE, VK_SPACE, VK_CONTROL, VK_CONTROL, VK_F2,
                                   VK_F4,    VK_F5,    VK_F6};
    int key = keys[Pick(0, std::size(keys) - 1)];
    // Holding F2 blows the ship up: a rare key, or no game would last.
    if (key == VK_F2 && (ace_ || !Chance(0.1))) key = VK_SPACE;
    for (const HeldKey& h : held_)
      if (h.Key == key) return;
    window.SendKeyDown(key);
    const int64_t until = now + (Chance(0.7) ? Pick(15, 400) : Pick(400, 5000));
    held_.push_back({key, until, now + 500});
  }

  void Repeat(HeadlessBackend& window, int64_t now) {
    for (HeldKey& h : held_) {
      if (now < h.NextRepeat) continue;
      window.SendKeyDown(h.Key);
      h.NextRepeat = now + 33;
    }
  }

  void ReleaseDue(HeadlessBackend& window, int64_t now) {
    for (std::size_t i = 0; i < held_.size();) {
      if (now >= held_[i].Until) {
        window.SendKeyUp(held_[i].Key);
        held_.erase(held_.begin() + static_cast<std::ptrdiff_t>(i));
      } else {
        ++i;
      }
    }
  }

  void Type(HeadlessBackend& window) {
    static const std::string letters = "qwertyuiop[asdfghjkl;zxcvbnm,.";
    // Keys the game ignores, and the two bytes of a Cyrillic letter typed on a Russian layout.
    static const std::string others = "12pP0 !Zщ";
    char c;
    const double r = std::uniform_real_distribution<double>(0, 1)(rng_);
    if (r < 0.45) {
      c = 13;
    } else if (r < 0.50) {
      // Esc closes the window from the menu and gives up the game in battle: rare there, or
      // no game would get far.
      c = (GameState == Menu || GameState == Battle) && (ace_ || !Chance(0.05)) ? 13 : 27;
    } else if (r < 0.60) {
      c = 8;
    } else if (r < 0.70) {
      c = "12p"[Pick(0, 2)];
    } else if (r < 0.95) {
      c = letters[Pick(0, letters.size() - 1)];
    } else {
      c = others[Pick(0, others.size() - 1)];
    }
    // A name is mostly letters, with an Enter now and then to finish it.
    if (NameEntryActive && c != 13 && Chance(0.8)) c = letters[Pick(0, letters.size() - 1)];
    window.SendChar(c);
  }

  void KillAll() {
    bool any = false;
    for (int i = 1; i <= EnemySlots; ++i) {
      if (!Enemies[i].Alive) continue;
      Form1->Backend.Guarded([i] { DestroyEnemy(i); });
      any = true;
    }
    kills_ += any ? 1 : 0;
  }

  std::mt19937_64 rng_;
  std::vector<HeldKey> held_;
  int64_t inactiveUntil_ = 0;
  double killChance_ = 0.02;
  bool ace_ = false;
  int kills_ = 0;
};

// One seed's soak; fails at the first broken rule with the virtual time and the state.
void Soak(uint64_t seed, int64_t virtual_ms, Reached& reached) {
  GameFilesCopy files;  // the hall of fame is rewritten: each soak on its own copy
  WorkingDirectory in(files.Path());
  Program program(seed);
  Player player(seed * 1000003);
  constexpr int Step = 50;
  const bool verbose = std::getenv("IRVENTA_SOAK_VERBOSE") != nullptr;
  using WallClock = std::chrono::steady_clock;
  constexpr auto kProgressEvery = std::chrono::seconds(10);
  auto next_progress = WallClock::now() + kProgressEvery;
  int previous_state = GameState;
  int64_t homeward_since = -1;
  for (int64_t now = 0; now < virtual_ms; now += Step) {
    player.Act(program.Window(), now);
    program.Window().Advance(Step);
    if (GameState == Battle && previous_state != Battle && WaveIndex == 1) {
      ++reached.Games;
      player.NewTemper();
    }
    // No key works on the way home, so the flight must end by itself: the glide takes a few
    // seconds from anywhere on the field, the arrival banner three more.
    if (GameState != ReturnToBase) homeward_since = -1;
    if (GameState == ReturnToBase && homeward_since < 0) homeward_since = now;
    ASSERT_TRUE(homeward_since < 0 || now - homeward_since <= 30000)
        << "seed " << seed << " at virtual second " << now / 1000 << ": the way home has lasted "
        << (now - homeward_since) / 1000 << " s, Timer1 " << Form1->Timer1.Enabled() << ", paused "
        << PauseBanner.Active << ", hold " << HoldPending << ", ship at " << Ship.X;
    previous_state = GameState;
    reached.States.insert(GameState);
    reached.MaxWave = std::max<int>(reached.MaxWave, WaveIndex);
    if (WallClock::now() >= next_progress) {
      next_progress += kProgressEvery;
      std::cerr << "soak seed " << seed << ": " << (now + Step) / 60000 << " of "
                << virtual_ms / 60000 << " virtual minutes, " << reached.Games
                << " games, highest wave " << reached.MaxWave << std::endl;
    }
    if (verbose && (now + Step) % 60000 == 0)
      std::cerr << "seed " << seed << ", minute " << (now + Step) / 60000 << ": GameState "
                << GameState << ", wave " << WaveIndex << ", " << Form1->DXSpriteEngine1.Count()
                << " sprites, Timer1 " << Form1->Timer1.Enabled() << ", paused "
                << PauseBanner.Active << ", hold " << HoldPending << ", ship at " << Ship.X
                << (Ship.Active ? "" : " (gone)") << "\n";
    if ((now + Step) % 1000 == 0) {
      const std::string broken = BrokenRule(program, player.Focused());
      ASSERT_TRUE(broken.empty()) << "seed " << seed << " at virtual second " << (now + Step) / 1000
                                  << ", GameState " << GameState << ", wave " << WaveIndex << ": "
                                  << broken;
    }
    if (program.Window().Closed()) {
      program.Stop();
      program.Start();
      player.Forget();
      previous_state = GameState;
    }
  }
  reached.Starts += program.Starts();
  reached.Kills += player.Kills();
}

TEST(Soak, RandomPlayKeepsEveryValueInsideItsTable) {
  const SoakSize size = SizeFromEnvironment();
  Reached reached;
  for (int seed = size.FirstSeed; seed <= size.LastSeed; ++seed) {
    Soak(static_cast<uint64_t>(seed), size.MinutesEach * 60 * 1000, reached);
    if (HasFatalFailure()) return;
  }
  std::cout << "soaked seeds " << size.FirstSeed << ".." << size.LastSeed << ", "
            << size.MinutesEach << " virtual minutes each: " << reached.Games << " games, "
            << reached.Starts << " program starts, " << reached.Kills
            << " waves wiped, highest wave " << reached.MaxWave << ", screens";
  for (int s : reached.States) std::cout << ' ' << s;
  std::cout << "\n";
  // A soak that never left the menu proves nothing about the battle and the files.
  EXPECT_TRUE(reached.States.count(Battle));
  EXPECT_TRUE(reached.States.count(AtBase));
  EXPECT_TRUE(reached.States.count(HallOfFame));
}

}  // namespace
