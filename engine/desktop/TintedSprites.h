#pragma once
// Tinted pictures on the software renderer. SDL tints a picture on every
// copy (a blit that multiplies every pixel, several times dearer than the
// plain copy, and dearer still for a see-through picture or tint); a
// picture drawn in one tint frame after frame (a dimmed backdrop, a glow,
// a coloured banner) is tinted the same way each time. So a tint that has
// held for a while is done once, by SDL itself (the same copy, into a
// picture of its own, alpha and all), and that picture is copied from then
// on without a tint. An opaque picture in an opaque tint comes out the same
// to the pixel; a see-through one within a level or two of each channel
// (SDL's plain blend rounds a little differently from its tinted one). Only
// pictures copied at their own size are kept so, one tint per picture part:
// a tint that changes (a fade) is applied on every copy until it holds
// again, and a new tint that holds replaces the kept one. The tinted
// pictures live in the texture cache.
#include <cstdint>
#include <string_view>
#include <unordered_map>

#include "engine/desktop/DrawContext.h"
#include "engine/desktop/TextureCache.h"

namespace engine::desktop {

class TintedSprites {
 public:
  TintedSprites(DrawContext& ctx, TextureCache& cache) : ctx_(ctx), cache_(cache) {}

  // Only a software renderer that draws into textures can keep tints.
  void SetPossible(bool possible) { possible_ = possible; }
  void SetOn(bool on) { on_ = on; }

  // The picture of `part` of `src` tinted by `tint` (its colour and alpha),
  // to copy at its own size without a tint, blended unless it is opaque;
  // null when the copy must be tinted as it is drawn.
  const Texture* Find(const Texture& src, const SDL_Rect& part, SDL_Color tint);
  // Forgets the pictures not drawn in this frame.
  void EndFrame();

  // Frames a tint holds before it is kept.
  static constexpr std::uint64_t kHoldFrames = 8;

 private:
  struct Key {
    std::uint64_t picture;  // Texture::serial
    int partX, partY, partW, partH;
    friend bool operator==(const Key&, const Key&) = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const;
  };
  // A picture's tint: since when it holds, and the tint kept for it.
  struct Track {
    std::uint32_t tint = 0;
    std::uint64_t since = 0, seen = 0;
    bool kept = false;
    std::uint32_t keptTint = 0;
  };
  static TextureKeyView CacheKey(const Key& key, std::uint32_t tint);
  Texture Make(const Texture& src, const SDL_Rect& part, SDL_Color tint);

  DrawContext& ctx_;
  TextureCache& cache_;
  bool on_ = true;
  bool possible_ = false;
  std::unordered_map<Key, Track, KeyHash> tracks_;
};

}  // namespace engine::desktop
