// Only in irventa-bench, the build the window measurements fight their battles with: the
// game's own main and every rule unchanged, plus two things a measurement needs.
//  - The ship never dies: after every logic step of a battle its energy is put back to full,
//    so a sustained battle is really measured, never a frozen game-over screen.
//  - Once a second, a line on stderr tells what the window did in that second:
//      bench second S state G lives L frames F presents P pixels X
//    so the measurement can prove the battle went on, frame after frame, to its end.
#include <chrono>
#include <cstdio>
#include <memory>

#include "presentation/text.h"
#include "shell/form.h"
#include "world/world.h"

namespace {
constexpr int kFullEnergy = 20;  // a shield upgraded in full: two rams at once still leave it
}

void InstallBenchHooks(TForm1& form) {
  auto logic = form.Timer1.OnTimer;
  form.Timer1.OnTimer = [logic] {
    logic();
    if (GameState == Battle && Ship.Active && Ship.Energy < kFullEnergy) {
      Ship.Energy = kFullEnergy;
      Ship.EnergyPending = 0;
      UpdateStatusPanel();
    }
  };
  // The timer may call a copy of its handler: the counts live outside it.
  struct Seconds {
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    int second = 0;
    int64_t flips = 0, presents = 0, pixels = 0;
  };
  auto seen = std::make_shared<Seconds>();
  auto frame = form.DXTimer1.OnTimer;
  form.DXTimer1.OnTimer = [frame, &form, seen] {
    frame();
    const auto elapsed = std::chrono::steady_clock::now() - seen->start;
    const int s =
        static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(elapsed).count());
    if (s == seen->second) return;
    const int64_t f = form.DXDraw1.FlipCount(), p = form.DXDraw1.PresentCount(),
                  px = form.DXDraw1.PixelsPresented();
    std::fprintf(
        stderr, "bench second %d state %d lives %d frames %lld presents %lld pixels %lld\n", s,
        GameState, Ship.Lives, static_cast<long long>(f - seen->flips),
        static_cast<long long>(p - seen->presents), static_cast<long long>(px - seen->pixels));
    seen->second = s;
    seen->flips = f;
    seen->presents = p;
    seen->pixels = px;
  };
}
