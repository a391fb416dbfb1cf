/*
 * Measures groups of scene objects by gathering their corner points into one Extent, from which
 * the height, width and dimension queries take their differences. Each query walks the whole group
 * again, so a caller needing both sides does better with the combined one. The rest searches
 * children by name, finds the canvas above an object and switches canvas groups.
 */
#include "frame/Layout/ViewUtils.h"

#include <algorithm>
#include <limits>

#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"

namespace {

// Each edge starts at the opposite end of the float range, so the first point added replaces all
// four. lowest() is needed for the maxima because min() is the smallest positive float and would
// hide negative coordinates.
struct Extent {
  float minX = std::numeric_limits<float>::max();
  float maxX = std::numeric_limits<float>::lowest();
  float minY = std::numeric_limits<float>::max();
  float maxY = std::numeric_limits<float>::lowest();

  void Add(float x, float y) {
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
  }
  // An edge still at its starting value means that no point was added.
  bool HasX() const {
    return minX != std::numeric_limits<float>::max() && maxX != std::numeric_limits<float>::lowest();
  }
  bool HasY() const {
    return minY != std::numeric_limits<float>::max() && maxY != std::numeric_limits<float>::lowest();
  }
};

Extent Measure(const engine::GameObject* parent) {
  Extent e;
  if (parent == nullptr) return e;
  // Sprites are the only renderers; every one widens the range by its bounds.
  for (auto* r : parent->GetComponentsInChildren<engine::SpriteRenderer>()) {
    // The bounds are an axis-aligned box, so two opposite corners are enough: centre x 2 with
    // extent 0.5 covers 1.5 to 2.5.
    const auto b = r->bounds();
    e.Add(b.center.x - b.extents.x, b.center.y - b.extents.y);
    e.Add(b.center.x + b.extents.x, b.center.y + b.extents.y);
  }
  for (auto* rt : parent->GetComponentsInChildren<engine::RectTransform>()) {
    // All corners are added because in a rotated rectangle any of them may be the outermost.
    for (const auto& corner : rt->GetWorldCorners()) e.Add(corner.x, corner.y);
  }
  return e;
}

}  // namespace

float ViewUtils::GetHeightOfParentFromAllChildren(const engine::GameObject* parent) {
  const Extent e = Measure(parent);
  return e.HasY() ? e.maxY - e.minY : 0.0f;
}

float ViewUtils::GetWidthOfParentFromAllChildren(const engine::GameObject* parent) {
  const Extent e = Measure(parent);
  return e.HasX() ? e.maxX - e.minX : 0.0f;
}

engine::Vector2 ViewUtils::GetDimensionsOfParentFromAllChildren(const engine::GameObject* parent) {
  const Extent e = Measure(parent);
  if (!e.HasX() || !e.HasY()) return {0, 0};
  return {e.maxX - e.minX, e.maxY - e.minY};
}

void ViewUtils::GetChildWithName(const engine::Transform* parent, std::string_view childName, bool isRecursive,
                                 std::vector<engine::Transform*>& result) {
  if (parent == nullptr) return;
  for (engine::Transform* child : std::vector<engine::Transform*>(parent->children())) {
    // This is a substring match: "Item" also finds "Item2", and an empty childName finds every
    // child.
    if (child->gameObject->name.find(childName) != std::string::npos) result.push_back(child);
    if (isRecursive) GetChildWithName(child, childName, true, result);
  }
}

engine::Canvas* ViewUtils::GetParentCanvas(const engine::GameObject* child) {
  if (child == nullptr) return nullptr;
  return child->GetComponentInParent<engine::Canvas>();
}

void CanvasGroupUtil::CgUtil(engine::CanvasGroup* canvasGroup, bool show) {
  if (canvasGroup == nullptr) return;
  // The object stays active; only the group's visibility and input change.
  canvasGroup->alpha = show ? 1.0f : 0.0f;
  canvasGroup->blocksRaycasts = show;
  canvasGroup->interactable = show;
}
