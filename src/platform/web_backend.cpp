// The game in a browser page. The picture is drawn by the software surface (the game's own blend
// into a surface of the game's format) and each flipped frame is put into the page's canvas as
// it is, so the page shows exactly the sim's pixels; the page's own window surface, in another
// pixel format, is never drawn into.
#include "platform/web_backend.h"

#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <iostream>
#include <map>

#include "platform/detail/sdl_pads.h"
#include "platform/detail/sdl_sound.h"
#include "platform/error.h"
#include "platform/keymap.h"

namespace platform {

namespace {

// The longest between two turns: the page's events wait for the next turn.
constexpr int64_t kLongestTurnMs = 20;

// The software surface, each flipped frame put into the canvas whole.
class CanvasSurface : public Surface {
 public:
  // Drawn as the window draws, in changed boxes: every picture is then blended by the game's
  // own blend, never by SDL's plain-C blitter, whose rounding differs by a step from the one
  // SDL blends with on the desktop.
  CanvasSurface(int width, int height)
      : drawn_(CreateSoftwareSurface(width, height, FrameDrawing::ChangedBoxes)) {}

  int Width() const override { return drawn_->Width(); }
  int Height() const override { return drawn_->Height(); }
  bool CanDraw() const override { return true; }
  void Fill(uint32_t rgb) override { drawn_->Fill(rgb); }
  void DrawPicture(const Picture& picture, int x, int y, int w, int h, int rotation) override {
    drawn_->DrawPicture(picture, x, y, w, h, rotation);
  }
  void Flip() override {
    drawn_->Flip();
    const std::vector<uint8_t> rgba = drawn_->Snapshot();
    EM_ASM({ irventaPage.show(HEAPU8.subarray($0, $0 + $1 * $2 * 4), $1, $2); }, rgba.data(),
           Width(), Height());
  }
  std::vector<uint8_t> Snapshot() const override { return drawn_->Snapshot(); }
  int64_t FlipCount() const override { return drawn_->FlipCount(); }
  int64_t TextureBytes() const override { return drawn_->TextureBytes(); }

 private:
  std::unique_ptr<Surface> drawn_;
};

class Page : public WebBackend {
 public:
  Page(int width, int height) : scheduler_(clock_) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
      throw Error(std::string("Cannot open the page's canvas: ") + SDL_GetError());
    // The window gives the page's keys, focus and pads; its surface is never drawn into.
    window_ = SDL_CreateWindow("", 0, 0, width, height, 0);
    if (!window_) throw Error(std::string("Cannot open the page's canvas: ") + SDL_GetError());
    surface_ = std::make_unique<CanvasSurface>(width, height);
    scheduler_.Dispatch = [this](const std::function<void()>& fn) { Guarded(fn); };
    pads_.Start();
    SDL_StartTextInput();
  }
  ~Page() override {
    pads_.Stop();
    surface_.reset();
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }

  Surface& Draw() override { return *surface_; }
  Scheduler& Timers() override { return scheduler_; }
  std::unique_ptr<SoundChannel> NewSoundChannel() override {
    if (!audio_) {
      audio_ = std::make_shared<detail::AudioDevice>();
      if (!audio_->Open()) ReportError("The sound device cannot be opened: " + audio_->Failure());
    }
    return detail::NewMixerChannel(audio_);
  }

  void SetCaption(const std::string& utf8) override {
    caption_ = utf8;
    EM_ASM({ document.title = UTF8ToString($0); }, utf8.c_str());
  }
  void SetPosition(int, int) override {}

  // The box is the page's own overlay; the game waits until its OK is pressed, as behind a
  // message box on the desktop.
  void ReportError(const std::string& utf8) override {
    std::cerr << (caption_.empty() ? "" : caption_ + ": ") << utf8 << '\n';
    ++boxes_;
    EM_ASM({ irventaPage.error(UTF8ToString($0), UTF8ToString($1)); }, caption_.c_str(),
           utf8.c_str());
  }
  bool ShowingError() const override { return boxes_ > 0; }
  void ErrorDismissed() override { boxes_ = std::max(0, boxes_ - 1); }

  void SetEvents(WindowEvents events) override { events_ = std::move(events); }
  void RequestClose() override {
    if (closed_) return;
    closed_ = true;
    if (events_.Close) Guarded(events_.Close);
  }
  bool Closed() const override { return closed_; }

  // While an error box is up nothing runs: the game waits for its OK.
  std::optional<int64_t> Turn() override {
    if (closed_) return std::nullopt;
    SDL_Event event;
    while (!closed_ && boxes_ == 0 && SDL_PollEvent(&event)) Handle(event);
    if (boxes_ == 0) scheduler_.RunDue();
    if (closed_) return std::nullopt;
    return std::min(UntilNextDue(scheduler_, clock_.NowMs()), kLongestTurnMs);
  }
  // Nothing is due for `ms`: the samples of the effects still waiting are read meanwhile.
  void Wait(int64_t ms) override {
    const int64_t until = clock_.NowMs() + ms;
    bool more = audio_ != nullptr;
    while (more && clock_.NowMs() < until) Guarded([&] { more = audio_->ReadWaitingSamples(); });
  }

  bool InputWaiting() override {
    SDL_PumpEvents();
    return SDL_HasEvents(SDL_KEYDOWN, SDL_TEXTINPUT) == SDL_TRUE ||
           SDL_HasEvents(SDL_CONTROLLERAXISMOTION, SDL_CONTROLLERDEVICEREMOVED) == SDL_TRUE;
  }

  void FullscreenChanged(bool on) override {
    if (events_.Fullscreen) Guarded([&] { events_.Fullscreen(on); });
  }

 private:
  void Deliver(const std::function<void(int)>& to, int value) {
    if (to) Guarded([&] { to(value); });
  }
  void DeliverChar(char ch) {
    if (events_.KeyPress) Guarded([&] { events_.KeyPress(ch); });
  }
  void Activate(bool active) {
    scheduler_.SetActive(active);
    if (events_.Focus) Guarded([&] { events_.Focus(active); });
  }
  bool InBattle() const { return events_.InBattle && events_.InBattle(); }
  bool InNameEntry() const { return events_.InNameEntry && events_.InNameEntry(); }

  void Handle(const SDL_Event& event) {
    switch (event.type) {
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) Activate(true);
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) Activate(false);
        break;
      case SDL_KEYDOWN: {
        const SDL_Keycode sym = event.key.keysym.sym;
        // The page takes F11 and Alt+Enter before SDL sees them; the game never does.
        if (TogglesFullscreen(sym, event.key.keysym.mod)) break;
        if (int key = VirtualKeyOf(sym)) Deliver(events_.KeyDown, key);
        if (char ch = TypedCharOfKey(sym)) DeliverChar(ch);
        break;
      }
      case SDL_KEYUP:
        if (TogglesFullscreen(event.key.keysym.sym, event.key.keysym.mod)) break;
        if (int key = VirtualKeyOf(event.key.keysym.sym)) Deliver(events_.KeyUp, key);
        break;
      case SDL_TEXTINPUT:
        for (char ch : TypedCharsOfText(event.text.text)) DeliverChar(ch);
        break;
      // The browser's Gamepad API, through SDL's game controllers, as on the desktop.
      case SDL_CONTROLLERDEVICEADDED:
      case SDL_CONTROLLERDEVICEREMOVED:
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP:
      case SDL_CONTROLLERAXISMOTION:
        DeliverKeys(events_, *pads_.Keys(event, InBattle(), InNameEntry()));
        break;
      default:
        break;
    }
  }

  WallClock clock_;
  Scheduler scheduler_;
  SDL_Window* window_ = nullptr;
  std::unique_ptr<CanvasSurface> surface_;
  std::shared_ptr<detail::AudioDevice> audio_;
  detail::SdlPads pads_;
  WindowEvents events_;
  std::string caption_;
  int boxes_ = 0;
  bool closed_ = false;
};

}  // namespace

std::unique_ptr<WebBackend> CreateWebBackend(int width, int height) {
  return std::make_unique<Page>(width, height);
}

}  // namespace platform
