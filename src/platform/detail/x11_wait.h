#pragma once
// Internal to the platform library: what the window's loop needs of SDL's X connection, so that
// it can sleep on the connection itself. Xlib's own names stay in x11_wait.cpp.
#include <SDL.h>

namespace platform::detail {

// SDL's X connection of the window; nullptr when SDL does not draw through X11.
void* X11DisplayOf(SDL_Window* window);
// The connection's socket.
int X11Socket(void* display);
// Events Xlib has read already and not yet handed on.
bool X11HasQueuedEvents(void* display);
// Sends what Xlib still holds of the requests made (and reads what the server has sent).
void X11Flush(void* display);

}  // namespace platform::detail
