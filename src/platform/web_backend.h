#pragma once
// The game in a browser page (the emscripten build only): the page's canvas, its keys, pads and
// focus through SDL, the game's mixer over Web Audio, and timers on the page's clock. The page
// never blocks: the front end calls Turn, which does what is due and says when to call it again.
#include <memory>

#include "platform/backend.h"

namespace platform {

class WebBackend : public Backend {
 public:
  // One turn: the waiting events handled, every due timer fired, and the samples of waiting
  // sounds read while time is left. Returns the milliseconds until the next turn is due.
  virtual int Turn() = 0;
  // The page's fullscreen changed (F11 and Alt+Enter ask the page for it in their key handler).
  virtual void FullscreenChanged(bool on) = 0;
  // An error box is up in the page; the game waits until its OK is pressed.
  virtual bool ShowingError() const = 0;
  virtual void ErrorDismissed() = 0;
};

// The page's canvas (#canvas) showing the width x height picture.
std::unique_ptr<WebBackend> CreateWebBackend(int width, int height);

}  // namespace platform
