#pragma once
#include <string>

#include "platform/backend.h"
#include "replay/names.h"

namespace sim {

// The state as JSON: the scalars, the alive enemies, every live sprite in draw order, the
// letters grouped into lines, the sound log and the messages.
std::string DumpState(const Names& names, const platform::DrivenBackend& backend);

}  // namespace sim
