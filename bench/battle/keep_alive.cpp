// Only in irventa-bench, the build the window measurements fight their battles with: the
// game's own main and every rule unchanged, plus what a measurement needs (and the timers'
// ticks, timer_log.cpp).
//  - The ship never dies: after every logic step of a battle its energy is put back to full,
//    so a sustained battle is really measured, never a frozen game-over screen.
//  - Once a second, a line on stderr tells what the window did in that second:
//      bench second S state G lives L frames F presents P pixels X
//    so the measurement can prove the battle went on, frame after frame, to its end.
//    With IRVENTA_BENCH_MEMORY=1 the line goes on with where the memory is, in KiB:
//      ... rss R heap H kept K mapped M pixels X textures T
//    resident, the allocator's blocks in use, its free memory kept, its mapped blocks, the
//    list pictures' pixels held, and the window's textures of them.
#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "presentation/text.h"
#include "shell/form.h"
#include "world/world.h"

namespace {
constexpr int kFullEnergy = 20;  // a shield upgraded in full: two rams at once still leave it

long long ResidentKiB() {
  FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return -1;
  long long pages = 0, resident = 0;
  const bool read = std::fscanf(f, "%lld %lld", &pages, &resident) == 2;
  std::fclose(f);
  return read ? resident * 4 : -1;
}

long long PixelsKiB(TForm1& form) {
  size_t bytes = 0;
  for (int l = 0; l <= static_cast<int>(ListName::meteorlist); ++l)
    bytes += form.List(static_cast<ListName>(l)).PixelBytesHeld();
  return static_cast<long long>(bytes / 1024);
}
}  // namespace

void InstallTimerLog(TForm1& form);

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
    bool memory = std::getenv("IRVENTA_BENCH_MEMORY") &&
                  std::strcmp(std::getenv("IRVENTA_BENCH_MEMORY"), "1") == 0;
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
    std::fprintf(stderr, "bench second %d state %d lives %d frames %lld presents %lld pixels %lld",
                 s, GameState, Ship.Lives, static_cast<long long>(f - seen->flips),
                 static_cast<long long>(p - seen->presents),
                 static_cast<long long>(px - seen->pixels));
    if (seen->memory) {
      const struct mallinfo2 heap = mallinfo2();
      std::fprintf(stderr, " rss %lld heap %zu kept %zu mapped %zu pixels %lld textures %lld",
                   ResidentKiB(), heap.uordblks / 1024, heap.fordblks / 1024, heap.hblkhd / 1024,
                   PixelsKiB(form), static_cast<long long>(form.DXDraw1.TextureBytes() / 1024));
    }
    std::fputc('\n', stderr);
    seen->second = s;
    seen->flips = f;
    seen->presents = p;
    seen->pixels = px;
  };
  InstallTimerLog(form);
}
