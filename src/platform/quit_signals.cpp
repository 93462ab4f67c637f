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

// Mended: the terminal's hang-up ends the game as SIGTERM does, where it killed it without
// FormClose and without the recording's last second; a broken pipe (a closed terminal or
// reader of the game's messages) is no reason to end it at all, and the write just fails.
QuitSignals::QuitSignals() {
  sigemptyset(&signals_);
  sigaddset(&signals_, SIGTERM);
  sigaddset(&signals_, SIGINT);
  sigaddset(&signals_, SIGHUP);
  previous_pipe_ = std::signal(SIGPIPE, SIG_IGN);
  pthread_sigmask(SIG_BLOCK, &signals_, &previous_mask_);
  if (pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) wake_[0] = wake_[1] = -1;
  watcher_ = std::thread([this] { Watch(); });
}

QuitSignals::~QuitSignals() {
  stopping_ = true;
  pthread_kill(watcher_.native_handle(), SIGTERM);
  watcher_.join();
  if (!abandoned_box_)
    for (int fd : wake_)
      if (fd >= 0) close(fd);
  pthread_sigmask(SIG_SETMASK, &previous_mask_, nullptr);
  std::signal(SIGPIPE, previous_pipe_);
}

void QuitSignals::DrainWake() {
  char drained[64];
  while (wake_[0] >= 0 && read(wake_[0], drained, sizeof drained) > 0) {
  }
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

namespace {

// What the box's thread holds: its own copies, so that a box left behind at the end never reads
// what its waiter has given up. The last of the two to let go frees it.
struct Box {
  std::string caption, text;
  SDL_Window* parent;
  int wake;
  std::atomic<pid_t> thread{0};
  std::atomic<bool> closed{false};
  std::atomic<int> holders{2};
  void Release() {
    if (--holders == 0) delete this;
  }
};

// An SDL thread, so that what SDL keeps for the thread (its error text) goes with it.
int ShowBox(void* data) {
  Box& box = *static_cast<Box*>(data);
  box.thread = static_cast<pid_t>(syscall(SYS_gettid));
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, box.caption.c_str(), box.text.c_str(), box.parent);
  box.closed = true;
  if (box.wake >= 0) Wake(box.wake);
  box.Release();
  return 0;
}

}  // namespace

void QuitSignals::ShowErrorBox(const std::string& caption, const std::string& text,
                               SDL_Window* parent) {
  if (requested_) return;
  Box* box = new Box{caption, text, parent, wake_[1]};
  SDL_Thread* thread = SDL_CreateThread(ShowBox, "error box", box);
  if (!thread) {
    box->holders = 1;
    ShowBox(box);  // no thread to spare: the box holds the loop alone
    return;
  }
  // SDL shows the box in a process of its own; ending it lets SDL, waiting for it, return.
  // Should the box not go (one shown in our own process), the shut-down does not wait for it,
  // and the pipe it would write to is left open for it.
  int waited_after_quit = 0;
  while (!box->closed) {
    pollfd wait{wake_[0], POLLIN, 0};
    poll(&wait, wake_[0] >= 0 ? 1 : 0, 100);
    DrainWake();
    if (!requested_ || box->thread == 0) continue;
    for (pid_t child : ChildrenOf(box->thread)) kill(child, SIGKILL);
    if (++waited_after_quit > 30) {
      abandoned_box_ = true;
      SDL_DetachThread(thread);
      box->Release();
      return;
    }
  }
  SDL_WaitThread(thread, nullptr);
  box->Release();
}

}  // namespace platform::detail
