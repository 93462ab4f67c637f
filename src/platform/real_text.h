#pragma once
// Real numbers to and from text, never through the locale: std::to_chars and std::from_chars
// where the C++ library has them for floating point, and the C library's correctly rounded
// conversions where it has not (the browser's libc++ 13), read to the same grammar.
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <system_error>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 170000
#define IRVENTA_REAL_CHARCONV 0
#else
#define IRVENTA_REAL_CHARCONV 1
#endif

namespace platform {

// The whole of `text` as a number, as std::from_chars reads one: an optional '-', digits with
// an optional point, an optional exponent (no '+' in front, no blanks, no hexadecimal). False
// when any of it is not part of the number.
inline bool ReadReal(std::string_view text, double& value) {
#if IRVENTA_REAL_CHARCONV
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size();
#else
  if (text.empty() || text.find_first_of("xX \t\n\v\f\r") != std::string_view::npos) return false;
  if (text.front() == '+' || (text.front() == '-' && text.size() > 1 && text[1] == '+'))
    return false;
  const std::string copy(text);
  char* end = nullptr;
  value = std::strtod(copy.c_str(), &end);
  return end == copy.c_str() + copy.size();
#endif
}

// The shortest text that reads back as `value`.
inline std::string ShowReal(double value) {
  char text[64];
#if IRVENTA_REAL_CHARCONV
  const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
  return std::string(text, end);
#else
  for (int digits = 1; digits <= 17; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    if (std::strtod(text, nullptr) == value) break;
  }
  return text;
#endif
}

}  // namespace platform
