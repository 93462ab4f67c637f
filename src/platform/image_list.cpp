#include "platform/image_list.h"

#include "platform/cp1251.h"
#include "platform/dxg.h"
#include "platform/error.h"

namespace platform {

namespace {
std::string Lowered(std::string_view name) {
  std::string key(name);
  for (char& c : key) c = static_cast<char>(Lower1251(static_cast<unsigned char>(c)));
  return key;
}
}  // namespace

void ImageList::LoadFromFile(const std::string& path) {
  Assign(ReadDxgFile(path));
}

void ImageList::Assign(std::vector<Picture> pictures) {
  pictures_ = std::move(pictures);
  index_.clear();
  index_.reserve(pictures_.size());
  // Of two names equal but for case the first in the list is the one found.
  for (std::size_t i = 0; i < pictures_.size(); ++i) index_.emplace(Lowered(pictures_[i].Name), i);
}

void ImageList::Clear() {
  pictures_.clear();
  index_.clear();
}

const Picture* ImageList::TryFind(std::string_view name) const {
  auto it = index_.find(Lowered(name));
  return it == index_.end() ? nullptr : &pictures_[it->second];
}

const Picture& ImageList::Find(std::string_view name) const {
  if (const Picture* p = TryFind(name)) return *p;
  throw Error("Image '" + Cp1251ToUtf8(name) + "' not found");
}

}  // namespace platform
