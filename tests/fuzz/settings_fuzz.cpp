// Arbitrary bytes as the settings file "tovek.cfg", read by ReadSettings in a scratch working
// directory: the setting is the first line, whole and without its line break, and the reader
// never crashes or runs past the file.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "files/settings.h"
#include "platform/error.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const auto dir = std::filesystem::temp_directory_path() /
                   ("irventa-fuzz-settings-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::filesystem::current_path(dir);
  static const std::filesystem::path scratch = dir;
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::ofstream("tovek.cfg", std::ios::binary | std::ios::trunc) << bytes;
  std::string setting;
  try {
    setting = ReadSettings();
  } catch (const platform::Error&) {
    std::abort();  // a file that is there and readable is never an error
  }
  const std::size_t end = bytes.find_first_of("\r\n");
  if (setting != bytes.substr(0, end)) std::abort();
  return 0;
}
