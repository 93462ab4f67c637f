#pragma once
// Internal to the platform library: SIGTERM, SIGINT and SIGHUP as a request to close the window;
// SIGPIPE ignored while the window lives.
#include <SDL.h>

#include <atomic>
#include <csignal>
#include <string>
#include <thread>

namespace platform::detail {

// From its creation the three signals are blocked in this thread and in every thread made after
// it (SDL's own included); one watching thread takes them. It only notes the request and wakes
// whoever waits: the event loop (an SDL_QUIT event) and an error box being shown (its pipe).
// The window then closes the ordinary way, FormClose and all, between two handlers, so nothing
// the game writes is cut in half.
class QuitSignals {
 public:
  QuitSignals();
  ~QuitSignals();
  QuitSignals(const QuitSignals&) = delete;
  QuitSignals& operator=(const QuitSignals&) = delete;

  bool Requested() const { return requested_; }
  // Readable once a quit is requested (or a box has closed); -1 without it. Whoever waits on it
  // reads it empty with DrainWake.
  int WakeFd() const { return wake_[0]; }
  void DrainWake();

  // Shows a modal error box and waits until the player closes it or a quit is requested; then
  // the box is taken down. The wait holds the event loop, as a modal box does.
  void ShowErrorBox(const std::string& caption, const std::string& text, SDL_Window* parent);

 private:
  void Watch();

  sigset_t signals_;
  sigset_t previous_mask_;
  void (*previous_pipe_)(int) = SIG_DFL;
  std::atomic<bool> requested_{false};
  std::atomic<bool> stopping_{false};
  int wake_[2] = {-1, -1};  // the watcher and the box's thread write here, the waiter reads
  bool abandoned_box_ = false;
  std::thread watcher_;
};

}  // namespace platform::detail
