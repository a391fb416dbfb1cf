/*
 * Moves an object along straight segments between points, measured by length so that equal
 * fractions cover equal distances. Each Update advances a fraction from 0 to 1, asks the path for
 * the matching world position and reports arrival once. Points are transformed afresh on every
 * evaluation, so a moving path carries its follower along.
 */
#include "engine/anim/SplineFollower.h"

#include <algorithm>

#include "engine/Engine.h"

namespace engine {

namespace {
std::vector<Vector3> WorldPoints(const SplinePath& path) {
  std::vector<Vector3> out;
  out.reserve(path.points.size());
  for (const Vector3& p : path.points) out.push_back(path.transform->TransformPoint(p));
  return out;
}
}  // namespace

float SplinePath::Length() const {
  const std::vector<Vector3> pts = WorldPoints(*this);
  float length = 0;
  for (std::size_t i = 1; i < pts.size(); ++i) length += Vector3::Distance(pts[i - 1], pts[i]);
  return length;
}

Vector3 SplinePath::Evaluate(double percent) const {
  const std::vector<Vector3> pts = WorldPoints(*this);
  if (pts.empty()) return transform->position();
  if (pts.size() == 1) return pts.front();
  const float total = Length();
  if (total <= 0) return pts.front();
  float want = static_cast<float>(std::clamp(percent, 0.0, 1.0)) * total;
  for (std::size_t i = 1; i < pts.size(); ++i) {
    const float segment = Vector3::Distance(pts[i - 1], pts[i]);
    // Whole segments are walked off first: with lengths 3 and 1, 0.875 wants 3.5, leaving 0.5 of
    // the second. The last segment also takes any rounding excess.
    if (want <= segment || i + 1 == pts.size()) {
      return Vector3::Lerp(pts[i - 1], pts[i], segment > 0 ? std::min(1.0f, want / segment) : 1.0f);
    }
    want -= segment;
  }
  return pts.back();
}

void SplineFollower::SetPercent(double value) {
  percent_ = std::clamp(value, 0.0, 1.0);
  ended_ = percent_ >= 1.0;
  if (spline) transform->SetPosition(spline->Evaluate(percent_));
}

void SplineFollower::Update() {
  if (!follow || !spline) return;
  if (percent_ < 1.0) {
    // A duration of zero or less finishes in one step.
    const double step = followDuration > 0 ? Time::deltaTime() / followDuration : 1.0;
    percent_ = std::min(1.0, percent_ + step);
  }
  transform->SetPosition(spline->Evaluate(percent_));
  if (percent_ >= 1.0 && !ended_) {
    // Set before the callback, so a SetPercent(0) made inside it can re-arm the end.
    ended_ = true;
    if (onEndReached) onEndReached();
  } else if (percent_ < 1.0) {
    ended_ = false;
  }
}

}  // namespace engine
