// Times a program's start-up from outside, on the X display in DISPLAY: it starts the program,
// and watches the screen until the program's window exists, is mapped, and shows a picture
// that is not all black (the first flipped frame), then ends the program.
//
//   game_window_probe [--timeout SECONDS] PROGRAM [ARGS...]
//
// Prints one line: "window MS mapped MS picture MS" (milliseconds from just before exec), and
// exits 1 when no picture came in time. The program's window is the top-level window whose
// _NET_WM_PID is the child's pid, so nothing else on the display is mistaken for it, or, for a
// program that names no pid, a new top-level window without one.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

namespace {

double NowMs() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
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

bool ShowsPicture(Display* d, Window w) {
  XWindowAttributes a;
  if (!XGetWindowAttributes(d, w, &a) || a.width <= 0 || a.height <= 0) return false;
  XImage* image = XGetImage(d, w, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
  if (!image) return false;
  bool lit = false;
  for (int y = 0; y < image->height && !lit; ++y)
    for (int x = 0; x < image->width && !lit; ++x) lit = (XGetPixel(image, x, y) & 0xFFFFFF) != 0;
  XDestroyImage(image);
  return lit;
}

}  // namespace

int main(int argc, char** argv) {
  double timeout_s = 10;
  int first = 1;
  if (argc > 2 && std::strcmp(argv[1], "--timeout") == 0) {
    timeout_s = std::atof(argv[2]);
    first = 3;
  }
  if (first >= argc) {
    std::fprintf(stderr, "usage: game_window_probe [--timeout SECONDS] PROGRAM [ARGS...]\n");
    return 2;
  }
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "game_window_probe: cannot open the display\n");
    return 2;
  }
  XSetErrorHandler(IgnoreErrors);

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
  // SDL turns SIGTERM into a close of the window; one that does not close in time is killed.
  kill(pid, SIGTERM);
  for (int i = 0; i < 200 && waitpid(pid, nullptr, WNOHANG) != pid; ++i) usleep(10000);
  if (waitpid(pid, nullptr, WNOHANG) == 0) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  XCloseDisplay(d);
  std::printf("window %.1f mapped %.1f picture %.1f\n", window_ms, mapped_ms, picture_ms);
  return picture_ms < 0 ? 1 : 0;
}
