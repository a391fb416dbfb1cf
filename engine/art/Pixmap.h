#pragma once
// Pictures in memory while they are composed: premultiplied RGBA in
// floats, rows from the top. A layer is resampled to the size it is drawn
// at (by area when it shrinks, so a large glyph stays smooth when small)
// and then laid over the picture turned, mirrored, tinted and faded.
#include <cstdint>
#include <vector>

#include "engine/Math.h"

namespace engine::art {

struct Pixmap {
  int w = 0, h = 0;
  std::vector<float> px;  // w * h * 4: r, g, b, a, premultiplied

  Pixmap() = default;
  Pixmap(int width, int height) : w(width), h(height), px(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0.0f) {}
  bool empty() const { return w <= 0 || h <= 0; }
  float* At(int x, int y) { return px.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4; }
  const float* At(int x, int y) const {
    return px.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4;
  }
  // Pixels that are not wholly clear.
  int CountVisible(float minAlpha = 0.02f) const;

  // From straight (not premultiplied) 8-bit RGBA rows, `pitch` bytes apart.
  static Pixmap FromRgba(const std::uint8_t* rgba, int width, int height, int pitch);
  // To straight 8-bit RGBA rows, `pitch` bytes apart; an alpha of 0.98 or
  // more becomes opaque.
  void ToRgba(std::uint8_t* out, int pitch) const;
};

// The top-left w x h pixels of a picture (no larger than it).
Pixmap Crop(const Pixmap& src, int w, int h);

// The picture at another size: averaged over the area each new pixel
// covers when it shrinks, interpolated when it grows.
Pixmap Resample(const Pixmap& src, int width, int height);

// How a layer lies on the picture: its rectangle (w x h pixels) centred at
// (cx, cy) of the picture (pixels, y down), turned `degrees` counter-clockwise
// as seen, mirrored, and its colour multiplied by `tint` and its alpha by `opacity`.
struct Placing {
  float cx = 0, cy = 0, w = 0, h = 0;
  float degrees = 0;
  bool flipX = false, flipY = false;
  Color tint{1, 1, 1, 1};
  float opacity = 1;
};

// Lays `src` over `dst` as placed (source over destination, smoothly sampled).
void DrawOver(Pixmap& dst, const Pixmap& src, const Placing& at);

}  // namespace engine::art
