#pragma once
// A line through a settable list of points (a link drawn between pieces, a
// path). The window draws it as a strip whose width and colour run from the
// start values to the end values; headless it is only data.
#include <string>
#include <utility>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

class LineRenderer : public Component {
 public:
  // World positions, or positions in this object's space when useWorldSpace is off.
  bool useWorldSpace = true;
  bool loop = false;  // joins the last point back to the first
  float startWidth = 0.1f;
  float endWidth = 0.1f;
  Color startColor{};
  Color endColor{};
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;

  int positionCount() const { return static_cast<int>(positions_.size()); }
  void SetPositionCount(int count) { positions_.resize(count > 0 ? static_cast<std::size_t>(count) : 0u); }
  // Out of range: ignored (set) or the origin (get).
  void SetPosition(int index, Vector3 p) {
    if (index >= 0 && index < positionCount()) positions_[static_cast<std::size_t>(index)] = p;
  }
  Vector3 GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? positions_[static_cast<std::size_t>(index)] : Vector3{};
  }
  void SetPositions(std::vector<Vector3> points) { positions_ = std::move(points); }
  const std::vector<Vector3>& positions() const { return positions_; }

  // Overrides call these: they make the line known to the drawer.
  void OnEnable() override { detail::RegisterRenderer(this, detail::RendererKind::Line); }
  void OnDisable() override { detail::UnregisterRenderer(this); }

  // The points in world space, as drawn.
  std::vector<Vector3> WorldPositions() const {
    if (useWorldSpace) return positions_;
    std::vector<Vector3> out;
    out.reserve(positions_.size());
    for (const Vector3& p : positions_) out.push_back(transform->TransformPoint(p));
    return out;
  }

 private:
  std::vector<Vector3> positions_;
};

}  // namespace engine
