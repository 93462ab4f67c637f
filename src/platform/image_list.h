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
  // <reason>" when it will not open, a reading error naming the file when it is damaged.
  void LoadFromFile(const std::string& path);
  // Replaces the contents with these pictures (the tools and tests build lists in memory).
  void Assign(std::vector<Picture> pictures);
  void Clear();

  // The picture of that name (1251). Throws Error "Image '<name>' not found".
  const Picture& Find(std::string_view name) const;
  // The same without throwing: nullptr when missing.
  const Picture* TryFind(std::string_view name) const;

  const std::vector<Picture>& Pictures() const { return pictures_; }
  std::size_t Count() const { return pictures_.size(); }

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
  std::vector<Picture> pictures_;
  std::unordered_map<std::string, std::size_t, NameHash, NameEqual> index_;  // name -> position
};

}  // namespace platform
