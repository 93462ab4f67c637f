// The floor of an SDL2 program on this machine: SDL started for video, a 642 x 450 window whose
// surface shows one picture as soon as it opens, then a box moving across it 50 times a second,
// each frame sent as the two small rectangles that changed. No renderer, no sound, no files:
// the least an SDL2 game does to show its frames. Keys are taken and ignored (the measurement
// fights with them); it ends on the window's close or on SIGTERM (SDL turns it into a quit).
//
//   bench_floor_sdl [--frames N]
#include <SDL.h>

#include <cstdlib>
#include <cstring>

namespace {

constexpr int Width = 642, Height = 450, Box = 24;
constexpr Uint32 FrameMs = 20;

void Fill(SDL_Surface* s, int x, int y, int w, int h, Uint8 r, Uint8 g, Uint8 b) {
  SDL_Rect box{x, y, w, h};
  SDL_FillRect(s, &box, SDL_MapRGB(s->format, r, g, b));
}

}  // namespace

int main(int argc, char** argv) {
  long frames = -1;
  if (argc == 3 && std::strcmp(argv[1], "--frames") == 0) frames = std::atol(argv[2]);
  // The window's own pixels sent straight to the X server (MIT-SHM), as the game sends its
  // frames: without this hint SDL builds the surface on an OpenGL renderer, and on a machine
  // without a graphics card that loads a software OpenGL of a hundred megabytes.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("sdl floor", SDL_WINDOWPOS_UNDEFINED,
                                        SDL_WINDOWPOS_UNDEFINED, Width, Height, 0);
  if (!window) return 1;
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  Fill(surface, 0, 0, Width, Height, 0x10, 0x20, 0x40);
  SDL_UpdateWindowSurface(window);
  int x = 0;
  Uint32 due = SDL_GetTicks();
  bool stop = false;
  for (long n = 0; !stop && (frames < 0 || n < frames);) {
    const Uint32 now = SDL_GetTicks();
    SDL_Event e;
    if (static_cast<Sint32>(due - now) > 0 ? SDL_WaitEventTimeout(&e, static_cast<int>(due - now))
                                           : SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT) stop = true;
      continue;
    }
    if (static_cast<Sint32>(SDL_GetTicks() - due) < 0) continue;
    due += FrameMs;
    if (static_cast<Sint32>(due - SDL_GetTicks()) < 0) due = SDL_GetTicks() + FrameMs;
    SDL_Rect changed[2] = {{x, 200, Box, Box}, {0, 200, Box, Box}};
    Fill(surface, x, 200, Box, Box, 0x10, 0x20, 0x40);
    x = (x + 4) % (Width - Box);
    Fill(surface, x, 200, Box, Box, 0xe0, 0xc0, 0x20);
    changed[1].x = x;
    SDL_UpdateWindowSurfaceRects(window, changed, 2);
    ++n;
  }
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
