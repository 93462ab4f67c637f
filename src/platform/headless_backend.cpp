// The backend without a window: a software surface, a virtual clock, recorded sound and
// collected error reports, for the tests and the sim tool.
#include <iostream>

#include "platform/backend.h"
#include "platform/detail/wav_length.h"

namespace platform {

namespace {

// What the backend and its channels share; channels may outlive the backend.
struct HeadlessShared {
  // The one time source for the scheduler and the channels, so sound lengths and timers agree.
  VirtualClock clock;
  std::vector<SoundEvent> sound_log;
  void Log(const std::string& path, const char* what) {
    sound_log.push_back({clock.NowMs(), path, what});
  }
};

// A channel that plays nothing but knows, from the file's length and the virtual clock, whether
// its sound would still be heard.
class HeadlessChannel : public SoundChannel {
 public:
  explicit HeadlessChannel(std::shared_ptr<HeadlessShared> shared) : shared_(std::move(shared)) {}

  // Replaces whatever was loaded, without logging a stop or close for it. The channel counts as
  // open only once the length has been read.
  void Load(const std::string& path) override {
    Reset();
    path_ = path;
    length_ = detail::ReadWavLength(path);
    open_ = true;
    shared_->Log(path_, "load");
  }

  void Play() override {
    if (!open_) return;
    // Playing a sound that is still heard does not restart it; only the log shows the call.
    if (Sounding()) {
      shared_->Log(path_, "continue");
      return;
    }
    // A sound stopped part-way goes on from where it was halted; one that ran to its end, or
    // never started, plays from the start.
    const bool resume = !playing_ && position_ms_ > 0 && length_.SoundingAfter(position_ms_);
    if (!resume) position_ms_ = 0;
    // The start is set back by the part already heard: halted at 300 ms and resumed at clock 1000,
    // it counts as started at 700, so Elapsed goes on from 300.
    started_ms_ = shared_->clock.NowMs() - position_ms_;
    playing_ = true;
    shared_->Log(path_, resume ? "resume" : "play");
  }

  void Stop() override {
    if (!open_) return;
    // Taken only while playing, so a second Stop keeps the first halt position instead of counting
    // the silence since.
    if (playing_) position_ms_ = Elapsed();
    playing_ = false;
    shared_->Log(path_, "stop");
  }

  void Close() override {
    if (!open_) return;
    // Logged before Reset, while the channel is still open. Reset leaves path_ alone, so Path
    // still names the last file after a close.
    shared_->Log(path_, "close");
    Reset();
  }

  bool Sounding() const override { return playing_ && length_.SoundingAfter(Elapsed()); }
  const std::string& Path() const override { return path_; }

 private:
  // Means something only while playing_ is set, as started_ms_ is not cleared by Stop or Reset.
  int64_t Elapsed() const { return shared_->clock.NowMs() - started_ms_; }
  void Reset() {
    open_ = playing_ = false;
    position_ms_ = 0;
    length_ = {};
  }

  std::shared_ptr<HeadlessShared> shared_;
  std::string path_;
  detail::WavLength length_;
  bool open_ = false;
  bool playing_ = false;
  int64_t started_ms_ = 0;
  int64_t position_ms_ = 0;  // where a stopped sound was halted
};

// Stands in for the window: tests push input through the Send methods, move time with Wait or
// Advance, and read back Messages and SoundLog. Handlers left empty in the WindowEvents are
// skipped.
class Headless : public HeadlessBackend {
 public:
  Headless(int width, int height, FrameDrawing drawing)
      : shared_(std::make_shared<HeadlessShared>()),
        surface_(CreateSoftwareSurface(width, height, drawing)),
        scheduler_(shared_->clock) {
    // Work the scheduler dispatches runs through Guarded, as the window's event handlers do.
    scheduler_.Dispatch = [this](const std::function<void()>& fn) { Guarded(fn); };
  }

  Surface& Draw() override { return *surface_; }
  Scheduler& Timers() override { return scheduler_; }
  std::unique_ptr<SoundChannel> NewSoundChannel() override {
    return std::make_unique<HeadlessChannel>(shared_);
  }

  void SetCaption(const std::string& utf8) override { caption_ = utf8; }
  void SetPosition(int, int) override {}
  // The caption goes only to the error stream; Messages returns the bare text.
  void ReportError(const std::string& utf8) override {
    messages_.push_back(utf8);
    std::cerr << (caption_.empty() ? "" : caption_ + ": ") << utf8 << '\n';
  }

  void SetEvents(WindowEvents events) override { events_ = std::move(events); }
  std::optional<int64_t> Turn() override {
    if (closed_) return std::nullopt;
    scheduler_.RunDue();
    // Checked again because a callback run by RunDue may have called RequestClose; the empty
    // result then ends the loop in this turn.
    if (closed_) return std::nullopt;
    return UntilNextDue(scheduler_, shared_->clock.NowMs());
  }
  // Moves the clock alone; the scheduler is asked for due work at the next Turn.
  void Wait(int64_t ms) override { shared_->clock.Advance(ms); }
  void RequestClose() override {
    if (closed_) return;
    // Set before the handler runs, so a handler that requests the close again returns at once and
    // Close is called a single time.
    closed_ = true;
    if (events_.Close) Guarded(events_.Close);
  }
  bool Closed() const override { return closed_; }

  VirtualClock& Clock() override { return shared_->clock; }
  void Advance(int64_t ms) override {
    // The scheduler takes a moment, not a span: Advance(50) at clock 200 asks for 250.
    scheduler_.AdvanceTo(shared_->clock, shared_->clock.NowMs() + ms);
  }
  void SetActive(bool active) override {
    scheduler_.SetActive(active);
    if (events_.Focus) Guarded([&] { events_.Focus(active); });
  }
  void SendKeyDown(int key) override {
    // Goes straight to the handler, past the counts in PadInput, so two calls give two key-downs.
    if (events_.KeyDown) Guarded([&] { events_.KeyDown(key); });
  }
  void SendKeyUp(int key) override {
    if (events_.KeyUp) Guarded([&] { events_.KeyUp(key); });
  }
  void SendChar(char ch) override {
    if (events_.KeyPress) Guarded([&] { events_.KeyPress(ch); });
  }
  void SendPadButton(int pad, PadButton button, bool down) override {
    // Asked afresh at each button event, since the mode picks the key. A missing callback counts
    // as false.
    const bool in_battle = events_.InBattle && events_.InBattle();
    const bool in_name_entry = events_.InNameEntry && events_.InNameEntry();
    DeliverKeys(events_, pads_.Button(pad, button, down, in_battle, in_name_entry));
  }
  void SendPadAxis(int pad, PadAxis axis, int value) override {
    DeliverKeys(events_, pads_.Axis(pad, axis, value));
  }
  void SendPadRemoved(int pad) override { DeliverKeys(events_, pads_.Removed(pad)); }
  const std::vector<std::string>& Messages() const override { return messages_; }
  const std::vector<SoundEvent>& SoundLog() const override { return shared_->sound_log; }

 private:
  // Must stay declared before scheduler_, which is constructed with the clock inside it.
  std::shared_ptr<HeadlessShared> shared_;
  std::unique_ptr<Surface> surface_;
  Scheduler scheduler_;
  WindowEvents events_;
  PadInput pads_;
  std::string caption_;
  std::vector<std::string> messages_;
  bool closed_ = false;
};

}  // namespace

std::unique_ptr<HeadlessBackend> CreateHeadlessBackend(int width, int height,
                                                       FrameDrawing drawing) {
  return std::make_unique<Headless>(width, height, drawing);
}

}  // namespace platform
