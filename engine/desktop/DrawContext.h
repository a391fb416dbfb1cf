#pragma once
// What every part of a frame's drawing shares: the SDL target, the frame's
// number and counts, the map from engine screen points to output pixels,
// and the plain shapes (filled and outlined four-cornered shapes, fans,
// textured quads) everything is drawn with.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/Math.h"
#include "engine/desktop/DrawRecording.h"
#include "engine/desktop/DrawStats.h"

namespace engine::desktop {

// ---------------------------------------------------------------- pixel maths (SDL space: y down)

inline SDL_FPoint Add(SDL_FPoint a, SDL_FPoint b) { return {a.x + b.x, a.y + b.y}; }
inline SDL_FPoint Sub(SDL_FPoint a, SDL_FPoint b) { return {a.x - b.x, a.y - b.y}; }
inline SDL_FPoint Scale(SDL_FPoint a, float s) { return {a.x * s, a.y * s}; }
inline float Length(SDL_FPoint a) { return std::sqrt(a.x * a.x + a.y * a.y); }
inline SDL_FPoint Unit(SDL_FPoint a) {
  const float l = Length(a);
  return l > 1e-6f ? Scale(a, 1.0f / l) : SDL_FPoint{1, 0};
}

inline Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(math::Clamp01(v) * 255.0f)); }
inline SDL_Color ToSdl(Color c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }
inline SDL_Vertex Vertex(SDL_FPoint p, SDL_Color c, SDL_FPoint uv = {0, 0}) { return SDL_Vertex{p, c, uv}; }

// A four-cornered shape in pixels: bottom-left, top-left, top-right, bottom-right.
struct Quad {
  SDL_FPoint bl, tl, tr, br;
  bool AxisAligned() const {
    return std::fabs(bl.y - br.y) < 0.01f && std::fabs(tl.y - tr.y) < 0.01f && std::fabs(bl.x - tl.x) < 0.01f &&
           std::fabs(br.x - tr.x) < 0.01f;
  }
  SDL_FRect Bounds() const {
    const float x0 = std::min({bl.x, tl.x, tr.x, br.x});
    const float x1 = std::max({bl.x, tl.x, tr.x, br.x});
    const float y0 = std::min({bl.y, tl.y, tr.y, br.y});
    const float y1 = std::max({bl.y, tl.y, tr.y, br.y});
    return {x0, y0, x1 - x0, y1 - y0};
  }
  // The point at fractions (fx, fy) of the shape (0, 0 its bottom-left corner).
  SDL_FPoint At(float fx, float fy) const {
    const SDL_FPoint bottom = Add(bl, Scale(Sub(br, bl), fx));
    const SDL_FPoint top = Add(tl, Scale(Sub(tr, tl), fx));
    return Add(bottom, Scale(Sub(top, bottom), fy));
  }
  // The part between fractions (x0, y0) and (x1, y1).
  Quad Part(float x0, float y0, float x1, float y1) const { return {At(x0, y0), At(x0, y1), At(x1, y1), At(x1, y0)}; }
};

// An upright shape's bounds on whole pixels (its edges rounded), which is
// where a copy of a picture of that size lands pixel for pixel.
SDL_Rect Snapped(const Quad& q);

struct DrawContext {
  SDL_Renderer* r = nullptr;
  std::uint64_t frame = 0;
  DrawStats stats;
  // Engine screen -> output pixels.
  int outW = 1, outH = 1;
  float sx = 1, sy = 1;
  float screenH = 1;

  // While set, every SDL call below is also written down here, in order.
  std::vector<DrawCall>* recording = nullptr;

  SDL_FPoint ToPixel(Vector3 screen) const { return {screen.x * sx, (screenH - screen.y) * sy}; }

  // The frame's clear to `colour`, put off: the unclipped copies without
  // blending that come first are held back, and once anything else is
  // drawn (or at Settle) the clear fills only the output they leave
  // uncovered and they are copied, each (when copied pixel for pixel)
  // without the parts the ones after it cover. A frame whose first
  // pictures are opaque and cover the output so draws no clear at all, and
  // no pixel twice, to the same pixels.
  void BeginClear(SDL_Color colour);
  // Clears what is left to clear and copies what is held (before anything
  // else is drawn, and at the frame's end), leaving the draw colour and
  // blending and `current`'s colour, alpha and blending as they were.
  void Settle(SDL_Texture* current = nullptr) const;

  // The SDL calls every part of the drawing goes through.
  void Clip(const SDL_Rect* rect) const;
  void Copy(SDL_Texture* tex, const SDL_Rect* src, const SDL_Rect& dst) const;
  void CopyF(SDL_Texture* tex, const SDL_Rect* src, const SDL_FRect& dst) const;
  void CopyEx(SDL_Texture* tex, const SDL_Rect* src, const SDL_FRect& dst, double angle, SDL_RendererFlip flip) const;
  void Geometry(SDL_Texture* tex, const SDL_Vertex* v, int count, const int* idx, int indices) const;

  // Opaque shapes are copied, not blended: much cheaper on the software renderer.
  void BlendFor(const SDL_Color& col) const;
  void FillQuad(const Quad& q, Color c) const;
  void OutlineQuad(const Quad& q, Color c) const;
  // A triangle fan: its centre first, then its outline.
  void FillFan(const std::vector<SDL_FPoint>& fan, Color c) const;
  // Copies `part` of a texture over a shape, tinted by `tint` (alpha
  // included), blended unless both the texture and the tint are opaque. An
  // upright shape is a plain copy; any other goes through SDL's geometry.
  void CopyQuad(SDL_Texture* tex, bool opaque, const SDL_Rect& part, int texW, int texH, const Quad& q, Color tint) const;
  // The same over a fan in the texture's space: each point with its texture coordinates.
  void CopyFan(SDL_Texture* tex, const std::vector<SDL_FPoint>& fan, const std::vector<SDL_FPoint>& uv, Color tint) const;

 private:
  void CopyPlain(SDL_Texture* tex, const SDL_Rect* src, const SDL_Rect& dst) const;
  // Makes a copy's SDL call (its texture's colour, alpha and blending set
  // as it says) and writes it down.
  void Blit(DrawCall c) const;
  // A blended copy at the picture's own size of a picture opaque inside
  // (Texture::opaqueInterior): that inside copied without blending, much
  // cheaper on the software renderer, the rest blended. The same pixels.
  bool CopyInsideApart(SDL_Texture* tex, const SDL_Rect* src, const SDL_Rect& dst) const;
  // A held copy drawn without what the opaque copies held after it cover
  // (a backdrop under a board): false when it must be drawn whole.
  bool CopyUncoveredParts(const DrawCall& c, std::size_t index) const;
  // Whether a copy of `tex` to `dst` may be held back before the clear.
  bool Holds(SDL_Texture* tex) const;
  void Hold(DrawCall call, const SDL_Rect& covered) const;

  // The put-off clear: its colour, the copies held and the output they surely cover.
  mutable bool clearPending_ = false;
  SDL_Color clearColour_{0, 0, 0, 255};
  mutable bool clipped_ = false;
  mutable std::vector<DrawCall> held_;
  mutable std::vector<SDL_Rect> covered_;
};

}  // namespace engine::desktop
