#include "platform/detail/x11_framebuffer.h"

#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#endif

namespace platform::detail {

#if defined(SDL_VIDEO_DRIVER_X11)

namespace {

// The server refuses the segment (it is on another machine): said by an error, which must not
// end the game the way Xlib's own handler would.
bool attach_failed = false;
int NoteAttachError(Display*, XErrorEvent*) {
  attach_failed = true;
  return 0;
}

// Attaches the segment to the server, false when it refuses.
bool Attach(Display* display, XShmSegmentInfo& segment) {
  XSync(display, False);
  attach_failed = false;
  auto* before = XSetErrorHandler(NoteAttachError);
  const bool sent = XShmAttach(display, &segment);
  XSync(display, False);
  XSetErrorHandler(before);
  return sent && !attach_failed;
}

}  // namespace

struct X11Framebuffer::State {
  Display* display = nullptr;
  Window window = 0;
  GC gc = nullptr;
  XShmSegmentInfo segment{};
  bool attached = false;
  XImage* image = nullptr;
  SDL_Surface* pixels = nullptr;
  int completion_type = 0;
  unsigned long last_sent = 0;  // the request that sent the last box
  bool sending = false;

  ~State() {
    if (pixels) SDL_FreeSurface(pixels);
    if (attached) {
      XShmDetach(display, &segment);
      XSync(display, False);
    }
    if (image) {
      image->data = nullptr;  // the segment's, given back below
      XDestroyImage(image);
    }
    if (segment.shmaddr) shmdt(segment.shmaddr);
    if (gc) XFreeGC(display, gc);
  }

  bool Open(SDL_Window* window_of_sdl, int width, int height) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window_of_sdl, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    display = info.info.x11.display;
    window = info.info.x11.window;
    if (!XShmQueryExtension(display)) return false;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) return false;
    image = XShmCreateImage(display, attributes.visual, static_cast<unsigned>(attributes.depth),
                            ZPixmap, nullptr, &segment, static_cast<unsigned>(width),
                            static_cast<unsigned>(height));
    if (!image || image->bits_per_pixel != 32) return false;
    segment.shmid =
        shmget(IPC_PRIVATE, static_cast<size_t>(image->bytes_per_line) * height, IPC_CREAT | 0600);
    if (segment.shmid < 0) return false;
    void* at = shmat(segment.shmid, nullptr, 0);
    // Marked for removal at once: it goes when both sides let go, however the game ends.
    shmctl(segment.shmid, IPC_RMID, nullptr);
    if (at == reinterpret_cast<void*>(-1)) return false;
    segment.shmaddr = image->data = static_cast<char*>(at);
    segment.readOnly = True;
    if (!Attach(display, segment)) return false;
    attached = true;
    gc = XCreateGC(display, window, 0, nullptr);
    completion_type = XShmGetEventBase(display) + ShmCompletion;
    const Visual* visual = attributes.visual;
    pixels = SDL_CreateRGBSurfaceFrom(image->data, width, height, 32, image->bytes_per_line,
                                      static_cast<Uint32>(visual->red_mask),
                                      static_cast<Uint32>(visual->green_mask),
                                      static_cast<Uint32>(visual->blue_mask), 0);
    return gc && pixels;
  }

  // Drops the server's word on the sent boxes from the queue; Xlib has noted by then how far
  // the server has gone. Xlib's search reads the connection twice more when it finds none, so
  // it is not asked while nothing is queued.
  void DropCompletions() {
    XEvent event;
    while (XEventsQueued(display, QueuedAlready) > 0 &&
           XCheckTypedEvent(display, completion_type, &event)) {
    }
    if (sending && XLastKnownRequestProcessed(display) >= last_sent) sending = false;
  }
};

X11Framebuffer::X11Framebuffer(SDL_Window* window, int width, int height) {
  auto state = std::make_unique<State>();
  if (state->Open(window, width, height)) state_ = std::move(state);
}

X11Framebuffer::~X11Framebuffer() = default;

SDL_Surface* X11Framebuffer::Pixels() const {
  return state_ ? state_->pixels : nullptr;
}

void X11Framebuffer::Send(const SDL_Rect* boxes, int count) {
  if (!state_) return;
  State& s = *state_;
  const SDL_Rect all{0, 0, s.pixels->w, s.pixels->h};
  // Only the last box sent asks for the server's word: it reads them in order.
  SDL_Rect box;
  int last = count - 1;
  while (last >= 0 && !SDL_IntersectRect(&boxes[last], &all, &box)) --last;
  for (int i = 0; i <= last; ++i) {
    if (!SDL_IntersectRect(&boxes[i], &all, &box)) continue;
    if (i == last) s.last_sent = NextRequest(s.display);
    XShmPutImage(s.display, s.window, s.gc, s.image, box.x, box.y, box.x, box.y,
                 static_cast<unsigned>(box.w), static_cast<unsigned>(box.h), i == last);
  }
  if (last >= 0) s.sending = true;
  XFlush(s.display);
}

bool X11Framebuffer::Sending() const {
  return state_ && state_->sending;
}

void X11Framebuffer::ReadReplies() {
  if (!state_) return;
  XEventsQueued(state_->display, QueuedAfterReading);
  state_->DropCompletions();
}

void X11Framebuffer::TakeQueuedReplies() {
  if (state_) state_->DropCompletions();
}

void X11Framebuffer::Settle() {
  if (!Sending()) return;
  ReadReplies();
  if (!state_->sending) return;
  // Not read yet (a busy server): whatever was sent is read once the server has answered this.
  XSync(state_->display, False);
  state_->DropCompletions();
  state_->sending = false;
}

#else

struct X11Framebuffer::State {};
X11Framebuffer::X11Framebuffer(SDL_Window*, int, int) {}
X11Framebuffer::~X11Framebuffer() = default;
SDL_Surface* X11Framebuffer::Pixels() const {
  return nullptr;
}
void X11Framebuffer::Send(const SDL_Rect*, int) {}
bool X11Framebuffer::Sending() const {
  return false;
}
void X11Framebuffer::ReadReplies() {}
void X11Framebuffer::TakeQueuedReplies() {}
void X11Framebuffer::Settle() {}

#endif

}  // namespace platform::detail
