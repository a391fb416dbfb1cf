#include "engine/desktop/DrawContext.h"

namespace engine::desktop {

SDL_Rect Snapped(const Quad& q) {
  const SDL_FRect b = q.Bounds();
  const int x0 = static_cast<int>(std::lround(b.x)), y0 = static_cast<int>(std::lround(b.y));
  return {x0, y0, static_cast<int>(std::lround(b.x + b.w)) - x0, static_cast<int>(std::lround(b.y + b.h)) - y0};
}

namespace {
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

void DrawContext::Clip(const SDL_Rect* rect) const {
  SDL_RenderSetClipRect(r, rect);
  if (recording == nullptr) return;
  DrawCall c = Note(r, DrawCall::Kind::Clip, nullptr);
  c.on = rect != nullptr;
  if (rect != nullptr) c.dst = *rect;
  recording->push_back(std::move(c));
}

void DrawContext::Copy(SDL_Texture* tex, const SDL_Rect* src, const SDL_Rect& dst) const {
  SDL_RenderCopy(r, tex, src, &dst);
  if (recording == nullptr) return;
  DrawCall c = CopyNote(r, DrawCall::Kind::Copy, tex, src);
  c.dst = dst;
  recording->push_back(std::move(c));
}

void DrawContext::CopyF(SDL_Texture* tex, const SDL_Rect* src, const SDL_FRect& dst) const {
  SDL_RenderCopyF(r, tex, src, &dst);
  if (recording == nullptr) return;
  DrawCall c = CopyNote(r, DrawCall::Kind::CopyF, tex, src);
  c.dstF = dst;
  recording->push_back(std::move(c));
}

void DrawContext::CopyEx(SDL_Texture* tex, const SDL_Rect* src, const SDL_FRect& dst, double angle, SDL_RendererFlip flip) const {
  SDL_RenderCopyExF(r, tex, src, &dst, angle, nullptr, flip);
  if (recording == nullptr) return;
  DrawCall c = CopyNote(r, DrawCall::Kind::CopyEx, tex, src);
  c.dstF = dst;
  c.angle = angle;
  c.flip = flip;
  recording->push_back(std::move(c));
}

void DrawContext::Geometry(SDL_Texture* tex, const SDL_Vertex* v, int count, const int* idx, int indices) const {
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
    SDL_RenderDrawRectF(r, &b);
    if (recording != nullptr) {
      DrawCall c = Note(r, DrawCall::Kind::OutlineRect, nullptr);
      c.dstF = b;
      recording->push_back(std::move(c));
    }
    return;
  }
  const SDL_FPoint pts[5] = {q.bl, q.tl, q.tr, q.br, q.bl};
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
