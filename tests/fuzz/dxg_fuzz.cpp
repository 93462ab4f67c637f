// Arbitrary bytes into the image-list reader: it must answer with a list or an Error, never
// crash, hang or read out of bounds; and a list it accepts must write back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/dxg.h"
#include "platform/error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  try {
    const auto pictures = platform::ReadDxgBytes(bytes, "fuzz.dxg");
    // The format has one spelling for each list, so what was read writes back unchanged.
    if (platform::WriteDxgBytes(pictures) != bytes) std::abort();
  } catch (const platform::Error&) {
  }
  return 0;
}
