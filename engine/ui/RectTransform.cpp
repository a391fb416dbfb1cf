/*
 * Turns anchors, pivot, size and anchored position into a local position, and works the anchored
 * position back out when the transform is moved directly. Setters store a value, call Place to
 * move the transform, then RectMaybeChanged to pass a changed rectangle down to the children.
 * Getters and rect() first call EnsurePlaced, which catches a parent that changed unnoticed. The
 * placing_ flag keeps the two directions from feeding each other.
 */
#include "engine/ui/RectTransform.h"

#include "engine/Log.h"
#include "engine/ui/Camera.h"

namespace engine {

namespace {
Vector2 Lerp(Vector2 a, Vector2 b, Vector2 t) { return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y}; }
}  // namespace

Vector2 RectTransform::anchorMin() const {
  EnsurePlaced();
  return anchorMin_;
}
Vector2 RectTransform::anchorMax() const {
  EnsurePlaced();
  return anchorMax_;
}
Vector2 RectTransform::pivot() const {
  EnsurePlaced();
  return pivot_;
}
Vector2 RectTransform::anchoredPosition() const {
  EnsurePlaced();
  return anchoredPosition_;
}
Vector2 RectTransform::sizeDelta() const {
  EnsurePlaced();
  return sizeDelta_;
}

void RectTransform::SetAnchorMin(Vector2 v) { SetAnchors(v, anchorMax()); }
void RectTransform::SetAnchorMax(Vector2 v) { SetAnchors(anchorMin(), v); }

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
  EnsurePlaced();
  anchorMin_ = min;
  anchorMax_ = max;
  Place();
  RectMaybeChanged();
}

void RectTransform::SetPivot(Vector2 v) {
  EnsurePlaced();
  pivot_ = v;
  Place();
  RectMaybeChanged();
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
  EnsurePlaced();
  anchoredPosition_ = v;
  // The rectangle is relative to the pivot, so moving it changes nothing for the children and
  // RectMaybeChanged isn't needed.
  Place();
}

void RectTransform::SetSizeDelta(Vector2 v) {
  EnsurePlaced();
  sizeDelta_ = v;
  Place();
  RectMaybeChanged();
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
  const Rect p = parentRect();
  Vector2 d = sizeDelta();
  // With a parent 400 wide and anchors at 0.25 and 0.75, the anchor box is 200 wide, so a size of
  // 250 stores a sizeDelta of 50.
  if (axis == RectAxis::Horizontal) d.x = size - p.width * (anchorMax_.x - anchorMin_.x);
  else d.y = size - p.height * (anchorMax_.y - anchorMin_.y);
  SetSizeDelta(d);
}

Rect RectTransform::parentRect() const {
  if (const auto* p = dynamic_cast<const RectTransform*>(parent())) return p->rect();
  return {};
}

Rect RectTransform::rect() const {
  EnsurePlaced();
  const Rect p = parentRect();
  // Stretched anchors 0 to 1 in a parent 300 wide with sizeDelta -20 give a width of 280; a pivot
  // of 0.5 then puts the left edge at -140.
  const Vector2 size{(anchorMax_.x - anchorMin_.x) * p.width + sizeDelta_.x,
                     (anchorMax_.y - anchorMin_.y) * p.height + sizeDelta_.y};
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vector2 RectTransform::AnchorReference(const Rect& p) const {
  const Vector2 lo{p.x + anchorMin_.x * p.width, p.y + anchorMin_.y * p.height};
  const Vector2 hi{p.x + anchorMax_.x * p.width, p.y + anchorMax_.y * p.height};
  return Lerp(lo, hi, pivot_);
}

void RectTransform::Place() {
  const Vector2 ref = AnchorReference(parentRect());
  const Vector3 lp = localPosition();
  // While this is set OnTransformChanged returns at once, so the move made here isn't read back as
  // a new anchored position. The z coordinate is kept.
  placing_ = true;
  SetLocalPosition({ref.x + anchoredPosition_.x, ref.y + anchoredPosition_.y, lp.z});
  placing_ = false;
}

void RectTransform::OnTransformChanged() {
  if (placing_) return;
  // The transform moved (or changed parent): the placement follows it.
  knownParent_ = parent();
  const Vector2 ref = AnchorReference(parentRect());
  const Vector3 lp = localPosition();
  anchoredPosition_ = {lp.x - ref.x, lp.y - ref.y};
  RectMaybeChanged();
}

void RectTransform::EnsurePlaced() const {
  if (knownParent_ == parent()) return;
  auto* self = const_cast<RectTransform*>(this);
  // Recorded before placing, because RectMaybeChanged calls rect(), which comes back here and
  // would recurse without end.
  self->knownParent_ = parent();
  self->Place();
  self->RectMaybeChanged();
}

void RectTransform::ParentRectChanged() {
  knownParent_ = parent();
  Place();
  RectMaybeChanged();
}

void RectTransform::RectMaybeChanged() {
  const Rect r = rect();
  if (r == lastRect_) return;
  const bool sizeChanged = r.size() != lastRect_.size();
  // Stored before children and listeners run, so a nested call that finds the same rectangle stops
  // at the comparison above.
  lastRect_ = r;
  // Index loop: a size listener may add children.
  for (std::size_t i = 0; i < children().size(); ++i) {
    if (auto* child = dynamic_cast<RectTransform*>(children()[i])) child->ParentRectChanged();
  }
  // A pivot change alters the rectangle but not its size, so it reaches the children without
  // firing the event. Listeners run after the children are laid out.
  if (sizeChanged) {
    try {
      onSizeChanged.Invoke();
    } catch (const std::exception& e) {
      Log::Exception(e, "onSizeChanged");
    }
  }
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
  const Rect r = rect();
  return {Vector3{r.xMin(), r.yMin(), 0}, Vector3{r.xMin(), r.yMax(), 0}, Vector3{r.xMax(), r.yMax(), 0},
          Vector3{r.xMax(), r.yMin(), 0}};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
  auto c = GetLocalCorners();
  for (auto& p : c) p = TransformPoint(p);
  return c;
}

bool RectTransform::ScreenPointToLocalPoint(Vector2 screen, const Camera* camera, Vector2& local) const {
  Vector3 world{screen.x, screen.y, 0};
  if (camera != nullptr) {
    if (camera->pixelWidth() <= 0 || camera->pixelHeight() <= 0) return false;
    world = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
    // The point is moved to this element's depth before it is taken into local space.
    world.z = position().z;
  }
  const Vector3 s = lossyScale();
  // A zero scale flattens the element, so no local point can be worked out; local is left
  // untouched.
  if (s.x == 0 || s.y == 0) return false;
  const Vector3 l = InverseTransformPoint(world);
  local = {l.x, l.y};
  return true;
}

bool RectTransform::ContainsScreenPoint(Vector2 screen, const Camera* camera) const {
  Vector2 local;
  if (!ScreenPointToLocalPoint(screen, camera, local)) return false;
  return rect().Contains(local);
}

}  // namespace engine
