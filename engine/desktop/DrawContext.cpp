#include "engine/desktop/DrawContext.h"

#include "engine/desktop/Texture.h"

namespace engine::desktop {

SDL_Rect Snapped(const Quad& q) {
  const SDL_FRect b = q.Bounds();
  const int x0 = static_cast<int>(std::lround(b.x)), y0 = static_cast<int>(std::lround(b.y));
  return {x0, y0, static_cast<int>(std::lround(b.x + b.w)) - x0, static_cast<int>(std::lround(b.y + b.h)) - y0};
}

namespace {

// Copies held back before the clear at most: past them, the clear is drawn.
constexpr std::size_t kMaxHeld = 16;
// A copy's opaque middle smaller than this many pixels is blended with the rest.
constexpr int kLeastApart = 32 * 32;

// The part of `tex` a copy takes: `src`, or all of it.
SDL_Rect PartOf(SDL_Texture* tex, const SDL_Rect* src) {
  if (src != nullptr) return *src;
  SDL_Rect all{0, 0, 0, 0};
  SDL_QueryTexture(tex, nullptr, nullptr, &all.w, &all.h);
  return all;
}

// `d` when it lies on whole pixels.
bool WholePixels(const SDL_FRect& d, SDL_Rect& out) {
  out = {static_cast<int>(d.x), static_cast<int>(d.y), static_cast<int>(d.w), static_cast<int>(d.h)};
  return static_cast<float>(out.x) == d.x && static_cast<float>(out.y) == d.y && static_cast<float>(out.w) == d.w &&
         static_cast<float>(out.h) == d.h;
}

// Whether a copy's call draws its picture pixel for pixel (an upright copy
// on whole pixels at the part's own size): its part and where it goes.
bool PixelForPixel(const DrawCall& c, SDL_Rect& part, SDL_Rect& dst) {
  if (c.kind != DrawCall::Kind::Copy && c.kind != DrawCall::Kind::CopyF) return false;
  part = PartOf(c.texture, c.whole ? nullptr : &c.src);
  dst = c.dst;
  if (c.kind == DrawCall::Kind::CopyF && !WholePixels(c.dstF, dst)) return false;
  return dst.w == part.w && dst.h == part.h;
}

// The pixels an upright copy to `d` surely writes, however its edges round.
SDL_Rect SurelyCovered(const SDL_FRect& d) {
  const int x0 = static_cast<int>(std::ceil(d.x)) + 1, y0 = static_cast<int>(std::ceil(d.y)) + 1;
  const int x1 = static_cast<int>(std::floor(d.x + d.w)) - 1, y1 = static_cast<int>(std::floor(d.y + d.h)) - 1;
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// The parts of `base` outside every one of `covered`, as few rectangles as
// the edges of `covered` cut it into (bands of equal runs joined).
std::vector<SDL_Rect> Uncovered(const SDL_Rect& base, const std::vector<SDL_Rect>& covered) {
  const int x0 = base.x, y0 = base.y, x1 = base.x + base.w, y1 = base.y + base.h;
  std::vector<int> xs{x0, x1}, ys{y0, y1};
  for (const SDL_Rect& c : covered) {
    if (c.w <= 0 || c.h <= 0) continue;
    xs.push_back(std::clamp(c.x, x0, x1));
    xs.push_back(std::clamp(c.x + c.w, x0, x1));
    ys.push_back(std::clamp(c.y, y0, y1));
    ys.push_back(std::clamp(c.y + c.h, y0, y1));
  }
  std::sort(xs.begin(), xs.end());
  xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
  auto coveredCell = [&](std::size_t i, std::size_t j) {
    for (const SDL_Rect& c : covered) {
      if (c.x <= xs[i] && xs[i + 1] <= c.x + c.w && c.y <= ys[j] && ys[j + 1] <= c.y + c.h) return true;
    }
    return false;
  };
  std::vector<SDL_Rect> out;
  for (std::size_t j = 0; j + 1 < ys.size(); ++j) {
    for (std::size_t i = 0; i + 1 < xs.size();) {
      if (coveredCell(i, j)) {
        ++i;
        continue;
      }
      std::size_t end = i + 1;
      while (end + 1 < xs.size() && !coveredCell(end, j)) ++end;
      const SDL_Rect run{xs[i], ys[j], xs[end] - xs[i], ys[j + 1] - ys[j]};
      // The same run in the band above grows down instead.
      auto above = std::find_if(out.begin(), out.end(),
                                [&](const SDL_Rect& o) { return o.x == run.x && o.w == run.w && o.y + o.h == run.y; });
      if (above != out.end()) above->h += run.h;
      else out.push_back(run);
      i = end;
    }
  }
  return out;
}

// The call with the texture's state (or the draw colour's) as it is now.
DrawCall Note(SDL_Renderer* r, DrawCall::Kind kind, SDL_Texture* tex) {
  DrawCall c;
  c.kind = kind;
  c.texture = tex;
  if (tex != nullptr) {
    SDL_GetTextureColorMod(tex, &c.colour.r, &c.colour.g, &c.colour.b);
    SDL_GetTextureAlphaMod(tex, &c.colour.a);
    SDL_GetTextureBlendMode(tex, &c.blend);
  } else {
    SDL_GetRenderDrawColor(r, &c.colour.r, &c.colour.g, &c.colour.b, &c.colour.a);
    SDL_GetRenderDrawBlendMode(r, &c.blend);
  }
  return c;
}
// A copy's call, its source part with it.
DrawCall CopyNote(SDL_Renderer* r, DrawCall::Kind kind, SDL_Texture* tex, const SDL_Rect* src) {
  DrawCall c = Note(r, kind, tex);
  c.whole = src == nullptr;
  if (src != nullptr) c.src = *src;
  return c;
}
}  // namespace

void DrawContext::BeginClear(SDL_Color colour) {
  clearColour_ = {colour.r, colour.g, colour.b, 255};
  clearPending_ = true;
  held_.clear();
  covered_.clear();
}

bool DrawContext::Holds(SDL_Texture* tex) const {
  if (!clearPending_ || clipped_ || tex == nullptr) return false;
  SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
  SDL_GetTextureBlendMode(tex, &blend);
  if (blend != SDL_BLENDMODE_NONE) return false;
  if (held_.size() < kMaxHeld) return true;
  Settle(tex);
  return false;
}

void DrawContext::Hold(DrawCall call, const SDL_Rect& covered) const {
  held_.push_back(std::move(call));
  covered_.push_back(covered);
}

void DrawContext::Settle(SDL_Texture* current) const {
  if (!clearPending_) return;
  clearPending_ = false;
  // What the clear and the held copies change of the state the caller set.
  Uint8 cr = 0, cg = 0, cb = 0, ca = 0;
  SDL_GetRenderDrawColor(r, &cr, &cg, &cb, &ca);
  SDL_BlendMode drawBlend = SDL_BLENDMODE_BLEND;
  SDL_GetRenderDrawBlendMode(r, &drawBlend);
  Uint8 tr = 255, tg = 255, tb = 255, ta = 255;
  SDL_BlendMode texBlend = SDL_BLENDMODE_BLEND;
  if (current != nullptr) {
    SDL_GetTextureColorMod(current, &tr, &tg, &tb);
    SDL_GetTextureAlphaMod(current, &ta);
    SDL_GetTextureBlendMode(current, &texBlend);
  }

  const std::vector<SDL_Rect> open = Uncovered({0, 0, outW, outH}, covered_);
  SDL_SetRenderDrawColor(r, clearColour_.r, clearColour_.g, clearColour_.b, 255);
  if (open.size() == 1 && open[0].x == 0 && open[0].y == 0 && open[0].w == outW && open[0].h == outH) {
    SDL_RenderClear(r);
    if (recording != nullptr) {
      DrawCall c;
      c.kind = DrawCall::Kind::Clear;
      c.colour = clearColour_;
      recording->push_back(std::move(c));
    }
  } else if (!open.empty()) {
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_RenderFillRects(r, open.data(), static_cast<int>(open.size()));
    if (recording != nullptr) {
      for (const SDL_Rect& o : open) {
        DrawCall c = Note(r, DrawCall::Kind::FillRect, nullptr);
        c.dstF = {static_cast<float>(o.x), static_cast<float>(o.y), static_cast<float>(o.w), static_cast<float>(o.h)};
        recording->push_back(std::move(c));
      }
    }
  }
  for (std::size_t i = 0; i < held_.size(); ++i) {
    DrawCall& c = held_[i];
    SDL_SetTextureColorMod(c.texture, c.colour.r, c.colour.g, c.colour.b);
    SDL_SetTextureAlphaMod(c.texture, c.colour.a);
    SDL_SetTextureBlendMode(c.texture, c.blend);
    if (CopyUncoveredParts(c, i)) continue;
    Blit(std::move(c));
  }
  held_.clear();
  covered_.clear();

  SDL_SetRenderDrawColor(r, cr, cg, cb, ca);
  SDL_SetRenderDrawBlendMode(r, drawBlend);
  if (current != nullptr) {
    SDL_SetTextureColorMod(current, tr, tg, tb);
    SDL_SetTextureAlphaMod(current, ta);
    SDL_SetTextureBlendMode(current, texBlend);
  }
}

bool DrawContext::CopyUncoveredParts(const DrawCall& c, std::size_t index) const {
  // Only a copy pixel for pixel: a part of it is then the same part of its picture.
  SDL_Rect part, dst;
  if (!PixelForPixel(c, part, dst)) return false;
  // What the opaque copies after it cover of it.
  std::vector<SDL_Rect> later;
  for (std::size_t j = index + 1; j < covered_.size(); ++j) {
    if (SDL_HasIntersection(&dst, &covered_[j]) == SDL_TRUE) later.push_back(covered_[j]);
  }
  if (later.empty()) return false;
  const SDL_Rect output{0, 0, outW, outH};
  SDL_Rect shown;
  if (SDL_IntersectRect(&dst, &output, &shown) != SDL_TRUE) return true;  // nothing of it shows
  for (const SDL_Rect& piece : Uncovered(shown, later)) {
    DrawCall p = c;
    p.kind = DrawCall::Kind::Copy;
    p.whole = false;
    p.src = {part.x + piece.x - dst.x, part.y + piece.y - dst.y, piece.w, piece.h};
    p.dst = piece;
    Blit(std::move(p));
  }
  return true;
}

void DrawContext::Blit(DrawCall c) const {
  // SDL copies a plain blit whose rows start on 16-byte boundaries in its
  // source and its output with streaming stores, which bypass the caches:
  // on the machines here that is several times slower than the plain copy
  // it makes of any other rows (a whole backdrop: 0.4 ms against 0.1). Such
  // a copy is made as two: its first column shown, and the rest, whose rows
  // then start off those boundaries. The same pixels.
  const bool untinted = c.blend == SDL_BLENDMODE_NONE && c.colour.r == 255 && c.colour.g == 255 &&
                        c.colour.b == 255 && c.colour.a == 255;
  SDL_Rect part, to;
  if (untinted && PixelForPixel(c, part, to)) {
    int left = 0;
    if (SDL_RenderIsClipEnabled(r) == SDL_TRUE) {
      SDL_Rect clip;
      SDL_RenderGetClipRect(r, &clip);
      left = clip.x;
    }
    const int shift = std::max(to.x, left) - to.x;  // the columns left of the output or the clip
    if (shift + 1 < to.w && (to.x + shift) % 4 == 0 && (part.x + shift) % 4 == 0) {
      const int first = shift + 1;
      DrawCall a = c, b = c;
      a.kind = b.kind = DrawCall::Kind::Copy;
      a.whole = b.whole = false;
      a.src = {part.x, part.y, first, part.h};
      a.dst = {to.x, to.y, first, to.h};
      b.src = {part.x + first, part.y, part.w - first, part.h};
      b.dst = {to.x + first, to.y, to.w - first, to.h};
      SDL_RenderCopy(r, a.texture, &a.src, &a.dst);
      SDL_RenderCopy(r, b.texture, &b.src, &b.dst);
      if (recording != nullptr) {
        recording->push_back(std::move(a));
        recording->push_back(std::move(b));
      }
      return;
    }
  }
  const SDL_Rect* src = c.whole ? nullptr : &c.src;
  if (c.kind == DrawCall::Kind::Copy) SDL_RenderCopy(r, c.texture, src, &c.dst);
  else SDL_RenderCopyF(r, c.texture, src, &c.dstF);
  if (recording != nullptr) recording->push_back(std::move(c));
}

void DrawContext::Clip(const SDL_Rect* rect) const {
  // What is held was drawn without a clip.
  if (rect != nullptr) Settle(nullptr);
  clipped_ = rect != nullptr;
  SDL_RenderSetClipRect(r, rect);
  if (recording == nullptr) return;
  DrawCall c = Note(r, DrawCall::Kind::Clip, nullptr);
  c.on = rect != nullptr;
  if (rect != nullptr) c.dst = *rect;
  recording->push_back(std::move(c));
}

void DrawContext::Copy(SDL_Texture* tex, const SDL_Rect* src, const SDL_Rect& dst) const {
  if (CopyInsideApart(tex, src, dst)) return;
  CopyPlain(tex, src, dst);
}

void DrawContext::CopyPlain(SDL_Texture* tex, const SDL_Rect* src, const SDL_Rect& dst) const {
  if (Holds(tex)) {
    DrawCall c = CopyNote(r, DrawCall::Kind::Copy, tex, src);
    c.dst = dst;
    Hold(std::move(c), dst);
    return;
  }
  Settle(tex);
  DrawCall c = CopyNote(r, DrawCall::Kind::Copy, tex, src);
  c.dst = dst;
  Blit(std::move(c));
}

bool DrawContext::CopyInsideApart(SDL_Texture* tex, const SDL_Rect* src, const SDL_Rect& dst) const {
  const SDL_Rect inside = Texture::OpaqueInteriorOf(tex);
  if (inside.w <= 0 || inside.h <= 0) return false;
  SDL_BlendMode blend = SDL_BLENDMODE_NONE;
  Uint8 alpha = 0;
  SDL_GetTextureBlendMode(tex, &blend);
  SDL_GetTextureAlphaMod(tex, &alpha);
  if (blend != SDL_BLENDMODE_BLEND || alpha != 255) return false;
  const SDL_Rect part = PartOf(tex, src);
  // Only a copy at the picture's own size: a stretched one blends every pixel anyway.
  if (part.w != dst.w || part.h != dst.h) return false;
  SDL_Rect mid;
  if (SDL_IntersectRect(&part, &inside, &mid) != SDL_TRUE || mid.w * mid.h < kLeastApart) return false;
  // The opaque middle is copied as it is; the rim round it (up to four
  // bands of the part) is blended as before.
  const int dx = dst.x - part.x, dy = dst.y - part.y;
  auto copy = [&](const SDL_Rect& p) {
    if (p.w <= 0 || p.h <= 0) return;
    const SDL_Rect to{p.x + dx, p.y + dy, p.w, p.h};
    CopyPlain(tex, &p, to);
  };
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
  copy(mid);
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  copy({part.x, part.y, part.w, mid.y - part.y});
  copy({part.x, mid.y + mid.h, part.w, part.y + part.h - mid.y - mid.h});
  copy({part.x, mid.y, mid.x - part.x, mid.h});
  copy({mid.x + mid.w, mid.y, part.x + part.w - mid.x - mid.w, mid.h});
  return true;
}

void DrawContext::CopyF(SDL_Texture* tex, const SDL_Rect* src, const SDL_FRect& dst) const {
  // At whole pixels it is the same copy.
  SDL_Rect whole;
  if (WholePixels(dst, whole) && CopyInsideApart(tex, src, whole)) return;
  if (Holds(tex)) {
    DrawCall c = CopyNote(r, DrawCall::Kind::CopyF, tex, src);
    c.dstF = dst;
    Hold(std::move(c), SurelyCovered(dst));
    return;
  }
  Settle(tex);
  DrawCall c = CopyNote(r, DrawCall::Kind::CopyF, tex, src);
  c.dstF = dst;
  Blit(std::move(c));
}

void DrawContext::CopyEx(SDL_Texture* tex, const SDL_Rect* src, const SDL_FRect& dst, double angle, SDL_RendererFlip flip) const {
  Settle(tex);
  SDL_RenderCopyExF(r, tex, src, &dst, angle, nullptr, flip);
  if (recording == nullptr) return;
  DrawCall c = CopyNote(r, DrawCall::Kind::CopyEx, tex, src);
  c.dstF = dst;
  c.angle = angle;
  c.flip = flip;
  recording->push_back(std::move(c));
}

void DrawContext::Geometry(SDL_Texture* tex, const SDL_Vertex* v, int count, const int* idx, int indices) const {
  Settle(tex);
  SDL_RenderGeometry(r, tex, v, count, idx, indices);
  if (recording == nullptr) return;
  DrawCall c = Note(r, DrawCall::Kind::Geometry, tex);
  c.vertices.assign(v, v + count);
  if (idx != nullptr) c.indices.assign(idx, idx + indices);
  recording->push_back(std::move(c));
}

void DrawContext::BlendFor(const SDL_Color& col) const {
  SDL_SetRenderDrawBlendMode(r, col.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
}

void DrawContext::FillQuad(const Quad& q, Color c) const {
  if (c.a <= 0.0f) return;
  const SDL_Color col = ToSdl(c);
  BlendFor(col);
  if (q.AxisAligned()) {
    SDL_SetRenderDrawColor(r, col.r, col.g, col.b, col.a);
    const SDL_FRect b = q.Bounds();
    Settle(nullptr);
    SDL_RenderFillRectF(r, &b);
    if (recording != nullptr) {
      DrawCall c = Note(r, DrawCall::Kind::FillRect, nullptr);
      c.dstF = b;
      recording->push_back(std::move(c));
    }
    return;
  }
  const SDL_Vertex v[4] = {Vertex(q.bl, col), Vertex(q.tl, col), Vertex(q.tr, col), Vertex(q.br, col)};
  const int idx[6] = {0, 1, 2, 0, 2, 3};
  Geometry(nullptr, v, 4, idx, 6);
}

void DrawContext::OutlineQuad(const Quad& q, Color c) const {
  if (c.a <= 0.0f) return;
  const SDL_Color col = ToSdl(c);
  BlendFor(col);
  SDL_SetRenderDrawColor(r, col.r, col.g, col.b, col.a);
  if (q.AxisAligned()) {
    const SDL_FRect b = q.Bounds();
    if (b.w < 2 || b.h < 2) return;
    Settle(nullptr);
    SDL_RenderDrawRectF(r, &b);
    if (recording != nullptr) {
      DrawCall c = Note(r, DrawCall::Kind::OutlineRect, nullptr);
      c.dstF = b;
      recording->push_back(std::move(c));
    }
    return;
  }
  const SDL_FPoint pts[5] = {q.bl, q.tl, q.tr, q.br, q.bl};
  Settle(nullptr);
  SDL_RenderDrawLinesF(r, pts, 5);
  if (recording != nullptr) {
    DrawCall c = Note(r, DrawCall::Kind::Lines, nullptr);
    c.points.assign(pts, pts + 5);
    recording->push_back(std::move(c));
  }
}

void DrawContext::FillFan(const std::vector<SDL_FPoint>& fan, Color c) const {
  if (fan.size() < 3 || c.a <= 0.0f) return;
  const SDL_Color col = ToSdl(c);
  BlendFor(col);
  std::vector<SDL_Vertex> v;
  v.reserve(fan.size());
  for (const SDL_FPoint& p : fan) v.push_back(Vertex(p, col));
  std::vector<int> idx;
  for (std::size_t i = 1; i + 1 < fan.size(); ++i) {
    idx.push_back(0);
    idx.push_back(static_cast<int>(i));
    idx.push_back(static_cast<int>(i + 1));
  }
  Geometry(nullptr, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
}

void DrawContext::CopyQuad(SDL_Texture* tex, bool opaque, const SDL_Rect& part, int texW, int texH, const Quad& q,
                           Color tint) const {
  const SDL_Color col = ToSdl(tint);
  if (col.a == 0 || part.w <= 0 || part.h <= 0) return;
  SDL_SetTextureColorMod(tex, col.r, col.g, col.b);
  SDL_SetTextureAlphaMod(tex, col.a);
  SDL_SetTextureBlendMode(tex, opaque && col.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  if (q.AxisAligned() && q.tl.y <= q.bl.y && q.tl.x <= q.tr.x) {
    Copy(tex, &part, Snapped(q));
    return;
  }
  const float u0 = static_cast<float>(part.x) / static_cast<float>(texW);
  const float v0 = static_cast<float>(part.y) / static_cast<float>(texH);
  const float u1 = static_cast<float>(part.x + part.w) / static_cast<float>(texW);
  const float v1 = static_cast<float>(part.y + part.h) / static_cast<float>(texH);
  const SDL_Color white{255, 255, 255, 255};
  const SDL_Vertex v[4] = {Vertex(q.bl, white, {u0, v1}), Vertex(q.tl, white, {u0, v0}), Vertex(q.tr, white, {u1, v0}),
                           Vertex(q.br, white, {u1, v1})};
  const int idx[6] = {0, 1, 2, 0, 2, 3};
  Geometry(tex, v, 4, idx, 6);
}

void DrawContext::CopyFan(SDL_Texture* tex, const std::vector<SDL_FPoint>& fan, const std::vector<SDL_FPoint>& uv,
                          Color tint) const {
  if (fan.size() < 3 || fan.size() != uv.size()) return;
  const SDL_Color col = ToSdl(tint);
  if (col.a == 0) return;
  SDL_SetTextureColorMod(tex, 255, 255, 255);
  SDL_SetTextureAlphaMod(tex, 255);
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  std::vector<SDL_Vertex> v;
  v.reserve(fan.size());
  for (std::size_t i = 0; i < fan.size(); ++i) v.push_back(Vertex(fan[i], col, uv[i]));
  std::vector<int> idx;
  for (std::size_t i = 1; i + 1 < fan.size(); ++i) {
    idx.push_back(0);
    idx.push_back(static_cast<int>(i));
    idx.push_back(static_cast<int>(i + 1));
  }
  Geometry(tex, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
}

}  // namespace engine::desktop
