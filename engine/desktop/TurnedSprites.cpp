#include "engine/desktop/TurnedSprites.h"

#include <string_view>
#include <vector>

#include "engine/Log.h"

namespace engine::desktop {

namespace {

// The smallest rectangle holding every pixel that is not clear (empty when none is).
SDL_Rect OpaqueBounds(const std::vector<Uint32>& px, int side) {
  int x0 = side, y0 = side, x1 = -1, y1 = -1;
  for (int y = 0; y < side; ++y) {
    const Uint32* row = px.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(side);
    for (int x = 0; x < side; ++x) {
      if ((row[x] >> 24) == 0) continue;
      x0 = std::min(x0, x);
      x1 = std::max(x1, x);
      y0 = std::min(y0, y);
      y1 = std::max(y1, y);
    }
  }
  if (x1 < 0) return {0, 0, 0, 0};
  return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

}  // namespace

std::size_t TurnedSprites::KeyHash::operator()(const Key& k) const {
  std::size_t h = std::hash<std::uint64_t>{}(k.picture);
  for (std::size_t v : {std::hash<double>{}(k.angle), std::hash<float>{}(k.w), std::hash<float>{}(k.h),
                        static_cast<std::size_t>(k.partX), static_cast<std::size_t>(k.partY),
                        static_cast<std::size_t>(k.partW), static_cast<std::size_t>(k.partH)}) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  }
  return h;
}

bool TurnedSprites::Copy(const Texture& src, const SDL_Rect& part, const SDL_FRect& dst, double angle, SDL_Color tint) {
  if (!on_ || !possible_ || tint.r != 255 || tint.g != 255 || tint.b != 255 || tint.a != 255) return false;
  const int w = static_cast<int>(dst.w), h = static_cast<int>(dst.h);
  if (w < 1 || h < 1) return false;
  const int reach = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(w) * w + static_cast<double>(h) * h) / 2.0));
  const int margin = reach + 2;
  const int side = 2 * margin + std::max(w, h);
  if (side > kMaxSide) return false;
  if (dst.x < 0 || dst.y < 0) return false;
  const int x = static_cast<int>(dst.x), y = static_cast<int>(dst.y);  // SDL truncates the corner likewise
  const Key key{src.serial(), angle, dst.w, dst.h, part.x, part.y, part.w, part.h};
  const std::string_view name(reinterpret_cast<const char*>(&key), sizeof key);
  const TextureKeyView cacheKey{TextureKind::Turned, name, side, side, src.serial()};
  const Texture* kept = cache_.Find(cacheKey);
  if (kept == nullptr) {
    auto [it, fresh] = seen_.try_emplace(key, ctx_.frame);
    // Seen once: most likely moving. Turned pictures are made for what holds still.
    if (fresh || it->second == ctx_.frame) {
      it->second = ctx_.frame;
      return false;
    }
    seen_.erase(it);
    const std::size_t bytes = static_cast<std::size_t>(side) * static_cast<std::size_t>(side) * 4;
    if (!cache_.Fits(bytes)) return false;  // past the bound, turns are copied directly until old ones go
    kept = cache_.Get(cacheKey, [&] { return Make(src, part, dst, angle, margin, side); });
    if (kept == nullptr) return false;
  }
  const SDL_Rect drawn = kept->content();
  if (drawn.w > 0) {
    const SDL_Rect at{x - margin + drawn.x, y - margin + drawn.y, drawn.w, drawn.h};
    ctx_.Copy(kept->sdl(), &drawn, at);
  }
  ++ctx_.stats.keptTurns;
  return true;
}

Texture TurnedSprites::Make(const Texture& src, const SDL_Rect& part, const SDL_FRect& dst, double angle, int margin,
                            int side) {
  SDL_Texture* tex = SDL_CreateTexture(ctx_.r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, side, side);
  if (tex == nullptr) return CannotKeep();
  Uint8 cr, cg, cb, ca;
  SDL_GetRenderDrawColor(ctx_.r, &cr, &cg, &cb, &ca);
  SDL_BlendMode drawBlend;
  SDL_GetRenderDrawBlendMode(ctx_.r, &drawBlend);
  bool ok = SDL_SetRenderTarget(ctx_.r, tex) == 0;
  SDL_Rect drawn{0, 0, 0, 0};
  if (ok) {
    SDL_SetRenderDrawColor(ctx_.r, 0, 0, 0, 0);
    SDL_RenderClear(ctx_.r);
    // The same copy, its corner moved to (margin, margin) plus the same fraction.
    const SDL_FRect local{static_cast<float>(margin) + (dst.x - std::trunc(dst.x)),
                          static_cast<float>(margin) + (dst.y - std::trunc(dst.y)), dst.w, dst.h};
    // An opaque picture is copied as it is; one with clear pixels without
    // blending, so its turned pixels land in the kept picture as SDL made them.
    SDL_BlendMode srcBlend;
    SDL_GetTextureBlendMode(src.sdl(), &srcBlend);
    if (!src.opaque()) SDL_SetTextureBlendMode(src.sdl(), SDL_BLENDMODE_NONE);
    ok = SDL_RenderCopyExF(ctx_.r, src.sdl(), &part, &local, angle, nullptr, SDL_FLIP_NONE) == 0;
    SDL_SetTextureBlendMode(src.sdl(), srcBlend);
    // Only the part SDL wrote is copied from then on.
    std::vector<Uint32> px(static_cast<std::size_t>(side) * static_cast<std::size_t>(side));
    ok = ok && SDL_RenderReadPixels(ctx_.r, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), side * 4) == 0;
    if (ok) drawn = OpaqueBounds(px, side);
  }
  // Back to the output: SDL restores its viewport and clipping.
  if (SDL_SetRenderTarget(ctx_.r, nullptr) != 0) ok = false;
  SDL_SetRenderDrawColor(ctx_.r, cr, cg, cb, ca);
  SDL_SetRenderDrawBlendMode(ctx_.r, drawBlend);
  if (!ok) {
    SDL_DestroyTexture(tex);
    return CannotKeep();
  }
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  Texture t = Texture::Adopt(tex, side, side);
  t.SetContent(drawn);
  return t;
}

Texture TurnedSprites::CannotKeep() {
  possible_ = false;
  Log::Warning(std::string("Renderer: turned sprites cannot be kept (") + SDL_GetError() +
               "); they are turned on every copy, which is slower but draws the same.");
  return {};
}

void TurnedSprites::EndFrame() {
  for (auto it = seen_.begin(); it != seen_.end();) {
    if (it->second < ctx_.frame) it = seen_.erase(it);
    else ++it;
  }
}

}  // namespace engine::desktop
