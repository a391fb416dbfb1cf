#pragma once
// Turned sprites on the software renderer. SDL turns a picture on every
// copy (new surfaces, a turned picture and a turned mask, three blits),
// which costs far more than the copy itself; a sprite that lies still (a
// shell on the floor) is turned the same way frame after frame. So the
// turn is done once, by SDL itself, into a transparent picture of its own,
// and that picture is blended from then on: where SDL wrote, it wrote
// opaque pixels (only pictures without a see-through pixel are kept so),
// which blending copies exactly; elsewhere it is clear, which blending
// leaves alone. Where the copy lies moves what SDL draws by its corner's
// whole pixels and changes nothing else, so a turned picture serves the
// same sprite wherever it lies. A picture with clear pixels is turned into
// its kept picture without blending (the turned pixels as SDL made them,
// clear ones clear) and blended from then on, as SDL blends it when it turns
// it on the copy. The turned pictures live in the texture cache; a turn is
// kept once it was seen in two frames.
#include <cstdint>
#include <unordered_map>

#include "engine/desktop/DrawContext.h"
#include "engine/desktop/TextureCache.h"

namespace engine::desktop {

class TurnedSprites {
 public:
  TurnedSprites(DrawContext& ctx, TextureCache& cache) : ctx_(ctx), cache_(cache) {}

  // Only a software renderer that draws into textures can keep turns.
  void SetPossible(bool possible) { possible_ = possible; }
  void SetOn(bool on) { on_ = on; }

  // Copies `part` of a turned sprite the way SDL_RenderCopyExF would, from
  // a turned picture kept for it; false when it must be copied directly (a
  // tinted or see-through copy, too big, or its corner left of or above the
  // output, where SDL rounds it the other way).
  bool Copy(const Texture& src, const SDL_Rect& part, const SDL_FRect& dst, double angle, SDL_Color tint);
  // Forgets the turns seen in one frame only.
  void EndFrame();

  static constexpr int kMaxSide = 256;

 private:
  struct Key {
    std::uint64_t picture;  // Texture::serial
    double angle;
    float w, h;
    int partX, partY, partW, partH;
    friend bool operator==(const Key&, const Key&) = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const;
  };
  Texture Make(const Texture& src, const SDL_Rect& part, const SDL_FRect& dst, double angle, int margin, int side);
  // This renderer cannot keep turned pictures: every turn is copied directly from now on.
  Texture CannotKeep();

  DrawContext& ctx_;
  TextureCache& cache_;
  bool on_ = true;
  bool possible_ = false;
  std::unordered_map<Key, std::uint64_t, KeyHash> seen_;  // turns not kept yet: the frame they were last seen
};

}  // namespace engine::desktop
