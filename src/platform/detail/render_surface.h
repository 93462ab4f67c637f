#pragma once
// Internal to the platform library: the drawing surface over an SDL renderer, shared by the
// offscreen software surface and the window. Game code never includes this (it needs SDL).
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/surface.h"

namespace platform::detail {

struct CachedTexture;

// The pixel format of the window's back surface. Pictures become textures in it once, so that
// drawing copies pixels rather than converting them; the offscreen surface uses it too, so it
// draws exactly as the window does.
constexpr Uint32 kTargetFormat = SDL_PIXELFORMAT_ARGB8888;

class RenderSurface : public Surface {
 public:
  RenderSurface(int width, int height) : width_(width), height_(height) {}
  ~RenderSurface() override;

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  void Fill(uint32_t rgb) override;
  void DrawPicture(const Picture& picture, int x, int y, int w, int h, int rotation) override;
  int64_t FlipCount() const override { return flips_; }

 protected:
  // Takes the renderer; the subclass owns whatever it renders to.
  void Attach(SDL_Renderer* renderer);
  void Detach();
  SDL_Renderer* Renderer() const { return renderer_; }
  int64_t flips_ = 0;

 private:
  const CachedTexture* TextureOf(const Picture& picture);
  int width_, height_;
  SDL_Renderer* renderer_ = nullptr;
  // Textures cached on pictures know their renderer through this token: once the renderer
  // is gone (and its textures with it) they must not be destroyed a second time.
  std::shared_ptr<SDL_Renderer*> life_;
};

// Reads the renderer's current target as RGBA rows (for snapshots).
std::vector<uint8_t> ReadRgba(SDL_Renderer* renderer, int width, int height);

}  // namespace platform::detail
