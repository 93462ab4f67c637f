// Only in irventa-bench: with IRVENTA_BENCH_TIMERS=FILE, every tick of the logic step (Timer1)
// and of the frame (DXTimer1) in the real loop goes to FILE as a line
//     logic|frame WALL INTERVAL DUE
// WALL the wall clock's seconds at the tick (the clock `date +%s.%N` reads, so a measurement
// can take the ticks of its own samples), INTERVAL the milliseconds since the timer's last tick
// on the steady clock, DUE the timer's interval. A logic step after the logic was switched off
// (the menu, a pause) starts a new run and writes no interval. The file is written once a
// second and when the game ends.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "shell/form.h"

namespace {

struct TickLog {
  FILE* file = nullptr;
  std::chrono::steady_clock::time_point last_logic, last_frame, last_flush;
  bool logic_running = false, frame_running = false;
  ~TickLog() {
    if (file) std::fclose(file);
  }
  // Writes the interval since `last` and makes now the last tick.
  void Tick(const char* name, std::chrono::steady_clock::time_point& last, bool running,
            int due_ms) {
    const auto now = std::chrono::steady_clock::now();
    if (running) {
      const double wall =
          std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch())
              .count();
      std::fprintf(file, "%s %.6f %.3f %d\n", name, wall,
                   std::chrono::duration<double, std::milli>(now - last).count(), due_ms);
    }
    last = now;
    if (now - last_flush >= std::chrono::seconds(1)) {
      std::fflush(file);
      last_flush = now;
    }
  }
};

}  // namespace

void InstallTimerLog(TForm1& form) {
  const char* path = std::getenv("IRVENTA_BENCH_TIMERS");
  if (!path || !*path) return;
  auto log = std::make_shared<TickLog>();
  log->file = std::fopen(path, "w");
  if (!log->file) {
    std::fprintf(stderr, "irventa-bench: cannot write the timer log %s\n", path);
    return;
  }
  auto logic = form.Timer1.OnTimer;
  form.Timer1.OnTimer = [logic, &form, log] {
    log->Tick("logic", log->last_logic, log->logic_running, form.Timer1.Interval());
    log->logic_running = true;
    logic();
    if (!form.Timer1.Enabled()) log->logic_running = false;
  };
  auto frame = form.DXTimer1.OnTimer;
  form.DXTimer1.OnTimer = [frame, &form, log] {
    log->Tick("frame", log->last_frame, log->frame_running, form.DXTimer1.Interval());
    log->frame_running = true;
    frame();
    // The logic switched off between two of its steps: its next step starts a new run.
    if (!form.Timer1.Enabled()) log->logic_running = false;
  };
}
