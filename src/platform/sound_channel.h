#pragma once
// One sound player holding one file.
#include <memory>
#include <string>

namespace platform {

class SoundChannel {
 public:
  virtual ~SoundChannel() = default;
  // Opens the file (closing what was open first). Throws Error with the device's text when the
  // file cannot be opened or read.
  virtual void Load(const std::string& path) = 0;
  // Ended (or never started): rewind and play once. Still sounding: let it go on.
  virtual void Play() = 0;
  // Halts playback where it is.
  virtual void Stop() = 0;
  // Releases the file.
  virtual void Close() = 0;
  virtual bool Sounding() const = 0;
  virtual const std::string& Path() const = 0;
};

}  // namespace platform
