// The .dxg image-list format (docs/dxg-format.md).
#include "platform/dxg.h"

#include <SDL.h>
#include <sys/mman.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string_view>

#include "platform/cp1251.h"
#include "platform/error.h"
#include "platform/files.h"

namespace platform {

namespace {

// Turns image lists between bytes and Picture values, checking the fields in both directions so
// that a damaged list ends in an Error and not in a half-built result. Loading whole and loading
// an index run through the same parser, ReadDxg, which walks a Reader strictly forward. An index
// keeps names, sizes and offsets, and ReadPixelsIfNeeded later fetches one picture's pixels
// through ReadDxgPixels. Writing builds the complete byte string before the file is opened, so a
// refused picture leaves an existing file untouched.
constexpr char kMagic[4] = {'I', 'D', 'X', 'G'};
constexpr uint16_t kVersion = 1;
constexpr uint32_t kMaxImages = 4096;
// The name's length is stored in a single byte, so this limit cannot grow without changing the
// format.
constexpr size_t kMaxNameBytes = 255;
// Keeps the largest pixel block at 4096 * 4096 * 4 = 67,108,864 bytes, which fits the 32-bit block
// size.
constexpr int kMaxSide = 4096;
constexpr size_t kMaxFileBytes = size_t{256} << 20;
constexpr uint8_t kRawRgba = 0;

[[noreturn]] void FailList(const std::string& file, const std::string& what) {
  throw Error("Error reading image list \"" + file + "\": " + what);
}

constexpr char kTooLarge[] = "the file is larger than 256 MiB";

// Reads the bytes of one file; every failure names the file.
class Reader {
 public:
  // Neither the bytes nor the file name is copied: both must outlive the Reader.
  Reader(std::string_view bytes, const std::string& file) : bytes_(bytes), file_(file) {}

  [[noreturn]] void Fail(const std::string& what) const { FailList(file_, what); }
  size_t Left() const { return bytes_.size() - pos_; }
  size_t Position() const { return pos_; }
  // Compares with what is left instead of adding n to the position, so a huge n cannot overflow.
  // As each read asks here first, pos_ never passes the end and Left() cannot wrap.
  void Need(size_t n, const std::string& where) const {
    if (Left() < n) Fail("the file ends inside " + where);
  }
  uint8_t U8(const std::string& where) {
    Need(1, where);
    return static_cast<uint8_t>(bytes_[pos_++]);
  }
  uint16_t U16(const std::string& where) {
    Need(2, where);
    // Low byte first: 0x34 0x12 gives 0x1234. The casts to uint8_t keep a byte above 0x7F from
    // being sign-extended over the other one.
    const auto v = static_cast<uint16_t>(static_cast<uint8_t>(bytes_[pos_]) |
                                         static_cast<uint8_t>(bytes_[pos_ + 1]) << 8);
    pos_ += 2;
    return v;
  }
  uint32_t U32(const std::string& where) {
    // Two statements, because the order of two calls within one expression is not fixed and the
    // low half comes first in the file.
    uint32_t lo = U16(where);
    uint32_t hi = U16(where);
    return lo | hi << 16;
  }
  // The result points into the Reader's input; whoever keeps it longer than those bytes must copy
  // it.
  std::string_view Bytes(size_t n, const std::string& where) {
    Need(n, where);
    std::string_view v(bytes_.data() + pos_, n);
    pos_ += n;
    return v;
  }

 private:
  std::string_view bytes_;
  const std::string& file_;
  size_t pos_ = 0;
};

// With `offsets`, the pixels are not copied: where each picture's pixels start is noted.
Picture ReadImage(Reader& in, uint32_t number, std::vector<uint64_t>* offsets) {
  const std::string where = "image " + std::to_string(number);
  Picture p;
  const uint8_t name_length = in.U8(where);
  if (name_length == 0) in.Fail(where + " has an empty name");
  p.Name = std::string(in.Bytes(name_length, where));
  // Later messages carry the name beside the number. The picture keeps its name in code page 1251;
  // only the message is in UTF-8.
  const std::string named = where + " ('" + Cp1251ToUtf8(p.Name) + "')";
  p.Width = in.U16(named);
  p.Height = in.U16(named);
  for (int side : {p.Width, p.Height})
    if (side < 1 || side > kMaxSide)
      in.Fail(named + " has a side of " + std::to_string(side) + " pixels, outside 1 to " +
              std::to_string(kMaxSide));
  const uint8_t encoding = in.U8(named);
  if (encoding != kRawRgba)
    in.Fail(named + " has an unknown pixel encoding " + std::to_string(encoding));
  const uint32_t block = in.U32(named);
  // Four bytes a pixel, so 2 x 3 pixels need 24. The sides were checked above, which bounds the
  // product.
  const size_t needed = static_cast<size_t>(p.Width) * p.Height * 4;
  if (block != needed)
    in.Fail(named + " has a pixel block of " + std::to_string(block) + " bytes where " +
            std::to_string(needed) + " are needed");
  // Noted before Bytes moves past the pixels. The input begins at the file's first byte, so the
  // position is also the file offset.
  if (offsets) offsets->push_back(in.Position());
  // Done for an index too: it proves the pixels are all there and moves on to the next image
  // without touching their bytes.
  std::string_view pixels = in.Bytes(needed, named + "'s pixels");
  if (offsets) return p;
  const auto* first = reinterpret_cast<const uint8_t*>(pixels.data());
  p.Rgba.assign(first, first + pixels.size());  // one memcpy
  return p;
}

void PutU16(std::string& out, uint32_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}
void PutU32(std::string& out, uint32_t v) {
  PutU16(out, v & 0xFFFF);
  PutU16(out, v >> 16);
}

std::string Reason() {
  return std::strerror(errno);
}

// With `offsets`, one entry is added for each picture, in the same order, and Rgba stays empty.
std::vector<Picture> ReadDxg(std::string_view bytes, const std::string& name_for_errors,
                             std::vector<uint64_t>* offsets = nullptr) {
  Reader in(bytes, name_for_errors);
  if (bytes.size() > kMaxFileBytes) in.Fail(kTooLarge);
  std::string_view magic = in.Bytes(sizeof kMagic, "the header");
  if (std::memcmp(magic.data(), kMagic, sizeof kMagic) != 0)
    in.Fail("not an image list (wrong signature)");
  const uint16_t version = in.U16("the header");
  if (version != kVersion) in.Fail("unsupported version " + std::to_string(version));
  if (in.U16("the header") != 0) in.Fail("reserved header field is not 0");
  const uint32_t count = in.U32("the header");
  if (count > kMaxImages)
    in.Fail(std::to_string(count) + " images, more than " + std::to_string(kMaxImages));
  std::vector<Picture> pictures;
  // Each image takes at least 14 bytes, so a count the file cannot hold fails before allocating.
  if (count > in.Left() / 14)
    in.Fail("the file ends before its " + std::to_string(count) + " images");
  pictures.reserve(count);
  for (uint32_t i = 1; i <= count; ++i) pictures.push_back(ReadImage(in, i, offsets));
  // The count and the file's length must agree exactly.
  if (in.Left() != 0) in.Fail(std::to_string(in.Left()) + " bytes after the last image");
  return pictures;
}

}  // namespace

std::vector<Picture> ReadDxgBytes(const std::string& bytes, const std::string& name_for_errors) {
  return ReadDxg(bytes, name_for_errors);
}

// Mended: a missing or damaged list is reported with its file name and what is wrong.
std::vector<Picture> ReadDxgFile(const std::string& path) {
  FileStream f = OpenRegularFile(path);
  std::string bytes;
  // A plain file is read in one piece into a buffer of its size (the lists are megabytes of
  // pixels); one that grew since is read on in pieces.
  struct stat status;
  if (fstat(fileno(f.get()), &status) == 0 && S_ISREG(status.st_mode)) {
    const auto size = static_cast<size_t>(status.st_size);
    if (size > kMaxFileBytes) FailList(path, kTooLarge);
    // The spare byte shows whether the file grew: of a 1000-byte file 1001 are asked for, and
    // getting 1000 or fewer means its end was reached.
    std::unique_ptr<char[]> buffer(new char[size + 1]);
    const size_t n = std::fread(buffer.get(), 1, size + 1, f.get());
    if (std::ferror(f.get())) throw Error("Cannot read file \"" + path + "\". " + Reason());
    // A file that shrank comes here too, and the parser reports where it ends. The pictures copy
    // their pixels, so the buffer may go.
    if (n <= size) return ReadDxg(std::string_view(buffer.get(), n), path);
    bytes.assign(buffer.get(), n);
  }
  char chunk[65536];
  for (;;) {
    size_t n = std::fread(chunk, 1, sizeof chunk, f.get());
    bytes.append(chunk, n);
    // A short count means the end or an error; ferror after the loop tells which.
    if (n < sizeof chunk) break;
    if (bytes.size() > kMaxFileBytes) break;  // the reader reports the size
  }
  if (std::ferror(f.get())) throw Error("Cannot read file \"" + path + "\". " + Reason());
  return ReadDxgBytes(bytes, path);
}

DxgIndex IndexDxgFile(const std::string& path) {
  FileStream f = OpenRegularFile(path);
  struct stat status;
  if (fstat(fileno(f.get()), &status) != 0 || !S_ISREG(status.st_mode)) {
    // Not a plain file after all: read whole, the pixels are there at once.
    return DxgIndex{ReadDxgFile(path), {}};
  }
  const auto size = static_cast<size_t>(status.st_size);
  if (size > kMaxFileBytes) FailList(path, kTooLarge);
  DxgIndex index;
  // mmap refuses a length of 0, so the parser gets an empty view and reports the missing header as
  // usual.
  if (size == 0) {
    index.pictures = ReadDxg(std::string_view(), path, &index.offsets);
    return index;
  }
  // Mapped, only the pages holding the names and sizes are read; the pixels stay on disk.
  void* mapped = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fileno(f.get()), 0);
  if (mapped == MAP_FAILED) return DxgIndex{ReadDxgFile(path), {}};
  // Unmaps also when ReadDxg throws. Names are copied out, so no picture points into the mapping
  // afterwards.
  struct Unmap {
    void* at;
    size_t size;
    ~Unmap() { munmap(at, size); }
  } unmap{mapped, size};
  index.pictures =
      ReadDxg(std::string_view(static_cast<const char*>(mapped), size), path, &index.offsets);
  return index;
}

void ReadDxgPixels(const std::string& path, uint64_t offset, const Picture& picture) {
  FileStream f = OpenRegularFile(path);
  const size_t size = static_cast<size_t>(picture.Width) * picture.Height * 4;
  // Filled apart from the picture, so a failed read leaves its Rgba as it was.
  std::vector<uint8_t> pixels(size);
  if (fseeko(f.get(), static_cast<off_t>(offset), SEEK_SET) != 0 ||
      std::fread(pixels.data(), 1, size, f.get()) != size) {
    if (std::ferror(f.get())) throw Error("Cannot read file \"" + path + "\". " + Reason());
    FailList(path, "the file ends inside the pixels of '" + Cp1251ToUtf8(picture.Name) +
                       "' (it changed since the game started)");
  }
  picture.Rgba = std::move(pixels);
}

void ReadPixelsIfNeeded(const Picture& picture) {
  // Every picture has a pixel at least, so empty pixels are pixels not in memory.
  if (picture.Rgba.empty() && picture.Source)
    ReadDxgPixels(*picture.Source, picture.Offset, picture);
}

std::string WriteDxgBytes(const std::vector<Picture>& pictures) {
  auto fail = [](const std::string& what) { throw Error("Cannot write image list: " + what); };
  if (pictures.size() > kMaxImages) fail("more than " + std::to_string(kMaxImages) + " images");
  std::string out(kMagic, sizeof kMagic);
  PutU16(out, kVersion);
  PutU16(out, 0);
  PutU32(out, static_cast<uint32_t>(pictures.size()));
  for (const Picture& p : pictures) {
    const std::string named = "image '" + Cp1251ToUtf8(p.Name) + "'";
    // The reader refuses an empty name, and a length of 256 would be stored in its one byte as 0.
    if (p.Name.empty() || p.Name.size() > kMaxNameBytes)
      fail(named + " needs a name of 1 to 255 bytes");
    if (p.Width < 1 || p.Width > kMaxSide || p.Height < 1 || p.Height > kMaxSide)
      fail(named + " has a side outside 1 to " + std::to_string(kMaxSide) + " pixels");
    const size_t needed = static_cast<size_t>(p.Width) * p.Height * 4;
    // The append below takes `needed` bytes from Rgba, so a shorter vector would be read past its
    // end.
    if (p.Rgba.size() != needed)
      fail(named + " has " + std::to_string(p.Rgba.size()) + " pixel bytes, not " +
           std::to_string(needed));
    // The fields follow in the order ReadImage takes them; the two must change together.
    out += static_cast<char>(p.Name.size());
    out += p.Name;
    PutU16(out, p.Width);
    PutU16(out, p.Height);
    out += static_cast<char>(kRawRgba);
    PutU32(out, static_cast<uint32_t>(needed));
    out.append(reinterpret_cast<const char*>(p.Rgba.data()), needed);
  }
  return out;
}

void WriteDxgFile(const std::string& path, const std::vector<Picture>& pictures) {
  const std::string bytes = WriteDxgBytes(pictures);
  std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "wb"), &std::fclose);
  if (!f) throw Error("Cannot open file \"" + path + "\". " + Reason());
  // Small writes may still sit in the stream's buffer, so the flush brings a full disk to light
  // here; the result of the closing fclose is dropped by the unique_ptr.
  if (std::fwrite(bytes.data(), 1, bytes.size(), f.get()) != bytes.size() ||
      std::fflush(f.get()) != 0)
    throw Error("Cannot write file \"" + path + "\". " + Reason());
}

}  // namespace platform
