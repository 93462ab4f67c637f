// The floor of a plain Xlib program on this machine: a 642 x 450 window that shows one picture
// as soon as it is mapped, then a box moving across it 50 times a second, each frame sent as the
// two small rectangles that changed (where the box was, where it is). Nothing else: no sound, no
// files, no fonts. Keys are taken and ignored (the measurement fights with them); it ends on the
// window's close or on SIGTERM.
//
//   bench_floor_xlib [--frames N]
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <signal.h>

#include <cstdlib>
#include <cstring>
#include <ctime>

enum { Width = 642, Height = 450, Box = 24, FrameNs = 20000000 };

static volatile sig_atomic_t stop;
static void Stop(int sig) {
  (void)sig;
  stop = 1;
}

static long long NowNs(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}

int main(int argc, char** argv) {
  long frames = -1;
  if (argc == 3 && strcmp(argv[1], "--frames") == 0) frames = atol(argv[2]);
  signal(SIGTERM, Stop);
  Display* d = XOpenDisplay(NULL);
  if (!d) return 1;
  const int screen = DefaultScreen(d);
  Window w = XCreateSimpleWindow(d, RootWindow(d, screen), 0, 0, Width, Height, 0, 0,
                                 BlackPixel(d, screen));
  XStoreName(d, w, "xlib floor");
  Atom close = XInternAtom(d, "WM_DELETE_WINDOW", False);
  XSetWMProtocols(d, w, &close, 1);
  XSelectInput(d, w, ExposureMask | KeyPressMask | StructureNotifyMask);
  XMapWindow(d, w);
  GC gc = XCreateGC(d, w, 0, NULL);
  const unsigned long sky = 0x102040, box = 0xe0c020;
  int x = 0, shown = 0;
  long long due = 0;
  for (long n = 0; !stop && (frames < 0 || n < frames);) {
    while (XPending(d)) {
      XEvent e;
      XNextEvent(d, &e);
      if (e.type == ClientMessage && (Atom)e.xclient.data.l[0] == close) stop = 1;
      if (e.type == Expose && !shown) {
        // The one picture: the whole window at once, as a game's first frame.
        XSetForeground(d, gc, sky);
        XFillRectangle(d, w, gc, 0, 0, Width, Height);
        XFlush(d);
        shown = 1;
        due = NowNs();
      }
    }
    if (!shown) {
      struct pollfd p = {ConnectionNumber(d), POLLIN, 0};
      poll(&p, 1, -1);
      continue;
    }
    const long long now = NowNs();
    if (now < due) {
      struct pollfd p = {ConnectionNumber(d), POLLIN, 0};
      poll(&p, 1, (int)((due - now + 999999) / 1000000));
      continue;
    }
    due += FrameNs;
    if (due < now) due = now + FrameNs;
    XSetForeground(d, gc, sky);
    XFillRectangle(d, w, gc, x, 200, Box, Box);
    x = (x + 4) % (Width - Box);
    XSetForeground(d, gc, box);
    XFillRectangle(d, w, gc, x, 200, Box, Box);
    XFlush(d);
    ++n;
  }
  XCloseDisplay(d);
  return 0;
}
