#pragma once
// A drawn path and a follower that moves its object along it.
//
// A SplinePath is a line through its points (in its object's local units),
// evaluated by the fraction of its length (0 the first point, 1 the last).
// A SplineFollower puts its object on the path at `percent` and, while it
// follows, moves it to the end in followDuration seconds of game time; it
// calls onEndReached once each time it arrives.
#include <functional>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

class SplinePath : public Component {
 public:
  std::vector<Vector3> points;

  // The world point at a fraction of the length (clamped to 0..1).
  Vector3 Evaluate(double percent) const;
  // The length in world units.
  float Length() const;
};

class SplineFollower : public Component {
 public:
  Ref<SplinePath> spline;
  bool follow = true;
  float followDuration = 1.0f;
  std::function<void()> onEndReached;

  double percent() const { return percent_; }
  // Puts the follower at a fraction of the path without calling onEndReached.
  void SetPercent(double value);

  void Update() override;

 private:
  double percent_ = 0;
  bool ended_ = false;
};

}  // namespace engine
