#pragma once
// The window and everything behind it: the drawing surface, the timers' scheduler, the sound
// device, keys and error reports. Two backends: SDL2 (the game's window) and headless (tests
// and the sim tool: software surface, virtual clock, recorded sound, collected errors).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/gamepad.h"
#include "platform/keymap.h"
#include "platform/scaling.h"
#include "platform/sound_channel.h"
#include "platform/surface.h"
#include "platform/timer.h"

namespace platform {

// What the window tells the game. Key codes are the VirtualKey values (auto-repeat included);
// typed characters are Enter 13, Esc 27, Backspace 8 and printable ASCII.
// The longest wait between two turns when no timer is due (input ends a wait at once anyway).
inline constexpr int64_t IdleTurnMs = 500;

struct WindowEvents {
  std::function<void(int key)> KeyDown;
  std::function<void(int key)> KeyUp;
  std::function<void(char ch)> KeyPress;
  std::function<void()> Close;  // the window is closing (FormClose)
  // The window became the active application (true) or stopped being it (false).
  std::function<void(bool active)> Focus;
  // F11 or Alt+Enter put the window on the whole screen (true) or back (false); the game
  // never sees those keys.
  std::function<void(bool fullscreen)> Fullscreen;
  // Whether a battle is being fought: a gamepad's Start is "p" then, Enter otherwise.
  std::function<bool()> InBattle;
  // Whether the name prompt is asking: a gamepad picks letters then.
  std::function<bool()> InNameEntry;
};

class Backend {
 public:
  virtual ~Backend() = default;

  virtual Surface& Draw() = 0;
  virtual Scheduler& Timers() = 0;
  virtual std::unique_ptr<SoundChannel> NewSoundChannel() = 0;

  // Window settings: the surface's size is fixed; the window shows it scaled to its own size.
  virtual void SetCaption(const std::string& utf8) = 0;
  virtual void SetPosition(int left, int top) = 0;

  // A message box with the window's caption, and a line on stderr (headless: collected).
  virtual void ReportError(const std::string& utf8) = 0;

  // Runs fn, reporting a platform::Error (or any std::exception) it throws; the event loop
  // wraps every handler in it.
  void Guarded(const std::function<void()>& fn);

  // Where the window's events go; set before the loop runs.
  virtual void SetEvents(WindowEvents events) = 0;
  // One turn of the loop, never blocking: the window's waiting events handled, then every
  // timer due fired (the frame among them). Returns how many milliseconds remain until the
  // next turn is due (the next timer's due time, IdleTurnMs at most), or nothing once the run
  // is over (the window closed). The headless backend has no events: it fires what is due at
  // its virtual clock's now.
  virtual std::optional<int64_t> Turn() = 0;
  // Between turns, the front end's wait: at most `ms`, or until the window has input. The
  // window uses the time to read waiting sound samples and sleeps on its connection; the
  // headless backend moves its virtual clock on by `ms`.
  virtual void Wait(int64_t ms) = 0;
  // Closes the window: Close is delivered, and the next turn says the run is over.
  virtual void RequestClose() = 0;
  virtual bool Closed() const = 0;

 protected:
  // The milliseconds from `now` until the scheduler's next due timer, 0 .. IdleTurnMs.
  static int64_t UntilNextDue(const Scheduler& timers, int64_t now);
  // Delivers what a gamepad did as the keyboard would, each event through Guarded.
  void DeliverKeys(const WindowEvents& events, const std::vector<KeyEvent>& keys);
};

// Everything a headless backend records, for the sim tool and the tests.
struct SoundEvent {
  int64_t TimeMs;
  std::string Path;
  // "load", "play" (started from the start), "continue" (still sounding, left alone),
  // "resume" (stopped part-way, goes on from there), "stop", "close"
  std::string What;
};

// A backend driven from outside on a virtual clock: the headless one, and the window while it
// shows a replay.
class DrivenBackend : public Backend {
 public:
  virtual VirtualClock& Clock() = 0;
  // Advances the virtual clock, firing every timer due on the way.
  virtual void Advance(int64_t ms) = 0;
  virtual void SetActive(bool active) = 0;
  // Delivers input as the window would (each through Guarded).
  virtual void SendKeyDown(int key) = 0;
  virtual void SendKeyUp(int key) = 0;
  virtual void SendChar(char ch) = 0;
  // A text typed as the window's text input gives it, each character through SendChar.
  virtual void SendText(const std::string& utf8) {
    for (char ch : TypedCharsOfText(utf8.c_str())) SendChar(ch);
  }
  // A gamepad as SDL would report it (pad: its instance number), through the window's mapping.
  virtual void SendPadButton(int pad, PadButton button, bool down) = 0;
  virtual void SendPadAxis(int pad, PadAxis axis, int value) = 0;
  virtual void SendPadRemoved(int pad) = 0;
  virtual const std::vector<std::string>& Messages() const = 0;
  virtual const std::vector<SoundEvent>& SoundLog() const = 0;
  // The viewer has ended the run (Esc or the close box during a replay in the window).
  virtual bool Interrupted() const { return false; }
};

class HeadlessBackend : public DrivenBackend {};

// What a recording is told of a window's loop. The loop's clock stands still during each
// dispatch, so every handler of one dispatch sees the same time, `now`; `retimed` says that a
// due time was taken from the clock during it (Scheduler::Retimings moved), so that a replay
// must run it at exactly that time.
struct LoopInput {
  enum class Kind { KeyDown, KeyUp, Char, Focus, Close };
  Kind What;
  int Value = 0;  // the key code, the character, or 1 / 0 for focus gained / lost
};
class LoopObserver {
 public:
  virtual ~LoopObserver() = default;
  // A batch of timer ticks (at least one fired) at `now`.
  virtual void Ticks(int64_t now, bool retimed) = 0;
  // An input delivered to the game at `now`.
  virtual void Input(int64_t now, const LoopInput& input, bool retimed) = 0;
};

// The window at the surface's size times window.Scale (the surface itself keeps its size), or
// on the whole screen; the window manager may resize it.
std::unique_ptr<Backend> CreateSdlBackend(int width, int height, WindowMode window = {});
// The window with its loop recorded: the clock stands at 0 until the loop starts (the start-up
// sees the time a replay sees) and stands still during each dispatch.
std::unique_ptr<Backend> CreateRecordedSdlBackend(int width, int height, LoopObserver& recorder,
                                                  WindowMode window = {});
// The window showing a replay: its timers run on a virtual clock that a script advances, each
// tick waiting for its time on the wall clock; keys reach the game only from the script, and
// Esc or the close box ends the replay (Interrupted).
std::unique_ptr<DrivenBackend> CreateReplaySdlBackend(int width, int height,
                                                      WindowMode window = {});
std::unique_ptr<HeadlessBackend> CreateHeadlessBackend(int width, int height,
                                                       FrameDrawing drawing = FrameDrawing::Whole);

}  // namespace platform
