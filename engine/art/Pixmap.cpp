/*
 * Converts pictures between 8-bit straight colour and premultiplied floats, resizes them and lays
 * them over each other. FromRgba brings pixels in, Crop and Resample make new pixmaps, DrawOver
 * blends one into another in place, and ToRgba writes the result out. All the steps between rely
 * on premultiplied colour, which lets pixels be averaged without clear ones lending their colour
 * to their neighbours. DrawOver samples just four source pixels for each target pixel, so a strong
 * reduction should go through Resample first.
 */
#include "engine/art/Pixmap.h"

#include <algorithm>
#include <cmath>

namespace engine::art {

int Pixmap::CountVisible(float minAlpha) const {
  int n = 0;
  // Starts at index 3 and steps by 4, which visits only the alphas.
  for (std::size_t i = 3; i < px.size(); i += 4) n += px[i] >= minAlpha ? 1 : 0;
  return n;
}

Pixmap Pixmap::FromRgba(const std::uint8_t* rgba, int width, int height, int pitch) {
  Pixmap out(width, height);
  for (int y = 0; y < height; ++y) {
    // Rows are found by `pitch`, not by width * 4, since a row may have padding at its end.
    const std::uint8_t* row = rgba + static_cast<std::ptrdiff_t>(y) * pitch;
    for (int x = 0; x < width; ++x) {
      const std::uint8_t* p = row + static_cast<std::ptrdiff_t>(x) * 4;
      const float a = static_cast<float>(p[3]) / 255.0f;
      float* o = out.At(x, y);
      // Multiplied by alpha on the way in: a red of 255 at alpha 51 (0.2) is stored as 0.2.
      o[0] = static_cast<float>(p[0]) / 255.0f * a;
      o[1] = static_cast<float>(p[1]) / 255.0f * a;
      o[2] = static_cast<float>(p[2]) / 255.0f * a;
      o[3] = a;
    }
  }
  return out;
}

void Pixmap::ToRgba(std::uint8_t* out, int pitch) const {
  // Clamps before rounding, since a value outside 0..1 would not fit a byte.
  auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  for (int y = 0; y < h; ++y) {
    std::uint8_t* row = out + static_cast<std::ptrdiff_t>(y) * pitch;
    for (int x = 0; x < w; ++x) {
      const float* p = At(x, y);
      std::uint8_t* o = row + static_cast<std::ptrdiff_t>(x) * 4;
      const float a = p[3];
      // Colour is divided by alpha below, so a pixel that is all but clear is written as zeros
      // rather than divided by almost nothing.
      if (a <= 1e-5f) {
        o[0] = o[1] = o[2] = o[3] = 0;
        continue;
      }
      o[0] = byte(p[0] / a);
      o[1] = byte(p[1] / a);
      o[2] = byte(p[2] / a);
      // What is all but opaque (a rasteriser's rounding at an edge) is opaque,
      // so a picture that fills its box is copied without blending.
      o[3] = a >= 0.98f ? 255 : byte(a);
    }
  }
}

namespace {

// One axis of a resampling: for each new position, the old positions and their weights.
struct Tap {
  int from;
  float weight;
};
// Resample uses this once for the columns and once for the rows. The weights of one new position
// add up to 1, so brightness and alpha are kept. Both sizes must be above zero.
std::vector<std::vector<Tap>> Taps(int oldSize, int newSize) {
  std::vector<std::vector<Tap>> taps(static_cast<std::size_t>(newSize));
  const float k = static_cast<float>(oldSize) / static_cast<float>(newSize);
  for (int i = 0; i < newSize; ++i) {
    auto& t = taps[static_cast<std::size_t>(i)];
    if (k > 1.0f) {
      // Shrinking: the old pixels the new one covers, by how much of each it covers.
      const float a = static_cast<float>(i) * k, b = a + k;
      // From 5 to 2 pixels k is 2.5: the first new pixel covers 0..2.5 and takes old pixels 0, 1
      // and 2 with weights 0.4, 0.4 and 0.2. The test against oldSize guards against a rounded-up
      // end.
      for (int j = static_cast<int>(std::floor(a)); j < static_cast<int>(std::ceil(b)) && j < oldSize; ++j) {
        const float cover = std::min(b, static_cast<float>(j + 1)) - std::max(a, static_cast<float>(j));
        if (cover > 0) t.push_back({j, cover / k});
      }
    } else {
      // Growing: between the two nearest old pixels.
      const float at = (static_cast<float>(i) + 0.5f) * k - 0.5f;
      const int j = static_cast<int>(std::floor(at));
      const float f = at - static_cast<float>(j);
      // Positions are clamped at the edges, so the border pixel repeats. From 2 to 4 pixels the
      // first new one lies at -0.25, and both taps fall on old pixel 0 with weights 0.25 and 0.75.
      t.push_back({std::clamp(j, 0, oldSize - 1), 1 - f});
      t.push_back({std::clamp(j + 1, 0, oldSize - 1), f});
    }
  }
  return taps;
}

}  // namespace

// A size that is zero or negative, or an empty source, gives an empty pixmap.
Pixmap Crop(const Pixmap& src, int w, int h) {
  w = std::min(w, src.w);
  h = std::min(h, src.h);
  if (w <= 0 || h <= 0) return {};
  Pixmap out(w, h);
  for (int y = 0; y < h; ++y) std::copy(src.At(0, y), src.At(0, y) + static_cast<std::size_t>(w) * 4, out.At(0, y));
  return out;
}

Pixmap Resample(const Pixmap& src, int width, int height) {
  if (src.empty() || width <= 0 || height <= 0) return {};
  if (width == src.w && height == src.h) return src;
  // Works in two passes, first across and then down, which needs far fewer reads than summing a
  // whole block of pixels for each new one.
  const auto across = Taps(src.w, width), down = Taps(src.h, height);
  Pixmap wide(width, src.h);
  for (int y = 0; y < src.h; ++y) {
    for (int x = 0; x < width; ++x) {
      float* o = wide.At(x, y);
      // Adds onto the zeros a new Pixmap starts with.
      for (const Tap& t : across[static_cast<std::size_t>(x)]) {
        const float* p = src.At(t.from, y);
        for (int c = 0; c < 4; ++c) o[c] += p[c] * t.weight;
      }
    }
  }
  Pixmap out(width, height);
  for (int y = 0; y < height; ++y) {
    for (const Tap& t : down[static_cast<std::size_t>(y)]) {
      for (int x = 0; x < width; ++x) {
        const float* p = wide.At(x, t.from);
        float* o = out.At(x, y);
        for (int c = 0; c < 4; ++c) o[c] += p[c] * t.weight;
      }
    }
  }
  return out;
}

// Goes over the target pixels and looks up where each falls in the source, so a turned layer
// leaves no holes.
void DrawOver(Pixmap& dst, const Pixmap& src, const Placing& at) {
  if (dst.empty() || src.empty() || at.w <= 0 || at.h <= 0 || at.opacity <= 0) return;
  constexpr float kRad = 3.14159265358979f / 180.0f;
  const float c = std::cos(at.degrees * kRad), s = std::sin(at.degrees * kRad);
  // The rectangle's corners on the picture, for the pixels to visit.
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (const float fx : {-0.5f, 0.5f}) {
    for (const float fy : {-0.5f, 0.5f}) {
      // Turned counter-clockwise as seen: with y down that is (x c + y s, -x s + y c).
      const float lx = fx * at.w, ly = fy * at.h;
      const float px = at.cx + lx * c + ly * s, py = at.cy - lx * s + ly * c;
      x0 = std::min(x0, px);
      y0 = std::min(y0, py);
      x1 = std::max(x1, px);
      y1 = std::max(y1, py);
    }
  }
  // The turned rectangle's bounds, cut to the picture; a layer wholly outside leaves an empty
  // range.
  const int xa = std::max(0, static_cast<int>(std::floor(x0))), xb = std::min(dst.w, static_cast<int>(std::ceil(x1)));
  const int ya = std::max(0, static_cast<int>(std::floor(y0))), yb = std::min(dst.h, static_cast<int>(std::ceil(y1)));
  const float ku = static_cast<float>(src.w) / at.w, kv = static_cast<float>(src.h) / at.h;
  // Colour is scaled by the tint's alpha and the opacity as well, to stay premultiplied: a green
  // of 0.5 with alpha 0.5 and opacity 0.5 gives the factor 0.125, and alpha gets 0.25.
  const float tint[4] = {at.tint.r * at.tint.a * at.opacity, at.tint.g * at.tint.a * at.opacity,
                         at.tint.b * at.tint.a * at.opacity, at.tint.a * at.opacity};
  for (int y = ya; y < yb; ++y) {
    for (int x = xa; x < xb; ++x) {
      // Back into the layer's own rectangle (the inverse turn).
      const float dx = static_cast<float>(x) + 0.5f - at.cx, dy = static_cast<float>(y) + 0.5f - at.cy;
      const float lx = dx * c - dy * s, ly = dx * s + dy * c;
      // The half pixel taken off makes whole numbers fall on the centres of source pixels.
      float u = (lx + at.w * 0.5f) * ku - 0.5f, v = (ly + at.h * 0.5f) * kv - 0.5f;
      // Mirrors about the middle: in a source 4 wide, 0 becomes 3.
      if (at.flipX) u = static_cast<float>(src.w) - 1.0f - u;
      if (at.flipY) v = static_cast<float>(src.h) - 1.0f - v;
      if (u < -1.0f || v < -1.0f || u > static_cast<float>(src.w) || v > static_cast<float>(src.h)) continue;
      // Smoothly between the four nearest pixels; outside the layer is clear.
      const int iu = static_cast<int>(std::floor(u)), iv = static_cast<int>(std::floor(v));
      const float fu = u - static_cast<float>(iu), fv = v - static_cast<float>(iv);
      float sample[4] = {0, 0, 0, 0};
      const int us[2] = {iu, iu + 1}, vs[2] = {iv, iv + 1};
      const float wu[2] = {1 - fu, fu}, wv[2] = {1 - fv, fv};
      for (int j = 0; j < 2; ++j) {
        // Neighbours outside the source add nothing, so the layer's edge fades over about a pixel
        // instead of ending in steps.
        if (vs[j] < 0 || vs[j] >= src.h) continue;
        for (int i = 0; i < 2; ++i) {
          if (us[i] < 0 || us[i] >= src.w) continue;
          const float wgt = wu[i] * wv[j];
          const float* p = src.At(us[i], vs[j]);
          for (int k = 0; k < 4; ++k) sample[k] += p[k] * wgt;
        }
      }
      if (sample[3] <= 0) continue;
      float* o = dst.At(x, y);
      const float a = sample[3] * tint[3];
      // What was there shows through by 1 - a, for colour and alpha alike.
      for (int k = 0; k < 3; ++k) o[k] = sample[k] * tint[k] + o[k] * (1 - a);
      o[3] = a + o[3] * (1 - a);
    }
  }
}

}  // namespace engine::art
