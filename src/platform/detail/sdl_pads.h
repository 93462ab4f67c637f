#pragma once
// The game controllers SDL has opened, in the desktop's window and in the browser's page alike:
// their events become the keys they stand for (platform/gamepad.h), so the game and a replay
// never see a pad.
#include <SDL.h>

#include <map>
#include <optional>
#include <vector>

#include "platform/gamepad.h"

namespace platform::detail {

class SdlPads {
 public:
  SdlPads() = default;
  ~SdlPads() { Stop(); }
  SdlPads(const SdlPads&) = delete;
  SdlPads& operator=(const SdlPads&) = delete;

  // Looking for controllers reads the system's input devices (milliseconds): the window does
  // it once its first picture is out. Without them the game goes on with the keyboard alone.
  void Start();
  // Every pad closed and the search ended; the window does it before SDL's video goes.
  void Stop();
  bool Any() const { return !pads_.empty(); }
  // The keys a controller's event stands for, with what the game shows now; nothing for an
  // event that is no controller's.
  std::optional<std::vector<KeyEvent>> Keys(const SDL_Event& event, bool in_battle,
                                            bool in_name_entry);

 private:
  bool started_ = false;
  std::map<SDL_JoystickID, SDL_GameController*> pads_;
  PadInput input_;
};

}  // namespace platform::detail
