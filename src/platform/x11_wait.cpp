/*
 * Reaches the X11 connection beneath an SDL window through an untyped display pointer, null when
 * SDL reports no X11 window.
 */
#include "platform/detail/x11_wait.h"

#include <SDL_syswm.h>

namespace platform::detail {

#if defined(SDL_VIDEO_DRIVER_X11)

void* X11DisplayOf(SDL_Window* window) {
  SDL_SysWMinfo info;
  // SDL fills the struct only for a caller that states its version first.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
  return info.info.x11.display;
}

int X11Socket(void* display) {
  return ConnectionNumber(static_cast<Display*>(display));
}

// Counts only events Xlib has already read, which no longer make the socket readable.
bool X11HasQueuedEvents(void* display) {
  return QLength(static_cast<Display*>(display)) > 0;
}

void X11Flush(void* display) {
  XFlush(static_cast<Display*>(display));
}

#else

void* X11DisplayOf(SDL_Window*) {
  return nullptr;
}
int X11Socket(void*) {
  return -1;
}
bool X11HasQueuedEvents(void*) {
  return false;
}
void X11Flush(void*) {}

#endif

}  // namespace platform::detail
