#include "engine/desktop/Texture.h"

#include <SDL.h>

#include <atomic>
#include <utility>

namespace engine::desktop {

namespace {
std::uint64_t NextSerial() {
  static std::atomic<std::uint64_t> next{1};
  return next++;
}
}  // namespace

bool SurfaceIsOpaque(SDL_Surface* s) {
  if (s == nullptr || s->format->BytesPerPixel != 4 || s->format->Amask == 0) return false;
  if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return false;
  bool all = true;
  for (int y = 0; y < s->h && all; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch);
    for (int x = 0; x < s->w && all; ++x) all = (row[x] & s->format->Amask) == s->format->Amask;
  }
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  return all;
}

Texture Texture::FromSurface(SDL_Renderer* renderer, SDL_Surface* surface) {
  Texture t;
  if (renderer == nullptr || surface == nullptr) return t;
  // In the renderer's first format (a software renderer's is its output's):
  // a texture in another one is converted on every copy, which on the
  // software renderer costs more than the copy itself.
  SDL_Surface* converted = nullptr;
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) == 0 && info.num_texture_formats > 0) {
    const Uint32 own = info.texture_formats[0];
    if (SDL_ISPIXELFORMAT_ALPHA(own) && surface->format->format != own) converted = SDL_ConvertSurfaceFormat(surface, own, 0);
  }
  t.tex_ = SDL_CreateTextureFromSurface(renderer, converted != nullptr ? converted : surface);
  if (converted != nullptr) SDL_FreeSurface(converted);
  if (t.tex_ == nullptr) return t;
  SDL_SetTextureBlendMode(t.tex_, SDL_BLENDMODE_BLEND);
  t.w_ = surface->w;
  t.h_ = surface->h;
  t.opaque_ = SurfaceIsOpaque(surface);
  t.serial_ = NextSerial();
  t.contentW_ = t.w_;
  t.contentH_ = t.h_;
  return t;
}

Texture Texture::Adopt(SDL_Texture* texture, int w, int h, bool opaque) {
  Texture t;
  t.tex_ = texture;
  if (texture == nullptr) return t;
  t.w_ = w;
  t.h_ = h;
  t.opaque_ = opaque;
  t.serial_ = NextSerial();
  t.contentW_ = w;
  t.contentH_ = h;
  return t;
}

Texture::Texture(Texture&& o) noexcept
    : tex_(std::exchange(o.tex_, nullptr)), w_(o.w_), h_(o.h_), opaque_(o.opaque_),
      serial_(o.serial_),
      contentX_(o.contentX_),
      contentY_(o.contentY_),
      contentW_(o.contentW_),
      contentH_(o.contentH_) {}

Texture& Texture::operator=(Texture&& o) noexcept {
  if (this != &o) {
    if (tex_ != nullptr) SDL_DestroyTexture(tex_);
    tex_ = std::exchange(o.tex_, nullptr);
    w_ = o.w_;
    h_ = o.h_;
    opaque_ = o.opaque_;
    serial_ = o.serial_;
    contentX_ = o.contentX_;
    contentY_ = o.contentY_;
    contentW_ = o.contentW_;
    contentH_ = o.contentH_;
  }
  return *this;
}

SDL_Rect Texture::content() const { return {contentX_, contentY_, contentW_, contentH_}; }
void Texture::SetContent(const SDL_Rect& part) {
  contentX_ = part.x;
  contentY_ = part.y;
  contentW_ = part.w;
  contentH_ = part.h;
}

Texture::~Texture() {
  if (tex_ != nullptr) SDL_DestroyTexture(tex_);
}

}  // namespace engine::desktop
