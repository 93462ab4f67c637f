// Reading PNG files, for the tools and the tests: a library of its own, so that the game binary
// does not carry SDL_image (it only ever writes them).
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/cp1251.h"
#include "platform/dxg.h"
#include "platform/error.h"

namespace platform {

namespace {
// Reads errno, so it has to be called before anything else can overwrite it.
std::string Reason() {
  return std::strerror(errno);
}
}  // namespace

Picture ReadPng(const std::string& path) {
  // Opened only to learn the system's reason when the file will not open; it is closed again
  // before SDL_image opens the path itself.
  std::unique_ptr<FILE, int (*)(FILE*)> probe(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!probe) throw Error("Cannot open file \"" + path + "\". " + Reason());
  probe.reset();
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) throw Error("Cannot read picture \"" + path + "\": " + IMG_GetError());
  // ABGR8888 names the packed value from its high byte down, so on a little-endian machine the
  // bytes lie in memory as R, G, B, A, the order of Picture::Rgba.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
  // Freed before the result is checked, so a failed conversion does not leak it.
  SDL_FreeSurface(loaded);
  if (!rgba) throw Error("Cannot read picture \"" + path + "\": " + SDL_GetError());
  Picture p;
  p.Width = rgba->w;
  p.Height = rgba->h;
  p.Rgba.resize(static_cast<size_t>(p.Width) * p.Height * 4);
  SDL_LockSurface(rgba);
  // Copied row by row because a surface's pitch may exceed Width * 4, while Rgba has no padding
  // between rows.
  for (int y = 0; y < p.Height; ++y)
    std::memcpy(p.Rgba.data() + static_cast<size_t>(y) * p.Width * 4,
                static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch, p.Width * 4);
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return p;
}

namespace {

// Lowers with Lower1251, as the image list's look-up does, so two names equal here are ones the
// list cannot tell apart.
std::string Lowered(const std::string& name_1251) {
  std::string key = name_1251;
  for (char& c : key) c = static_cast<char>(Lower1251(static_cast<unsigned char>(c)));
  return key;
}

std::string NameOfPng(const std::filesystem::path& png) {
  const std::string utf8 = png.stem().string();
  // A character outside the code page does not survive the way there and back, so comparing with
  // the original finds it.
  const std::string name = Utf8To1251(utf8);
  if (Cp1251ToUtf8(name) != utf8)
    throw Error("\"" + png.string() + "\": the name has a character code page 1251 lacks");
  return name;
}

std::string FileNameOf(const Picture& p) {
  // A slash would lead into another folder, and a zero byte would end the path early when it is
  // passed on as a C string.
  const std::string utf8 = Cp1251ToUtf8(p.Name);
  if (utf8.empty() || utf8.find('/') != std::string::npos || utf8.find('\0') != std::string::npos)
    throw Error("image '" + utf8 + "' has a name that cannot be a file name");
  return utf8 + ".png";
}

}  // namespace

std::vector<Picture> ReadPngFolder(const std::string& dir) {
  namespace fs = std::filesystem;
  std::error_code error;
  // The error_code form keeps a folder that will not open from throwing the library's own
  // exception, so the Error below can name it.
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
  // Every name is checked before the folder is made, so a list with a bad or repeated name writes
  // nothing.
  std::vector<std::string> names;
  for (const Picture& p : pictures) {
    names.push_back(FileNameOf(p));
    if (std::count(names.begin(), names.end(), names.back()) > 1)
      throw Error("image '" + Cp1251ToUtf8(p.Name) + "' is in the list twice");
  }
  std::error_code error;
  // A folder that already exists is no error; files of the same names are overwritten and others
  // stay.
  fs::create_directories(dir, error);
  if (error) throw Error("Cannot make folder \"" + dir + "\". " + error.message());
  for (size_t i = 0; i < pictures.size(); ++i)
    WritePng((fs::path(dir) / names[i]).string(), pictures[i].Width, pictures[i].Height,
             pictures[i].Rgba);
}

}  // namespace platform
