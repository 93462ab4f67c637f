/*
 * Asks an SDL window's native X11 window questions and gives it orders: whether a window manager
 * is alive, where the window stands on the root, and to move, resize and rise. Each entry point
 * first gets the display and window id from X11Of, and a null display ends it with false, an empty
 * rectangle or no action. Built without SDL's X11 driver, the functions give those same results at
 * once.
 */
#include "platform/detail/x11_fullscreen.h"

#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#endif

namespace platform::detail {

#if defined(SDL_VIDEO_DRIVER_X11)

namespace {

struct X11Window {
  Display* display = nullptr;
  Window window = 0;
};

X11Window X11Of(SDL_Window* window) {
  SDL_SysWMinfo info;
  // SDL reads the version out of the struct to learn its layout, so it is set before the call.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return {};
  return {info.info.x11.display, info.info.x11.window};
}

// The window that `on`'s _NET_SUPPORTING_WM_CHECK names, or 0.
Window CheckWindowOf(Display* display, Window on) {
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  Atom type = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  Window named = 0;
  // Length 1 counts 32-bit units, but Xlib returns format-32 items as longs, so the data can be
  // read as a Window.
  if (XGetWindowProperty(display, on, check, 0, 1, False, XA_WINDOW, &type, &format, &items, &after,
                         &data) == Success &&
      type == XA_WINDOW && format == 32 && items == 1 && data)
    named = *reinterpret_cast<Window*>(data);
  if (data) XFree(data);
  return named;
}

bool failed_request = false;
int NoteFailure(Display*, XErrorEvent*) {
  failed_request = true;
  return 0;
}

}  // namespace

bool X11HasWindowManager(SDL_Window* window) {
  const X11Window x = X11Of(window);
  if (!x.display) return false;
  const Window wm = CheckWindowOf(x.display, DefaultRootWindow(x.display));
  if (wm == 0) return false;
  // A window manager that has ended leaves the root's property behind, naming a window that is
  // gone: asking that window is an error to be caught here, not Xlib's end of the program.
  XSync(x.display, False);
  // The sync before this leaves errors of earlier requests to the previous handler; the one after
  // the query brings its errors in while NoteFailure is still installed.
  failed_request = false;
  const auto previous = XSetErrorHandler(NoteFailure);
  const Window again = CheckWindowOf(x.display, wm);
  XSync(x.display, False);
  XSetErrorHandler(previous);
  // A live manager's window names itself: if the root names window 77, window 77 must name 77 too.
  return !failed_request && again == wm;
}

SDL_Rect X11WindowRect(SDL_Window* window) {
  const X11Window x = X11Of(window);
  XWindowAttributes attributes;
  if (!x.display || !XGetWindowAttributes(x.display, x.window, &attributes)) return {};
  int left = 0, top = 0;
  Window child = 0;
  // The attributes' own x and y are relative to the parent, which may be a manager's frame, so the
  // window's corner (0, 0) is translated to the root.
  XTranslateCoordinates(x.display, x.window, attributes.root, 0, 0, &left, &top, &child);
  return {left, top, attributes.width, attributes.height};
}

void X11PlaceWindow(SDL_Window* window, const SDL_Rect& rect) {
  const X11Window x = X11Of(window);
  // X refuses a zero size, and a negative one would turn huge in the unsigned casts.
  if (!x.display || rect.w <= 0 || rect.h <= 0) return;
  XMoveResizeWindow(x.display, x.window, rect.x, rect.y, static_cast<unsigned>(rect.w),
                    static_cast<unsigned>(rect.h));
  XRaiseWindow(x.display, x.window);
  XFlush(x.display);
}

#else

bool X11HasWindowManager(SDL_Window*) {
  return false;
}
SDL_Rect X11WindowRect(SDL_Window*) {
  return {};
}
void X11PlaceWindow(SDL_Window*, const SDL_Rect&) {}

#endif

}  // namespace platform::detail
