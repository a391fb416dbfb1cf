/*
 * Turns the frame's touches or mouse state into hover, press, drag and release events on scene
 * objects. ProcessPointerEvents describes each pointer as a PointerFrame, and ProcessPointer casts
 * it into the UI and the world, stores the topmost hit and then runs hover, press, drag and
 * release in that order. What must last between frames lives in the pointer's PointerEventData in
 * ui.pointers: Press fills in the pressed and dragged objects, Drag may drop the pressed one, and
 * Release clears both. The IsPointerOver queries read the stored hit, while RaycastAll casts anew.
 */
#include "engine/input/EventSystem.h"
#include "engine/window/ToggleWindow.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/physics/Physics2D.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIContext.h"

namespace engine {

namespace {

constexpr float kDoubleClickSeconds = 0.3f;

// The raycaster that serves a graphic: the one on its nearest canvas that has
// one, walking up through nested canvases.
const GraphicRaycaster* RaycasterFor(const Graphic* g) {
  // An object counts only with an enabled canvas on it. The raycaster found may itself be
  // disabled; RaycastUI then rejects the graphic instead of searching further up.
  for (const Transform* t = g->transform; t != nullptr; t = t->parent()) {
    bool canvasHere = false;
    for (Canvas* c : t->gameObject->GetComponents<Canvas>()) canvasHere = canvasHere || c->enabled();
    if (!canvasHere) continue;
    if (auto* r = t->gameObject->GetComponent<GraphicRaycaster>()) return r;
  }
  return nullptr;
}

// A toggle window that is off stays in the hierarchy, drawn fully
// transparent; what it holds must not take the taps meant for what lies
// beneath it.
bool InsideClosedToggleWindow(const GameObject* go) {
  for (const Transform* t = go->transform; t != nullptr; t = t->parent()) {
    for (ToggleWindow* w : t->gameObject->GetComponents<ToggleWindow>()) {
      if (w->enabled() && w->state() == ToggleWindow::State::Off) return true;
    }
  }
  return false;
}

std::vector<RaycastResult> RaycastUI(detail::UIContext& ui, Vector2 screen) {
  std::vector<RaycastResult> hits;
  auto groups = detail::CollectDrawGroups(ui);
  // Groups and their graphics are walked against draw order, so what is drawn last comes first in
  // the hits.
  for (auto git = groups.rbegin(); git != groups.rend(); ++git) {
    Camera* cam = git->overlay ? nullptr : git->root->eventCamera();
    // A canvas that is not an overlay cannot be hit without an event camera to map the screen
    // point.
    if (!git->overlay && cam == nullptr) continue;
    for (auto it = git->graphics.rbegin(); it != git->graphics.rend(); ++it) {
      Graphic* g = *it;
      if (!g->raycastTarget || !g->isActiveAndEnabled()) continue;
      const GraphicRaycaster* rc = RaycasterFor(g);
      if (rc == nullptr || !rc->isActiveAndEnabled()) continue;
      if (!CanvasGroup::EffectiveBlocksRaycasts(g->gameObject)) continue;
      if (InsideClosedToggleWindow(g->gameObject)) continue;
      if (!g->Raycast(screen, cam)) continue;
      RaycastResult r;
      r.gameObject = g->gameObject;
      r.graphic = g;
      r.canvas = g->canvas();
      r.camera = cam;
      r.screenPosition = screen;
      const float z = g->transform->position().z;
      if (cam == nullptr) {
        // On an overlay, screen coordinates serve as world coordinates; ReleasedOverMovedObject
        // relies on the same equality.
        r.worldPosition = {screen.x, screen.y, z};
      } else {
        const Vector3 w = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
        r.worldPosition = {w.x, w.y, z};
      }
      hits.push_back(std::move(r));
    }
  }
  return hits;
}

std::vector<RaycastResult> RaycastWorld(detail::UIContext& ui, Vector2 screen) {
  std::vector<RaycastResult> hits;
  (void)ui;
  // The topmost camera (highest depth) first.
  auto cameras = Camera::allCameras();
  std::reverse(cameras.begin(), cameras.end());
  for (Camera* cam : cameras) {
    for (PhysicsRaycaster2D* rc : cam->gameObject->GetComponents<PhysicsRaycaster2D>()) {
      if (!rc->isActiveAndEnabled()) continue;
      if (!cam->ContainsScreenPoint(screen)) continue;
      const Vector3 w = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
      // A layer must be in both masks: 0b1001 and 0b0001 leave only layer 0.
      for (Collider2D* c : Physics2D::OverlapPointAll({w.x, w.y}, rc->eventMask & cam->cullingMask)) {
        // A collider reached through several cameras or raycasters is kept once, with the topmost
        // camera that saw it.
        const bool seen = std::any_of(hits.begin(), hits.end(), [c](const RaycastResult& h) { return h.collider == c; });
        if (seen) continue;
        RaycastResult r;
        r.gameObject = c->gameObject;
        r.collider = c;
        r.camera = cam;
        r.screenPosition = screen;
        r.worldPosition = {w.x, w.y, c->transform->position().z};
        hits.push_back(std::move(r));
      }
    }
  }
  return hits;
}

std::vector<RaycastResult> RaycastEverything(detail::UIContext& ui, Vector2 screen) {
  // UI hits go in front, so a world collider is the first hit only where no graphic is hit.
  auto hits = RaycastUI(ui, screen);
  auto world = RaycastWorld(ui, screen);
  hits.insert(hits.end(), world.begin(), world.end());
  return hits;
}

bool Contains(const std::vector<Ref<GameObject>>& list, const GameObject* go) {
  return std::any_of(list.begin(), list.end(), [go](const Ref<GameObject>& r) { return r.get() == go; });
}

void UpdateHover(PointerEventData& e, GameObject* target) {
  // A null target counts as unchanged only with an empty chain: `pointerEnter` can be null while
  // objects are still listed as hovered, and those are owed their exit.
  if (target == e.pointerEnter.get() && (target != nullptr || e.hovered.empty())) return;
  // The chain is the target and all its ancestors. Moving from one child of a panel to another
  // sends exit to the first and enter to the second; the panel, in both chains, gets neither.
  std::vector<Ref<GameObject>> chain;
  for (Transform* t = target != nullptr ? target->transform : nullptr; t != nullptr; t = t->parent()) {
    chain.emplace_back(t->gameObject);
  }
  // Copied because e.hovered is replaced below while the old chain is still needed to decide who
  // enters.
  const auto old = e.hovered;
  for (const auto& h : old) {
    if (h && !Contains(chain, h.get())) ExecuteEvents::Execute<IPointerExitHandler>(h.get(), e, &IPointerExitHandler::OnPointerExit);
  }
  e.pointerEnter = target;
  e.hovered = chain;
  for (const auto& go : chain) {
    if (go && !Contains(old, go.get())) ExecuteEvents::Execute<IPointerEnterHandler>(go.get(), e, &IPointerEnterHandler::OnPointerEnter);
  }
}

void Press(detail::UIContext& ui, PointerEventData& e, GameObject* target) {
  e.isPressed = true;
  e.eligibleForClick = true;
  // The jump to the press point is not a drag movement.
  e.delta = {};
  e.dragging = false;
  // Set before the potential-drag handler runs, so a handler that clears it there is heeded by
  // Drag.
  e.useDragThreshold = true;
  e.pressPosition = e.position;
  e.pointerPressRaycast = e.pointerCurrentRaycast;
  // Kept in the target's local space, so ReleasedOverMovedObject can find the same spot after the
  // object has moved.
  e.pressLocalPosition =
      target != nullptr ? target->transform->InverseTransformPoint(e.pointerPressRaycast.worldPosition) : Vector3{};

  // A press away from the selected object deselects it.
  if (ExecuteEvents::GetEventHandler<ISelectHandler>(target) != ui.selected.get()) EventSystem::SetSelectedGameObject(nullptr);

  // Comes after the deselection above, so a control that selects itself in its down handler stays
  // selected. The two fallbacks only look up a handler and call nothing.
  GameObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(target, e, &IPointerDownHandler::OnPointerDown);
  if (pressed == nullptr) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(target);
  if (pressed == nullptr) pressed = ExecuteEvents::GetEventHandler<IPointerUpHandler>(target);

  const float now = Time::unscaledTime();
  // Each press is measured from the one before: presses on one object at 0.0, 0.2 and 0.4 seconds
  // count 1, 2, 3, and one at 0.8 starts again at 1. Unscaled time keeps this independent of the
  // game's time scale.
  if (pressed != nullptr && pressed == e.lastPress.get() && now - e.clickTime < kDoubleClickSeconds) {
    ++e.clickCount;
  } else {
    e.clickCount = 1;
  }
  e.clickTime = now;
  e.pointerPress = pressed;
  // Release clears `pointerPress` but not this, which the next press needs for its count.
  e.lastPress = pressed;
  // The object actually hit, such as a label inside the button that handles the press.
  e.rawPointerPress = target;

  e.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(target);
  if (e.pointerDrag) {
    ExecuteEvents::Execute<IInitializePotentialDragHandler>(e.pointerDrag.get(), e,
                                                            &IInitializePotentialDragHandler::OnInitializePotentialDrag);
  }
}

void Drag(detail::UIContext& ui, PointerEventData& e) {
  if (!e.pointerDrag || !e.IsPointerMoving()) return;
  if (!e.dragging) {
    const float threshold = ui.dragThreshold;
    // Squares are compared to avoid a root: with a threshold of 10, a move of (6, 8) gives 100
    // against 100 and starts the drag.
    const bool far = (e.position - e.pressPosition).SqrMagnitude() >= threshold * threshold;
    if (!e.useDragThreshold || far) {
      // The begin handler still sees `dragging` false, and the first OnDrag follows in this same
      // call.
      ExecuteEvents::Execute<IBeginDragHandler>(e.pointerDrag.get(), e, &IBeginDragHandler::OnBeginDrag);
      e.dragging = true;
    }
  }
  if (!e.dragging) return;
  // The drag belongs to another object, so the pressed one gets its release now and can no longer
  // be clicked. On later moves `pointerPress` is already null and nothing is sent twice.
  if (e.pointerPress.get() != e.pointerDrag.get()) {
    if (e.pointerPress) ExecuteEvents::Execute<IPointerUpHandler>(e.pointerPress.get(), e, &IPointerUpHandler::OnPointerUp);
    e.eligibleForClick = false;
    e.pointerPress = nullptr;
    e.rawPointerPress = nullptr;
  }
  // Tested again because the handlers called above may have destroyed the object.
  if (e.pointerDrag) ExecuteEvents::Execute<IDragHandler>(e.pointerDrag.get(), e, &IDragHandler::OnDrag);
}

// Whether the release is over the pressed object as that object is now: the
// pointer's way since the press, taken from the spot it pressed, wherever
// the object has moved to meanwhile. False when the object has not moved
// (the plain test at the pointer decides) or cannot be placed on the screen.
bool ReleasedOverMovedObject(detail::UIContext& ui, const PointerEventData& e) {
  GameObject* hit = e.rawPointerPress.get();
  if (hit == nullptr || !e.pointerPress) return false;
  // Where the pressed spot lies now, following the object's movement, rotation and scale.
  const Vector3 world = hit->transform->TransformPoint(e.pressLocalPosition);
  Vector2 spot{world.x, world.y};
  if (e.pointerPressRaycast.camera) {
    const Vector3 s = e.pointerPressRaycast.camera->WorldToScreenPoint(world);
    spot = {s.x, s.y};
  } else if (e.pointerPressRaycast.collider) {
    return false;  // a world hit needs the camera it was seen through
  }
  const Vector2 moved = spot - e.pressPosition;
  // Less than half a pixel (0.5 squared is 0.25) counts as not moved.
  if (moved.SqrMagnitude() < 0.25f) return false;
  // Pressed at (100, 50), with the object since shifted by (0, 30) and the pointer at (102, 50),
  // the cast goes to (102, 80), the matching place on the moved object. The topmost hit there must
  // lead to the pressed object.
  const auto hits = RaycastEverything(ui, e.position + moved);
  return !hits.empty() &&
         ExecuteEvents::GetEventHandler<IPointerClickHandler>(hits.front().gameObject.get()) == e.pointerPress.get();
}

void Release(detail::UIContext& ui, PointerEventData& e, GameObject* target, bool canceled) {
  e.isPressed = false;
  // The order is up, click, end of drag. `dragging` is cleared only after all three, so a click
  // handler can still tell a drag from a tap.
  if (e.pointerPress) ExecuteEvents::Execute<IPointerUpHandler>(e.pointerPress.get(), e, &IPointerUpHandler::OnPointerUp);
  GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(target);
  if (!canceled && e.eligibleForClick && e.pointerPress &&
      (e.pointerPress.get() == clickHandler || ReleasedOverMovedObject(ui, e))) {
    ExecuteEvents::Execute<IPointerClickHandler>(e.pointerPress.get(), e, &IPointerClickHandler::OnPointerClick);
  }
  if (e.pointerDrag && e.dragging) {
    ExecuteEvents::Execute<IEndDragHandler>(e.pointerDrag.get(), e, &IEndDragHandler::OnEndDrag);
  }
  e.eligibleForClick = false;
  e.pointerPress = nullptr;
  e.rawPointerPress = nullptr;
  e.pointerDrag = nullptr;
  e.dragging = false;
}

// One pointer's input for one frame. `pressed` and `released` may both be set, and ProcessPointer
// then handles the press first.
struct PointerFrame {
  Vector2 position;
  bool pressed = false;
  bool released = false;
  bool held = false;
  bool canceled = false;
  bool touch = false;
};

void ProcessPointer(detail::UIContext& ui, PointerEventData& e, const PointerFrame& f) {
  // Taken before the position is overwritten. New pointers start at their current position, so
  // their first delta is zero.
  e.delta = f.position - e.position;
  e.position = f.position;
  auto hits = RaycastEverything(ui, f.position);
  // Stored before any event goes out, since Press copies it as the press hit; without hits it
  // becomes an empty result.
  e.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
  GameObject* target = e.pointerCurrentRaycast.gameObject.get();

  UpdateHover(e, target);
  if (f.pressed) Press(ui, e, target);
  // A touch is `held` in its first frame too, so the press frame is excluded here.
  if (f.held && !f.pressed) Drag(ui, e);
  if (f.released) {
    // A press and release within one frame still reach the pressed object.
    Release(ui, e, target, f.canceled);
    if (f.touch) UpdateHover(e, nullptr);  // the finger has left the screen
  }
}

}  // namespace

namespace detail {

void ProcessPointerEvents(UIContext& ui) {
  if (!ui.touches.empty()) {
    // A copy, so handlers that change the touch list do not disturb this loop. While there are
    // touches, the mouse is not processed at all.
    const auto touches = ui.touches;
    for (const Touch& t : touches) {
      // Must come before the subscript, which creates the entry.
      const bool fresh = ui.pointers.find(t.fingerId) == ui.pointers.end();
      PointerEventData& e = ui.pointers[t.fingerId];
      if (fresh) {
        e.pointerId = t.fingerId;
        e.position = t.position;
      }
      PointerFrame f;
      f.touch = true;
      f.position = t.position;
      f.pressed = t.phase == TouchPhase::Began;
      f.released = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
      f.canceled = t.phase == TouchPhase::Canceled;
      f.held = !f.released;
      if (!fresh && f.pressed) {
        // A finger id reused without an end in between: close the old press first.
        PointerFrame end = f;
        end.pressed = false;
        end.released = true;
        // Canceled, so the old press gets its release but no click.
        end.canceled = true;
        ProcessPointer(ui, ui.pointers[t.fingerId], end);
      }
      if (fresh && !f.pressed && f.released) {  // ended before anyone saw it begin
        ui.pointers.erase(t.fingerId);
        continue;
      }
      ProcessPointer(ui, ui.pointers[t.fingerId], f);
      // A finger's state ends with its release, while the mouse's entry stays and keeps its hover
      // chain and click count.
      if (f.released) ui.pointers.erase(t.fingerId);
    }
    return;
  }
  if (!ui.mousePresent) return;
  const bool fresh = ui.pointers.find(EventSystem::kMousePointerId) == ui.pointers.end();
  PointerEventData& e = ui.pointers[EventSystem::kMousePointerId];
  if (fresh) {
    e.pointerId = EventSystem::kMousePointerId;
    e.position = ui.mousePosition;
  }
  PointerFrame f;
  f.position = ui.mousePosition;
  f.pressed = ui.mouseDown[0];
  f.released = ui.mouseUp[0];
  f.held = ui.mouseHeld[0];
  ProcessPointer(ui, e, f);
}

}  // namespace detail

// ---------------------------------------------------------------- facade

GameObject* EventSystem::currentSelectedGameObject() { return detail::SelectedGameObject(); }

void EventSystem::SetSelectedGameObject(GameObject* go) { detail::SelectGameObject(go); }

bool EventSystem::IsPointerOverUI() {
  // Reads the hits stored when the pointers were last processed, so objects moved since then are
  // not taken into account.
  for (auto& [id, e] : detail::UI().pointers) {
    if (e.pointerCurrentRaycast.isUI()) return true;
  }
  return false;
}

bool EventSystem::IsPointerOverUI(int pointerId) {
  auto& p = detail::UI().pointers;
  auto it = p.find(pointerId);
  return it != p.end() && it->second.pointerCurrentRaycast.isUI();
}

bool EventSystem::IsPointerOverGameObject() {
  for (auto& [id, e] : detail::UI().pointers) {
    if (e.pointerCurrentRaycast.isValid()) return true;
  }
  return false;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) {
  auto& p = detail::UI().pointers;
  auto it = p.find(pointerId);
  return it != p.end() && it->second.pointerCurrentRaycast.isValid();
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPosition) {
  return RaycastEverything(detail::UI(), screenPosition);
}

float EventSystem::pixelDragThreshold() { return detail::UI().dragThreshold; }
// Negative values become 0, at which the first movement starts a drag.
void EventSystem::SetPixelDragThreshold(float pixels) { detail::UI().dragThreshold = std::max(0.0f, pixels); }

// The result points into the pointer map, and a finger's entry is erased once its release is
// processed, so it should not be kept across frames.
const PointerEventData* EventSystem::GetPointer(int pointerId) {
  auto& p = detail::UI().pointers;
  auto it = p.find(pointerId);
  return it != p.end() ? &it->second : nullptr;
}

}  // namespace engine
