// Writing PNG files without any library: the game's own shots (a replay's `shot`), the sim's
// and the tools'. The pixels go out as 8-bit RGBA, deflated with the fixed codes and a greedy
// match search, which keeps a game picture's large even areas small.
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/dxg.h"
#include "platform/error.h"
#include "platform/surface.h"

namespace platform {

namespace {

// To go on from earlier data, pass its result as crc: the inversion on entry undoes the one on
// return.
uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      // Eight single-bit steps with the reflected CRC-32 polynomial, worked out once per byte
      // value so that the loop below takes a whole byte at a time.
      for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  crc = ~crc;
  for (size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

uint32_t Adler32(const std::vector<uint8_t>& data) {
  // Since a starts at 1, empty data gives 1; the single byte 97 makes both sums 98, so the result
  // is 0x00620062.
  uint32_t a = 1, b = 0;
  size_t i = 0;
  while (i < data.size()) {
    // 5552 bytes is the most that cannot overflow b before it is reduced.
    const size_t end = std::min(data.size(), i + 5552);
    for (; i < end; ++i) {
      a += data[i];
      b += a;
    }
    a %= 65521;
    b %= 65521;
  }
  return b << 16 | a;
}

// Bits go out least significant first, as deflate packs them.
class BitWriter {
 public:
  explicit BitWriter(std::vector<uint8_t>& out) : out_(out) {}
  void Bits(uint32_t value, int count) {
    // The value must have no bits above count, or they would spoil the ones that follow. Bits(1,
    // 1) and then Bits(1, 2) leave binary 011 with three bits used.
    buffer_ |= static_cast<uint64_t>(value) << used_;
    used_ += count;
    while (used_ >= 8) {
      out_.push_back(static_cast<uint8_t>(buffer_));
      buffer_ >>= 8;
      used_ -= 8;
    }
  }
  // A Huffman code is sent from its most significant bit.
  void Code(uint32_t code, int length) {
    uint32_t reversed = 0;
    // Bits sends the low bit first, so the code is mirrored: 110 of length 3 goes in as 011.
    for (int i = 0; i < length; ++i) reversed |= ((code >> i) & 1) << (length - 1 - i);
    Bits(reversed, length);
  }
  void Flush() {
    // Fills the last byte with zero bits; without this, up to seven bits of the final code would
    // stay in the buffer.
    if (used_ > 0) Bits(0, 8 - used_);
  }

 private:
  std::vector<uint8_t>& out_;
  uint64_t buffer_ = 0;
  int used_ = 0;
};

// The fixed literal/length code of deflate.
void Symbol(BitWriter& w, int symbol) {
  // Literals are 0 to 255, 256 ends the block and lengths start at 257. Literal 200, for example,
  // becomes 0x190 + 56 = 0x1C8 in nine bits.
  if (symbol < 144)
    w.Code(0x30 + symbol, 8);
  else if (symbol < 256)
    w.Code(0x190 + symbol - 144, 9);
  else if (symbol < 280)
    w.Code(symbol - 256, 7);
  else
    w.Code(0xC0 + symbol - 280, 8);
}

// Entry l is the shortest length that symbol 257 + l stands for; the extra bits carry the rest.
// 258 has an entry of its own without extra bits.
constexpr std::array<int, 29> kLengthBase = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                             15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                             67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<int, 29> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                              2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<int, 30> kDistanceBase = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<int, 30> kDistanceExtra = {0, 0, 0,  0,  1,  1,  2,  2,  3,  3,
                                                4, 4, 5,  5,  6,  6,  7,  7,  8,  8,
                                                9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

void Match(BitWriter& w, int length, int distance) {
  // The length must be 3 to 258 and the distance 1 to 32768, or a search would run off its table.
  // Length 20 stops at base 19, l = 12: symbol 269 and the value 1 in two extra bits. Distance 10
  // stops at base 9, d = 6, again with 1 in two bits.
  int l = 28;
  while (kLengthBase[l] > length) --l;
  Symbol(w, 257 + l);
  w.Bits(length - kLengthBase[l], kLengthExtra[l]);
  int d = 29;
  while (kDistanceBase[d] > distance) --d;
  w.Code(d, 5);
  w.Bits(distance - kDistanceBase[d], kDistanceExtra[d]);
}

// One final block with the fixed codes. Each place looks for a repeat at the last place its
// first three bytes were seen, one pixel back and one row back, and takes the longest.
std::vector<uint8_t> Deflate(const std::vector<uint8_t>& data, size_t row) {
  constexpr size_t kWindow = 32768, kMaxLength = 258, kHashBits = 15;
  std::vector<uint8_t> out;
  out.reserve(data.size() / 8 + 64);
  BitWriter w(out);
  w.Bits(1, 1);  // the last block
  w.Bits(1, 2);  // fixed codes
  // Holds the last position for each hash, -1 for none. Two different triples may share a slot,
  // which does no harm because length_at compares the bytes themselves.
  std::vector<int64_t> last(size_t{1} << kHashBits, -1);
  // Reads three bytes, so each caller first checks that i + 3 stays within the data.
  auto hash = [&](size_t i) {
    const uint32_t v = data[i] | data[i + 1] << 8 | data[i + 2] << 16;
    return (v * 2654435761u) >> (32 - kHashBits);
  };
  // The match may run past i into the bytes it is itself producing, which deflate allows: a
  // stretch of one colour becomes one pixel and then matches at distance 4.
  auto length_at = [&](size_t i, size_t from) {
    const size_t most = std::min(kMaxLength, data.size() - i);
    size_t n = 0;
    while (n < most && data[from + n] == data[i + n]) ++n;
    return n;
  };
  size_t i = 0;
  while (i < data.size()) {
    size_t best = 0, distance = 0;
    if (i + 3 <= data.size()) {
      const int64_t seen = last[hash(i)];
      // The row passed in counts the filter byte, so one row back is the same column. An empty
      // slot gives 0 and is skipped, and on a tie the earlier candidate stays.
      for (const size_t back : {size_t{4}, row, seen >= 0 ? i - static_cast<size_t>(seen) : 0}) {
        if (back == 0 || back > i || back > kWindow) continue;
        const size_t n = length_at(i, i - back);
        if (n > best) best = n, distance = back;
      }
    }
    // Deflate has no match shorter than 3, so the byte goes out as a literal.
    if (best < 3) {
      if (i + 3 <= data.size()) last[hash(i)] = static_cast<int64_t>(i);
      Symbol(w, data[i++]);
      continue;
    }
    Match(w, static_cast<int>(best), static_cast<int>(distance));
    // The places inside the match are recorded too, so that later repeats can start at them; the
    // loop also moves i past the match.
    for (const size_t end = i + best; i < end; ++i)
      if (i + 3 <= data.size()) last[hash(i)] = static_cast<int64_t>(i);
  }
  // The end-of-block symbol, without which a decoder would read on into the padding.
  Symbol(w, 256);
  w.Flush();
  return out;
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  // Highest byte first, as both PNG and the zlib checksum want it.
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

void Chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
  Put32(out, static_cast<uint32_t>(data.size()));
  // Taken after the length is written, because the CRC covers the type and the data but not the
  // length.
  const size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  Put32(out, Crc32(out.data() + start, out.size() - start));
}

std::vector<uint8_t> EncodePng(int width, int height, const std::vector<uint8_t>& rgba) {
  const size_t stride = static_cast<size_t>(width) * 4;
  // Every row starts with its filter, none.
  std::vector<uint8_t> raw;
  raw.reserve((stride + 1) * height);
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);
    raw.insert(raw.end(), rgba.begin() + y * stride, rgba.begin() + (y + 1) * stride);
  }
  // The zlib header: deflate with a 32 KB window, matching kWindow. Read as one number, 0x7801 is
  // a multiple of 31, as zlib demands.
  std::vector<uint8_t> zlib = {0x78, 0x01};
  const std::vector<uint8_t> deflated = Deflate(raw, stride + 1);
  zlib.insert(zlib.end(), deflated.begin(), deflated.end());
  // The checksum is of the rows before compression, filter bytes included.
  Put32(zlib, Adler32(raw));

  std::vector<uint8_t> header;
  Put32(header, static_cast<uint32_t>(width));
  Put32(header, static_cast<uint32_t>(height));
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter set, plain
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Chunk(png, "IHDR", header);
  Chunk(png, "IDAT", zlib);
  Chunk(png, "IEND", {});
  return png;
}

}  // namespace

void WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
  // EncodePng copies rows by width and height without checking, so a buffer of the wrong size must
  // be stopped here.
  if (width < 1 || height < 1 || rgba.size() != static_cast<size_t>(width) * height * 4)
    throw Error("Cannot write picture \"" + path + "\": the pixels do not fill " +
                std::to_string(width) + " x " + std::to_string(height));
  // Encoded before the file is opened, so a failure while encoding leaves an existing file
  // untouched.
  const std::vector<uint8_t> png = EncodePng(width, height, rgba);
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
  if (!file) throw Error("Cannot write picture \"" + path + "\": " + std::strerror(errno));
  const bool written = std::fwrite(png.data(), 1, png.size(), file.get()) == png.size();
  // Kept now, because building the message may change errno. The close is checked as well, since
  // buffered bytes may fail to reach the disk only then; release() keeps the file from being
  // closed twice.
  const int error = errno;
  if (!written || std::fclose(file.release()) != 0)
    throw Error("Cannot write picture \"" + path + "\": " + std::strerror(written ? errno : error));
}

void Surface::SaveSnapshotPng(const std::string& path) const {
  WritePng(path, Width(), Height(), Snapshot());
}

}  // namespace platform
