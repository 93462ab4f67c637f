#include <cstring>

#include "platform/detail/render_surface.h"
#include "platform/error.h"

namespace platform {

namespace {

// SDL's software renderer drawing into a plain memory surface: no window, no device.
class SoftwareSurface : public detail::RenderSurface {
 public:
  SoftwareSurface(int width, int height) : RenderSurface(width, height) {
    target_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ABGR8888);
    if (!target_) throw Error(std::string("Cannot make the drawing surface: ") + SDL_GetError());
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target_);
    if (!renderer) {
      SDL_FreeSurface(target_);
      throw Error(std::string("Cannot make the software renderer: ") + SDL_GetError());
    }
    Attach(renderer);
    shown_.assign(static_cast<size_t>(width) * height * 4, 0);
    for (size_t i = 3; i < shown_.size(); i += 4) shown_[i] = 0xFF;
  }
  ~SoftwareSurface() override {
    Detach();
    SDL_FreeSurface(target_);
  }

  bool CanDraw() const override { return true; }

  void Flip() override {
    SDL_RenderFlush(Renderer());
    const int row = Width() * 4;
    auto* pixels = static_cast<const uint8_t*>(target_->pixels);
    for (int y = 0; y < Height(); ++y)
      std::memcpy(shown_.data() + static_cast<size_t>(y) * row, pixels + y * target_->pitch, row);
    ++flips_;
  }

  std::vector<uint8_t> Snapshot() const override { return shown_; }

 private:
  SDL_Surface* target_ = nullptr;
  std::vector<uint8_t> shown_;  // the last flipped frame
};

}  // namespace

std::unique_ptr<Surface> CreateSoftwareSurface(int width, int height) {
  return std::make_unique<SoftwareSurface>(width, height);
}

}  // namespace platform
