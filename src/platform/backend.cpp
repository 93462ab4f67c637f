/*
 * Keeps a handler's exception from ending the loop, bounds its wait, and delivers gamepad events
 * through keyboard handlers.
 */
#include "platform/backend.h"

#include <algorithm>
#include <exception>

#include "platform/error.h"

namespace platform {

void Backend::Guarded(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const Error& e) {
    ReportError(e.what());
  } catch (const std::exception& e) {
    ReportError(e.what());
  }
}

int64_t Backend::UntilNextDue(const Scheduler& timers, int64_t now) {
  const std::optional<int64_t> due = timers.NextDue();
  if (!due) return IdleTurnMs;
  // An overdue timer gives 0: due 90 at now 100 is -10 before the clamp.
  return std::clamp<int64_t>(*due - now, 0, IdleTurnMs);
}

void Backend::DeliverKeys(const WindowEvents& events, const std::vector<KeyEvent>& keys) {
  for (const KeyEvent& k : keys) {
    const auto& to = k.What == KeyEvent::Down ? events.KeyDown : events.KeyUp;
    // Tested first because `to` holds KeyUp for a Char too; without KeyPress the character is
    // dropped.
    if (k.What == KeyEvent::Char) {
      if (events.KeyPress) Guarded([&] { events.KeyPress(static_cast<char>(k.Key)); });
    } else if (to) {
      Guarded([&] { to(k.Key); });
    }
  }
}

}  // namespace platform
