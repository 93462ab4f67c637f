#pragma once
// The sprite engine: it owns every sprite and runs three passes each frame: move (each
// sprite's MoveStep), removal (sprites that called MarkDead), draw (ascending Z; within a layer
// a sprite that entered later is drawn first, beneath those already there).
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <vector>

#include "platform/picture.h"

namespace platform {

class Surface;
class SpriteEngine;

class Sprite {
 public:
  // Joins the engine, which owns it from now on: Z 0, Rotation 0.
  explicit Sprite(SpriteEngine& engine);
  virtual ~Sprite();
  Sprite(const Sprite&) = delete;
  Sprite& operator=(const Sprite&) = delete;

  double X = 0, Y = 0;
  int32_t Width = 0, Height = 0;
  int32_t Rotation = 0;  // 1/256 of a turn, clockwise; only the value mod 256 counts
  const Picture* Image = nullptr;

  int32_t Z() const { return z_; }
  // A new value files the sprite again at the top of its new layer's entry order;
  // the value it already has changes nothing.
  void SetZ(int32_t z);

  // Destroyed in the next removal pass; asking again is the same as asking once.
  void MarkDead() { dead_ = true; }
  bool Dead() const { return dead_; }

  // The per-frame hook of the move pass.
  virtual void MoveStep(int move_count) { (void)move_count; }

 private:
  friend class SpriteEngine;
  SpriteEngine& engine_;
  int32_t z_ = 0;
  bool dead_ = false;
  std::list<Sprite*>::iterator place_;  // its entry in its layer
};

class SpriteEngine {
 public:
  explicit SpriteEngine(Surface& surface);
  ~SpriteEngine();

  // Move pass: MoveStep of every sprite alive at its start, in draw order.
  // Sprites made during the pass wait for the next frame.
  void Move(int move_count);
  // Removal pass: destroys the sprites marked dead.
  void Dead();
  // Draw pass: boxes from X, Y truncated toward zero; boxes off the surface are skipped.
  void Draw();
  // Destroys every sprite.
  void Clear();

  std::size_t Count() const { return count_; }
  // Visits the sprites in draw order (first drawn first).
  void ForEach(const std::function<void(const Sprite&)>& visit) const;

 private:
  friend class Sprite;
  void Join(Sprite* s);
  void Refile(Sprite* s, int32_t old_z);
  void Leave(Sprite* s);
  std::vector<Sprite*> InDrawOrder() const;
  void DrawOne(const Sprite& s);
  Surface& surface_;
  // Each layer in draw order, the latest entrant at the front: joining, re-filing and leaving
  // cost the same however many letters a long text line has put on the screen.
  std::map<int32_t, std::list<Sprite*>> layers_;
  std::size_t count_ = 0;
  bool clearing_ = false;
};

}  // namespace platform
