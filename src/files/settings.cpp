#include "files/settings.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/error.h"
#include "platform/files.h"
#include "platform/game_dirs.h"
#include "presentation/text.h"
#include "world/window.h"

namespace {

constexpr const char* SettingsFile = "tovek.cfg";

// Mended: as the run-time's file-exists test, a directory of that name is no settings file.
bool SettingsFileExists(const std::string& path) {
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  return !ec && std::filesystem::exists(status) && !std::filesystem::is_directory(status);
}

// The one line that counts is a dozen letters; a first line longer than this is no setting.
constexpr std::size_t SettingsLineLimit = 4096;

[[noreturn]] void ReadFailed(const std::string& path, const std::string& why) {
  throw platform::Error("Cannot read file \"" + path + "\". " + why);
}

}  // namespace

// Only the first line counts.
// Mended: it ends at the first line break, LF, CR LF or CR; a file written on Windows ends its
// line with CR LF, and the CR is part of the break, not of the setting. Nothing past the first
// line is read, however large the file.
std::string ReadSettings() {
  // A run that cannot write keeps its starting setting in memory.
  if (const std::string* held = platform::HeldPlayerFile(SettingsFile))
    return held->substr(0, held->find_first_of("\r\n"));
  const std::string path = platform::PlayerPath(SettingsFile);
  if (!SettingsFileExists(path)) return "nomusik";
  platform::FileStream f(nullptr, &std::fclose);
  try {
    f = platform::OpenRegularFile(path);
  } catch (const platform::FileError& e) {
    // Mended: a settings file that is there but cannot be opened is a reading error too.
    ReadFailed(path, e.Reason);
  }
  std::string line;
  for (int c; (c = std::fgetc(f.get())) != EOF && c != '\n' && c != '\r';) {
    // Mended: a first line past the limit is no setting, however large the file.
    if (line.size() == SettingsLineLimit) ReadFailed(path, "Its first line is longer than 4 KiB");
    line += static_cast<char>(c);
  }
  if (std::ferror(f.get())) ReadFailed(path, std::strerror(errno));
  return line;
}

// The game's own pictures stand in pics/, those with another language's words in pics/LANG/.
void LoadImageLists() {
  using enum ListName;
  const std::string dir = CurrentLanguage() == Language::Russian
                              ? std::string("pics/")
                              : "pics/" + std::string(LanguageCode(CurrentLanguage())) + "/";
  const auto load = [&](ListName list, const char* file) {
    Window->List(list).LoadFromFile(platform::DataPath(dir + file));
  };
  load(DXImageList1, "list1.dxg");
  load(DXImageList2, "list2.dxg");
  load(DXImageList3, "list3.dxg");
  load(DXImageList4, "list4.dxg");
  load(DXImageList5, "list5.dxg");
  load(DXImageList6, "list6.dxg");
  load(DXImageList7, "list7.dxg");
  load(bazalist, "baza.dxg");
  load(meteorlist, "meteor.dxg");
}
