#pragma once
// Internal to the platform library: the window's pixels in memory shared with the X server,
// sent by the game itself. SDL's own update of the window waits for the server after every
// frame (an XSync: one more sleep and wake of the loop a frame). Here the boxes go out and the
// loop goes on; the server's word that it has read them comes as an event, which the loop reads
// at its next timer instead of waking for it, and only pixels the server has read are drawn
// over. Xlib's own names stay in x11_framebuffer.cpp.
#include <SDL.h>

#include <memory>

namespace platform::detail {

class X11Framebuffer {
 public:
  // Pixels of width x height in the window's own format. Ready() is false when they cannot be
  // had: not an X window, no shared memory with this server (another machine's, no MIT-SHM),
  // or a visual of another pixel size than 32 bits.
  X11Framebuffer(SDL_Window* window, int width, int height);
  ~X11Framebuffer();
  X11Framebuffer(const X11Framebuffer&) = delete;
  X11Framebuffer& operator=(const X11Framebuffer&) = delete;

  bool Ready() const { return state_ != nullptr; }
  SDL_Surface* Pixels() const;
  // Sends the boxes (clipped to the pixels) to the window; the server reads them afterwards.
  void Send(const SDL_Rect* boxes, int count);
  // Pixels were sent whose reading the server has not confirmed to the game yet.
  bool Sending() const;
  // Takes in whatever the server has sent without waiting, and its word on the sent pixels
  // with it (the other events stay queued for SDL).
  void ReadReplies();
  // The same for what Xlib has already read (it reads as it sends), without a read of the
  // connection: the server's word on a frame is no event to wake SDL's handling for.
  void TakeQueuedReplies();
  // Before the pixels are drawn over: waits, if it must, until the server has read them.
  void Settle();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace platform::detail
