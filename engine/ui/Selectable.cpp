/*
 * Implements the pressable controls. Selectable turns pointer and selection events into flags, and
 * the state to draw is derived from them on request. Button, Toggle and Slider build on it and
 * check IsInteractable before they act on a click, press or drag. A toggle that turns on tells its
 * group, which turns the others off through the same Toggle::Set, so the two call into each other.
 * Slider changes go through Slider::Set, which limits the value, moves the anchors and then raises
 * the event.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIContext.h"

namespace engine {

// ---------------------------------------------------------------- Selectable

void Selectable::SetInteractable(bool on) { interactable_ = on; }

bool Selectable::IsInteractable() const {
  return interactable_ && isActiveAndEnabled() && CanvasGroup::EffectiveInteractable(gameObject);
}

// The order of the tests is the priority: a control that is both selected and hovered shows
// Selected, and one that cannot be used shows Disabled even while held down.
SelectionState Selectable::currentSelectionState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  if (pointerDown_) return SelectionState::Pressed;
  if (hasSelection_) return SelectionState::Selected;
  if (pointerInside_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

RectTransform* Selectable::rectTransform() const { return dynamic_cast<RectTransform*>(transform); }

void Selectable::Select() { detail::SelectGameObject(gameObject); }

void Selectable::OnPointerDown(PointerEventData& e) {
  if (e.button != PointerButton::Left || !IsInteractable()) return;
  Select();
  pointerDown_ = true;
}

void Selectable::OnPointerUp(PointerEventData& e) {
  // Interactability is not asked for here: a control switched off in mid-press must still drop its
  // pressed flag.
  if (e.button != PointerButton::Left) return;
  pointerDown_ = false;
}

void Selectable::OnPointerEnter(PointerEventData&) { pointerInside_ = true; }
void Selectable::OnPointerExit(PointerEventData&) { pointerInside_ = false; }
void Selectable::OnSelect(BaseEventData&) { hasSelection_ = true; }
void Selectable::OnDeselect(BaseEventData&) { hasSelection_ = false; }

void Selectable::OnDisable() {
  // Cleared so that a control enabled again does not come back pressed or highlighted.
  pointerDown_ = false;
  pointerInside_ = false;
  hasSelection_ = false;
  // A control that is gone cannot stay selected (no deselect event: it no longer hears any).
  if (auto* ui = detail::UIIfPresent(); ui != nullptr && ui->selected.get() == gameObject) ui->selected = nullptr;
}

// ---------------------------------------------------------------- Button

void Button::OnPointerClick(PointerEventData& e) {
  if (e.button != PointerButton::Left || !IsInteractable()) return;
  onClick.Invoke();
}

// ---------------------------------------------------------------- Toggle

void Toggle::SetIsOn(bool on) { Set(on, true); }
// The silence extends to the group: toggles switched off as a result raise no event either.
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::Set(bool on, bool notify) {
  if (isOn_ == on) return;
  const bool before = isOn_;
  // Stored before the group is told, because the group turns the others off through this same
  // method, and their AnyTogglesOn check must already find this toggle on. With A on and B
  // clicked, B is set first, so A may go off.
  isOn_ = on;
  ToggleGroup* g = group_.get();
  if (g != nullptr && g->isActiveAndEnabled() && isActiveAndEnabled()) {
    // In a group that needs one toggle on, the last one cannot be turned off.
    if (isOn_ || (!g->AnyTogglesOn() && !g->allowSwitchOff)) {
      // Also reached when the last toggle on was just turned off. It goes back on, `isOn_` equals
      // `before` again, and no event is raised below.
      isOn_ = true;
      g->NotifyToggleOn(this, notify);
    }
  }
  ShowGraphic();
  if (notify && isOn_ != before) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowGraphic() const {
  if (graphic) graphic->SetEnabled(isOn_);
}

void Toggle::SetGroup(ToggleGroup* g) {
  if (group_.get() == g) return;
  if (group_) group_->UnregisterToggle(this);
  group_ = g;
  // An inactive toggle only remembers the group; OnEnable registers it later.
  if (g != nullptr && isActiveAndEnabled()) {
    g->RegisterToggle(this);
    if (isOn_) g->NotifyToggleOn(this);
  }
}

void Toggle::OnPointerClick(PointerEventData& e) {
  if (e.button != PointerButton::Left || !IsInteractable()) return;
  SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
  if (group_) {
    group_->RegisterToggle(this);
    // The toggle that comes on last wins.
    if (isOn_) group_->NotifyToggleOn(this);
  }
  ShowGraphic();
}

void Toggle::OnDisable() {
  Selectable::OnDisable();
  if (group_) group_->UnregisterToggle(this);
}

void Toggle::OnDestroy() {
  // Harmless if OnDisable already removed it, since unregistering an absent toggle changes nothing
  // for it.
  if (group_) group_->UnregisterToggle(this);
}

// ---------------------------------------------------------------- ToggleGroup

void ToggleGroup::RegisterToggle(Toggle* t) {
  for (auto& r : toggles_) {
    if (r.get() == t) return;
  }
  toggles_.emplace_back(t);
}

void ToggleGroup::UnregisterToggle(Toggle* t) {
  // Entries whose toggle no longer exists are swept out as well.
  toggles_.erase(std::remove_if(toggles_.begin(), toggles_.end(), [t](const Ref<Toggle>& r) { return !r || r.get() == t; }),
                 toggles_.end());
}

void ToggleGroup::NotifyToggleOn(Toggle* t, bool notify) {
  // A copy, because listeners called from Set may enable, disable or regroup toggles and so change
  // toggles_ during the loop.
  const auto list = toggles_;
  for (auto& r : list) {
    if (!r || r.get() == t || !r->isOn()) continue;
    r->Set(false, notify);
  }
}

bool ToggleGroup::AnyTogglesOn() const {
  return std::any_of(toggles_.begin(), toggles_.end(), [](const Ref<Toggle>& r) { return r && r->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (auto& r : toggles_) {
    if (r && r->isOn()) out.push_back(r.get());
  }
  return out;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
  const bool old = allowSwitchOff;
  // Lifted for the duration, or Toggle::Set would turn the last toggle straight back on.
  allowSwitchOff = true;
  const auto list = toggles_;
  for (auto& r : list) {
    if (r) r->Set(false, notify);
  }
  allowSwitchOff = old;
}

void ToggleGroup::EnsureValidState() {
  auto on = ActiveToggles();
  if (!allowSwitchOff && on.empty()) {
    for (auto& r : toggles_) {
      if (!r) continue;
      r->SetIsOn(true);
      // Leaves at once: one toggle is enough, and its listeners may have changed the list being
      // walked.
      return;
    }
    return;
  }
  // Several on: the one registered first stays on.
  if (on.size() > 1) NotifyToggleOn(on.front());
}

void ToggleGroup::Start() { EnsureValidState(); }

// ---------------------------------------------------------------- Slider

float Slider::Clamped(float v) const {
  // The ends are sorted, so a range given backwards (minimum 10, maximum 0) still clamps.
  const float lo = std::min(minValue_, maxValue_);
  const float hi = std::max(minValue_, maxValue_);
  v = math::Clamp(v, lo, hi);
  if (wholeNumbers_) v = static_cast<float>(math::RoundToInt(v));
  return v;
}

void Slider::Set(float v, bool notify) {
  const float nv = Clamped(v);
  if (nv == value_) {
    // The same value may still need a redraw, as the range can have changed: 5 in 0..10 sits at
    // 0.5, but in 0..20 at 0.25.
    UpdateVisuals();
    return;
  }
  value_ = nv;
  // Done before the event, so listeners find the value and the anchors in agreement.
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetMinValue(float v) {
  minValue_ = v;
  Set(value_, true);
}
void Slider::SetMaxValue(float v) {
  maxValue_ = v;
  Set(value_, true);
}
void Slider::SetWholeNumbers(bool on) {
  wholeNumbers_ = on;
  Set(value_, true);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

float Slider::normalizedValue() const {
  // An empty range has no position and would divide by zero. A backwards range works: 7.5 between
  // 10 and 0 gives 0.25.
  if (maxValue_ == minValue_) return 0;
  return math::Clamp01((value_ - minValue_) / (maxValue_ - minValue_));
}

void Slider::SetNormalizedValue(float t) { SetValue(math::Lerp(minValue_, maxValue_, math::Clamp01(t))); }

void Slider::UpdateVisuals() const {
  const float t = normalizedValue();
  const bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
  const bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
  // Replaces the coordinate along the slider and keeps the other, so the anchors across it stay as
  // they were set up.
  auto axis = [vertical](Vector2 v, float value) {
    if (vertical) v.y = value;
    else v.x = value;
    return v;
  };
  if (fillRect) {
    Vector2 mn = fillRect->anchorMin(), mx = fillRect->anchorMax();
    // Running from right to left at t = 0.3, the fill spans 0.7 to 1 and the handle sits at 0.7.
    if (reverse) {
      mn = axis(mn, 1 - t);
      mx = axis(mx, 1);
    } else {
      mn = axis(mn, 0);
      mx = axis(mx, t);
    }
    fillRect->SetAnchors(mn, mx);
  }
  if (handleRect) {
    const float at = reverse ? 1 - t : t;
    handleRect->SetAnchors(axis(handleRect->anchorMin(), at), axis(handleRect->anchorMax(), at));
  }
}

void Slider::UpdateFromPointer(const PointerEventData& e) {
  RectTransform* rt = rectTransform();
  if (rt == nullptr) return;
  Canvas* canvas = GetComponentInParent<Canvas>();
  Vector2 local;
  if (!rt->ScreenPointToLocalPoint(e.position, canvas != nullptr ? canvas->eventCamera() : nullptr, local)) return;
  const Rect r = rt->rect();
  const bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
  const bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
  const float size = vertical ? r.height : r.width;
  if (size <= 0) return;
  // Measured from the low edge, then flipped for the reverse directions: top to bottom, a pointer
  // 50 above the bottom of a 200 high slider gives 0.25, then 0.75. Points beyond the ends are
  // clamped by SetNormalizedValue.
  float t = vertical ? (local.y - r.yMin()) / size : (local.x - r.xMin()) / size;
  if (reverse) t = 1 - t;
  SetNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  // The base call does not report whether it accepted the press, so its conditions are tested
  // again.
  if (e.button == PointerButton::Left && IsInteractable()) UpdateFromPointer(e);
}

void Slider::OnDrag(PointerEventData& e) {
  if (e.button == PointerButton::Left && IsInteractable()) UpdateFromPointer(e);
}

// The handle follows from the first small movement instead of waiting for the drag threshold.
void Slider::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

// direction, fillRect and handleRect are plain fields that update nothing when assigned, so the
// anchors are brought in line here.
void Slider::OnEnable() { UpdateVisuals(); }

}  // namespace engine
