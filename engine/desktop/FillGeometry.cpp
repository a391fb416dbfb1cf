#include "engine/desktop/FillGeometry.h"

#include <algorithm>
#include <cmath>

namespace engine::desktop {

namespace {

// Where a ray from `c` inside (or on the edge of) `r` leaves the rectangle.
Vector2 RayToEdge(const Rect& r, Vector2 c, float radians) {
  const float dx = std::cos(radians), dy = std::sin(radians);
  float t = 1e30f;
  if (dx > 1e-6f) t = std::min(t, (r.xMax() - c.x) / dx);
  if (dx < -1e-6f) t = std::min(t, (r.xMin() - c.x) / dx);
  if (dy > 1e-6f) t = std::min(t, (r.yMax() - c.y) / dy);
  if (dy < -1e-6f) t = std::min(t, (r.yMin() - c.y) / dy);
  if (t > 1e29f) t = 0;
  return {c.x + dx * t, c.y + dy * t};
}

}  // namespace

std::vector<Vector2> RadialFan(const Rect& r, FillMethod method, int origin, bool clockwise, float amount) {
  constexpr float kDeg = 3.14159265358979f / 180.0f;
  Vector2 center = r.center();
  float start = 0;  // degrees, where a clockwise sweep begins (y up, counter-clockwise positive)
  float sweep = 360;
  origin = ((origin % 4) + 4) % 4;
  if (method == FillMethod::Radial360) {
    const float starts[4] = {-90, 0, 90, 180};  // bottom, right, top, left
    start = starts[origin];
  } else if (method == FillMethod::Radial180) {
    sweep = 180;
    const Vector2 centers[4] = {{r.center().x, r.yMin()}, {r.xMin(), r.center().y}, {r.center().x, r.yMax()},
                                {r.xMax(), r.center().y}};
    const float starts[4] = {180, 90, 0, -90};  // bottom, left, top, right edges
    center = centers[origin];
    start = starts[origin];
  } else {
    sweep = 90;
    const Vector2 centers[4] = {{r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
    const float starts[4] = {90, 0, -90, 180};  // bottom-left, top-left, top-right, bottom-right corners
    center = centers[origin];
    start = starts[origin];
  }
  // Counter-clockwise fills grow from the other end of the same sweep.
  const float from = clockwise ? start : start - sweep;
  const float dir = clockwise ? -1.0f : 1.0f;
  const float total = sweep * math::Clamp01(amount);

  std::vector<float> angles;
  const int steps = std::max(2, static_cast<int>(std::ceil(total / 5.0f)));
  for (int i = 0; i <= steps; ++i) angles.push_back(static_cast<float>(i) * total / static_cast<float>(steps));
  // The rectangle's corners inside the sweep keep the outline exact.
  const Vector2 corners[4] = {{r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
  for (const Vector2& k : corners) {
    const Vector2 d = k - center;
    if (d.SqrMagnitude() < 1e-6f) continue;
    float a = std::atan2(d.y, d.x) / kDeg;
    float along = (a - from) * dir;
    along = std::fmod(std::fmod(along, 360.0f) + 360.0f, 360.0f);
    if (along > 0 && along < total) angles.push_back(along);
  }
  std::sort(angles.begin(), angles.end());
  std::vector<Vector2> fan{center};
  for (float along : angles) fan.push_back(RayToEdge(r, center, (from + dir * along) * kDeg));
  return fan;
}

}  // namespace engine::desktop
