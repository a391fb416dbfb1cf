/*
 * Lists a world sprite in the renderer registry while it is enabled and works out the area it
 * covers.
 */
#include "engine/render/SpriteRenderer.h"

#include <cmath>

#include "engine/render/RenderRegistry.h"

namespace engine {

SpriteRenderer::Bounds SpriteRenderer::bounds() const {
  const Vector3 s = transform->lossyScale();
  // Extents are half sizes, and fabs keeps them positive under a mirrored scale: width 2 at scale
  // -3 gives 3.
  return {transform->position(), {std::fabs(size.x * s.x) / 2, std::fabs(size.y * s.y) / 2, 0}};
}

void SpriteRenderer::OnEnable() { detail::RegisterRenderer(this, detail::RendererKind::Sprite); }
void SpriteRenderer::OnDisable() { detail::UnregisterRenderer(this); }

}  // namespace engine
