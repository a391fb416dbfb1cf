/*
 * Moves a content rectangle inside a viewport, from left-button drags or from leftover velocity.
 * The drag handlers record where the press and the content started and place the content relative
 * to that. LateUpdate does the rest once per frame: it glides, springs or clamps while nothing is
 * dragged, measures velocity during a drag, and raises onValueChanged. Drag and glide share
 * CalculateOffset, which tells how far the content has left an edge, in the viewport's local
 * space.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

float& Axis(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float Axis(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

// How far an elastic edge gives when pulled `over` past it.
float RubberDelta(float over, float viewSize) {
  if (viewSize <= 0) return 0;
  const float sign = over < 0 ? -1.0f : 1.0f;
  // The result grows ever more slowly and stays below viewSize. With over = 100 and viewSize =
  // 200, the inner term is 0.275 + 1, so the edge gives about 43 units.
  return (1.0f - 1.0f / (std::fabs(over) * 0.55f / viewSize + 1.0f)) * viewSize * sign;
}

}  // namespace

RectTransform* ScrollRect::viewRect() const {
  if (viewport) return viewport.get();
  return dynamic_cast<RectTransform*>(transform);
}

ScrollRect::Bounds ScrollRect::ViewBounds() const {
  RectTransform* v = viewRect();
  if (v == nullptr) return {};
  const Rect r = v->rect();
  return {r.min(), r.max()};
}

ScrollRect::Bounds ScrollRect::ContentBounds() const {
  RectTransform* v = viewRect();
  if (!content || v == nullptr) return {};
  // Starts inside out, so the first corner replaces both min and max.
  Bounds b{{1e30f, 1e30f}, {-1e30f, -1e30f}};
  for (const Vector3& corner : content->GetWorldCorners()) {
    const Vector3 p = v->InverseTransformPoint(corner);
    b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
    b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
  }
  // Content smaller than the view behaves as if it filled it, placed by its pivot.
  const Bounds view = ViewBounds();
  const Vector2 pivot = content->pivot();
  for (int axis = 0; axis < 2; ++axis) {
    const float excess = Axis(view.size(), axis) - Axis(b.size(), axis);
    if (excess > 0) {
      // The missing size is shared out by pivot. A view of 100, content of 60 and pivot of 0.25
      // leave an excess of 40: min moves down by 10, max up by 30.
      Axis(b.min, axis) -= excess * Axis(pivot, axis);
      Axis(b.max, axis) += excess * (1.0f - Axis(pivot, axis));
    }
  }
  return b;
}

// Returns the correction that would bring the content back to the edge after it moved by `delta`,
// or zero where no gap opens. With a view of 0..100 and content of 0..300, a delta of +20 opens a
// gap at the low edge and gives -20. Because ContentBounds is grown to the view's size, a gap
// opens at one end of an axis at a time.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
  Vector2 offset{};
  if (movementType == MovementType::Unrestricted || !content) return offset;
  const Bounds view = ViewBounds();
  const Bounds c = ContentBounds();
  for (int axis = 0; axis < 2; ++axis) {
    if ((axis == 0 && !horizontal) || (axis == 1 && !vertical)) continue;
    const float mn = Axis(c.min, axis) + Axis(delta, axis);
    const float mx = Axis(c.max, axis) + Axis(delta, axis);
    if (mn > Axis(view.min, axis) + 1e-3f) Axis(offset, axis) = Axis(view.min, axis) - mn;
    else if (mx < Axis(view.max, axis) - 1e-3f) Axis(offset, axis) = Axis(view.max, axis) - mx;
  }
  return offset;
}

void ScrollRect::SetContentPosition(Vector2 p) {
  if (!content) return;
  const Vector2 now = content->anchoredPosition();
  // A locked axis keeps its current value, whatever the caller worked out for it.
  if (!horizontal) p.x = now.x;
  if (!vertical) p.y = now.y;
  if (p != now) content->SetAnchoredPosition(p);
}

Vector2 ScrollRect::normalizedPosition() const {
  Vector2 out{};
  if (!content) return out;
  const Bounds view = ViewBounds();
  const Bounds c = ContentBounds();
  for (int axis = 0; axis < 2; ++axis) {
    const float hidden = Axis(c.size(), axis) - Axis(view.size(), axis);
    // With nothing hidden the division below would be by about zero, so the answer is just one end
    // or the other.
    if (hidden <= 1e-3f) {
      Axis(out, axis) = Axis(view.min, axis) > Axis(c.min, axis) + 1e-3f ? 1.0f : 0.0f;
    } else {
      Axis(out, axis) = (Axis(view.min, axis) - Axis(c.min, axis)) / hidden;
    }
  }
  return out;
}

void ScrollRect::SetNormalized(int axis, float value) {
  if (!content) return;
  const Bounds view = ViewBounds();
  const Bounds c = ContentBounds();
  const float hidden = Axis(c.size(), axis) - Axis(view.size(), axis);
  // With 200 units hidden and a value of 0.25, the content's low edge belongs 50 below the view's.
  // The value is not clamped, and the horizontal and vertical flags are not consulted here.
  const float targetMin = Axis(view.min, axis) - value * hidden;
  Vector2 p = content->anchoredPosition();
  Axis(p, axis) += targetMin - Axis(c.min, axis);
  content->SetAnchoredPosition(p);
}

void ScrollRect::SetNormalizedPosition(Vector2 p) {
  SetNormalized(0, p.x);
  SetNormalized(1, p.y);
}
void ScrollRect::SetHorizontalNormalizedPosition(float x) { SetNormalized(0, x); }
void ScrollRect::SetVerticalNormalizedPosition(float y) { SetNormalized(1, y); }

bool ScrollRect::LocalPoint(Vector2 screen, Vector2& out) const {
  RectTransform* v = viewRect();
  if (v == nullptr) return false;
  Canvas* canvas = GetComponentInParent<Canvas>();
  return v->ScreenPointToLocalPoint(screen, canvas != nullptr ? canvas->eventCamera() : nullptr, out);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& e) {
  if (e.button != PointerButton::Left) return;
  // A press alone halts a glide, before any drag has begun.
  velocity_ = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  if (e.button != PointerButton::Left || !isActiveAndEnabled() || !content) return;
  // Measured from the press, so the content stays under the finger once the drag threshold is passed.
  if (!LocalPoint(e.pressPosition, pointerStart_)) return;
  contentStart_ = content->anchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
  if (!dragging_ || e.button != PointerButton::Left || !isActiveAndEnabled() || !content) return;
  Vector2 local;
  if (!LocalPoint(e.position, local)) return;
  // Worked out from the drag's start, not from the last frame, so the rubber effect below does not
  // build up from event to event.
  Vector2 pos = contentStart_ + (local - pointerStart_);
  // The bounds are measured where the content is now, so the wanted position is passed as a
  // distance from there.
  const Vector2 offset = CalculateOffset(pos - content->anchoredPosition());
  pos = pos + offset;
  if (movementType == MovementType::Elastic) {
    const Bounds view = ViewBounds();
    for (int axis = 0; axis < 2; ++axis) {
      // `offset` points back towards the view and `pos` already sits on the edge, so subtracting
      // lets the content out again by the damped amount.
      if (Axis(offset, axis) != 0) Axis(pos, axis) -= RubberDelta(Axis(offset, axis), Axis(view.size(), axis));
    }
  }
  SetContentPosition(pos);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
  if (e.button != PointerButton::Left) return;
  // velocity_ is kept, and LateUpdate glides on with it.
  dragging_ = false;
}

// Without this, the first frame after enabling would compare against a position from before and
// could raise an event for it.
void ScrollRect::OnEnable() { hasPrev_ = false; }

void ScrollRect::OnDisable() {
  dragging_ = false;
  velocity_ = {};
}

void ScrollRect::LateUpdate() {
  if (!content) return;
  const float dt = Time::unscaledDeltaTime();
  // A frame of zero length moves nothing, and the velocity below divides by dt.
  if (dt > 0) {
    const Vector2 offset = CalculateOffset({});
    if (!dragging_ && (offset != Vector2{} || velocity_ != Vector2{})) {
      Vector2 pos = content->anchoredPosition();
      for (int axis = 0; axis < 2; ++axis) {
        float& v = Axis(velocity_, axis);
        if (movementType == MovementType::Elastic && Axis(offset, axis) != 0) {
          Axis(pos, axis) = math::SmoothDamp(Axis(pos, axis), Axis(pos, axis) + Axis(offset, axis), v, elasticity, dt);
          if (std::fabs(v) < 1) v = 0;
        } else if (inertia) {
          // The power makes the slowdown independent of frame rate: at a rate of 0.135, a velocity
          // of 1000 falls to about 367 after half a second, in however many steps.
          v *= std::pow(decelerationRate, dt);
          if (std::fabs(v) < 1) v = 0;
          Axis(pos, axis) += v * dt;
        } else {
          v = 0;
        }
      }
      // The glide may have passed an edge in this step, so the new position is checked again
      // before it is applied.
      if (movementType == MovementType::Clamped) pos = pos + CalculateOffset(pos - content->anchoredPosition());
      SetContentPosition(pos);
    }
    if (dragging_ && inertia && hasPrev_) {
      const Vector2 now = content->anchoredPosition();
      const Vector2 fresh = (now - prevPosition_) / dt;
      // Blends in the newest measurement, which evens out jerky input: a 0.016 s frame counts for
      // 16%, and one of 0.1 s or more replaces the old velocity.
      const float k = std::min(1.0f, dt * 10.0f);
      velocity_ = velocity_ + (fresh - velocity_) * k;
    }
  }
  const Vector2 now = content->anchoredPosition();
  if (hasPrev_ && now != prevPosition_) {
    try {
      // A throwing listener is logged, so the bookkeeping below still runs. `now` was read before
      // the call, so a move made by the listener is noticed on the next frame.
      onValueChanged.Invoke(normalizedPosition());
    } catch (const std::exception& e) {
      Log::Exception(e, "ScrollRect.onValueChanged");
    }
  }
  prevPosition_ = now;
  hasPrev_ = true;
}

}  // namespace engine
