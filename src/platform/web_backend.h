#pragma once
// The game in a browser page (the emscripten build only): the page's canvas, its keys, pads and
// focus through SDL, the game's mixer over Web Audio, and timers on the page's clock. The page
// never blocks: its front end arms the next turn for when Turn says it is due, and Wait only
// reads waiting sound samples in the time given, never sleeping.
#include <memory>

#include "platform/backend.h"

namespace platform {

class WebBackend : public Backend {
 public:
  // The page's fullscreen changed (F11 and Alt+Enter ask the page for it in their key handler).
  virtual void FullscreenChanged(bool on) = 0;
  // Keys or characters wait to be handled by the next turn.
  virtual bool InputWaiting() = 0;
  // An error box is up in the page; the game waits until its OK is pressed.
  virtual bool ShowingError() const = 0;
  virtual void ErrorDismissed() = 0;
};

// The page's canvas (#canvas) showing the width x height picture.
std::unique_ptr<WebBackend> CreateWebBackend(int width, int height);

}  // namespace platform
