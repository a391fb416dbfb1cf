#pragma once
// The world, camera by camera (lowest depth first, each in its viewport):
// the sprites, lines and particle emitters on its culling layers, ordered
// by sorting layer, then sorting order, then the order they were enabled
// in, skipping what lies outside its view. A sprite's picture comes from
// the resolver at its pixel size (a held tint's and a still turn's from
// their kept pictures); an emitter's particles go out in one batch.
#include <string>
#include <utility>
#include <vector>

#include "engine/desktop/DrawContext.h"
#include "engine/desktop/PictureResolver.h"
#include "engine/desktop/TintedSprites.h"
#include "engine/desktop/TurnedSprites.h"
#include "engine/ui/Rect.h"

namespace engine {
class Camera;
class LineRenderer;
class ParticleSystem;
class SpriteRenderer;
namespace detail {
struct RendererEntry;
}
}  // namespace engine

namespace engine::desktop {

class WorldPass {
 public:
  WorldPass(DrawContext& ctx, PictureResolver& pictures, TurnedSprites& turned, TintedSprites& tinted)
      : ctx_(ctx), pictures_(pictures), turned_(turned), tinted_(tinted) {}
  void Draw();

 private:
  // One camera's view: the world rectangle it shows and the map from world to output pixels.
  struct View {
    const Camera* cam = nullptr;
    Rect world;
    float ox = 0, oy = 0, kx = 1, ky = 1;  // pixel = (ox + x * kx, oy - y * ky)
    float pxPerUnit = 0;
    SDL_FPoint Pixel(float x, float y) const { return {ox + x * kx, oy - y * ky}; }
  };
  struct Item {
    int layer;
    int order;
    std::size_t seq;
    const detail::RendererEntry* entry;
  };

  View ViewOf(const Camera& cam) const;
  int LayerRank(const std::string& name);
  void DrawSprite(const SpriteRenderer& s, const View& view);
  void DrawParticles(const ParticleSystem& ps, const View& view);
  void DrawLine(const LineRenderer& l, const Camera& cam, float pxPerUnit);

  DrawContext& ctx_;
  PictureResolver& pictures_;
  TurnedSprites& turned_;
  TintedSprites& tinted_;
  std::vector<Item> items_;
  std::vector<std::pair<const std::string*, int>> layerRanks_;  // this frame's names seen
  std::vector<SDL_Vertex> particleVerts_;
  std::vector<int> particleIdx_;
};

}  // namespace engine::desktop
