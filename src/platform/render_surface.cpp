#include "platform/detail/render_surface.h"

#include <algorithm>
#include <bitset>
#include <cmath>
#include <cstring>
#include <functional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/dxg.h"
#include "platform/error.h"
#include "platform/scaling.h"

namespace platform {

namespace detail {

// A picture turned as SDL turns it: the pixels of its rotation (ARGB, wholly transparent
// beyond them), and where they stand from the top left of the picture's box.
struct TurnedPixels {
  int turn = 0;
  SDL_Rect at{0, 0, 0, 0};
  std::vector<Uint32> pixels;
  int64_t last_used = 0;  // the flip count when it was last drawn
  int64_t Bytes() const { return static_cast<int64_t>(pixels.size()) * 4; }
};

struct CachedTexture {
  std::weak_ptr<SDL_Renderer*> life;
  SDL_Texture* texture = nullptr;
  bool opaque = false;  // every alpha of the picture is 255
  // A streaming texture of the software renderer whose pixels read back as they were given
  // (its surface's, which stay where they are while it lives): drawn upright at its own size,
  // it is blended from them straight into the surface's pixels.
  const uint8_t* texels = nullptr;
  int texel_pitch = 0;
  int width = 0, height = 0;
  int64_t last_used = 0;  // the flip count when it was last drawn
  // The picture turned as SDL turns it, at the turns it was drawn at more than once: the
  // pixels are then blended straight from here instead of turned again every frame.
  std::vector<TurnedPixels> turns;
  std::bitset<256> seen;  // the turns drawn once already
  ~CachedTexture() {
    if (texture && !life.expired()) SDL_DestroyTexture(texture);
  }
  int64_t Bytes() const { return int64_t{width} * height * 4; }
  // Gives the texture up, and the pixels it held with it; drawn again, it is made anew.
  void GiveUp() {
    SDL_DestroyTexture(texture);
    texture = nullptr;
    texels = nullptr;
    ForgetTurns();
  }
  void ForgetTurns() {
    turns.clear();
    seen.reset();
  }
};

namespace {
// The surface is cut into cells to find quickly which boxes a step reaches.
constexpr int kCell = 64;

bool IsOpaque(const std::vector<uint8_t>& rgba) {
  for (size_t i = 3; i < rgba.size(); i += 4)
    if (rgba[i] != 0xFF) return false;
  return true;
}

// One row of 32-bit pixels blended over another as SDL's software blit blends them: a
// transparent pixel leaves what lies beneath, an opaque one replaces it, and between the two
// every channel is c = (s * a >> 8) + (d * (255 - a) >> 8), the alpha's own taking s * 255.
Uint32 BlendPixel(Uint32 s, Uint32 d) {
  const Uint32 a = s >> 24;
  if (a == 0) return d;
  if (a == 0xFF) return s;
  const Uint32 na = 0xFF - a;
  const Uint32 rb =
      (((s & 0xFF00FF) * a >> 8) & 0xFF00FF) + (((d & 0xFF00FF) * na >> 8) & 0xFF00FF);
  const Uint32 g = (((s & 0xFF00) >> 8) * a >> 8) + (((d & 0xFF00) >> 8) * na >> 8);
  const Uint32 alpha = (a * 0xFF >> 8) + ((d >> 24) * na >> 8);
  return (alpha << 24) | rb | (g << 8);
}

#if defined(__SSE2__)
// Two pixels, widened to a channel a 16-bit lane: the same sums as BlendPixel's, which never
// pass 255 (s * a and d * (255 - a) fit 16 bits, and their shifted sum stays below 255).
__m128i BlendWide(__m128i s, __m128i d) {
  __m128i a =
      _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
  const __m128i na = _mm_sub_epi16(_mm_set1_epi16(0xFF), a);
  // The alpha's own lane takes s * 255.
  a = _mm_or_si128(a, _mm_set_epi16(0xFF, 0, 0, 0, 0xFF, 0, 0, 0));
  return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(s, a), 8),
                       _mm_srli_epi16(_mm_mullo_epi16(d, na), 8));
}
#endif

void BlendRow(const Uint32* src, Uint32* dst, int width) {
  int x = 0;
#if defined(__SSE2__)
  // Four pixels at a time; where all four are transparent or all opaque nothing is blended.
  const __m128i zero = _mm_setzero_si128(), opaque = _mm_set1_epi32(0xFF);
  for (; x + 4 <= width; x += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
    const __m128i a = _mm_srli_epi32(s, 24);
    const __m128i clear = _mm_cmpeq_epi32(a, zero), full = _mm_cmpeq_epi32(a, opaque);
    if (_mm_movemask_epi8(clear) == 0xFFFF) continue;
    auto* to = reinterpret_cast<__m128i*>(dst + x);
    if (_mm_movemask_epi8(full) == 0xFFFF) {
      _mm_storeu_si128(to, s);
      continue;
    }
    const __m128i d = _mm_loadu_si128(to);
    const __m128i mixed =
        _mm_packus_epi16(BlendWide(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero)),
                         BlendWide(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero)));
    const __m128i blended = _mm_andnot_si128(_mm_or_si128(clear, full), mixed);
    _mm_storeu_si128(
        to, _mm_or_si128(blended, _mm_or_si128(_mm_and_si128(full, s), _mm_and_si128(clear, d))));
  }
#endif
  for (; x < width; ++x) dst[x] = BlendPixel(src[x], dst[x]);
}

// The surface's pixels can take a picture straight: 32 bits, red, green and blue where the
// pictures have them.
bool DirectlyDrawable(const SDL_Surface* pixels) {
  return pixels && pixels->format->BytesPerPixel == 4 && pixels->format->Rmask == 0xFF0000 &&
         pixels->format->Gmask == 0xFF00 && pixels->format->Bmask == 0xFF;
}

double Degrees(int turn) {
  return turn * 360.0 / 256.0;
}

// Turned about the box's centre, the picture stays within the circle through its corners: this
// square around the centre holds it.
SDL_Rect TurnReach(const SDL_Rect& box) {
  const double cx = box.x + box.w / 2.0, cy = box.y + box.h / 2.0;
  const int r = static_cast<int>(std::ceil(std::hypot(box.w, box.h) / 2.0)) + 2;
  return SDL_Rect{static_cast<int>(std::floor(cx)) - r, static_cast<int>(std::floor(cy)) - r,
                  2 * r + 1, 2 * r + 1};
}

// SDL turns the picture of a texture with no alpha by copying each turned pixel as it is and
// leaving the rest of the surface alone: turned side by side on a clear surface, such a picture
// of the colours and one of the alpha (in blue) give every turned pixel whole. Drawing the
// picture with its alpha unblended instead costs SDL several times as much.
bool TurnOpaque(SDL_Renderer* renderer, const void* pixels, int pitch, int w, int h,
                SDL_ScaleMode scale, const SDL_Rect& box, int turn) {
  const std::unique_ptr<SDL_Texture, decltype(&SDL_DestroyTexture)> texture(
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STATIC, w, h),
      SDL_DestroyTexture);
  return texture && SDL_SetTextureScaleMode(texture.get(), scale) == 0 &&
         SDL_UpdateTexture(texture.get(), nullptr, pixels, pitch) == 0 &&
         SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_NONE) == 0 &&
         SDL_RenderCopyEx(renderer, texture.get(), nullptr, &box, Degrees(turn), nullptr,
                          SDL_FLIP_NONE) == 0 &&
         SDL_RenderFlush(renderer) == 0;
}

// The turned pixels from the two pictures side by side in squares of `side` (colours left,
// alpha right), cut to those not wholly transparent: only they change what they are blended over.
void KeepVisible(const SDL_Surface* drawn, int side, const SDL_Point& origin, TurnedPixels& out) {
  auto pixel = [&](int x, int y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const uint8_t*>(drawn->pixels) +
                                                      static_cast<size_t>(y) * drawn->pitch);
    // Where the turned picture lies, its pixels came out opaque; elsewhere nothing is drawn.
    return row[x] >> 24 == 0xFF ? (row[x + side] & 0xFF) << 24 | (row[x] & 0xFFFFFF) : 0;
  };
  int left = side, right = -1, top = side, bottom = -1;
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x)
      if (pixel(x, y) >> 24) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = y;
      }
  out.pixels.clear();
  out.at = SDL_Rect{0, 0, 0, 0};
  if (right < 0) return;
  out.at = SDL_Rect{origin.x + left, origin.y + top, right - left + 1, bottom - top + 1};
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) out.pixels.push_back(pixel(x, y));
}

// The picture turned by `turn` in a box of its own size, as SDL's software renderer turns it,
// on the scratch surface of `renderer`. SDL turns a picture the same wherever a box of whole
// pixels stands, so these pixels serve at any position; each picture is cut to the square the
// picture may reach, so they never reach further than a turned picture is known to.
bool TurnBySdl(SDL_Renderer* renderer, SDL_Surface* scratch, const CachedTexture& cached, int turn,
               TurnedPixels& out) {
  const int w = cached.width, h = cached.height;
  const SDL_Rect reach = TurnReach(SDL_Rect{0, 0, w, h});
  const SDL_Rect colours{0, 0, reach.w, reach.h}, alphas{reach.w, 0, reach.w, reach.h};
  SDL_ScaleMode scale = SDL_ScaleModeNearest;
  // The last turn left its clip on the surface, and a fill keeps within it.
  SDL_SetClipRect(scratch, nullptr);
  if (SDL_FillRect(scratch, nullptr, 0) != 0 ||
      SDL_GetTextureScaleMode(cached.texture, &scale) != 0)
    return false;
  std::vector<Uint32> alpha(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      alpha[static_cast<size_t>(y) * w + x] =
          reinterpret_cast<const Uint32*>(cached.texels + y * cached.texel_pitch)[x] >> 24;
  // The colours are the texture's own pixels: the alpha above them is not read.
  if (SDL_RenderSetClipRect(renderer, &colours) != 0 ||
      !TurnOpaque(renderer, cached.texels, cached.texel_pitch, w, h, scale,
                  SDL_Rect{-reach.x, -reach.y, w, h}, turn) ||
      SDL_RenderSetClipRect(renderer, &alphas) != 0 ||
      !TurnOpaque(renderer, alpha.data(), w * 4, w, h, scale,
                  SDL_Rect{reach.w - reach.x, -reach.y, w, h}, turn))
    return false;
  KeepVisible(scratch, reach.w, SDL_Point{reach.x, reach.y}, out);
  return true;
}
}  // namespace

RenderSurface::~RenderSurface() {
  Detach();
}

void RenderSurface::Attach(SDL_Renderer* renderer) {
  renderer_ = renderer;
  life_ = std::make_shared<SDL_Renderer*>(renderer);
}

void RenderSurface::Detach() {
  life_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  renderer_ = nullptr;
  // Their textures went with the renderer: nothing of them may be drawn again.
  pending_.clear();
  drawn_.clear();
  evictable_.clear();
  for (const std::weak_ptr<CachedTexture>& watched : turned_)
    if (const std::shared_ptr<CachedTexture> cached = watched.lock()) cached->ForgetTurns();
  turned_.clear();
  turn_renderer_.reset();
  turn_scratch_.reset();
}

bool RenderSurface::Step::operator==(const Step& other) const {
  if (texture != other.texture) return false;
  if (!texture) return fill == other.fill;
  return box.x == other.box.x && box.y == other.box.y && box.w == other.box.w &&
         box.h == other.box.h && turn == other.turn;
}

void RenderSurface::Fill(uint32_t rgb) {
  // The fill covers the whole surface: whatever was drawn before it is gone anyway.
  pending_.clear();
  pending_.push_back(Step{nullptr, {}, 0, rgb & 0xFFFFFF});
}

void RenderSurface::FillNow(uint32_t rgb) {
  queued_ = true;
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF, 0xFF);
  SDL_RenderClear(renderer_);
}

// Drawing changed boxes, a whole frame is blended by the game's own blend too, as each box is:
// where SDL's blitter has no SIMD (the browser's) its rounding would differ by a step.
void RenderSurface::RenderAll() {
  SDL_Surface* pixels = changed_only_ ? Pixels() : nullptr;
  const bool direct = DirectlyDrawable(pixels);
  const SDL_Rect all{0, 0, width_, height_};
  for (const Step& step : pending_)
    if (!direct || !DrawDirect(step, all, pixels)) Render(step);
}

Changed RenderSurface::RenderFrame(bool skip_repeat) {
  Changed changed;
  const bool fills = !pending_.empty() && !pending_.front().texture;
  if (!changed_only_) {
    // A frame that starts by filling the surface and then draws the very same pictures in the
    // very same boxes as the frame on the back surface would give the same pixels. The drawn
    // frame holds its textures, so an equal texture is the same picture, never a new one made
    // where an old one was.
    const bool repeated = skip_repeat && fills && pending_ == drawn_;
    if (!repeated) {
      RenderAll();
      drawn_.swap(pending_);
      changed.all = true;
    }
    pending_.clear();
    return changed;
  }
  if (pending_.empty()) return changed;
  changed.all = true;
  if (!fills) {
    // Drawn over the last frame: the back surface now holds the one and then the other.
    RenderAll();
    if (!drawn_.empty()) drawn_.insert(drawn_.end(), pending_.begin(), pending_.end());
    pending_.clear();
    return changed;
  }
  if (!ChangedBoxes(changed.boxes)) {
    RenderAll();
  } else {
    changed.all = false;
    const uint32_t rgb = pending_.front().fill;
    std::vector<SDL_Rect>& reach = scratch_reach_;
    reach.assign(pending_.size(), SDL_Rect{0, 0, 0, 0});
    for (size_t i = 1; i < pending_.size(); ++i) reach[i] = Reach(pending_[i]);
    StepsOfBoxes(changed.boxes, reach);
    SDL_Surface* pixels = Pixels();
    const Uint32 fill = pixels ? SDL_MapRGBA(pixels->format, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF,
                                             rgb & 0xFF, 0xFF)
                               : 0;
    const bool direct = DirectlyDrawable(pixels);
    for (size_t b = 0; b < changed.boxes.size(); ++b) {
      const SDL_Rect& box = changed.boxes[b];
      SDL_RenderSetClipRect(renderer_, &box);
      if (pixels && pixels->format->BytesPerPixel == 4) {
        // Cleared in place: SDL's fill streams past the cache, and the pictures drawn next
        // into the box would read it all back.
        Flush();
        for (int y = box.y; y < box.y + box.h; ++y)
          std::fill_n(reinterpret_cast<Uint32*>(static_cast<uint8_t*>(pixels->pixels) +
                                                static_cast<size_t>(y) * pixels->pitch) +
                          box.x,
                      box.w, fill);
      } else {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF, 0xFF);
        SDL_RenderFillRect(renderer_, &box);
      }
      for (uint32_t i : scratch_box_steps_[b])
        if (!direct || !DrawDirect(pending_[i], box, pixels)) Render(pending_[i]);
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
  }
  drawn_.swap(pending_);
  pending_.clear();
  return changed;
}

void RenderSurface::DropUnusedTextures() {
  // Ten seconds of frames: a screen left behind (the base, a banner, an explosion of the last
  // wave) gives its textures back; should it come again they are made again from the files.
  constexpr int64_t kUnusedFrames = 500;
  std::erase_if(evictable_, [&](const std::weak_ptr<CachedTexture>& watched) {
    const std::shared_ptr<CachedTexture> cached = watched.lock();
    if (!cached || cached->life.lock() != life_) return true;
    if (cached->texture && flips_ - cached->last_used > kUnusedFrames) cached->GiveUp();
    return false;
  });
}

namespace {
// Something the window holds within a budget: when it was last drawn, what it weighs, and how
// it is let go of.
struct Held {
  int64_t last_used;
  int64_t bytes;
  std::function<void()> give_up;
};

// Lets go of the longest unused of `older` until `total` is within `budget`.
void GiveUpLongestUnused(std::vector<Held>& older, int64_t total, int64_t budget) {
  if (total <= budget) return;
  std::sort(older.begin(), older.end(),
            [](const Held& a, const Held& b) { return a.last_used < b.last_used; });
  for (const Held& held : older) {
    if (total <= budget) break;
    held.give_up();
    total -= held.bytes;
  }
}
}  // namespace

void RenderSurface::KeepTexturesWithinBudget() {
  // Only the window's pictures that can be read again; a picture drawn in this frame keeps its
  // texture whatever it weighs.
  std::vector<Held> older;
  int64_t total = 0;
  for (const std::weak_ptr<CachedTexture>& watched : evictable_) {
    const std::shared_ptr<CachedTexture> cached = watched.lock();
    if (!cached || !cached->texture || cached->last_used >= flips_ || cached->life.lock() != life_)
      continue;
    CachedTexture* held = cached.get();
    older.push_back({held->last_used, held->Bytes(), [held] { held->GiveUp(); }});
    total += held->Bytes();
  }
  GiveUpLongestUnused(older, total, kTextureBudget);
}

int64_t RenderSurface::TextureBytes() const {
  int64_t bytes = 0;
  for (const std::weak_ptr<CachedTexture>& watched : evictable_)
    if (const std::shared_ptr<CachedTexture> cached = watched.lock(); cached && cached->texture)
      bytes += cached->Bytes();
  // The turned pictures kept beside them weigh too.
  for (const std::weak_ptr<CachedTexture>& watched : turned_)
    if (const std::shared_ptr<CachedTexture> cached = watched.lock())
      for (const TurnedPixels& turned : cached->turns) bytes += turned.Bytes();
  return bytes;
}

void RenderSurface::CountPresent(const Changed& changed) {
  if (release_pixels_ && flips_ % 50 == 0) {
    DropUnusedTextures();
    KeepTexturesWithinBudget();
  }
  if (!changed.Any()) return;
  ++presents_;
  if (changed.all) {
    pixels_presented_ += static_cast<int64_t>(width_) * height_;
    return;
  }
  for (const SDL_Rect& b : changed.boxes) pixels_presented_ += static_cast<int64_t>(b.w) * b.h;
}

void RenderSurface::StepsOfBoxes(const std::vector<SDL_Rect>& boxes,
                                 const std::vector<SDL_Rect>& reach) {
  // Which boxes touch each cell; then each step, in drawing order, looks only at the boxes of
  // the cells it reaches, so each box gets its steps in drawing order.
  const int columns = (width_ + kCell - 1) / kCell, rows = (height_ + kCell - 1) / kCell;
  scratch_cells_.resize(static_cast<size_t>(columns) * rows);
  for (auto& cell : scratch_cells_) cell.clear();
  for (size_t b = 0; b < boxes.size(); ++b)
    for (int cy = boxes[b].y / kCell; cy <= (boxes[b].y + boxes[b].h - 1) / kCell; ++cy)
      for (int cx = boxes[b].x / kCell; cx <= (boxes[b].x + boxes[b].w - 1) / kCell; ++cx)
        scratch_cells_[static_cast<size_t>(cy) * columns + cx].push_back(static_cast<uint32_t>(b));
  scratch_box_steps_.resize(boxes.size());
  for (auto& steps : scratch_box_steps_) steps.clear();
  for (size_t i = 1; i < reach.size(); ++i) {
    const SDL_Rect& r = reach[i];
    if (r.w <= 0 || r.h <= 0) continue;
    for (int cy = r.y / kCell; cy <= (r.y + r.h - 1) / kCell; ++cy)
      for (int cx = r.x / kCell; cx <= (r.x + r.w - 1) / kCell; ++cx)
        for (uint32_t b : scratch_cells_[static_cast<size_t>(cy) * columns + cx]) {
          const SDL_Rect& box = boxes[b];
          auto& steps = scratch_box_steps_[b];
          // A box in several of the step's cells takes it once.
          if (!steps.empty() && steps.back() == i) continue;
          if (r.x < box.x + box.w && box.x < r.x + r.w && r.y < box.y + box.h && box.y < r.y + r.h)
            steps.push_back(static_cast<uint32_t>(i));
        }
  }
}

SDL_Rect RenderSurface::Reach(const Step& step) const {
  SDL_Rect reach = step.box;
  if (!step.texture) return SDL_Rect{0, 0, width_, height_};
  if (step.turn != 0) reach = TurnReach(step.box);
  const SDL_Rect all{0, 0, width_, height_};
  SDL_Rect inside{0, 0, 0, 0};
  if (!SDL_IntersectRect(&reach, &all, &inside)) return SDL_Rect{0, 0, 0, 0};
  return inside;
}

namespace {

// Boxes this close together are drawn as one: fewer, slightly larger boxes cost less than many
// small ones.
constexpr int kNear = 8;

bool Near(const SDL_Rect& a, const SDL_Rect& b) {
  return a.x <= b.x + b.w + kNear && b.x <= a.x + a.w + kNear && a.y <= b.y + b.h + kNear &&
         b.y <= a.y + a.h + kNear;
}

// Merges the boxes that come near one another into their bounds, until no two are near: swept
// in order of their left edges, each box takes in every later one near it.
void MergeNear(std::vector<SDL_Rect>& boxes) {
  std::vector<SDL_Rect> merged;
  std::vector<uint8_t> taken;
  for (bool again = true; again;) {
    again = false;
    std::sort(boxes.begin(), boxes.end(),
              [](const SDL_Rect& a, const SDL_Rect& b) { return a.x < b.x; });
    taken.assign(boxes.size(), 0);
    merged.clear();
    for (size_t i = 0; i < boxes.size(); ++i) {
      if (taken[i]) continue;
      SDL_Rect box = boxes[i];
      for (size_t j = i + 1; j < boxes.size() && boxes[j].x <= box.x + box.w + kNear; ++j) {
        if (taken[j] || !Near(box, boxes[j])) continue;
        SDL_UnionRect(&box, &boxes[j], &box);
        taken[j] = 1;
        again = true;
      }
      merged.push_back(box);
    }
    boxes.swap(merged);
  }
}

}  // namespace

bool RenderSurface::ChangedBoxes(std::vector<SDL_Rect>& boxes) const {
  // Nothing known of the back surface, or another fill colour: all of it.
  if (drawn_.empty() || drawn_.front().texture || drawn_.front().fill != pending_.front().fill)
    return false;
  // A picture stretched into a box of another size is sampled from where its clipped part
  // starts, so drawn in pieces it could come out a pixel apart: such a frame is drawn whole.
  for (size_t i = 1; i < pending_.size(); ++i)
    if (pending_[i].stretched) return false;
  boxes.clear();
  auto mark = [&](const Step& step) {
    const SDL_Rect r = Reach(step);
    if (r.w > 0 && r.h > 0) boxes.push_back(r);
  };
  // The steps both frames have, in the same order, give the same pixels wherever no other
  // step reaches: a pixel that only such steps reach is left as it is. The rest, the steps of
  // the old frame gone from the new and the steps of the new one not in the old, mark what
  // they reach. A step is looked for a little ahead of the last one matched, so a removed or
  // an added step costs only its own box.
  constexpr size_t kLookAhead = 8;
  size_t next_old = 1;
  for (size_t i = 1; i < pending_.size(); ++i) {
    size_t found = 0;
    for (size_t k = next_old; k < drawn_.size() && k < next_old + kLookAhead; ++k)
      if (drawn_[k] == pending_[i]) {
        found = k;
        break;
      }
    if (!found) {
      mark(pending_[i]);
      continue;
    }
    for (size_t k = next_old; k < found; ++k) mark(drawn_[k]);
    next_old = found + 1;
  }
  for (size_t k = next_old; k < drawn_.size(); ++k) mark(drawn_[k]);
  MergeNear(boxes);
  // Most of it: cheaper drawn whole.
  int64_t area = 0;
  for (const SDL_Rect& b : boxes) area += static_cast<int64_t>(b.w) * b.h;
  return area * 10 <= static_cast<int64_t>(width_) * height_ * 6;
}

void RenderSurface::Flush() {
  if (!queued_) return;
  SDL_RenderFlush(renderer_);
  queued_ = false;
}

bool RenderSurface::DrawDirect(const Step& step, const SDL_Rect& clip, SDL_Surface* pixels) {
  if (step.turn != 0) {
    const TurnedPixels* turned = TurnedOf(step);
    if (!turned) return false;
    const SDL_Rect at{step.box.x + turned->at.x, step.box.y + turned->at.y, turned->at.w,
                      turned->at.h};
    BlendInto(reinterpret_cast<const uint8_t*>(turned->pixels.data()), turned->at.w * 4, false, at,
              clip, pixels);
    return true;
  }
  if (!step.texels) return false;
  BlendInto(step.texels, step.texel_pitch, step.opaque, step.box, clip, pixels);
  return true;
}

void RenderSurface::BlendInto(const uint8_t* texels, int pitch, bool opaque, const SDL_Rect& at,
                              const SDL_Rect& clip, SDL_Surface* pixels) {
  SDL_Rect area;
  if (!SDL_IntersectRect(&at, &clip, &area)) return;
  // What the renderer still holds goes first, so the steps keep their order.
  Flush();
  const uint8_t* from = texels + (area.y - at.y) * pitch + (area.x - at.x) * 4;
  auto* to = static_cast<uint8_t*>(pixels->pixels) + area.y * pixels->pitch + area.x * 4;
  for (int y = 0; y < area.h; ++y, from += pitch, to += pixels->pitch) {
    if (opaque)
      std::memcpy(to, from, static_cast<size_t>(area.w) * 4);
    else
      BlendRow(reinterpret_cast<const Uint32*>(from), reinterpret_cast<Uint32*>(to), area.w);
  }
}

const TurnedPixels* RenderSurface::TurnedOf(const Step& step) {
  auto* cached = static_cast<CachedTexture*>(step.texture.get());
  if (step.stretched || !cached->texels) return nullptr;
  for (TurnedPixels& turned : cached->turns)
    if (turned.turn == step.turn) {
      turned.last_used = flips_;
      return &turned;
    }
  // A turn drawn once may not come again for long (a spinning diamond goes through them all):
  // it is kept the second time it is drawn.
  if (!cached->seen[step.turn]) {
    cached->seen.set(step.turn);
    return nullptr;
  }
  const SDL_Rect reach = TurnReach(SDL_Rect{0, 0, cached->width, cached->height});
  SDL_Renderer* scratch = TurnScratch(2 * reach.w, reach.h);
  TurnedPixels turned;
  turned.turn = step.turn;
  turned.last_used = flips_;
  if (!scratch || !TurnBySdl(scratch, turn_scratch_.get(), *cached, step.turn, turned))
    return nullptr;
  const bool listed = std::any_of(turned_.begin(), turned_.end(), [&](const auto& watched) {
    return watched.lock().get() == cached;
  });
  if (!listed) turned_.push_back(std::static_pointer_cast<CachedTexture>(step.texture));
  cached->turns.push_back(std::move(turned));
  KeepTurnsWithinBudget();
  // Drawn in this frame, it stays whatever the budget.
  return &cached->turns.back();
}

SDL_Renderer* RenderSurface::TurnScratch(int w, int h) {
  if (!turn_scratch_ || turn_scratch_->w < w || turn_scratch_->h < h) {
    if (turn_scratch_) {
      w = std::max(w, turn_scratch_->w);
      h = std::max(h, turn_scratch_->h);
    }
    turn_renderer_.reset();
    turn_scratch_.reset(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, kTargetFormat));
    if (turn_scratch_) turn_renderer_.reset(SDL_CreateSoftwareRenderer(turn_scratch_.get()));
  }
  return turn_renderer_.get();
}

void RenderSurface::KeepTurnsWithinBudget() {
  std::erase_if(turned_, [](const std::weak_ptr<CachedTexture>& watched) {
    const std::shared_ptr<CachedTexture> cached = watched.lock();
    return !cached || cached->turns.empty();
  });
  std::vector<Held> older;
  int64_t total = 0;
  for (const std::weak_ptr<CachedTexture>& watched : turned_) {
    const std::shared_ptr<CachedTexture> cached = watched.lock();
    for (const TurnedPixels& turned : cached->turns) {
      total += turned.Bytes();
      if (turned.last_used >= flips_) continue;
      older.push_back({turned.last_used, turned.Bytes(), [cached, turn = turned.turn] {
                         std::erase_if(cached->turns,
                                       [&](const TurnedPixels& t) { return t.turn == turn; });
                       }});
    }
  }
  GiveUpLongestUnused(older, total, kTurnBudget);
}

void RenderSurface::Render(const Step& step) {
  if (!step.texture) return FillNow(step.fill);
  queued_ = true;
  const auto* cached = static_cast<const CachedTexture*>(step.texture.get());
  SDL_Texture* texture = cached->texture;
  // An opaque picture upright covers its box whole and is copied, not blended (the title, the
  // base and the banners fill the screen). Turned, the corners of its box must keep what lies
  // beneath, so it blends like any other.
  if (cached->opaque)
    SDL_SetTextureBlendMode(texture, step.turn == 0 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  if (step.turn == 0) {
    SDL_RenderCopy(renderer_, texture, nullptr, &step.box);
  } else {
    // SDL turns clockwise for positive angles, about the box centre when no centre is given.
    SDL_RenderCopyEx(renderer_, texture, nullptr, &step.box, Degrees(step.turn), nullptr,
                     SDL_FLIP_NONE);
  }
}

const CachedTexture* RenderSurface::TextureOf(const Picture& picture) {
  auto* cached = static_cast<CachedTexture*>(picture.Texture.get());
  const bool ours = cached && cached->life.lock() == life_;
  if (ours && cached->texture) {
    cached->last_used = flips_;
    return cached;
  }
  ReadPixelsIfNeeded(picture);
  if (picture.Width <= 0 || picture.Height <= 0 ||
      picture.Rgba.size() != static_cast<size_t>(picture.Width) * picture.Height * 4)
    return nullptr;
  // Drawing changed boxes, the software renderer's textures are streaming ones: the same
  // pixels in memory, which an upright picture is blended from straight into the surface.
  SDL_Texture* texture =
      SDL_CreateTexture(renderer_, kTargetFormat,
                        changed_only_ ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC,
                        picture.Width, picture.Height);
  if (!texture) throw Error(std::string("Cannot make a texture: ") + SDL_GetError());
  const int pitch = picture.Width * 4;
  const bool opaque = IsOpaque(picture.Rgba);
  // Pixels that can be read again are converted where they are and let go of: the texture
  // holds the picture from now on, once.
  const bool release = release_pixels_ && picture.Source && SDL_BYTEORDER == SDL_LIL_ENDIAN;
  std::vector<uint8_t> copy;
  if (!release) copy.resize(picture.Rgba.size());
  uint8_t* converted = release ? picture.Rgba.data() : copy.data();
  if (release) {
    for (size_t i = 0; i < picture.Rgba.size(); i += 4) std::swap(converted[i], converted[i + 2]);
  }
  const bool failed =
      (!release &&
       SDL_ConvertPixels(picture.Width, picture.Height, SDL_PIXELFORMAT_ABGR8888,
                         picture.Rgba.data(), pitch, kTargetFormat, converted, pitch) != 0) ||
      SDL_UpdateTexture(texture, nullptr, converted, pitch) != 0;
  // Only pixels that read back as they went in are blended straight from the texture.
  void* texels = nullptr;
  int texel_pitch = 0;
  if (!failed && changed_only_ && SDL_LockTexture(texture, nullptr, &texels, &texel_pitch) == 0) {
    if (texel_pitch < pitch || std::memcmp(texels, converted, picture.Rgba.size()) != 0)
      texels = nullptr;
    SDL_UnlockTexture(texture);
  } else {
    texels = nullptr;
  }
  if (release) std::vector<uint8_t>().swap(picture.Rgba);
  if (failed) {
    const std::string why = SDL_GetError();
    SDL_DestroyTexture(texture);
    throw Error("Cannot make a texture: " + why);
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  if (!ours) {
    auto fresh = std::make_shared<CachedTexture>();
    fresh->life = life_;
    picture.Texture = fresh;
    cached = fresh.get();
    // A picture that can be read again from its file may give its texture up while unused.
    if (release_pixels_ && picture.Source) evictable_.push_back(fresh);
  }
  cached->texture = texture;
  cached->last_used = flips_;
  cached->opaque = opaque;
  cached->texels = static_cast<const uint8_t*>(texels);
  cached->texel_pitch = texel_pitch;
  cached->width = picture.Width;
  cached->height = picture.Height;
  if (release_pixels_ && picture.Source) KeepTexturesWithinBudget();
  return cached;
}

void RenderSurface::DrawPicture(const Picture& picture, int x, int y, int w, int h, int rotation) {
  // The texture is made now, so a picture that cannot become one fails in the draw call.
  const CachedTexture* cached = TextureOf(picture);
  if (!cached || w <= 0 || h <= 0) return;
  Step step{picture.Texture, SDL_Rect{x, y, w, h}, ((rotation % 256) + 256) % 256, 0};
  step.stretched = w != cached->width || h != cached->height;
  step.opaque = cached->opaque;
  if (step.turn == 0 && !step.stretched && cached->texels) {
    step.texels = cached->texels;
    step.texel_pitch = cached->texel_pitch;
  }
  pending_.push_back(std::move(step));
}

void ShowPicture(SDL_Renderer* renderer, SDL_Texture* picture, int picture_w, int picture_h) {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || (w == picture_w && h == picture_h)) {
    SDL_RenderCopy(renderer, picture, nullptr, nullptr);
    return;
  }
  const PictureBox box = FitPicture(w, h, picture_w, picture_h);
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0xFF);
  SDL_RenderClear(renderer);
  const SDL_Rect to{box.X, box.Y, box.W, box.H};
  SDL_RenderCopy(renderer, picture, nullptr, &to);
}

namespace {

// One source row widened by a whole factor: each pixel written `factor` times.
template <int Factor>
void WidenRow(const uint32_t* in, int width, uint32_t* out) {
  for (int x = 0; x < width; ++x)
    for (int k = 0; k < Factor; ++k) *out++ = in[x];
}

// The first scaled pixel whose source is at or after `at`: the nearest source of scaled pixel
// d is floor(d * source / scaled).
int FirstScaled(int at, int source, int scaled) {
  return static_cast<int>((int64_t{at} * scaled + source - 1) / source);
}

}  // namespace

PictureBox ScaledPart(const PictureBox& box, int src_w, int src_h, const PictureBox& part) {
  const int x0 = FirstScaled(part.X, src_w, box.W), x1 = FirstScaled(part.X + part.W, src_w, box.W);
  const int y0 = FirstScaled(part.Y, src_h, box.H), y1 = FirstScaled(part.Y + part.H, src_h, box.H);
  return {box.X + x0, box.Y + y0, x1 - x0, y1 - y0};
}

void StretchNearest(const uint32_t* src, int src_w, int src_h, int src_pitch, uint32_t* dst,
                    int dst_pitch, const PictureBox& box, const PictureBox& part) {
  if (part.W <= 0 || part.H <= 0) return;
  const int left = part.X - box.X, top = part.Y - box.Y;
  // At a whole factor, from a whole source pixel on, every source pixel becomes the same square
  // and no column table is needed.
  int factor = box.W % src_w == 0 ? box.W / src_w : 0;
  if (factor > 3 || left % std::max(factor, 1) != 0 || part.W % std::max(factor, 1) != 0)
    factor = 0;
  std::vector<int> column;
  if (factor == 0) {
    column.resize(static_cast<size_t>(part.W));
    for (int x = 0; x < part.W; ++x)
      column[x] = static_cast<int>(int64_t{left + x} * src_w / box.W);
  }
  int last_row = -1;
  const uint32_t* last = nullptr;
  for (int y = 0; y < part.H; ++y) {
    uint32_t* out = dst + static_cast<size_t>(part.Y + y) * dst_pitch + part.X;
    const int row = static_cast<int>(int64_t{top + y} * src_h / box.H);
    if (row == last_row) {
      std::memcpy(out, last, static_cast<size_t>(part.W) * 4);
      continue;
    }
    const uint32_t* in = src + static_cast<size_t>(row) * src_pitch;
    if (factor == 1) {
      std::memcpy(out, in + left, static_cast<size_t>(part.W) * 4);
    } else if (factor == 2) {
      WidenRow<2>(in + left / 2, part.W / 2, out);
    } else if (factor == 3) {
      WidenRow<3>(in + left / 3, part.W / 3, out);
    } else {
      for (int x = 0; x < part.W; ++x) out[x] = in[column[x]];
    }
    last_row = row;
    last = out;
  }
}

std::vector<uint8_t> ReadRgba(SDL_Renderer* renderer, int width, int height) {
  std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
  SDL_RenderFlush(renderer);
  // Only the picture: a window drawn into directly may for a moment be larger than it (its new
  // size is known before the window is told of it).
  const SDL_Rect picture{0, 0, width, height};
  if (SDL_RenderReadPixels(renderer, &picture, SDL_PIXELFORMAT_ABGR8888, rgba.data(), width * 4) !=
      0)
    throw Error(std::string("Cannot read the picture: ") + SDL_GetError());
  return rgba;
}

}  // namespace detail
}  // namespace platform
