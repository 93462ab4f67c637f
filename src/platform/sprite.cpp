#include "platform/sprite.h"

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
  const int32_t old_z = z_;
  z_ = z;
  engine_.Refile(this, old_z);
}

SpriteEngine::SpriteEngine(Surface& surface) : surface_(surface) {}

SpriteEngine::~SpriteEngine() {
  Clear();
}

// Within a layer the later entrant is drawn first, beneath those already there.
void SpriteEngine::Join(Sprite* s) {
  std::list<Sprite*>& layer = layers_[s->Z()];
  s->place_ = layer.insert(layer.begin(), s);
  ++count_;
}

void SpriteEngine::Refile(Sprite* s, int32_t old_z) {
  layers_[old_z].erase(s->place_);
  std::list<Sprite*>& layer = layers_[s->Z()];
  s->place_ = layer.insert(layer.begin(), s);
}

void SpriteEngine::Leave(Sprite* s) {
  if (clearing_) return;
  layers_[s->Z()].erase(s->place_);
  --count_;
}

std::vector<Sprite*> SpriteEngine::InDrawOrder() const {
  std::vector<Sprite*> all;
  all.reserve(count_);
  for (const auto& [z, layer] : layers_) all.insert(all.end(), layer.begin(), layer.end());
  return all;
}

void SpriteEngine::Move(int move_count) {
  // Sprites made during the pass are not in this copy: they wait for the next frame. None is
  // destroyed during the pass (only the removal pass destroys), so the pointers stay valid.
  for (Sprite* s : InDrawOrder()) s->MoveStep(move_count);
}

void SpriteEngine::Dead() {
  for (Sprite* s : InDrawOrder())
    if (s->Dead()) delete s;
}

void SpriteEngine::Draw() {
  for (const auto& [z, layer] : layers_)
    for (const Sprite* s : layer) DrawOne(*s);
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

void SpriteEngine::Clear() {
  clearing_ = true;
  for (Sprite* s : InDrawOrder()) delete s;
  layers_.clear();
  count_ = 0;
  clearing_ = false;
}

void SpriteEngine::ForEach(const std::function<void(const Sprite&)>& visit) const {
  for (const auto& [z, layer] : layers_)
    for (const Sprite* s : layer) visit(*s);
}

}  // namespace platform
