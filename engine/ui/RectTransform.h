#pragma once
// The placement of a UI element: a rectangle laid out relative to its
// parent's rectangle.
//
// - Anchors (anchorMin, anchorMax, 0..1 of the parent's rectangle) give the
//   anchor box; equal anchors make it a point. The element's size is the
//   anchor box's size plus sizeDelta, so with equal anchors sizeDelta is the
//   size and with stretched anchors it is how much bigger than the box.
// - The pivot (0..1 of the element's own rectangle) is the point that sits at
//   the transform's local position and about which it turns and scales.
// - anchoredPosition is the pivot's offset from the anchor box's point at the
//   pivot fraction (with equal anchors: from the anchor point).
// - rect() is the rectangle in the element's own space, relative to the
//   pivot: (-pivot * size, size).
//
// The transform's local position stays consistent with these values: setting
// anchors, pivot, size or anchored position keeps the others and moves the
// local position; moving the transform (local or world position, re-parenting)
// keeps anchors, pivot and size and gives a new anchoredPosition. When a
// rectangle changes, its children are laid out again against it (they keep
// their anchored positions) and onSizeChanged fires if its size changed.
//
// A parent without a rectangle (a plain transform, or none) counts as an
// empty rectangle at its origin. A rect transform created under a parent
// starts at anchoredPosition (0, 0): at the centre of its parent with the
// default anchors.
#include <array>

#include "engine/Object.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Camera;

enum class RectAxis { Horizontal, Vertical };

class RectTransform : public Transform {
 public:
  RectTransform() = default;

  Vector2 anchorMin() const;
  Vector2 anchorMax() const;
  Vector2 pivot() const;
  Vector2 anchoredPosition() const;
  Vector2 sizeDelta() const;
  void SetAnchorMin(Vector2 v);
  void SetAnchorMax(Vector2 v);
  void SetAnchors(Vector2 min, Vector2 max);
  void SetPivot(Vector2 v);
  void SetAnchoredPosition(Vector2 v);
  void SetSizeDelta(Vector2 v);

  // The rectangle in this element's space (relative to its pivot).
  Rect rect() const;
  // The parent's rectangle in the parent's space (empty without a parent rect).
  Rect parentRect() const;
  // Sets the width or height, keeping the anchors.
  void SetSizeWithCurrentAnchors(RectAxis axis, float size);

  // Corners in world space: bottom-left, top-left, top-right, bottom-right.
  std::array<Vector3, 4> GetWorldCorners() const;
  std::array<Vector3, 4> GetLocalCorners() const;

  // A screen point against this rectangle. `camera` is the event camera of
  // a world-space canvas; null means the screen is the canvas's world
  // (screen-space overlay). False when the point cannot be mapped.
  bool ScreenPointToLocalPoint(Vector2 screen, const Camera* camera, Vector2& local) const;
  bool ContainsScreenPoint(Vector2 screen, const Camera* camera) const;

  // Fires after the rectangle's size changed.
  UIEvent<> onSizeChanged;

  // Brings the local position up to date when the rect transform was placed
  // under a parent without being told (objects made under a parent).
  void EnsurePlaced() const;

 protected:
  void OnTransformChanged() override;

 private:
  Vector2 AnchorReference(const Rect& parent) const;
  void Place();
  void RectMaybeChanged();
  void ParentRectChanged();

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 anchoredPosition_{};
  Vector2 sizeDelta_{100.0f, 100.0f};
  Rect lastRect_{-50.0f, -50.0f, 100.0f, 100.0f};
  const Transform* knownParent_ = nullptr;
  bool placing_ = false;
};

}  // namespace engine
