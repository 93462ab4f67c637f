#include "platform/detail/render_surface.h"

#include <cstring>

#include "platform/dxg.h"
#include "platform/error.h"

namespace platform {

void Surface::SaveSnapshotPng(const std::string& path) const {
  WritePng(path, Width(), Height(), Snapshot());
}

namespace detail {

namespace {
struct CachedTexture {
  std::weak_ptr<SDL_Renderer*> life;
  SDL_Texture* texture = nullptr;
  ~CachedTexture() {
    if (texture && !life.expired()) SDL_DestroyTexture(texture);
  }
};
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
}

void RenderSurface::Fill(uint32_t rgb) {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF, 0xFF);
  SDL_RenderClear(renderer_);
}

SDL_Texture* RenderSurface::TextureOf(const Picture& picture) {
  if (auto* cached = static_cast<CachedTexture*>(picture.Texture.get())) {
    if (cached->life.lock() == life_) return cached->texture;
  }
  if (picture.Width <= 0 || picture.Height <= 0 ||
      picture.Rgba.size() != static_cast<size_t>(picture.Width) * picture.Height * 4)
    return nullptr;
  SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888,
                                           SDL_TEXTUREACCESS_STATIC, picture.Width, picture.Height);
  if (!texture) throw Error(std::string("Cannot make a texture: ") + SDL_GetError());
  SDL_UpdateTexture(texture, nullptr, picture.Rgba.data(), picture.Width * 4);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  auto cached = std::make_shared<CachedTexture>();
  cached->life = life_;
  cached->texture = texture;
  picture.Texture = cached;
  return texture;
}

void RenderSurface::DrawPicture(const Picture& picture, int x, int y, int w, int h, int rotation) {
  SDL_Texture* texture = TextureOf(picture);
  if (!texture || w <= 0 || h <= 0) return;
  const SDL_Rect box{x, y, w, h};
  const int turn = ((rotation % 256) + 256) % 256;
  if (turn == 0) {
    SDL_RenderCopy(renderer_, texture, nullptr, &box);
  } else {
    // SDL turns clockwise for positive angles, about the box centre when no centre is given.
    SDL_RenderCopyEx(renderer_, texture, nullptr, &box, turn * 360.0 / 256.0, nullptr,
                     SDL_FLIP_NONE);
  }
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
