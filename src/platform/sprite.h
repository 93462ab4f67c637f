#pragma once
// The sprite engine: it owns every sprite and runs three passes each frame: move (each
// sprite's MoveStep), removal (sprites that called MarkDead), draw (ascending Z; within a layer
// a sprite that entered later is drawn first, beneath those already there).
#include <cstdint>
#include <functional>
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
  uint64_t order_ = 0;  // when it entered its layer: later entrants are drawn beneath
  // Where it stood before its last new Z, while a pass may still be visiting that place.
  int32_t left_z_ = 0;
  uint64_t left_order_ = 0;
  bool dead_ = false;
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
  // A sprite's place in the draw order. The keys stay when the sprite leaves (the pointer is
  // blanked), so the array stays sorted for the search that finds a sprite.
  struct Entry {
    Sprite* sprite;
    int32_t z;
    uint64_t order;
    bool moved;  // the sprite has a newer place; a running pass still visits it here
  };
  static bool DrawnBefore(const Entry& a, const Entry& b);
  void Join(Sprite* s);
  void Refile(Sprite* s, int32_t z);
  void Leave(Sprite* s);
  Entry* Placed(const Sprite* s, int32_t z, uint64_t order);
  Entry& Current(const Sprite* s);
  void Settle() const;
  template <class Visit>
  void Pass(Visit visit);
  template <class Visit>
  void Walk(Visit visit) const;
  void DrawOne(const Sprite& s);
  Surface& surface_;
  // Every sprite in draw order, one array that the move, removal and draw passes walk each frame.
  // Joining, re-filing and leaving cost a search at most, however many letters a long text line
  // puts on the screen: newcomers wait in joining_ and blanks stay, until the next walk files
  // them all in one merge.
  mutable std::vector<Entry> sprites_;
  mutable std::vector<Entry> joining_;  // in the order they came
  mutable std::vector<Entry> merged_;   // the merge's output, kept so a merge allocates nothing
  mutable std::size_t blanks_ = 0;
  mutable uint64_t filed_up_to_ = 0;  // every order up to this one is in sprites_
  uint64_t next_order_ = 0;
  std::size_t count_ = 0;
  bool passing_ = false;
};

}  // namespace platform
