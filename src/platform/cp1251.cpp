/*
 * Converts whole strings between UTF-8 and code page 1251 at run time; the header's tables serve
 * the encoding direction.
 */
#include "platform/cp1251.h"

namespace platform {

std::string Utf8To1251(std::string_view utf8) {
  // Every character takes at least one UTF-8 byte and gives exactly one 1251 byte, so the input's
  // size is enough.
  std::string out(utf8.size(), '\0');
  out.resize(Utf8To1251(utf8, out.data()));
  return out;
}

std::string Cp1251ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  for (unsigned char c : text) {
    char32_t cp = c;
    if (c >= 0xC0)
      cp = 0x0410 + (c - 0xC0);
    else if (c == 0xA8)
      cp = 0x0401;
    else if (c == 0xB8)
      cp = 0x0451;
    else if (c == 0xAB)
      cp = 0x00AB;
    else if (c == 0xBB)
      cp = 0x00BB;
    else if (c == 0xB9)
      cp = 0x2116;
    else if (c == 0x97)
      cp = 0x2014;
    else if (c == 0x96)
      cp = 0x2013;
    else if (c == 0xA0)
      cp = 0x00A0;
    else if (c >= 0x80)
      cp = '?';
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      // Two-byte form: byte 0xC0 became U+0410 above and goes out as 0xD0 0x90.
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return out;
}

unsigned char Lower1251(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
  // The capitals lie 32 below their small letters, so 0xC0 gives 0xE0; Ё stands outside that run.
  if (c >= 0xC0 && c <= 0xDF) return static_cast<unsigned char>(c + 32);
  if (c == 0xA8) return 0xB8;
  return c;
}

}  // namespace platform
