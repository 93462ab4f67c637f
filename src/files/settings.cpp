#include "files/settings.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/error.h"
#include "platform/files.h"
#include "world/window.h"

namespace {

constexpr const char* SettingsFile = "tovek.cfg";

// As the run-time's file-exists test: a directory of that name is no settings file.
bool SettingsFileExists() {
  std::error_code ec;
  const auto status = std::filesystem::status(SettingsFile, ec);
  return !ec && std::filesystem::exists(status) && !std::filesystem::is_directory(status);
}

// The one line that counts is a dozen letters; a first line longer than this is no setting.
constexpr std::size_t SettingsLineLimit = 4096;

[[noreturn]] void ReadFailed(const std::string& why) {
  throw platform::Error(std::string("Cannot read file \"") + SettingsFile + "\". " + why);
}

}  // namespace

// Only the first line counts, up to the first line break; a file written on Windows ends its
// line with CR LF, and the CR is part of the break, not of the setting. Nothing past the first
// line is read, however large the file.
std::string ReadSettings() {
  if (!SettingsFileExists()) return "nomusik";
  platform::FileStream f(nullptr, &std::fclose);
  try {
    f = platform::OpenRegularFile(SettingsFile);
  } catch (const platform::FileError& e) {
    // A settings file that is there but cannot be opened is a reading error too.
    ReadFailed(e.Reason);
  }
  std::string line;
  for (int c; (c = std::fgetc(f.get())) != EOF && c != '\n' && c != '\r';) {
    if (line.size() == SettingsLineLimit) ReadFailed("Its first line is longer than 4 KiB");
    line += static_cast<char>(c);
  }
  if (std::ferror(f.get())) ReadFailed(std::strerror(errno));
  return line;
}

void LoadImageLists() {
  using enum ListName;
  Window->List(DXImageList1).LoadFromFile("pics/list1.dxg");
  Window->List(DXImageList2).LoadFromFile("pics/list2.dxg");
  Window->List(DXImageList3).LoadFromFile("pics/list3.dxg");
  Window->List(DXImageList4).LoadFromFile("pics/list4.dxg");
  Window->List(DXImageList5).LoadFromFile("pics/list5.dxg");
  Window->List(DXImageList6).LoadFromFile("pics/list6.dxg");
  Window->List(DXImageList7).LoadFromFile("pics/list7.dxg");
  Window->List(bazalist).LoadFromFile("pics/baza.dxg");
  Window->List(meteorlist).LoadFromFile("pics/meteor.dxg");
}
