#pragma once
// A platform operation that fails (a file that will not open, an image name not in its list)
// throws platform::Error. The event loop catches it around every handler, reports the message
// and goes on with the next event, so the rest of the failed handler is abandoned.
#include <stdexcept>
#include <string>

namespace platform {

class Error : public std::runtime_error {
 public:
  // message: UTF-8, as the user reads it
  explicit Error(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace platform
