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
  if (z == z_) return;
  z_ = z;
  engine_.Refile(this);
}

SpriteEngine::SpriteEngine(Surface& surface) : surface_(surface) {}

SpriteEngine::~SpriteEngine() {
  Clear();
}

namespace {
// Draw order: lower Z first; within a layer the later entrant first, beneath the others.
bool DrawnBefore(const Sprite* a, uint64_t a_order, const Sprite* b, uint64_t b_order) {
  if (a->Z() != b->Z()) return a->Z() < b->Z();
  return a_order > b_order;
}
}  // namespace

void SpriteEngine::Join(Sprite* s) {
  s->layer_order_ = ++next_order_;
  Refile(s);
}

void SpriteEngine::Refile(Sprite* s) {
  std::erase(sprites_, s);
  s->layer_order_ = ++next_order_;
  auto at = std::find_if(sprites_.begin(), sprites_.end(), [&](const Sprite* other) {
    return DrawnBefore(s, s->layer_order_, other, other->layer_order_);
  });
  sprites_.insert(at, s);
}

void SpriteEngine::Leave(Sprite* s) {
  if (!clearing_) std::erase(sprites_, s);
}

void SpriteEngine::Move(int move_count) {
  // Sprites made during the pass are not in this copy: they wait for the next frame. None is
  // destroyed during the pass (only the removal pass destroys), so the pointers stay valid.
  const std::vector<Sprite*> alive = sprites_;
  for (Sprite* s : alive) s->MoveStep(move_count);
}

void SpriteEngine::Dead() {
  std::vector<Sprite*> dead;
  for (Sprite* s : sprites_)
    if (s->Dead()) dead.push_back(s);
  for (Sprite* s : dead) delete s;
}

void SpriteEngine::Draw() {
  for (const Sprite* s : sprites_) {
    if (!s->Image) continue;
    // Truncation toward zero, as an integer conversion of the position.
    const double x = std::trunc(s->X), y = std::trunc(s->Y);
    if (!std::isfinite(x) || !std::isfinite(y)) continue;
    const int w = s->Width, h = s->Height;
    if (w <= 0 || h <= 0) continue;
    if (x >= surface_.Width() || y >= surface_.Height() || x + w <= 0 || y + h <= 0) continue;
    surface_.DrawPicture(*s->Image, static_cast<int>(x), static_cast<int>(y), w, h, s->Rotation);
  }
}

void SpriteEngine::Clear() {
  clearing_ = true;
  std::vector<Sprite*> all;
  all.swap(sprites_);
  for (Sprite* s : all) delete s;
  clearing_ = false;
}

void SpriteEngine::ForEach(const std::function<void(const Sprite&)>& visit) const {
  for (const Sprite* s : sprites_) visit(*s);
}

}  // namespace platform
