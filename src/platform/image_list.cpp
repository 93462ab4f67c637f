#include "platform/image_list.h"

#include <cstdint>

#include "platform/cp1251.h"
#include "platform/dxg.h"
#include "platform/error.h"

namespace platform {

namespace {

// Every frame makes a few hundred look-ups, so the lower case comes from a table.
struct LowerTable {
  unsigned char lower[256];
  LowerTable() {
    for (int c = 0; c < 256; ++c) lower[c] = Lower1251(static_cast<unsigned char>(c));
  }
};
const LowerTable kLower;

}  // namespace

std::size_t ImageList::NameHash::operator()(std::string_view name) const {
  // FNV-1a over the lower-cased bytes, in 64 bits wherever size_t is narrower (the browser's).
  uint64_t h = 14695981039346656037ull;
  for (char c : name) h = (h ^ kLower.lower[static_cast<unsigned char>(c)]) * 1099511628211ull;
  return static_cast<std::size_t>(h);
}

bool ImageList::NameEqual::operator()(std::string_view a, std::string_view b) const {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (kLower.lower[static_cast<unsigned char>(a[i])] !=
        kLower.lower[static_cast<unsigned char>(b[i])])
      return false;
  return true;
}

void ImageList::LoadFromFile(const std::string& path) {
  DxgIndex index = IndexDxgFile(path);
  if (!index.offsets.empty()) {
    const auto source = std::make_shared<const std::string>(path);
    for (std::size_t i = 0; i < index.pictures.size(); ++i) {
      index.pictures[i].Source = source;
      index.pictures[i].Offset = index.offsets[i];
    }
  }
  Assign(std::move(index.pictures));
}

void ImageList::Assign(std::vector<Picture> pictures) {
  pictures_ = std::move(pictures);
  looked_up_.assign(pictures_.size(), false);
  index_.clear();
  index_.reserve(pictures_.size());
  // Of two names equal but for case the first in the list is the one found.
  for (std::size_t i = 0; i < pictures_.size(); ++i) index_.emplace(pictures_[i].Name, i);
}

void ImageList::Clear() {
  pictures_.clear();
  looked_up_.clear();
  index_.clear();
}

const Picture& ImageList::Ready(std::size_t i) const {
  // Once read, the pixels are the surfaces' business: the window lets them go when its texture
  // has them, and reading them again at each look-up would hold every picture twice.
  if (!looked_up_[i]) {
    ReadPixelsIfNeeded(pictures_[i]);
    looked_up_[i] = true;
  }
  return pictures_[i];
}

const std::vector<Picture>& ImageList::Pictures() const {
  for (std::size_t i = 0; i < pictures_.size(); ++i) {
    ReadPixelsIfNeeded(pictures_[i]);
    looked_up_[i] = true;
  }
  return pictures_;
}

std::size_t ImageList::PixelBytesHeld() const {
  std::size_t bytes = 0;
  for (const Picture& p : pictures_) bytes += p.Rgba.capacity();
  return bytes;
}

const Picture* ImageList::TryFind(std::string_view name) const {
  auto it = index_.find(name);
  return it == index_.end() ? nullptr : &Ready(it->second);
}

const Picture& ImageList::Find(std::string_view name) const {
  if (const Picture* p = TryFind(name)) return *p;
  throw Error("Image '" + Cp1251ToUtf8(name) + "' not found");
}

}  // namespace platform
