// The .dxg image-list format (docs/dxg-format.md) and the PNG helpers.
#include "platform/dxg.h"

#include <SDL.h>
#include <SDL_image.h>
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

constexpr char kMagic[4] = {'I', 'D', 'X', 'G'};
constexpr uint16_t kVersion = 1;
constexpr uint32_t kMaxImages = 4096;
constexpr size_t kMaxNameBytes = 255;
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
  Reader(std::string_view bytes, const std::string& file) : bytes_(bytes), file_(file) {}

  [[noreturn]] void Fail(const std::string& what) const { FailList(file_, what); }
  size_t Left() const { return bytes_.size() - pos_; }
  void Need(size_t n, const std::string& where) const {
    if (Left() < n) Fail("the file ends inside " + where);
  }
  uint8_t U8(const std::string& where) {
    Need(1, where);
    return static_cast<uint8_t>(bytes_[pos_++]);
  }
  uint16_t U16(const std::string& where) {
    Need(2, where);
    uint16_t v = static_cast<uint8_t>(bytes_[pos_]) | static_cast<uint8_t>(bytes_[pos_ + 1]) << 8;
    pos_ += 2;
    return v;
  }
  uint32_t U32(const std::string& where) {
    uint32_t lo = U16(where);
    uint32_t hi = U16(where);
    return lo | hi << 16;
  }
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

Picture ReadImage(Reader& in, uint32_t number) {
  const std::string where = "image " + std::to_string(number);
  Picture p;
  const uint8_t name_length = in.U8(where);
  if (name_length == 0) in.Fail(where + " has an empty name");
  p.Name = std::string(in.Bytes(name_length, where));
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
  const size_t needed = static_cast<size_t>(p.Width) * p.Height * 4;
  if (block != needed)
    in.Fail(named + " has a pixel block of " + std::to_string(block) + " bytes where " +
            std::to_string(needed) + " are needed");
  std::string_view pixels = in.Bytes(needed, named + "'s pixels");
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

std::vector<Picture> ReadDxg(std::string_view bytes, const std::string& name_for_errors) {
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
  for (uint32_t i = 1; i <= count; ++i) pictures.push_back(ReadImage(in, i));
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
    std::unique_ptr<char[]> buffer(new char[size + 1]);
    const size_t n = std::fread(buffer.get(), 1, size + 1, f.get());
    if (std::ferror(f.get())) throw Error("Cannot read file \"" + path + "\". " + Reason());
    if (n <= size) return ReadDxg(std::string_view(buffer.get(), n), path);
    bytes.assign(buffer.get(), n);
  }
  char chunk[65536];
  for (;;) {
    size_t n = std::fread(chunk, 1, sizeof chunk, f.get());
    bytes.append(chunk, n);
    if (n < sizeof chunk) break;
    if (bytes.size() > kMaxFileBytes) break;  // the reader reports the size
  }
  if (std::ferror(f.get())) throw Error("Cannot read file \"" + path + "\". " + Reason());
  return ReadDxgBytes(bytes, path);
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
    if (p.Name.empty() || p.Name.size() > kMaxNameBytes)
      fail(named + " needs a name of 1 to 255 bytes");
    if (p.Width < 1 || p.Width > kMaxSide || p.Height < 1 || p.Height > kMaxSide)
      fail(named + " has a side outside 1 to " + std::to_string(kMaxSide) + " pixels");
    const size_t needed = static_cast<size_t>(p.Width) * p.Height * 4;
    if (p.Rgba.size() != needed)
      fail(named + " has " + std::to_string(p.Rgba.size()) + " pixel bytes, not " +
           std::to_string(needed));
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
  if (std::fwrite(bytes.data(), 1, bytes.size(), f.get()) != bytes.size() ||
      std::fflush(f.get()) != 0)
    throw Error("Cannot write file \"" + path + "\". " + Reason());
}

Picture ReadPng(const std::string& path) {
  std::unique_ptr<FILE, int (*)(FILE*)> probe(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!probe) throw Error("Cannot open file \"" + path + "\". " + Reason());
  probe.reset();
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) throw Error("Cannot read picture \"" + path + "\": " + IMG_GetError());
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) throw Error("Cannot read picture \"" + path + "\": " + SDL_GetError());
  Picture p;
  p.Width = rgba->w;
  p.Height = rgba->h;
  p.Rgba.resize(static_cast<size_t>(p.Width) * p.Height * 4);
  SDL_LockSurface(rgba);
  for (int y = 0; y < p.Height; ++y)
    std::memcpy(p.Rgba.data() + static_cast<size_t>(y) * p.Width * 4,
                static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch, p.Width * 4);
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return p;
}

void WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
  if (width < 1 || height < 1 || rgba.size() != static_cast<size_t>(width) * height * 4)
    throw Error("Cannot write picture \"" + path + "\": the pixels do not fill " +
                std::to_string(width) + " x " + std::to_string(height));
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<uint8_t*>(rgba.data()), width, height, 32, width * 4, SDL_PIXELFORMAT_ABGR8888);
  if (!s) throw Error("Cannot write picture \"" + path + "\": " + SDL_GetError());
  const int rc = IMG_SavePNG(s, path.c_str());
  SDL_FreeSurface(s);
  if (rc != 0) throw Error("Cannot write picture \"" + path + "\": " + IMG_GetError());
}

namespace {

std::string Lowered(const std::string& name_1251) {
  std::string key = name_1251;
  for (char& c : key) c = static_cast<char>(Lower1251(static_cast<unsigned char>(c)));
  return key;
}

std::string NameOfPng(const std::filesystem::path& png) {
  const std::string utf8 = png.stem().string();
  const std::string name = Utf8To1251(utf8);
  if (Cp1251ToUtf8(name) != utf8)
    throw Error("\"" + png.string() + "\": the name has a character code page 1251 lacks");
  return name;
}

std::string FileNameOf(const Picture& p) {
  const std::string utf8 = Cp1251ToUtf8(p.Name);
  if (utf8.empty() || utf8.find('/') != std::string::npos || utf8.find('\0') != std::string::npos)
    throw Error("image '" + utf8 + "' has a name that cannot be a file name");
  return utf8 + ".png";
}

}  // namespace

std::vector<Picture> ReadPngFolder(const std::string& dir) {
  namespace fs = std::filesystem;
  std::error_code error;
  fs::directory_iterator it(dir, error);
  if (error) throw Error("Cannot open folder \"" + dir + "\". " + error.message());
  std::vector<fs::path> pngs;
  for (const fs::directory_entry& entry : it)
    if (entry.is_regular_file() && entry.path().extension() == ".png") pngs.push_back(entry.path());
  // Sorted, so the same folder always gives the same file.
  std::sort(pngs.begin(), pngs.end());
  std::vector<Picture> pictures;
  for (const fs::path& png : pngs) {
    Picture p = ReadPng(png.string());
    p.Name = NameOfPng(png);
    for (const Picture& other : pictures)
      if (Lowered(other.Name) == Lowered(p.Name))
        throw Error("\"" + png.string() + "\" and \"" + Cp1251ToUtf8(other.Name) +
                    ".png\" differ only in case: the list would find only one of them");
    pictures.push_back(std::move(p));
  }
  return pictures;
}

void WritePngFolder(const std::string& dir, const std::vector<Picture>& pictures) {
  namespace fs = std::filesystem;
  std::vector<std::string> names;
  for (const Picture& p : pictures) {
    names.push_back(FileNameOf(p));
    if (std::count(names.begin(), names.end(), names.back()) > 1)
      throw Error("image '" + Cp1251ToUtf8(p.Name) + "' is in the list twice");
  }
  std::error_code error;
  fs::create_directories(dir, error);
  if (error) throw Error("Cannot make folder \"" + dir + "\". " + error.message());
  for (size_t i = 0; i < pictures.size(); ++i)
    WritePng((fs::path(dir) / names[i]).string(), pictures[i].Width, pictures[i].Height,
             pictures[i].Rgba);
}

}  // namespace platform
