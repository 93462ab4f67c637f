#pragma once
// Internal to the platform library: the drawing surface over an SDL renderer, shared by the
// offscreen software surface and the window. Game code never includes this (it needs SDL).
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/scaling.h"
#include "platform/surface.h"

namespace platform::detail {

struct CachedTexture;
struct TurnedPixels;

// The pixel format of the window's back surface. Pictures become textures in it once, so that
// drawing copies pixels rather than converting them; the offscreen surface uses it too, so it
// draws exactly as the window does.
constexpr Uint32 kTargetFormat = SDL_PIXELFORMAT_ARGB8888;

// The window's textures of pictures that can be read again, beyond those of the frame being
// drawn, are held up to this many bytes. A battle's pictures all fit, so it never makes one
// twice; an animation played once (the flight home's 32 frames) or a screen left behind gives
// its textures back as the next ones come.
constexpr int64_t kTextureBudget = int64_t{1} << 20;

// The turned pictures blended straight from their turned pixels are held up to this many
// bytes. A battle's ships and meteors at the turns they keep fit; a diamond that spins through
// every turn gives its turns back as new ones come.
constexpr int64_t kTurnBudget = int64_t{256} << 10;

// What a frame changed on the back surface: nothing, some boxes, or the whole of it.
struct Changed {
  bool all = false;
  std::vector<SDL_Rect> boxes;  // disjoint, inside the surface
  bool Any() const { return all || !boxes.empty(); }
};

class RenderSurface : public Surface {
 public:
  RenderSurface(int width, int height) : width_(width), height_(height) {}
  ~RenderSurface() override;

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  void Fill(uint32_t rgb) override;
  void DrawPicture(const Picture& picture, int x, int y, int w, int h, int rotation) override;
  int64_t FlipCount() const override { return flips_; }
  int64_t PresentCount() const override { return presents_; }
  int64_t PixelsPresented() const override { return pixels_presented_; }
  int64_t TextureBytes() const override;

 protected:
  // Takes the renderer; the subclass owns whatever it renders to.
  void Attach(SDL_Renderer* renderer);
  void Detach();
  SDL_Renderer* Renderer() const { return renderer_; }
  // The pixels the renderer draws into, when they are a surface in memory the frame may
  // clear itself; nullptr when the renderer draws into a texture.
  virtual SDL_Surface* Pixels() const { return nullptr; }
  // Drawing is collected and done on the flip: renders the frame collected since the last
  // flip onto the back surface, unless `skip_repeat` and it would repeat the frame already
  // there. Says what changed: nothing when the back surface (and so the picture shown) stays
  // as it was. Drawing changed boxes only (below), every frame is compared with the one on the
  // back surface and only the boxes whose pixels may differ are cleared and drawn again; the
  // pixels are those a full redraw gives, and a repeated frame changes nothing.
  Changed RenderFrame(bool skip_repeat);
  // Counts a frame that changed the picture, and its pixels; every second of frames, gives up
  // the textures unused for a while and those beyond the budget (see below).
  void CountPresent(const Changed& changed);
  // The textures of pictures that can be read again from their files, not drawn for ten
  // seconds, are destroyed (the window only); a picture drawn again gets a new one.
  void DropUnusedTextures();
  // Those textures not drawn in this frame are held up to kTextureBudget bytes: beyond it the
  // longest unused are destroyed.
  void KeepTexturesWithinBudget();
  // Whether frames are drawn in full (the start) or only where they changed.
  void DrawChangedBoxesOnly(bool on) { changed_only_ = on; }
  // Whether a picture's pixels are let go of once its texture holds them (the window: the
  // textures are its own copy, and a picture of a list file is read again should it be needed).
  void ReleasePixelsOnceDrawn(bool on) { release_pixels_ = on; }
  // Forgets what the back surface holds (it was lost or made anew): the next frame is drawn
  // in full.
  void Forget() { drawn_.clear(); }
  // Fills the back surface at once, outside any frame.
  void FillNow(uint32_t rgb);
  int64_t flips_ = 0;
  int64_t presents_ = 0;
  int64_t pixels_presented_ = 0;

 private:
  // One drawing step of a frame: a picture in a box, or (no texture) a fill.
  struct Step {
    std::shared_ptr<void> texture;  // the picture's CachedTexture, held while the step lives
    SDL_Rect box;
    int turn;       // 0 to 255
    uint32_t fill;  // 0xRRGGBB
    // Of the picture, so that drawing the frame need not look at the texture again.
    bool stretched = false;  // into a box of another size than its own
    bool opaque = false;
    // Upright at its own size and readable: the texture's pixels, drawn straight from.
    const uint8_t* texels = nullptr;
    int texel_pitch = 0;
    bool operator==(const Step& other) const;
  };
  const CachedTexture* TextureOf(const Picture& picture);
  void Render(const Step& step);
  // Draws a picture at its own size straight into the pixels, within the clip, as the
  // renderer would: upright from its texture's pixels, turned from the pixels SDL's rotation
  // gave it; false when the renderer must draw it.
  bool DrawDirect(const Step& step, const SDL_Rect& clip, SDL_Surface* pixels);
  // Blends (or, opaque, copies) the pixels standing in `at` into the surface within the clip.
  void BlendInto(const uint8_t* texels, int pitch, bool opaque, const SDL_Rect& at,
                 const SDL_Rect& clip, SDL_Surface* pixels);
  // The pixels of the step's picture at its turn, made by SDL the second time the turn is
  // drawn; nullptr while the renderer must turn it.
  const TurnedPixels* TurnedOf(const Step& step);
  // The turned pixels not drawn in this frame are held up to kTurnBudget bytes: beyond it the
  // longest unused are let go of.
  void KeepTurnsWithinBudget();
  // The renderer of a clear surface of at least w x h where pictures are turned to be kept,
  // made once (a surface made for every turn would cost more than the turn itself).
  SDL_Renderer* TurnScratch(int w, int h);
  // Lets the renderer draw what it was given, before the pixels are touched directly.
  void Flush();
  // The pixels a step may touch, inside the surface (a turned picture reaches past its box).
  SDL_Rect Reach(const Step& step) const;
  // The boxes where the pending frame and the drawn one may differ; false when the frame is
  // to be drawn in full.
  bool ChangedBoxes(std::vector<SDL_Rect>& boxes) const;
  void RenderAll();
  // For each of the boxes, the steps that reach into it, in drawing order.
  void StepsOfBoxes(const std::vector<SDL_Rect>& boxes, const std::vector<SDL_Rect>& reach);
  bool changed_only_ = false;
  bool queued_ = false;  // the renderer may hold steps not yet drawn
  // Lets go of a picture's pixels once its texture holds them, when they can be read again.
  bool release_pixels_ = false;
  // Kept from frame to frame, so that a frame allocates nothing.
  std::vector<SDL_Rect> scratch_reach_;
  std::vector<std::vector<uint32_t>> scratch_cells_, scratch_box_steps_;
  std::vector<std::weak_ptr<CachedTexture>> evictable_;
  std::vector<std::weak_ptr<CachedTexture>> turned_;  // those holding turned pixels
  struct SdlFree {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
    void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
  };
  std::unique_ptr<SDL_Surface, SdlFree> turn_scratch_;
  std::unique_ptr<SDL_Renderer, SdlFree> turn_renderer_;
  int width_, height_;
  std::vector<Step> pending_;  // drawn since the last flip
  std::vector<Step> drawn_;    // the frame on the back surface
  SDL_Renderer* renderer_ = nullptr;
  // Textures cached on pictures know their renderer through this token: once the renderer
  // is gone (and its textures with it) they must not be destroyed a second time.
  std::shared_ptr<SDL_Renderer*> life_;
};

// Copies the picture (a texture of picture_w x picture_h) onto the renderer's own output. At
// the picture's own size it is copied as it is; otherwise it stands where FitPicture puts it,
// scaled by the texture's scale mode, on black.
void ShowPicture(SDL_Renderer* renderer, SDL_Texture* picture, int picture_w, int picture_h);

// Nearest-neighbour scaling of 32-bit pixels from a src_w x src_h picture standing in `box` of
// a larger image (pitches in pixels): writes the pixels of `part` (within the box). Each
// distinct source row is scaled once and the rows that repeat it are copied whole, so a whole
// factor costs little more than the copy itself.
void StretchNearest(const uint32_t* src, int src_w, int src_h, int src_pitch, uint32_t* dst,
                    int dst_pitch, const PictureBox& box, const PictureBox& part);
// The pixels of the scaled picture in `box` whose nearest source pixel lies in `part` of the
// src_w x src_h picture.
PictureBox ScaledPart(const PictureBox& box, int src_w, int src_h, const PictureBox& part);

// Reads the renderer's current target as RGBA rows (for snapshots).
std::vector<uint8_t> ReadRgba(SDL_Renderer* renderer, int width, int height);

}  // namespace platform::detail
