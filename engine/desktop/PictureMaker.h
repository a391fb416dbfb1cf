#pragma once
// Makes an art catalogue picture's pixels at a size: each layer, first to
// last, fitted into its part of the box (its scale and offset of the box;
// its own shape kept, unless the picture stretches and the layer is not a
// glyph: a glyph always keeps its shape), made at the size it
// is drawn at (a glyph resampled, an SVG rasterised, another picture made
// the same way), then turned, mirrored, tinted and faded over the layers
// below it.
#include "engine/art/ArtCatalogue.h"
#include "engine/art/Pixmap.h"
#include "engine/desktop/PictureSources.h"

namespace engine::desktop {

class PictureMaker {
 public:
  explicit PictureMaker(PictureSources& sources) : sources_(sources) {}

  // The picture's design size: its own, else its first layer's (a glyph's
  // pixels, an SVG's viewBox, another picture's design size); zero when
  // that cannot be found.
  Vector2 DesignSize(const art::ArtCatalogue& art, const art::Picture& picture, int depth = 0);
  // The picture filling w x h pixels; empty when no layer could be drawn.
  art::Pixmap Make(const art::ArtCatalogue& art, const art::Picture& picture, int w, int h, int depth = 0);

  // Pictures made of pictures go at most this deep.
  static constexpr int kMaxDepth = 8;

 private:
  Vector2 LayerSize(const art::ArtCatalogue& art, const art::Layer& layer, int depth);
  art::Pixmap LayerPixels(const art::ArtCatalogue& art, const art::Layer& layer, int w, int h, int depth);

  PictureSources& sources_;
};

}  // namespace engine::desktop
