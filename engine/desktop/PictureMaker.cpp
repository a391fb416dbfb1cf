/*
 * Composes a layered picture into one pixmap of a given size. Make walks the layers in order, asks
 * LayerSize for a layer's natural shape when that shape must be kept, has LayerPixels produce its
 * pixels, and draws them over what is there already. Layers that are pictures themselves go back
 * through DesignSize and Make, with a depth count that ends the recursion. Failures come back as a
 * zero size or an empty pixmap.
 */
#include "engine/desktop/PictureMaker.h"

#include <algorithm>
#include <cmath>

namespace engine::desktop {

Vector2 PictureMaker::LayerSize(const art::ArtCatalogue& art, const art::Layer& layer, int depth) {
  switch (layer.source) {
    case art::Layer::Source::Glyph: {
      const art::Pixmap* g = sources_.Glyph(layer.value);
      return g != nullptr ? Vector2{static_cast<float>(g->w), static_cast<float>(g->h)} : Vector2{};
    }
    case art::Layer::Source::Svg:
      return art.SvgSize(layer.value);
    case art::Layer::Source::Picture: {
      // A catalogue can hold a picture that leads back to itself. At depth 8 the size becomes
      // zero, which ends the chain; LayerPixels has the same stop.
      if (depth >= kMaxDepth) return {};
      const auto other = art.Find(layer.value);
      return other ? DesignSize(art, *other, depth + 1) : Vector2{};
    }
  }
  return {};
}

Vector2 PictureMaker::DesignSize(const art::ArtCatalogue& art, const art::Picture& picture, int depth) {
  // Both sides must be above zero. A picture that gives only one of them is measured by its first
  // layer.
  if (picture.size.x > 0 && picture.size.y > 0) return picture.size;
  if (picture.layers.empty()) return {};
  return LayerSize(art, picture.layers.front(), depth);
}

art::Pixmap PictureMaker::LayerPixels(const art::ArtCatalogue& art, const art::Layer& layer, int w, int h, int depth) {
  switch (layer.source) {
    case art::Layer::Source::Glyph: {
      const art::Pixmap* g = sources_.Glyph(layer.value);
      return g != nullptr ? art::Resample(*g, w, h) : art::Pixmap{};
    }
    case art::Layer::Source::Svg: {
      const std::string* text = art.Svg(layer.value);
      if (text == nullptr) return {};
      const Vector2 own = art.SvgSize(layer.value);
      if (own.x <= 0 || own.y <= 0) return {};
      // The SVG keeps its shape. Stretched, it is drawn large enough to
      // cover the layer in both directions, cut to what it covers whole (no
      // half-covered edge row) and then fitted to the layer.
      const float scale = std::max(static_cast<float>(w) / own.x, static_cast<float>(h) / own.y);
      // The 0.01 keeps float error from adding a pixel. For an SVG of 24 x 10 in a 30 x 5 layer,
      // scale is 1.25, W is 30 and H is 13 (from 12.5); the crop below then leaves 30 x 12.
      const int W = static_cast<int>(std::ceil(own.x * scale - 0.01f)), H = static_cast<int>(std::ceil(own.y * scale - 0.01f));
      art::Pixmap svg = PictureSources::Svg(*text, W, H);
      if (svg.empty()) return {};
      const float drawn = std::min(static_cast<float>(W) / own.x, static_cast<float>(H) / own.y);
      svg = art::Crop(svg, std::max(1, static_cast<int>(std::floor(own.x * drawn + 0.01f))),
                      std::max(1, static_cast<int>(std::floor(own.y * drawn + 0.01f))));
      return svg.w == w && svg.h == h ? svg : art::Resample(svg, w, h);
    }
    case art::Layer::Source::Picture: {
      if (depth >= kMaxDepth) return {};
      const auto other = art.Find(layer.value);
      return other ? Make(art, *other, w, h, depth + 1) : art::Pixmap{};
    }
  }
  return {};
}

art::Pixmap PictureMaker::Make(const art::ArtCatalogue& art, const art::Picture& picture, int w, int h, int depth) {
  if (w <= 0 || h <= 0) return {};
  art::Pixmap out(w, h);
  bool drew = false;
  const float W = static_cast<float>(w), H = static_cast<float>(h);
  for (const art::Layer& layer : picture.layers) {
    // The layer's part of the box.
    float bw = W * std::fabs(layer.scale.x), bh = H * std::fabs(layer.scale.y);
    // Checked before the rounding below, which would raise even a sliver to one whole pixel.
    if (bw < 0.5f || bh < 0.5f) continue;
    // A glyph keeps its shape whatever the picture does.
    if (picture.fit == art::Fit::Contain || layer.source == art::Layer::Source::Glyph) {
      const Vector2 own = LayerSize(art, layer, depth);
      if (own.x > 0 && own.y > 0) {
        // The smaller ratio fits both sides: a 128 x 128 glyph in a 100 x 50 part gets k = 0.39
        // and becomes 50 x 50.
        const float k = std::min(bw / own.x, bh / own.y);
        bw = own.x * k;
        bh = own.y * k;
      }
    }
    // Pixels come in whole numbers, rounded up, while the placing below keeps the fractional bw
    // and bh. A width of 10.2 is made 11 pixels wide and still drawn 10.2 wide.
    const int pw = std::max(1, static_cast<int>(std::ceil(bw - 0.01f))), ph = std::max(1, static_cast<int>(std::ceil(bh - 0.01f)));
    const art::Pixmap pixels = LayerPixels(art, layer, pw, ph, depth);
    if (pixels.empty()) continue;
    art::Placing at;
    at.cx = W * 0.5f + layer.offset.x * W;
    // A positive y offset moves the layer up: 0.25 in a box 100 high puts the centre at 25.
    at.cy = H * 0.5f - layer.offset.y * H;
    at.w = bw;
    at.h = bh;
    at.degrees = layer.rotate;
    // A negative scale mirrors, its size having been taken with fabs. Together with the layer's
    // own flip the two cancel out.
    at.flipX = layer.flipX != (layer.scale.x < 0);
    at.flipY = layer.flipY != (layer.scale.y < 0);
    at.tint = layer.tint;
    at.opacity = layer.opacity;
    art::DrawOver(out, pixels, at);
    drew = true;
  }
  // An empty result, not a blank one, lets the caller tell that nothing was drawn and fall back.
  return drew ? out : art::Pixmap{};
}

}  // namespace engine::desktop
