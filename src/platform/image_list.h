#pragma once
// An image list: named pictures loaded from one .dxg file (docs/dxg-format.md), found by name
// without regard to case (Latin and the Cyrillic of code page 1251) through a hash of the
// lower-cased name.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/picture.h"

namespace platform {

class ImageList {
 public:
  // Replaces the contents with the list in the file. Throws Error: "Cannot open file "<name>".
  // <reason>" when it will not open, a reading error naming the file when it is damaged. The
  // whole file is checked now; a picture's pixels are read when it is first looked up (the
  // title needs two pictures of the nine lists, a battle never the base's), and the lists
  // that are never shown are never read.
  void LoadFromFile(const std::string& path);
  // Replaces the contents with these pictures (the tools and tests build lists in memory).
  void Assign(std::vector<Picture> pictures);
  void Clear();

  // The picture of that name (1251). Its pixels are read at its first look-up, so a file that
  // changed since it was loaded fails there; a window that later lets them go (its texture
  // holds them) reads them again itself should it need them, not at every look-up. Throws
  // Error "Image '<name>' not found", or the reading error.
  const Picture& Find(std::string_view name) const;
  // The same without throwing when missing: nullptr.
  const Picture* TryFind(std::string_view name) const;

  // Every picture, every one's pixels read.
  const std::vector<Picture>& Pictures() const;
  std::size_t Count() const { return pictures_.size(); }
  // The bytes of pixels the pictures hold in memory now (none read yet, or let go again).
  std::size_t PixelBytesHeld() const;

 private:
  // Hash and equality of names without regard to case, so a look-up copies nothing.
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const;
  };
  struct NameEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
  };
  // The picture at that place, its pixels read if it was never looked up.
  const Picture& Ready(std::size_t i) const;

  std::vector<Picture> pictures_;
  mutable std::vector<bool> looked_up_;                                      // by position
  std::unordered_map<std::string, std::size_t, NameHash, NameEqual> index_;  // name -> position
};

}  // namespace platform
