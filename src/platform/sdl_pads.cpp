/*
 * Keeps opened game controllers in pads_, keyed by joystick instance id, and hands their button,
 * left stick and removal events to input_, which answers with key events.
 */
#include "platform/detail/sdl_pads.h"

namespace platform::detail {

void SdlPads::Stop() {
  // Pads are closed while their subsystem still runs; a second Stop finds nothing to do.
  for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
  pads_.clear();
  if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  started_ = false;
}

void SdlPads::Start() {
  // SDL counts subsystem inits, so started_ pairs each success with one quit; after a failure the
  // next call tries again.
  if (!started_) started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

// nullopt marks an event type not handled here; an empty list, a handled one without keys.
std::optional<std::vector<KeyEvent>> SdlPads::Keys(const SDL_Event& event, bool in_battle,
                                                   bool in_name_entry) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
      // Here `which` is a device index; in the other events it is the instance id.
      if (SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which))
        pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
      return std::vector<KeyEvent>{};
    case SDL_CONTROLLERDEVICEREMOVED: {
      std::vector<KeyEvent> keys;
      if (auto it = pads_.find(event.cdevice.which); it != pads_.end()) {
        keys = input_.Removed(it->first);
        SDL_GameControllerClose(it->second);
        pads_.erase(it);
      }
      return keys;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (event.cbutton.button >= PadButtonCount) return std::vector<KeyEvent>{};
      return input_.Button(event.cbutton.which, static_cast<PadButton>(event.cbutton.button),
                           event.type == SDL_CONTROLLERBUTTONDOWN, in_battle, in_name_entry);
    case SDL_CONTROLLERAXISMOTION:
      if (event.caxis.axis != SDL_CONTROLLER_AXIS_LEFTX &&
          event.caxis.axis != SDL_CONTROLLER_AXIS_LEFTY)
        return std::vector<KeyEvent>{};
      return input_.Axis(event.caxis.which, static_cast<PadAxis>(event.caxis.axis),
                         event.caxis.value);
    default:
      return std::nullopt;
  }
}

}  // namespace platform::detail
