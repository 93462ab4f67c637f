#pragma once
// A hall of fame of the test's own: the test moves into a fresh directory that holds a "scor"
// it wrote, so the run directory's table is never touched. The pictures and sounds are the run
// directory's, linked (the tunes are loaded afresh on every request); only "scor" is a copy.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "platform/cp1251.h"

class ScorDir {
 public:
  ScorDir() {
    home_ = std::filesystem::current_path();
    // Tests run side by side in separate processes: every directory is a new one.
    dir_ = std::filesystem::temp_directory_path() /
           ("irventa-scor-" + std::to_string(std::random_device{}()) + "-" +
            std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir_);
    for (const char* shared : {"pics", "sounds"}) {
      std::filesystem::create_directory_symlink(home_ / shared, dir_ / shared);
    }
    std::filesystem::current_path(dir_);
  }
  ~ScorDir() {
    std::filesystem::current_path(home_);
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  // The pictures and sounds copied in, in place of the links: for a player of another user, who
  // may not reach the run directory (a checkout in a home or a folder others cannot enter).
  void CopyTheData() const {
    for (const char* shared : {"pics", "sounds"}) {
      std::filesystem::remove(dir_ / shared);
      std::filesystem::copy(home_ / shared, dir_ / shared,
                            std::filesystem::copy_options::recursive);
    }
  }

  // Writes the file from UTF-8 lines, in 1251, each ended by a line break.
  static void Write(const std::vector<std::string>& utf8_lines) {
    std::ofstream file("scor", std::ios::binary | std::ios::trunc);
    for (const std::string& line : utf8_lines) file << platform::Utf8To1251(line) << '\n';
  }

  // The file's bytes, "" when there is none.
  static std::string Bytes() {
    std::ifstream file("scor", std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  }

  // The file's lines back in UTF-8.
  static std::vector<std::string> Lines() {
    std::vector<std::string> lines;
    std::ifstream file("scor", std::ios::binary);
    for (std::string line; std::getline(file, line);) lines.push_back(platform::Cp1251ToUtf8(line));
    return lines;
  }

 private:
  std::filesystem::path home_, dir_;
};

// Ten names and ten scores, best first.
inline std::vector<std::string> ScorTable(std::initializer_list<const char*> names,
                                          std::initializer_list<int> scores) {
  std::vector<std::string> lines(names.begin(), names.end());
  for (int score : scores) lines.push_back(std::to_string(score));
  return lines;
}

inline std::vector<std::string> StartingScor() {
  return ScorTable({"ирвента", "капитан", "штурман", "пилот", "стрелок", "механик", "радист",
                    "кадет", "юнга", "новичок"},
                   {5000, 4000, 3000, 2500, 2000, 1500, 1000, 800, 600, 500});
}
