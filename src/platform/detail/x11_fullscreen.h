#pragma once
// Internal to the platform library: the whole screen on an X server without a window manager
// (a bare X session, a kiosk), where no one acts on SDL's request for it. Xlib's own names stay
// in x11_fullscreen.cpp.
#include <SDL.h>

namespace platform::detail {

// True when the window's X server has a live window manager of the kind that takes requests
// for the whole screen; false too when SDL does not draw through X11.
bool X11HasWindowManager(SDL_Window* window);
// The window's place and size on the screen now; all zero when it cannot be told.
SDL_Rect X11WindowRect(SDL_Window* window);
// Puts the window at `rect`, raised above the others.
void X11PlaceWindow(SDL_Window* window, const SDL_Rect& rect);

}  // namespace platform::detail
