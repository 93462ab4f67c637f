#include <cstring>

#include "platform/detail/render_surface.h"
#include "platform/error.h"

namespace platform {

namespace {

// SDL's software renderer drawing into a plain memory surface: no window, no device.
class SoftwareSurface : public detail::RenderSurface {
 public:
  SoftwareSurface(int width, int height, FrameDrawing drawing) : RenderSurface(width, height) {
    const bool changed_only = drawing == FrameDrawing::ChangedBoxes;
    DrawChangedBoxesOnly(changed_only);
    target_ = SDL_CreateRGBSurfaceWithFormat(
        0, width, height, 32,
        changed_only ? Uint32{SDL_PIXELFORMAT_RGB888} : detail::kTargetFormat);
    if (!target_) throw Error(std::string("Cannot make the drawing surface: ") + SDL_GetError());
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target_);
    if (!renderer) {
      SDL_FreeSurface(target_);
      throw Error(std::string("Cannot make the software renderer: ") + SDL_GetError());
    }
    Attach(renderer);
    // Black, in the surface's own format (kept so until a snapshot asks for RGBA).
    shown_.assign(static_cast<size_t>(width) * height * 4, 0);
    const uint32_t black = SDL_MapRGBA(target_->format, 0, 0, 0, 0xFF);
    for (size_t i = 0; i < shown_.size(); i += 4) std::memcpy(&shown_[i], &black, 4);
  }
  ~SoftwareSurface() override {
    Detach();
    SDL_FreeSurface(target_);
  }

  bool CanDraw() const override { return true; }

  void Flip() override {
    // Every frame is drawn: the benchmarks time the drawing here, and the window's frames
    // that are not repeats are drawn the same way.
    const detail::Changed changed = RenderFrame(false);
    CountPresent(changed);
    ++flips_;
    SDL_RenderFlush(Renderer());
    // What is shown takes what changed, as a window is sent it.
    auto* pixels = static_cast<const uint8_t*>(target_->pixels);
    auto show = [&](const SDL_Rect& box) {
      for (int y = box.y; y < box.y + box.h; ++y)
        std::memcpy(shown_.data() + (static_cast<size_t>(y) * Width() + box.x) * 4,
                    pixels + y * target_->pitch + box.x * 4, static_cast<size_t>(box.w) * 4);
    };
    if (changed.all)
      show(SDL_Rect{0, 0, Width(), Height()});
    else
      for (const SDL_Rect& box : changed.boxes) show(box);
  }

  std::vector<uint8_t> Snapshot() const override {
    std::vector<uint8_t> rgba(shown_.size());
    const int row = Width() * 4;
    if (SDL_ConvertPixels(Width(), Height(), target_->format->format, shown_.data(), row,
                          SDL_PIXELFORMAT_ABGR8888, rgba.data(), row) != 0)
      throw Error(std::string("Cannot read the picture: ") + SDL_GetError());
    return rgba;
  }

 private:
  SDL_Surface* Pixels() const override { return target_; }
  SDL_Surface* target_ = nullptr;
  std::vector<uint8_t> shown_;  // the last flipped frame, in the surface's format
};

}  // namespace

std::unique_ptr<Surface> CreateSoftwareSurface(int width, int height, FrameDrawing drawing) {
  return std::make_unique<SoftwareSurface>(width, height, drawing);
}

}  // namespace platform
