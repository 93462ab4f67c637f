#include "platform/sprite.h"

#include <algorithm>
#include <cmath>

#include "platform/surface.h"

namespace platform {

Sprite::Sprite(SpriteEngine& engine) : engine_(engine) {
  engine_.Join(this);
}

Sprite::~Sprite() {
  engine_.Leave(this);
}

void Sprite::SetZ(int32_t z) {
  if (z != z_) engine_.Refile(this, z);
}

namespace {
// Marks a pass under way for as long as it runs, a pass inside a pass included.
class Passing {
 public:
  explicit Passing(bool& on) : on_(on), was_(on) { on_ = true; }
  ~Passing() { on_ = was_; }
  Passing(const Passing&) = delete;
  Passing& operator=(const Passing&) = delete;

 private:
  bool& on_;
  bool was_;
};
}  // namespace

SpriteEngine::SpriteEngine(Surface& surface) : surface_(surface) {}

SpriteEngine::~SpriteEngine() {
  Clear();
}

// Within a layer the later entrant is drawn first, beneath those already there.
bool SpriteEngine::DrawnBefore(const Entry& a, const Entry& b) {
  if (a.z != b.z) return a.z < b.z;
  return a.order > b.order;
}

void SpriteEngine::Join(Sprite* s) {
  s->order_ = ++next_order_;
  joining_.push_back({s, s->z_, s->order_, false});
  ++count_;
}

// A filed sprite keeps its old place, marked moved, until the next walk: a pass under way still
// visits it there, where it stood when the pass began.
void SpriteEngine::Refile(Sprite* s, int32_t z) {
  Entry& old = Current(s);
  if (s->order_ <= filed_up_to_) {
    old.moved = true;
    ++blanks_;
    s->left_z_ = s->z_;
    s->left_order_ = s->order_;
  } else {
    old.sprite = nullptr;
  }
  s->z_ = z;
  s->order_ = ++next_order_;
  joining_.push_back({s, z, s->order_, false});
}

void SpriteEngine::Leave(Sprite* s) {
  if (s->order_ <= filed_up_to_) ++blanks_;
  Current(s).sprite = nullptr;
  if (Entry* left = Placed(s, s->left_z_, s->left_order_)) left->sprite = nullptr;
  --count_;
}

// The filed place of `s` under this key, if it still has one.
SpriteEngine::Entry* SpriteEngine::Placed(const Sprite* s, int32_t z, uint64_t order) {
  const auto at = std::lower_bound(sprites_.begin(), sprites_.end(),
                                   Entry{nullptr, z, order, false}, DrawnBefore);
  if (at == sprites_.end() || at->order != order || at->sprite != s) return nullptr;
  return &*at;
}

SpriteEngine::Entry& SpriteEngine::Current(const Sprite* s) {
  if (s->order_ <= filed_up_to_) return *Placed(s, s->z_, s->order_);
  return *std::lower_bound(joining_.begin(), joining_.end(), s->order_,
                           [](const Entry& e, uint64_t order) { return e.order < order; });
}

// Blanks and moved places go, and the newcomers go in front of their layers, the latest first.
// Not while a pass walks the array.
void SpriteEngine::Settle() const {
  if (passing_ || (joining_.empty() && blanks_ == 0)) return;
  std::erase_if(sprites_, [](const Entry& e) { return !e.sprite || e.moved; });
  std::erase_if(joining_, [](const Entry& e) { return !e.sprite; });
  std::sort(joining_.begin(), joining_.end(), DrawnBefore);
  merged_.resize(sprites_.size() + joining_.size());
  std::merge(joining_.begin(), joining_.end(), sprites_.begin(), sprites_.end(), merged_.begin(),
             DrawnBefore);
  sprites_.swap(merged_);
  joining_.clear();
  blanks_ = 0;
  filed_up_to_ = next_order_;
}

// The pass walks the array in place: while it runs, newcomers wait in joining_ and leavers only
// blank their places, so nothing shifts under it and nothing made during it is visited.
template <class Visit>
void SpriteEngine::Pass(Visit visit) {
  Settle();
  const Passing passing(passing_);
  for (std::size_t i = 0; i < sprites_.size(); ++i)
    if (Sprite* s = sprites_[i].sprite) visit(s);
}

void SpriteEngine::Move(int move_count) {
  Pass([move_count](Sprite* s) { s->MoveStep(move_count); });
}

void SpriteEngine::Dead() {
  Pass([](Sprite* s) {
    if (s->Dead()) delete s;
  });
}

template <class Visit>
void SpriteEngine::Walk(Visit visit) const {
  Settle();
  for (const Entry& e : sprites_)
    if (e.sprite && !e.moved) visit(*e.sprite);
}

void SpriteEngine::Draw() {
  Walk([this](const Sprite& s) { DrawOne(s); });
}

void SpriteEngine::DrawOne(const Sprite& s) {
  if (!s.Image) return;
  // Truncation toward zero, as an integer conversion of the position.
  const double x = std::trunc(s.X), y = std::trunc(s.Y);
  if (!std::isfinite(x) || !std::isfinite(y)) return;
  const int w = s.Width, h = s.Height;
  if (w <= 0 || h <= 0) return;
  if (x >= surface_.Width() || y >= surface_.Height() || x + w <= 0 || y + h <= 0) return;
  surface_.DrawPicture(*s.Image, static_cast<int>(x), static_cast<int>(y), w, h, s.Rotation);
}

// Whatever the destructors make or destroy meanwhile goes too.
void SpriteEngine::Clear() {
  while (count_ > 0) {
    Pass([](Sprite* s) { delete s; });
    for (std::size_t i = 0; i < joining_.size(); ++i)
      if (Sprite* s = joining_[i].sprite) delete s;
  }
  Settle();
}

void SpriteEngine::ForEach(const std::function<void(const Sprite&)>& visit) const {
  Walk(visit);
}

}  // namespace platform
