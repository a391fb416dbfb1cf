/*
 * Runs a recorded list front to back: each drawing entry first sets the colour and blending noted
 * with it, on its texture or on the renderer, then makes its one SDL call. The state last set
 * stays on afterwards.
 */
#include "engine/desktop/DrawRecording.h"

namespace engine::desktop {

void Replay(SDL_Renderer* r, const std::vector<DrawCall>& calls) {
  // A clip left on the renderer would cut the calls that come before the first Clip entry.
  SDL_RenderSetClipRect(r, nullptr);
  for (const DrawCall& c : calls) {
    if (c.texture != nullptr) {
      // Set again for each call, as one texture can recur in the list with another tint or
      // blending.
      SDL_SetTextureColorMod(c.texture, c.colour.r, c.colour.g, c.colour.b);
      SDL_SetTextureAlphaMod(c.texture, c.colour.a);
      SDL_SetTextureBlendMode(c.texture, c.blend);
    } else if (c.kind != DrawCall::Kind::Clip && c.kind != DrawCall::Kind::Clear) {
      SDL_SetRenderDrawColor(r, c.colour.r, c.colour.g, c.colour.b, c.colour.a);
      // Geometry without a texture blends by this mode; its colours come from its vertices.
      SDL_SetRenderDrawBlendMode(r, c.blend);
    }
    const SDL_Rect* src = c.whole ? nullptr : &c.src;
    switch (c.kind) {
      case DrawCall::Kind::Clip: SDL_RenderSetClipRect(r, c.on ? &c.dst : nullptr); break;
      case DrawCall::Kind::Clear:
        SDL_SetRenderDrawColor(r, c.colour.r, c.colour.g, c.colour.b, c.colour.a);
        SDL_RenderClear(r);
        break;
      case DrawCall::Kind::Copy: SDL_RenderCopy(r, c.texture, src, &c.dst); break;
      case DrawCall::Kind::CopyF: SDL_RenderCopyF(r, c.texture, src, &c.dstF); break;
      case DrawCall::Kind::CopyEx: SDL_RenderCopyExF(r, c.texture, src, &c.dstF, c.angle, nullptr, c.flip); break;
      case DrawCall::Kind::Geometry:
        // Without indices SDL takes the vertices in order, three to a triangle.
        SDL_RenderGeometry(r, c.texture, c.vertices.data(), static_cast<int>(c.vertices.size()),
                           c.indices.empty() ? nullptr : c.indices.data(), static_cast<int>(c.indices.size()));
        break;
      case DrawCall::Kind::FillRect: SDL_RenderFillRectF(r, &c.dstF); break;
      case DrawCall::Kind::OutlineRect: SDL_RenderDrawRectF(r, &c.dstF); break;
      case DrawCall::Kind::Lines: SDL_RenderDrawLinesF(r, c.points.data(), static_cast<int>(c.points.size())); break;
    }
  }
}

}  // namespace engine::desktop
