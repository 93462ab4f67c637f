#include "platform/backend.h"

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

}  // namespace platform
