#include "platform/detail/render_surface.h"

#include <cstring>

#include "platform/dxg.h"
#include "platform/error.h"

namespace platform {

void Surface::SaveSnapshotPng(const std::string& path) const {
  WritePng(path, Width(), Height(), Snapshot());
}

namespace detail {

struct CachedTexture {
  std::weak_ptr<SDL_Renderer*> life;
  SDL_Texture* texture = nullptr;
  bool opaque = false;  // every alpha of the picture is 255
  ~CachedTexture() {
    if (texture && !life.expired()) SDL_DestroyTexture(texture);
  }
};

namespace {
bool IsOpaque(const std::vector<uint8_t>& rgba) {
  for (size_t i = 3; i < rgba.size(); i += 4)
    if (rgba[i] != 0xFF) return false;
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
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF, 0xFF);
  SDL_RenderClear(renderer_);
}

bool RenderSurface::RenderFrame(bool skip_repeat) {
  // A frame that starts by filling the surface and then draws the very same pictures in the
  // very same boxes as the frame on the back surface would give the same pixels. The drawn
  // frame holds its textures, so an equal texture is the same picture, never a new one made
  // where an old one was.
  const bool repeated =
      skip_repeat && !pending_.empty() && !pending_.front().texture && pending_ == drawn_;
  if (!repeated) {
    for (const Step& step : pending_) Render(step);
    drawn_.swap(pending_);
  }
  pending_.clear();
  return !repeated;
}

void RenderSurface::Render(const Step& step) {
  if (!step.texture) return FillNow(step.fill);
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
    SDL_RenderCopyEx(renderer_, texture, nullptr, &step.box, step.turn * 360.0 / 256.0, nullptr,
                     SDL_FLIP_NONE);
  }
}

const CachedTexture* RenderSurface::TextureOf(const Picture& picture) {
  if (auto* cached = static_cast<CachedTexture*>(picture.Texture.get())) {
    if (cached->life.lock() == life_) return cached;
  }
  if (picture.Width <= 0 || picture.Height <= 0 ||
      picture.Rgba.size() != static_cast<size_t>(picture.Width) * picture.Height * 4)
    return nullptr;
  SDL_Texture* texture = SDL_CreateTexture(renderer_, kTargetFormat, SDL_TEXTUREACCESS_STATIC,
                                           picture.Width, picture.Height);
  if (!texture) throw Error(std::string("Cannot make a texture: ") + SDL_GetError());
  const int pitch = picture.Width * 4;
  std::vector<uint8_t> pixels(picture.Rgba.size());
  if (SDL_ConvertPixels(picture.Width, picture.Height, SDL_PIXELFORMAT_ABGR8888,
                        picture.Rgba.data(), pitch, kTargetFormat, pixels.data(), pitch) != 0 ||
      SDL_UpdateTexture(texture, nullptr, pixels.data(), pitch) != 0) {
    const std::string why = SDL_GetError();
    SDL_DestroyTexture(texture);
    throw Error("Cannot make a texture: " + why);
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  auto cached = std::make_shared<CachedTexture>();
  cached->life = life_;
  cached->texture = texture;
  cached->opaque = IsOpaque(picture.Rgba);
  picture.Texture = cached;
  return cached.get();
}

void RenderSurface::DrawPicture(const Picture& picture, int x, int y, int w, int h, int rotation) {
  // The texture is made now, so a picture that cannot become one fails in the draw call.
  if (!TextureOf(picture) || w <= 0 || h <= 0) return;
  pending_.push_back(
      Step{picture.Texture, SDL_Rect{x, y, w, h}, ((rotation % 256) + 256) % 256, 0});
}

std::vector<uint8_t> ReadRgba(SDL_Renderer* renderer, int width, int height) {
  std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
  SDL_RenderFlush(renderer);
  if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ABGR8888, rgba.data(), width * 4) !=
      0)
    throw Error(std::string("Cannot read the picture: ") + SDL_GetError());
  return rgba;
}

}  // namespace detail
}  // namespace platform
