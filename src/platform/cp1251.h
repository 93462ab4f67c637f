#pragma once
// The game's texts are byte strings in code page 1251. Sources are UTF-8; the literal
// suffix _cp turns a UTF-8 literal into its 1251 bytes at compile time:
//   DrawTextLine(-400, 0, "итоги боя "_cp);
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// The 1251 byte of one Unicode code point, or 0 when the code page has none.
constexpr unsigned char CodePointTo1251(char32_t cp) {
  if (cp < 0x80) return static_cast<unsigned char>(cp);
  if (cp >= 0x0410 && cp <= 0x044F) return static_cast<unsigned char>(cp - 0x0410 + 0xC0);
  switch (cp) {
    case 0x0401:
      return 0xA8;  // Ё
    case 0x0451:
      return 0xB8;  // ё
    case 0x00AB:
      return 0xAB;  // «
    case 0x00BB:
      return 0xBB;  // »
    case 0x2116:
      return 0xB9;  // №
    case 0x2014:
      return 0x97;  // —
    case 0x2013:
      return 0x96;  // –
    case 0x00A0:
      return 0xA0;
    default:
      return 0;
  }
}

// Decodes UTF-8 into 1251; a character the code page lacks becomes '?'.
constexpr std::size_t Utf8To1251(std::string_view utf8, char* out) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    auto b = static_cast<unsigned char>(utf8[i]);
    char32_t cp = b;
    std::size_t len = 1;
    if (b >= 0xF0) {
      cp = b & 0x07;
      len = 4;
    } else if (b >= 0xE0) {
      cp = b & 0x0F;
      len = 3;
    } else if (b >= 0xC0) {
      cp = b & 0x1F;
      len = 2;
    }
    for (std::size_t k = 1; k < len && i + k < utf8.size(); ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    i += len;
    unsigned char c = CodePointTo1251(cp);
    out[n++] = static_cast<char>(c == 0 && cp != 0 ? '?' : c);
  }
  return n;
}

template <std::size_t N>
struct Cp1251Literal {
  char bytes[N]{};
  std::size_t size = 0;
  consteval Cp1251Literal(const char (&utf8)[N]) {
    size = Utf8To1251(std::string_view(utf8, N - 1), bytes);
  }
  constexpr std::string_view view() const { return {bytes, size}; }
};

// Runtime conversions, for file names, messages and the sim tool.
std::string Utf8To1251(std::string_view utf8);
std::string Cp1251ToUtf8(std::string_view text);
// Lower case of one 1251 byte: Latin A-Z and Cyrillic А-Я (and Ё).
unsigned char Lower1251(unsigned char c);

}  // namespace platform

template <platform::Cp1251Literal L>
constexpr std::string_view operator""_cp() {
  return L.view();
}
