/*
 * Watches in which tint each part of a picture is drawn and, once a tint has held for kHoldFrames
 * frames, renders the tinted part into a texture for the cache. Find returns that texture, or null
 * when the tint still has to be applied on the copy. tracks_ holds only the history; the cache
 * owns the pixels and may drop them, so Find asks it again each time. EndFrame must run before
 * ctx_.frame moves on, or it would forget every track.
 */
#include "engine/desktop/TintedSprites.h"

#include "engine/Log.h"

namespace engine::desktop {

std::size_t TintedSprites::KeyHash::operator()(const Key& k) const {
  std::size_t h = std::hash<std::uint64_t>{}(k.picture);
  for (std::size_t v : {static_cast<std::size_t>(k.partX), static_cast<std::size_t>(k.partY),
                        static_cast<std::size_t>(k.partW), static_cast<std::size_t>(k.partH)}) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  }
  return h;
}

// The name is the raw bytes of key, so the view lasts only as long as key does, and padding inside
// Key would make equal keys differ. Tint 0xFFFF0000 with serial 5 gives an extra of
// 0xFFFF000000000005.
TextureKeyView TintedSprites::CacheKey(const Key& key, std::uint32_t tint) {
  return {TextureKind::Tinted, std::string_view(reinterpret_cast<const char*>(&key), sizeof key), key.partW, key.partH,
          (std::uint64_t{tint} << 32) | (key.picture & 0xffffffffu)};
}

const Texture* TintedSprites::Find(const Texture& src, const SDL_Rect& part, SDL_Color tint) {
  if (!on_ || !possible_ || tint.a == 0) return nullptr;
  // Opaque white changes no pixel, so the picture itself serves.
  if (tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255) return nullptr;
  if (part.w < 1 || part.h < 1) return nullptr;
  const Key key{src.serial(), part.x, part.y, part.w, part.h};
  const std::uint32_t argb =
      (std::uint32_t{tint.a} << 24) | (std::uint32_t{tint.r} << 16) | (std::uint32_t{tint.g} << 8) | tint.b;
  auto [it, fresh] = tracks_.try_emplace(key);
  Track& t = it->second;
  // Any change of tint starts the count again, so a sprite whose colour is fading does not fill
  // the cache with passing tints.
  if (fresh || t.tint != argb) {
    t.tint = argb;
    t.since = ctx_.frame;
  }
  t.seen = ctx_.frame;
  if (t.kept && t.keptTint == argb) {
    if (const Texture* kept = cache_.Find(CacheKey(key, argb))) return kept;
    t.kept = false;  // let go by the cache
  }
  // The first frame counts too: a tint first seen in frame 10 has held for 3 frames in frame 12.
  if (ctx_.frame - t.since + 1 < kHoldFrames) return nullptr;
  // A new tint that holds: the old one's picture goes first.
  if (t.kept) {
    // Removing first frees memory before Fits is asked. While the current frame has used the old
    // picture, Remove refuses and the change waits.
    if (!cache_.Remove(CacheKey(key, t.keptTint))) return nullptr;
    t.kept = false;
  }
  const std::size_t bytes = static_cast<std::size_t>(part.w) * static_cast<std::size_t>(part.h) * 4;
  if (!cache_.Fits(bytes)) return nullptr;  // past the bound, tints are applied on the copy until old ones go
  const Texture* made = cache_.Get(CacheKey(key, argb), [&] { return Make(src, part, tint); });
  if (made != nullptr) {
    t.kept = true;
    t.keptTint = argb;
  }
  return made;
}

Texture TintedSprites::Make(const Texture& src, const SDL_Rect& part, SDL_Color tint) {
  Uint32 format = SDL_PIXELFORMAT_ARGB8888;
  SDL_QueryTexture(src.sdl(), &format, nullptr, nullptr, nullptr);
  SDL_Texture* tex = SDL_CreateTexture(ctx_.r, format, SDL_TEXTUREACCESS_TARGET, part.w, part.h);
  // The cache remembers the empty result for this key, while other sprites may still be tried.
  if (tex == nullptr) return {};
  Uint8 r, g, b, a;
  SDL_GetTextureColorMod(src.sdl(), &r, &g, &b);
  SDL_GetTextureAlphaMod(src.sdl(), &a);
  SDL_BlendMode blend;
  SDL_GetTextureBlendMode(src.sdl(), &blend);
  bool ok = SDL_SetRenderTarget(ctx_.r, tex) == 0;
  if (ok) {
    // The copy the sprite would make, at its own size, written over every
    // pixel: the tinted colour and the tinted alpha, blended later.
    SDL_SetTextureColorMod(src.sdl(), tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(src.sdl(), tint.a);
    // Without blending, the copy replaces whatever the new target held, and the alpha is stored
    // rather than applied, so it takes effect just once, at the later draw.
    SDL_SetTextureBlendMode(src.sdl(), SDL_BLENDMODE_NONE);
    const SDL_Rect all{0, 0, part.w, part.h};
    ok = SDL_RenderCopy(ctx_.r, src.sdl(), &part, &all) == 0;
    // Put back even when the copy failed, because other draws share the source texture.
    SDL_SetTextureColorMod(src.sdl(), r, g, b);
    SDL_SetTextureAlphaMod(src.sdl(), a);
    SDL_SetTextureBlendMode(src.sdl(), blend);
  }
  // Back to the output: SDL restores its viewport and clipping.
  if (SDL_SetRenderTarget(ctx_.r, nullptr) != 0) ok = false;
  if (!ok) {
    SDL_DestroyTexture(tex);
    // Find returns null from now on, so this warning does not repeat.
    possible_ = false;
    Log::Warning(std::string("Renderer: tinted sprites cannot be kept (") + SDL_GetError() +
                 "); they are tinted on every copy, which is slower but draws the same.");
    return {};
  }
  return Texture::Adopt(tex, part.w, part.h, src.opaque() && tint.a == 255);
}

// Forgetting a track leaves its picture in the cache. If the sprite returns in the same tint, it
// must hold again, and Get then finds the picture if it is still there.
void TintedSprites::EndFrame() {
  for (auto it = tracks_.begin(); it != tracks_.end();) {
    if (it->second.seen < ctx_.frame) it = tracks_.erase(it);
    else ++it;
  }
}

}  // namespace engine::desktop
