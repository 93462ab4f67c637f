// Times a program's start-up from outside, on the X display in DISPLAY: it starts the program,
// and watches the screen until the program's window exists, is mapped, and shows a picture
// that is not all black (the first flipped frame), then ends the program.
//
//   game_window_probe [--timeout SECONDS] [--keys N KEY,KEY...] PROGRAM [ARGS...]
//
// Prints one line: "window MS mapped MS picture MS" (milliseconds from just before exec), and
// exits 1 when no picture came in time.
//
// The program's window is the top-level window whose _NET_WM_PID is the child's pid, so nothing
// else on the display is mistaken for it, or, for a program that names no pid, a new top-level
// window without one.
//
// With --keys, it then times the program's answer to keys in its first screen (the menu): it
// gives the window the keyboard, lets the start-up settle, and presses the keys N times in turn
// (Down,Up: the marker moves and comes back), each through XTest, a quarter of a second apart
// plus a random part of a frame, so the presses fall anywhere in the program's frame and no
// frame of the last press is pending. Before each press it watches the window for that quarter
// of a second and leaves out the pixels that change by themselves (an animated background).
// Each press prints "key I MS PIXELS": the milliseconds from the press sent to the X server to
// the first picture of the window (its damage tells when it was drawn) that differs from the
// one before the press in a pixel that stood still, and how many such pixels differ; or
// "key I none" when none changed within a second.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

double NowMs() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// A window that goes away between two requests is no fault of ours.
int IgnoreErrors(Display*, XErrorEvent*) {
  return 0;
}

bool HasPid(Display* d, Window w, pid_t pid) {
  static const Atom net_wm_pid = XInternAtom(d, "_NET_WM_PID", False);
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(d, w, net_wm_pid, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                         &data) != Success ||
      !data)
    return false;
  const bool same = count == 1 && format == 32 && *reinterpret_cast<long*>(data) == pid;
  XFree(data);
  return same;
}

bool HasAnyPid(Display* d, Window w) {
  static const Atom net_wm_pid = XInternAtom(d, "_NET_WM_PID", False);
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  const bool has = XGetWindowProperty(d, w, net_wm_pid, 0, 1, False, XA_CARDINAL, &type, &format,
                                      &count, &after, &data) == Success &&
                   data && count == 1;
  if (data) XFree(data);
  return has;
}

bool Viewable(Display* d, Window w) {
  XWindowAttributes a;
  return XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable;
}

// The top-level windows there are before the program starts.
std::set<Window> TopLevelWindows(Display* d) {
  std::set<Window> windows;
  Window root_return, parent, *children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(d, DefaultRootWindow(d), &root_return, &parent, &children, &count))
    windows.insert(children, children + count);
  if (children) XFree(children);
  return windows;
}

// The program's top-level window, a mapped one first: SDL may make its window anew while it
// chooses a renderer, so the first window seen need not be the one that is shown. A program
// that does not name its pid on its window (plain Xlib games) owns the new top-level windows:
// the display is the measurement's own, nothing else starts there meanwhile.
Window FindWindowOf(Display* d, pid_t pid, const std::set<Window>& before, bool& mapped) {
  Window root_return, parent, *children = nullptr;
  unsigned int count = 0;
  mapped = false;
  if (!XQueryTree(d, DefaultRootWindow(d), &root_return, &parent, &children, &count)) return 0;
  Window found = 0;
  for (unsigned int i = 0; i < count && !mapped; ++i) {
    if (!HasPid(d, children[i], pid) && (HasAnyPid(d, children[i]) || before.count(children[i])))
      continue;
    found = children[i];
    mapped = Viewable(d, found);
  }
  if (children) XFree(children);
  return found;
}

// The keys of a list such as "Down,Up".
bool KeyCodes(Display* d, const std::string& list, std::vector<KeyCode>& codes) {
  std::stringstream names(list);
  for (std::string name; std::getline(names, name, ',');) {
    const KeySym sym = XStringToKeysym(name.c_str());
    const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(d, sym);
    if (!code) {
      std::fprintf(stderr, "game_window_probe: no key %s on this display\n", name.c_str());
      return false;
    }
    codes.push_back(code);
  }
  return true;
}

// The window's pixels, row after row, colour only.
std::vector<uint32_t> Pixels(Display* d, Window w) {
  XWindowAttributes a;
  std::vector<uint32_t> pixels;
  if (!XGetWindowAttributes(d, w, &a) || a.width <= 0 || a.height <= 0) return pixels;
  XImage* image = XGetImage(d, w, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
  if (!image) return pixels;
  pixels.resize(static_cast<size_t>(image->width) * image->height);
  // A 32-bit image is read row by row (a tenth of a millisecond for the game's window, against
  // a few through XGetPixel, in which a picture drawn meanwhile would be seen late).
  const bool direct = image->bits_per_pixel == 32 && image->byte_order == LSBFirst;
  for (int y = 0; y < image->height; ++y) {
    uint32_t* row = pixels.data() + static_cast<size_t>(y) * image->width;
    if (direct)
      std::memcpy(row, image->data + static_cast<size_t>(y) * image->bytes_per_line,
                  static_cast<size_t>(image->width) * 4);
    for (int x = 0; x < image->width; ++x)
      row[x] = (direct ? row[x] : XGetPixel(image, x, y)) & 0xFFFFFF;
  }
  XDestroyImage(image);
  return pixels;
}

bool ShowsPicture(Display* d, Window w) {
  for (const uint32_t pixel : Pixels(d, w))
    if (pixel) return true;
  return false;
}

class KeyTimer {
 public:
  KeyTimer(Display* d, Window w) : d_(d), w_(w) {
    int error_base = 0;
    has_damage_ = XDamageQueryExtension(d, &damage_event_, &error_base);
    if (has_damage_) damage_ = XDamageCreate(d, w, XDamageReportNonEmpty);
    XSelectInput(d, w, StructureNotifyMask);
    XSync(d, False);
  }
  ~KeyTimer() {
    if (has_damage_) XDamageDestroy(d_, damage_);
  }
  bool Usable() const { return has_damage_; }

  // Waits up to `ms` for the window to be drawn; true when it was.
  bool WaitDrawn(double ms) {
    const double until = NowMs() + ms;
    for (;;) {
      while (XPending(d_)) {
        XEvent e;
        XNextEvent(d_, &e);
        if (e.type == damage_event_ + XDamageNotify) {
          XDamageSubtract(d_, damage_, None, None);
          return true;
        }
      }
      const double left = until - NowMs();
      if (left <= 0) return false;
      pollfd p{ConnectionNumber(d_), POLLIN, 0};
      poll(&p, 1, static_cast<int>(left) + 1);
    }
  }

  // Adds every pixel that changes by itself while nothing is pressed, over `ms`, to those
  // that are not looked at.
  void LearnMoving(double ms) {
    std::vector<uint32_t> last = Pixels(d_, w_);
    if (moving_.size() != last.size()) moving_.assign(last.size(), false);
    const double until = NowMs() + ms;
    while (NowMs() < until) {
      if (!WaitDrawn(until - NowMs())) continue;
      const std::vector<uint32_t> now = Pixels(d_, w_);
      if (now.size() != last.size()) continue;
      for (size_t i = 0; i < now.size(); ++i)
        if (now[i] != last[i]) moving_[i] = true;
      last = now;
    }
  }

  // Milliseconds from the press to the first changed picture, or a negative number.
  double Press(KeyCode key, double timeout_ms, int& changed) {
    while (WaitDrawn(0)) {
    }
    const std::vector<uint32_t> before = Pixels(d_, w_);
    XTestFakeKeyEvent(d_, key, True, 0);
    XFlush(d_);
    const double pressed = NowMs();
    double answer = -1;
    while (answer < 0 && NowMs() - pressed < timeout_ms) {
      if (!WaitDrawn(timeout_ms - (NowMs() - pressed))) continue;
      const double drawn = NowMs();
      const std::vector<uint32_t> now = Pixels(d_, w_);
      if (now.size() != before.size() || moving_.size() != before.size()) continue;
      changed = 0;
      for (size_t i = 0; i < now.size(); ++i) changed += now[i] != before[i] && !moving_[i];
      if (changed > 0) answer = drawn - pressed;
    }
    XTestFakeKeyEvent(d_, key, False, 0);
    XFlush(d_);
    return answer;
  }

 private:
  Display* d_;
  Window w_;
  bool has_damage_ = false;
  int damage_event_ = 0;
  Damage damage_ = 0;
  std::vector<bool> moving_;
};

void TimeKeys(Display* d, Window w, int presses, const std::vector<KeyCode>& keys) {
  XSetInputFocus(d, w, RevertToParent, CurrentTime);
  KeyTimer timer(d, w);
  if (!timer.Usable()) {
    std::fprintf(stderr, "game_window_probe: the X server has no DAMAGE extension\n");
    return;
  }
  // The start-up's work after the first picture (sounds read, the menu put up) is over.
  timer.WaitDrawn(1500);
  usleep(1500 * 1000);
  timer.LearnMoving(1000);
  std::mt19937 random(static_cast<unsigned>(NowMs()));
  std::uniform_real_distribution<double> part_of_frame(0, 20);
  for (int i = 0; i < presses; ++i) {
    timer.LearnMoving(250 + part_of_frame(random));
    int changed = 0;
    const double ms = timer.Press(keys[static_cast<size_t>(i) % keys.size()], 1000, changed);
    if (ms < 0)
      std::printf("key %d none\n", i + 1);
    else
      std::printf("key %d %.2f %d\n", i + 1, ms, changed);
  }
}

}  // namespace

int main(int argc, char** argv) {
  double timeout_s = 10;
  int first = 1;
  int presses = 0;
  std::string key_names;
  for (;;) {
    if (first + 1 < argc && std::strcmp(argv[first], "--timeout") == 0) {
      timeout_s = std::atof(argv[first + 1]);
      first += 2;
    } else if (first + 2 < argc && std::strcmp(argv[first], "--keys") == 0) {
      presses = std::atoi(argv[first + 1]);
      key_names = argv[first + 2];
      first += 3;
    } else {
      break;
    }
  }
  if (first >= argc) {
    std::fprintf(
        stderr,
        "usage: game_window_probe [--timeout SECONDS] [--keys N KEY,KEY...] PROGRAM [ARGS...]\n");
    return 2;
  }
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "game_window_probe: cannot open the display\n");
    return 2;
  }
  XSetErrorHandler(IgnoreErrors);
  std::vector<KeyCode> keys;
  if (!KeyCodes(d, key_names, keys)) return 2;
  if (presses > 0 && keys.empty()) {
    std::fprintf(stderr, "game_window_probe: --keys names no key\n");
    return 2;
  }

  const std::set<Window> before = TopLevelWindows(d);
  const double start = NowMs();
  const pid_t pid = fork();
  if (pid == 0) {
    execvp(argv[first], argv + first);
    _exit(127);
  }
  double window_ms = -1, mapped_ms = -1, picture_ms = -1;
  Window w = 0;
  int status = 0;
  bool ended = false;
  while (NowMs() - start < timeout_s * 1e3) {
    if (waitpid(pid, &status, WNOHANG) == pid) {  // it ended before showing anything
      ended = true;
      break;
    }
    if (mapped_ms < 0) {
      bool mapped = false;
      w = FindWindowOf(d, pid, before, mapped);
      if (w && window_ms < 0) window_ms = NowMs() - start;
      if (mapped) mapped_ms = NowMs() - start;
    }
    if (mapped_ms >= 0 && ShowsPicture(d, w)) {
      picture_ms = NowMs() - start;
      break;
    }
    // A millisecond between looks: fine enough for a start-up of tens of milliseconds.
    usleep(1000);
  }
  if (ended) {
    XCloseDisplay(d);
    std::fprintf(stderr, "game_window_probe: the program ended (status %d) before its picture\n",
                 status);
    return 1;
  }
  std::printf("window %.1f mapped %.1f picture %.1f\n", window_ms, mapped_ms, picture_ms);
  std::fflush(stdout);
  if (picture_ms >= 0 && presses > 0) TimeKeys(d, w, presses, keys);
  // SDL turns SIGTERM into a close of the window; one that does not close in time is killed.
  kill(pid, SIGTERM);
  for (int i = 0; i < 200 && waitpid(pid, nullptr, WNOHANG) != pid; ++i) usleep(10000);
  if (waitpid(pid, nullptr, WNOHANG) == 0) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  XCloseDisplay(d);
  return picture_ms < 0 ? 1 : 0;
}
