#pragma once
// Internal to the platform library: which renderer the window tries first.
#include <string>

namespace platform::detail {

// Whether the window tries an accelerated renderer first: when SDL_RENDER_DRIVER names one
// (`driver_hint`), or when the machine has a GPU render node (renderD* in `dri_dir`).
// Otherwise the software renderer is made straight away.
bool WantsAcceleratedRenderer(const char* driver_hint, const std::string& dri_dir);

}  // namespace platform::detail
