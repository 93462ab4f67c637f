// The game's window over SDL2: the event loop, the timers on the wall clock, the drawing
// surface, the keyboard and the sound device.
#include <SDL.h>
#include <poll.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>

#include "platform/backend.h"
#include "platform/detail/loop_dispatch.h"
#include "platform/detail/quit_signals.h"
#include "platform/detail/render_surface.h"
#include "platform/detail/renderer_choice.h"
#include "platform/detail/sdl_pads.h"
#include "platform/detail/sdl_sound.h"
#include "platform/detail/x11_framebuffer.h"
#include "platform/detail/x11_fullscreen.h"
#include "platform/detail/x11_wait.h"
#include "platform/error.h"
#include "platform/keymap.h"
#include "platform/keys.h"

namespace platform {

namespace {

static_assert(static_cast<int>(PadButton::A) == SDL_CONTROLLER_BUTTON_A &&
                  static_cast<int>(PadButton::Start) == SDL_CONTROLLER_BUTTON_START &&
                  static_cast<int>(PadButton::DpadRight) == SDL_CONTROLLER_BUTTON_DPAD_RIGHT &&
                  PadButtonCount == SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1 &&
                  static_cast<int>(PadAxis::LeftY) == SDL_CONTROLLER_AXIS_LEFTY,
              "the pad's buttons and axes are numbered as SDL's");

// With no pad there, how often the loop reads the events all the same (SDL looks for new pads
// as it reads them).
constexpr int64_t kPadSearchMs = 100;
// The longest the loop sleeps without watching the X connection after sending a frame: a
// frame's time, so that no event waits longer than the next frame would.
constexpr int kFrameWaitMs = 20;

// True when the renderer draws with OpenGL done in software (llvmpipe and its kin): such a
// "accelerated" renderer costs a whole core, where SDL's own software renderer is cheap.
bool IsSoftwareGl(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return false;
  if (std::strncmp(info.name, "opengl", 6) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned int);
  auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (!get_string) return false;
  constexpr unsigned int kGlRenderer = 0x1F01;
  const char* name = reinterpret_cast<const char*>(get_string(kGlRenderer));
  if (!name) return false;
  for (const char* soft : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
    if (std::strstr(name, soft)) return true;
  return false;
}

// A software renderer draws into `own_pixels()` when they give a surface, instead of SDL's
// surface of the window; they are asked only when no accelerated renderer is taken.
SDL_Renderer* ChooseRenderer(SDL_Window* window, const std::function<SDL_Surface*()>& own_pixels) {
  // A software renderer's picture reaches the window directly, not through OpenGL again.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  SDL_Renderer* renderer = nullptr;
  // Without a GPU the accelerated renderer would be OpenGL in software, made only to be thrown
  // away: loading its driver costs more start-up and memory than the whole game.
  if (detail::WantsAcceleratedRenderer(driver, "/dev/dri")) {
    // No vsync flag: presenting must never hold the loop for a frame's time.
    renderer =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (renderer && !(driver && *driver) && IsSoftwareGl(renderer)) {
      SDL_DestroyRenderer(renderer);
      renderer = nullptr;
    }
  }
  if (!renderer)
    if (SDL_Surface* pixels = own_pixels()) renderer = SDL_CreateSoftwareRenderer(pixels);
  if (!renderer)
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
  if (!renderer) throw Error(std::string("Cannot draw in the window: ") + SDL_GetError());
  return renderer;
}

// With SDL's software renderer and the window at the picture's own size, the frame is drawn
// straight into the window's pixels, only in the boxes that changed, and only those boxes are
// sent to the screen. Otherwise it is drawn into a texture of the surface's size: an
// accelerated renderer shows that scaled to the window; the software renderer draws only the
// changed boxes into it and scales just those into the window's pixels. Either way the
// window's pixels, or the texture, keep the last flipped frame for snapshots and for
// repainting an uncovered window.
class WindowSurface : public detail::RenderSurface {
 public:
  WindowSurface(SDL_Window* window, int width, int height, bool smooth)
      : RenderSurface(width, height), window_(window), smooth_(smooth) {
    Reset();
  }
  ~WindowSurface() override {
    DropTarget();
    Detach();  // the renderer may draw into the framebuffer below
  }

  bool CanDraw() const override { return direct_ ? Renderer() != nullptr : target_ != nullptr; }

  // A frame the same as the one shown (the menu, the base and the pause change nothing from
  // frame to frame) is not presented again: the window still shows it.
  void Flip() override {
    if (!CanDraw()) return;
    if (framebuffer_) framebuffer_->Settle();
    const detail::Changed changed = RenderFrame(true);
    if (changed.Any()) Present(changed, false);
    CountPresent(changed);
    ++flips_;
  }

  // Shows the last flipped frame again, scaled to the window's size, bars and all.
  void Present() { Present(detail::Changed{.all = true, .boxes = {}}, true); }

  std::vector<uint8_t> Snapshot() const override {
    if (!CanDraw()) return std::vector<uint8_t>(static_cast<size_t>(Width()) * Height() * 4, 0);
    return detail::ReadRgba(Renderer(), Width(), Height());
  }

  // A lost device takes every texture with it: a new renderer, and textures made afresh.
  void Reset() {
    DropTarget();
    Detach();
    framebuffer_.reset();
    Attach(ChooseRenderer(window_, [this] { return OwnPixels(); }));
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(Renderer(), &info) == 0) renderer_name_ = info.name;
    software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    direct_ = software_ && AtOwnSize();
    DrawChangedBoxesOnly(software_);
    ReleasePixelsOnceDrawn(true);
    if (!direct_) {
      target_ = SDL_CreateTexture(Renderer(), detail::kTargetFormat, SDL_TEXTUREACCESS_TARGET,
                                  Width(), Height());
      if (!target_) throw Error(std::string("Cannot make the back surface: ") + SDL_GetError());
      SDL_SetTextureScaleMode(target_, smooth_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
      SDL_SetRenderTarget(Renderer(), target_);
    }
    FillNow(0);
    frame_.clear();
  }

  // The window has a new size: its pixels were made anew. A software window that comes to or
  // leaves the picture's own size changes how it draws; the next frame is drawn whole.
  void Resized() {
    if (software_ && direct_ != AtOwnSize()) Reset();
    Forget();
    frame_.clear();
  }

  const std::string& RendererName() const { return renderer_name_; }
  bool Direct() const { return direct_; }
  bool Shared() const { return framebuffer_ != nullptr; }
  // Sent pixels the server has not yet said it read; its word is taken in by ReadReplies.
  bool Sending() const { return framebuffer_ && framebuffer_->Sending(); }
  void ReadReplies() {
    if (framebuffer_) framebuffer_->ReadReplies();
  }
  void TakeQueuedReplies() {
    if (framebuffer_) framebuffer_->TakeQueuedReplies();
  }

 private:
  bool AtOwnSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return w == Width() && h == Height();
  }
  SDL_Surface* Pixels() const override {
    if (!direct_) return nullptr;
    return framebuffer_ ? framebuffer_->Pixels() : SDL_GetWindowSurface(window_);
  }
  // At the picture's own size a software renderer draws into pixels shared with the X server,
  // when it has them for the game: SDL's surface of the window is then never made.
  SDL_Surface* OwnPixels() {
    if (!AtOwnSize()) return nullptr;
    auto framebuffer = std::make_unique<detail::X11Framebuffer>(window_, Width(), Height());
    if (!framebuffer->Ready()) return nullptr;
    framebuffer_ = std::move(framebuffer);
    return framebuffer_->Pixels();
  }

  // `whole` when whatever the window showed may be gone (uncovered, resized): the bars too.
  void Present(const detail::Changed& changed, bool whole) {
    if (!CanDraw()) return;
    if (direct_) {
      SDL_RenderFlush(Renderer());
      const SDL_Rect all{0, 0, Width(), Height()};
      const SDL_Rect* boxes = changed.all ? &all : changed.boxes.data();
      const int count = changed.all ? 1 : static_cast<int>(changed.boxes.size());
      if (framebuffer_)
        framebuffer_->Send(boxes, count);
      else
        SDL_UpdateWindowSurfaceRects(window_, boxes, count);
      return;
    }
    if (software_ && PresentScaledIntoWindow(changed, whole)) return;
    SDL_SetRenderTarget(Renderer(), nullptr);
    detail::ShowPicture(Renderer(), target_, Width(), Height());
    SDL_RenderPresent(Renderer());
    SDL_SetRenderTarget(Renderer(), target_);
  }

  // SDL's software renderer would scale the whole picture with a converting copy of every
  // pixel, after clearing the whole window for the bars. Instead the changed boxes are read
  // from the texture in the window's own pixel format into a copy of the frame, and only they
  // are scaled straight into the window's pixels (each source row once, its repeats copied) and
  // sent to the screen; the bars are drawn only when the window may have lost them.
  bool PresentScaledIntoWindow(const detail::Changed& changed, bool whole) {
    SDL_Surface* out = SDL_GetWindowSurface(window_);
    if (!out || out->format->BytesPerPixel != 4) return false;
    const PictureBox box = FitPicture(out->w, out->h, Width(), Height());
    SDL_RenderFlush(Renderer());
    // Anything unknown of the window, or the copy, and it is all done again.
    const bool all = changed.all || whole || smooth_ || frame_.empty() || out->w != bars_w_ ||
                     out->h != bars_h_ || out->format->format != frame_format_;
    const std::vector<SDL_Rect> whole_frame{SDL_Rect{0, 0, Width(), Height()}};
    const std::vector<SDL_Rect>& boxes = all ? whole_frame : changed.boxes;
    frame_.resize(static_cast<size_t>(Width()) * Height());
    for (const SDL_Rect& b : boxes)
      if (SDL_RenderReadPixels(Renderer(), &b, out->format->format,
                               frame_.data() + static_cast<size_t>(b.y) * Width() + b.x,
                               Width() * 4) != 0) {
        frame_.clear();
        return false;
      }
    frame_format_ = out->format->format;
    uint32_t* pixels = static_cast<uint32_t*>(out->pixels);
    std::vector<SDL_Rect> sent;
    if (smooth_) {
      SDL_Surface* in = SDL_CreateRGBSurfaceWithFormatFrom(frame_.data(), Width(), Height(), 32,
                                                           Width() * 4, frame_format_);
      if (!in) return false;
      SDL_Rect to{box.X, box.Y, box.W, box.H};
      SDL_SoftStretchLinear(in, nullptr, out, &to);
      SDL_FreeSurface(in);
      sent.push_back(to);
    } else {
      for (const SDL_Rect& b : boxes) {
        const PictureBox part = detail::ScaledPart(box, Width(), Height(), {b.x, b.y, b.w, b.h});
        detail::StretchNearest(frame_.data(), Width(), Height(), Width(), pixels, out->pitch / 4,
                               box, part);
        sent.push_back({part.X, part.Y, part.W, part.H});
      }
    }
    if (all) {
      const Uint32 black = SDL_MapRGB(out->format, 0, 0, 0);
      const SDL_Rect bars[] = {{0, 0, out->w, box.Y},
                               {0, box.Y + box.H, out->w, out->h - box.Y - box.H},
                               {0, box.Y, box.X, box.H},
                               {box.X + box.W, box.Y, out->w - box.X - box.W, box.H}};
      for (const SDL_Rect& bar : bars)
        if (bar.w > 0 && bar.h > 0) SDL_FillRect(out, &bar, black);
      bars_w_ = out->w;
      bars_h_ = out->h;
      SDL_UpdateWindowSurface(window_);
    } else {
      SDL_UpdateWindowSurfaceRects(window_, sent.data(), static_cast<int>(sent.size()));
    }
    return true;
  }

  void DropTarget() {
    if (target_) SDL_DestroyTexture(target_);
    target_ = nullptr;
  }
  SDL_Window* window_;
  bool smooth_;
  bool software_ = false;
  bool direct_ = false;
  SDL_Texture* target_ = nullptr;
  std::unique_ptr<detail::X11Framebuffer> framebuffer_;
  // The scaled software window's copy of the frame, in the window's pixel format, and the
  // window size whose bars are drawn.
  std::vector<uint32_t> frame_;
  Uint32 frame_format_ = 0;
  int bars_w_ = 0, bars_h_ = 0;
  std::string renderer_name_;
};

// Without a display SDL falls back on a video driver that shows nothing, and the game would
// run on unseen for ever. A driver the player names himself is taken as asked.
bool FellBackOnNoDisplay() {
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if (asked && *asked) return false;
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

// A picture's pixels and its texture come and go in blocks of a hundred kilobytes and more as
// screens change. Left to itself glibc raises its thresholds once the first such block is
// freed, and from then on keeps every freed one in the heap; fixed, each is taken from the
// system and given back when freed, and so is the free top of the heap.
void GiveBackLargeBlocks() {
#ifdef __GLIBC__
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  mallopt(M_TRIM_THRESHOLD, 128 * 1024);
#endif
}

// Mended: a replay shows its first error in a box and sends the rest to stderr only, so a
// recording that makes the game fail again and again cannot open a box for every failure.
// Keeps the error among the replay's; true when it is the first.
bool FirstOfTheReplay(std::vector<std::string>& errors, const std::string& utf8) {
  errors.push_back(utf8);
  return errors.size() == 1;
}

// What the window hands on as it reads its events, and what it asks of its backend.
struct WindowSink {
  std::function<void(const LoopInput&)> Input;  // a key, a character, the focus, the close
  std::function<bool()> InBattle;               // a pad's Start is "p" in a battle
  std::function<bool()> InNameEntry;            // a pad picks letters in the name prompt
  std::function<void(bool)> Fullscreen;         // the window went to the whole screen or back
  std::function<bool()> Done;                   // nothing more is read (the window has closed)
  std::function<void(const std::function<void()>&)> Guarded;  // the backend's error report
};

// The window on the screen, the same in every kind of run: SDL, the drawing surface, the sound
// device, the pads, the window's own keys, error boxes, and the wall clock it waits by. The
// events it reads are the window's own business (exposed, resized, fullscreen) or handed to the
// sink as the game's inputs.
class SdlWindow {
 public:
  SdlWindow(int width, int height, WindowMode window, WindowSink sink)
      : window_mode_(window), sink_(std::move(sink)) {
    GiveBackLargeBlocks();
    // SIGTERM and SIGINT are ours (quit_), not SDL's.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
      throw Error(std::string("Cannot open the window: ") + SDL_GetError());
    if (FellBackOnNoDisplay()) {
      SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
      throw Error("Cannot open the window: no display");
    }
    window_mode_.Scale = FittingScale(width, height, window.Scale);
    Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE;
    if (window.Fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    const int scale = window_mode_.Scale;
    window_ = SDL_CreateWindow("", 262, 215, width * scale, height * scale, flags);
    if (!window_) {
      const std::string why = SDL_GetError();
      SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
      throw Error("Cannot open the window: " + why);
    }
    surface_ = std::make_unique<WindowSurface>(window_, width, height, window.Smooth);
    x_display_ = detail::X11DisplayOf(window_);
    if (const char* report = SDL_getenv("IRVENTA_SHOW_RENDERER"); report && *report)
      std::cerr << "renderer: " << surface_->RendererName()
                << (surface_->Direct() ? ", changed boxes drawn into the window" : "")
                << (surface_->Shared() ? ", its pixels shared with the X server" : "") << '\n';
  }

  ~SdlWindow() {
    pads_.Stop();
    surface_.reset();
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  Clock& Wall() { return wall_; }
  int64_t WallMs() const { return wall_.NowMs(); }
  Surface& Draw() { return *surface_; }
  bool QuitRequested() const { return quit_.Requested(); }

  // The game goes on without sound; one report says why.
  std::unique_ptr<SoundChannel> NewSoundChannel(
      const std::function<void(const std::string&)>& report) {
    if (!audio_) {
      audio_ = std::make_shared<detail::AudioDevice>();
      if (!audio_->Open()) report("The sound device cannot be opened: " + audio_->Failure());
    }
    return detail::NewMixerChannel(audio_);
  }

  void SetCaption(const std::string& utf8) {
    caption_ = utf8;
    SDL_SetWindowTitle(window_, utf8.c_str());
  }
  // A larger window than the game's own is centred on the screen instead, so that it fits.
  void SetPosition(int left, int top) {
    if (window_mode_.Scale > 1) left = top = SDL_WINDOWPOS_CENTERED;
    SDL_SetWindowPosition(window_, left, top);
  }

  // The line on stderr, and the box unless `box` is false.
  void ReportError(const std::string& utf8, bool box = true) {
    std::cerr << (caption_.empty() ? "" : caption_ + ": ") << utf8 << '\n';
    if (!box) return;
    // Before the window is shown (start-up) the box stands alone.
    const bool shown = (SDL_GetWindowFlags(window_) & SDL_WINDOW_SHOWN) != 0;
    quit_.ShowErrorBox(caption_, utf8, shown ? window_ : nullptr);
  }

  void Show() {
    if (shown_) return;
    shown_ = true;
    SDL_ShowWindow(window_);
    if (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP)
      PlaceWithoutWindowManager(true);
    // The picture start-up put up goes out first; looking for game controllers (SDL reads the
    // system's input devices, milliseconds) comes after it. Without them the game goes on with
    // the keyboard alone.
    surface_->Present();
    pads_.Start();
  }
  bool Shown() const { return shown_; }

  // The keyboard types from here on (the game's loop; a replay types nothing).
  void StartTyping() { SDL_StartTextInput(); }
  void Hide() {
    SDL_StopTextInput();
    SDL_HideWindow(window_);
  }

  // Waits until `until` (the wall clock) or an event. On X11 the loop sleeps on the X
  // connection itself and the next reading takes the events once: SDL's own wait reads them
  // twice before it sleeps and once more after. A wait that only timed out leaves nothing to
  // read, unless a pad is there or a tenth of a second has gone by since the last reading (a
  // pad plugged in is found then).
  void WaitForEvents(int64_t until) {
    const int wait_ms = MsUntil(until);
    if (!x_display_) {
      SDL_WaitEventTimeout(nullptr, wait_ms);  // the event stays queued for the reading
      return;
    }
    bool read = pads_.Any() || WallMs() - last_read_ms_ >= kPadSearchMs;
    // What was asked of the server goes out first (Xlib may read events as it sends), and
    // events Xlib or SDL already hold (read while the frame was sent) are not waited for.
    detail::X11Flush(x_display_);
    surface_->TakeQueuedReplies();
    if (wait_ms == 0 || detail::X11HasQueuedEvents(x_display_) ||
        SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) {
      read = true;
    } else {
      // Once a frame is sent, the server's word that it has read it is not waited for: it is
      // read at the next timer, with whatever came meanwhile, still before that timer runs, so
      // a battle wakes only for its timers.
      const bool watch = !surface_->Sending() || wait_ms > kFrameWaitMs;
      pollfd fds[2] = {{watch ? detail::X11Socket(x_display_) : -1, POLLIN, 0},
                       {quit_.WakeFd(), POLLIN, 0}};
      const int ready = poll(fds, 2, wait_ms);
      if (ready != 0) read = true;
      if (fds[1].revents & POLLIN) quit_.DrainWake();
      if (!watch) {
        surface_->ReadReplies();
        if (detail::X11HasQueuedEvents(x_display_)) read = true;
      }
    }
    events_waiting_ = read;
  }

  // The events the last wait found (without X, whatever SDL holds), each handled, until the
  // sink is done.
  void HandleWaitingEvents() {
    if (x_display_) {
      if (!events_waiting_) return;
      events_waiting_ = false;
      last_read_ms_ = WallMs();
    }
    SDL_Event event;
    while (!sink_.Done() && SDL_PollEvent(&event)) Handle(event);
  }

  // Whatever events SDL holds, handled at once.
  void HandleEventsNow() {
    events_waiting_ = true;
    HandleWaitingEvents();
  }

  // The title is up and nothing is due before `until` (the wall clock): the samples of the
  // effects still waiting are read, one file (a few hundred kilobytes at most) at a time.
  void ReadWaitingSamples(int64_t until) {
    bool more = audio_ != nullptr;
    while (more && WallMs() < until) sink_.Guarded([&] { more = audio_->ReadWaitingSamples(); });
  }

  // The wall clock's milliseconds until `until`, 0 .. IdleTurnMs.
  int MsUntil(int64_t until) const {
    return static_cast<int>(std::clamp<int64_t>(until - WallMs(), 0, IdleTurnMs));
  }

 private:
  // A window larger than the screen could not be seen whole: the largest factor that fits.
  static int FittingScale(int width, int height, int asked_scale) {
    int scale = std::clamp(asked_scale, 1, 6);
    SDL_Rect usable;
    if (scale == 1 || SDL_GetDisplayUsableBounds(0, &usable) != 0) return scale;
    const int asked = scale;
    while (scale > 1 && (width * scale > usable.w || height * scale > usable.h)) --scale;
    if (scale != asked)
      std::cerr << "A window " << asked << " times the picture does not fit the screen ("
                << usable.w << " x " << usable.h << "): "
                << (scale == 1 ? std::string("its own size") : std::to_string(scale) + " times")
                << " instead\n";
    return scale;
  }

  void Input(LoopInput::Kind kind, int value = 0) { sink_.Input({kind, value}); }
  // What a gamepad did, as the keys it stands for: handed on as keys, so a replay needs no pad.
  void Pad(const std::vector<KeyEvent>& keys) {
    using Kind = LoopInput::Kind;
    for (const KeyEvent& k : keys)
      Input(k.What == KeyEvent::Down ? Kind::KeyDown
            : k.What == KeyEvent::Up ? Kind::KeyUp
                                     : Kind::Char,
            k.Key);
  }

  void Handle(const SDL_Event& event) {
    using Kind = LoopInput::Kind;
    switch (event.type) {
      case SDL_QUIT:
        Input(Kind::Close);
        break;
      case SDL_WINDOWEVENT:
        HandleWindow(event.window);
        break;
      case SDL_KEYDOWN: {
        const SDL_Keycode sym = event.key.keysym.sym;
        // The window's own keys, and their key-ups, never reach the game.
        if (TogglesFullscreen(sym, event.key.keysym.mod)) {
          swallowed_.push_back(sym);
          if (!event.key.repeat) ToggleFullscreen();
          break;
        }
        if (int key = VirtualKeyOf(sym)) Input(Kind::KeyDown, key);
        if (char ch = TypedCharOfKey(sym)) Input(Kind::Char, static_cast<unsigned char>(ch));
        break;
      }
      case SDL_KEYUP: {
        const SDL_Keycode sym = event.key.keysym.sym;
        if (std::erase(swallowed_, sym) > 0) break;
        if (int key = VirtualKeyOf(sym)) Input(Kind::KeyUp, key);
        break;
      }
      case SDL_CONTROLLERDEVICEADDED:
      case SDL_CONTROLLERDEVICEREMOVED:
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP:
      case SDL_CONTROLLERAXISMOTION:
        Pad(*pads_.Keys(event, sink_.InBattle(), sink_.InNameEntry()));
        break;
      case SDL_TEXTINPUT:
        for (char ch : TypedCharsOfText(event.text.text))
          Input(Kind::Char, static_cast<unsigned char>(ch));
        break;
      case SDL_RENDER_DEVICE_RESET:
      case SDL_RENDER_TARGETS_RESET:
        sink_.Guarded([this] { surface_->Reset(); });
        break;
      default:
        break;
    }
  }

  void HandleWindow(const SDL_WindowEvent& window) {
    using Kind = LoopInput::Kind;
    switch (window.event) {
      case SDL_WINDOWEVENT_FOCUS_GAINED:
        Input(Kind::Focus, 1);
        break;
      case SDL_WINDOWEVENT_FOCUS_LOST:
        Input(Kind::Focus, 0);
        break;
      // The window has a new size: the last frame is shown again, scaled to it.
      case SDL_WINDOWEVENT_SIZE_CHANGED:
        sink_.Guarded([this] { surface_->Resized(); });
        surface_->Present();
        break;
      // Whatever the window showed may be gone: the last frame is shown again.
      case SDL_WINDOWEVENT_EXPOSED:
      case SDL_WINDOWEVENT_SHOWN:
      case SDL_WINDOWEVENT_RESTORED:
        surface_->Present();
        break;
      case SDL_WINDOWEVENT_CLOSE:
        Input(Kind::Close);
        break;
      default:
        break;
    }
  }

  void ToggleFullscreen() {
    const bool on = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
      std::cerr << "The window cannot change to " << (on ? "fullscreen" : "a window") << ": "
                << SDL_GetError() << '\n';
      return;
    }
    PlaceWithoutWindowManager(on);
    surface_->Present();
    sink_.Fullscreen(on);
  }

  // Without a window manager (a bare X server, a kiosk) no one acts on the request for the whole
  // screen: the window takes the screen's place and size itself, and its own back afterwards.
  void PlaceWithoutWindowManager(bool fullscreen) {
    if (!x_display_ || detail::X11HasWindowManager(window_)) return;
    if (!fullscreen) {
      detail::X11PlaceWindow(window_, windowed_place_);
      return;
    }
    SDL_Rect screen;
    if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window_), 0), &screen) != 0) return;
    windowed_place_ = detail::X11WindowRect(window_);
    detail::X11PlaceWindow(window_, screen);
  }

  // First made and last gone: the signals are taken before SDL starts a thread of its own.
  detail::QuitSignals quit_;
  WallClock wall_;
  WindowMode window_mode_;
  WindowSink sink_;
  std::vector<SDL_Keycode> swallowed_;  // window keys whose key-up is still to come
  void* x_display_ = nullptr;           // the X connection the loop waits on, when SDL's is one
  int64_t last_read_ms_ = 0;            // when the events were last read
  bool events_waiting_ = false;         // the last wait found events for the next reading
  detail::SdlPads pads_;
  SDL_Window* window_ = nullptr;
  SDL_Rect windowed_place_{};  // where the window stood before it took the screen itself
  std::unique_ptr<WindowSurface> surface_;
  std::shared_ptr<detail::AudioDevice> audio_;
  std::string caption_;
  bool shown_ = false;
};

// What every backend over the window says the same way: the window's surface, sound, caption,
// place and error box.
template <class Interface>
class OverWindow : public Interface {
 public:
  Surface& Draw() override { return window_->Draw(); }
  Scheduler& Timers() override { return *scheduler_; }
  std::unique_ptr<SoundChannel> NewSoundChannel() override {
    return window_->NewSoundChannel([this](const std::string& why) { this->ReportError(why); });
  }
  void SetCaption(const std::string& utf8) override { window_->SetCaption(utf8); }
  void SetPosition(int left, int top) override { window_->SetPosition(left, top); }
  void ReportError(const std::string& utf8) override { window_->ReportError(utf8); }
  void SetEvents(WindowEvents events) override { events_ = std::move(events); }

 protected:
  // The window opened, its events handed to Input, the timers run on the clock `timers_clock`
  // gives for the window's wall clock.
  void Open(int width, int height, WindowMode mode,
            const std::function<Clock&(Clock&)>& timers_clock) {
    window_ = std::make_unique<SdlWindow>(
        width, height, mode,
        WindowSink{
            .Input = [this](const LoopInput& input) { Input(input); },
            .InBattle = [this] { return InBattle(); },
            .InNameEntry = [this] { return InNameEntry(); },
            .Fullscreen =
                [this](bool on) {
                  if (events_.Fullscreen) this->Guarded([&] { events_.Fullscreen(on); });
                },
            .Done = [this] { return InputDone(); },
            .Guarded = [this](const std::function<void()>& fn) { this->Guarded(fn); },
        });
    scheduler_ = std::make_unique<Scheduler>(timers_clock(window_->Wall()));
    scheduler_->Dispatch = [this](const std::function<void()>& fn) { this->Guarded(fn); };
  }
  // One of the game's inputs the window read.
  virtual void Input(const LoopInput& input) = 0;
  virtual bool InputDone() const = 0;

  // Hands an input to the game as the window's events, each through Guarded.
  void Deliver(const LoopInput& input) {
    using Kind = LoopInput::Kind;
    switch (input.What) {
      case Kind::KeyDown:
        if (events_.KeyDown) this->Guarded([&] { events_.KeyDown(input.Value); });
        break;
      case Kind::KeyUp:
        if (events_.KeyUp) this->Guarded([&] { events_.KeyUp(input.Value); });
        break;
      case Kind::Char:
        if (events_.KeyPress)
          this->Guarded([&] { events_.KeyPress(static_cast<char>(input.Value)); });
        break;
      case Kind::Focus:
        scheduler_->SetActive(input.Value != 0);
        if (events_.Focus) this->Guarded([&] { events_.Focus(input.Value != 0); });
        break;
      case Kind::Close:
        this->RequestClose();
        break;
    }
  }
  bool InBattle() const { return events_.InBattle && events_.InBattle(); }
  bool InNameEntry() const { return events_.InNameEntry && events_.InNameEntry(); }

  // The window goes before the scheduler's clock it may hold.
  std::unique_ptr<SdlWindow> window_;
  std::unique_ptr<Scheduler> scheduler_;
  WindowEvents events_;
};

// The game's loop in the window: play, or play recorded, as the dispatch piece has it.
class SdlBackend final : public OverWindow<Backend> {
 public:
  SdlBackend(int width, int height, WindowMode window,
             const std::function<std::unique_ptr<detail::LoopDispatch>(Clock&)>& dispatch) {
    Open(width, height, window, [&](Clock& wall) -> Clock& {
      dispatch_ = dispatch(wall);
      return dispatch_->TimerClock();
    });
  }
  ~SdlBackend() override {
    scheduler_.reset();
    window_.reset();
  }

  // One turn: the events the last wait found, then every timer due.
  std::optional<int64_t> Turn() override {
    if (closed_) return std::nullopt;
    if (!window_->Shown()) {
      window_->Show();
      window_->StartTyping();
    }
    window_->HandleWaitingEvents();
    // Told to end (SIGTERM, SIGINT): the window closes as if the player had closed it.
    if (!closed_ && window_->QuitRequested()) Input({LoopInput::Kind::Close});
    if (!closed_) dispatch_->Ticks(*scheduler_);
    if (closed_) {
      window_->Hide();
      return std::nullopt;
    }
    return UntilNextDue(*scheduler_, window_->WallMs());
  }

  void Wait(int64_t ms) override {
    const int64_t until = window_->WallMs() + ms;
    window_->ReadWaitingSamples(until);
    window_->WaitForEvents(until);
  }

  void RequestClose() override {
    if (closed_) return;
    closed_ = true;
    if (events_.Close) Guarded(events_.Close);
  }
  bool Closed() const override { return closed_; }

 private:
  void Input(const LoopInput& input) override {
    dispatch_->Input(*scheduler_, input, [&] { Deliver(input); });
  }
  bool InputDone() const override { return closed_; }

  std::unique_ptr<detail::LoopDispatch> dispatch_;
  bool closed_ = false;
};

// The window showing a replay: its timers run on a virtual clock that a script advances, each
// tick waiting for its time on the wall clock; keys reach the game only from the script, and
// Esc or the close box ends the replay.
class SdlReplayBackend final : public OverWindow<DrivenBackend> {
 public:
  SdlReplayBackend(int width, int height, WindowMode window) {
    Open(width, height, window, [this](platform::Clock&) -> platform::Clock& { return clock_; });
  }
  ~SdlReplayBackend() override {
    scheduler_.reset();
    window_.reset();
  }

  void ReportError(const std::string& utf8) override {
    window_->ReportError(utf8, FirstOfTheReplay(messages_, utf8));
  }

  // Once the script is done: the last picture shown until the viewer ends the replay.
  std::optional<int64_t> Turn() override {
    window_->Show();
    HandleEvents();
    if (interrupted_) return std::nullopt;
    return IdleTurnMs;
  }
  void Wait(int64_t ms) override {
    const int64_t until = window_->WallMs() + ms;
    window_->ReadWaitingSamples(until);
    SDL_WaitEventTimeout(nullptr, window_->MsUntil(until));
  }

  // A replayed close leaves the window open on its last picture; the viewer ends the replay.
  void RequestClose() override {
    if (closed_) return;
    closed_ = true;
    if (events_.Close) Guarded(events_.Close);
  }
  bool Closed() const override { return closed_; }

  // The script moves the clock, each tick waiting for its wall time.
  VirtualClock& Clock() override { return clock_; }
  void Advance(int64_t ms) override {
    if (interrupted_) return;
    scheduler_->AdvanceTo(clock_, clock_.NowMs() + ms, [this](int64_t at) { return Pace(at); });
  }
  void SetActive(bool active) override { Deliver({LoopInput::Kind::Focus, active ? 1 : 0}); }
  void SendKeyDown(int key) override { Deliver({LoopInput::Kind::KeyDown, key}); }
  void SendKeyUp(int key) override { Deliver({LoopInput::Kind::KeyUp, key}); }
  void SendChar(char ch) override {
    Deliver({LoopInput::Kind::Char, static_cast<unsigned char>(ch)});
  }
  void SendPadButton(int pad, PadButton button, bool down) override {
    DeliverKeys(events_, pad_input_.Button(pad, button, down, InBattle(), InNameEntry()));
  }
  void SendPadAxis(int pad, PadAxis axis, int value) override {
    DeliverKeys(events_, pad_input_.Axis(pad, axis, value));
  }
  void SendPadRemoved(int pad) override { DeliverKeys(events_, pad_input_.Removed(pad)); }
  const std::vector<std::string>& Messages() const override { return messages_; }
  const std::vector<SoundEvent>& SoundLog() const override { return no_sounds_; }
  bool Interrupted() const override { return interrupted_; }

 private:
  // The window's events during a replay: the game hears none of them; Esc and the close box end
  // the replay.
  void Input(const LoopInput& input) override {
    const bool esc = input.What == LoopInput::Kind::KeyDown && input.Value == VK_ESCAPE;
    if (esc || input.What == LoopInput::Kind::Close) interrupted_ = true;
  }
  bool InputDone() const override { return false; }

  // Told to end (SIGTERM, SIGINT), the replay ends as if the viewer had closed it.
  void HandleEvents() {
    window_->HandleEventsNow();
    if (window_->QuitRequested()) interrupted_ = true;
  }

  // Waits until the wall clock reaches the replay's time `at`, keeping the window alive. A
  // replay that falls far behind (a slow machine, a message box) goes on from where it is
  // rather than rushing to catch up. False once the viewer has ended the replay.
  bool Pace(int64_t at) {
    window_->Show();
    constexpr int64_t kMostBehindMs = 250;
    if (!started_) {
      started_ = true;
      wall_at_zero_ = window_->WallMs() - at;
    }
    if (window_->WallMs() - (wall_at_zero_ + at) > kMostBehindMs)
      wall_at_zero_ = window_->WallMs() - at;
    for (;;) {
      const int64_t left = wall_at_zero_ + at - window_->WallMs();
      Wait(std::clamp<int64_t>(left, 0, IdleTurnMs));
      HandleEvents();
      if (interrupted_) return false;
      if (left <= 0) return true;
    }
  }

  VirtualClock clock_;
  PadInput pad_input_;
  std::vector<std::string> messages_;
  std::vector<SoundEvent> no_sounds_;
  bool closed_ = false;
  bool started_ = false;
  bool interrupted_ = false;
  int64_t wall_at_zero_ = 0;
};

}  // namespace

namespace detail {

bool WantsAcceleratedRenderer(const char* driver_hint, const std::string& dri_dir) {
  if (driver_hint && *driver_hint) return true;
  std::error_code error;
  for (std::filesystem::directory_iterator it(dri_dir, error), end; !error && it != end;
       it.increment(error))
    if (it->path().filename().string().rfind("renderD", 0) == 0) return true;
  return false;
}

}  // namespace detail

std::unique_ptr<Backend> CreateSdlBackend(int width, int height, WindowMode window) {
  return std::make_unique<SdlBackend>(width, height, window, detail::PlayDispatch);
}

std::unique_ptr<Backend> CreateRecordedSdlBackend(int width, int height, LoopObserver& recorder,
                                                  WindowMode window) {
  return std::make_unique<SdlBackend>(width, height, window, [&recorder](Clock& wall) {
    return detail::RecordDispatch(wall, recorder);
  });
}

std::unique_ptr<DrivenBackend> CreateReplaySdlBackend(int width, int height, WindowMode window) {
  return std::make_unique<SdlReplayBackend>(width, height, window);
}

}  // namespace platform
