#include "platform/detail/quit_signals.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <vector>

namespace platform::detail {

namespace {

void Wake(int fd) {
  const char byte = 1;
  while (write(fd, &byte, 1) < 0 && errno == EINTR) {
  }
}

// The children a thread of ours has started: SDL shows its error box in a process of its own.
std::vector<pid_t> ChildrenOf(pid_t thread) {
  std::vector<pid_t> children;
  std::ifstream list("/proc/self/task/" + std::to_string(thread) + "/children");
  for (pid_t pid; list >> pid;) children.push_back(pid);
  if (list.is_open()) return children;
  // Without the kernel's list: every process whose parent we are.
  if (DIR* proc = opendir("/proc")) {
    while (dirent* entry = readdir(proc)) {
      const pid_t pid = std::atoi(entry->d_name);
      if (pid <= 0) continue;
      std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
      std::string line;
      std::getline(stat, line);
      const std::size_t close = line.rfind(')');
      char state;
      pid_t parent = 0;
      if (close != std::string::npos &&
          std::sscanf(line.c_str() + close + 1, " %c %d", &state, &parent) == 2 &&
          parent == getpid())
        children.push_back(pid);
    }
    closedir(proc);
  }
  return children;
}

}  // namespace

QuitSignals::QuitSignals() {
  sigemptyset(&signals_);
  sigaddset(&signals_, SIGTERM);
  sigaddset(&signals_, SIGINT);
  pthread_sigmask(SIG_BLOCK, &signals_, &previous_mask_);
  if (pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) wake_[0] = wake_[1] = -1;
  watcher_ = std::thread([this] { Watch(); });
}

QuitSignals::~QuitSignals() {
  stopping_ = true;
  pthread_kill(watcher_.native_handle(), SIGTERM);
  watcher_.join();
  for (int fd : wake_)
    if (fd >= 0) close(fd);
  pthread_sigmask(SIG_SETMASK, &previous_mask_, nullptr);
}

void QuitSignals::Watch() {
  for (;;) {
    int signal = 0;
    if (sigwait(&signals_, &signal) != 0) continue;
    if (stopping_) return;
    requested_ = true;
    if (wake_[1] >= 0) Wake(wake_[1]);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  }
}

void QuitSignals::ShowErrorBox(const std::string& caption, const std::string& text,
                               SDL_Window* parent) {
  if (requested_) return;
  std::atomic<pid_t> box_thread{0};
  std::atomic<bool> closed{false};
  std::thread box([&] {
    box_thread = static_cast<pid_t>(syscall(SYS_gettid));
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(), text.c_str(), parent);
    closed = true;
    if (wake_[1] >= 0) Wake(wake_[1]);
  });
  // SDL shows the box in a process of its own; ending it lets SDL, waiting for it, return.
  // Should the box not go (one shown in our own process), the shut-down does not wait for it.
  int waited_after_quit = 0;
  while (!closed) {
    pollfd wait{wake_[0], POLLIN, 0};
    poll(&wait, wake_[0] >= 0 ? 1 : 0, 100);
    char drained[64];
    while (wake_[0] >= 0 && read(wake_[0], drained, sizeof drained) > 0) {
    }
    if (!requested_ || box_thread == 0) continue;
    for (pid_t child : ChildrenOf(box_thread)) kill(child, SIGKILL);
    if (++waited_after_quit > 30) {
      box.detach();
      return;
    }
  }
  box.join();
}

}  // namespace platform::detail
