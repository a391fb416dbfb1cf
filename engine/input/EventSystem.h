#pragma once
// Pointer events: every frame (before Update) each pointer is cast into the
// scene and its presses, releases, moves and drags are delivered to the
// components under it that implement the handler interfaces below.
//
// What a pointer hits: the topmost UI graphic that is a raycast target on a
// canvas with an enabled GraphicRaycaster (overlay canvases above world-space
// ones, higher sorting orders above lower, later siblings above earlier
// ones; a canvas group that does not block raycasts lets the pointer through,
// inactive objects and disabled graphics are not there); when no graphic is
// hit, the nearest world collider (a physics query at the pointer's world
// point) seen by a camera with an enabled PhysicsRaycaster2D, the topmost
// camera first, on the layers of the raycaster's mask and the camera's
// culling mask.
//
// Delivery rules:
// - An event goes to the nearest object, from the hit object upwards, that
//   has an active and enabled handler for it; every such handler on that
//   object receives it. Enter and exit go to every object on the hovered
//   chain that enters or leaves.
// - A press goes to the nearest down handler (or, without one, the nearest
//   click or up handler): that object is `pointerPress`. The release always
//   goes to pointerPress, wherever the pointer is by then; the click only
//   when the release happens over that same object. "Over" is judged where
//   the pointer is relative to the pressed object: when the object itself
//   moves while it is held (a panel sliding back as a text field loses the
//   focus to this very press), a pointer that stayed put still clicks it,
//   unless something else now covers the spot it pressed.
// - Drag: the nearest drag handler from the pressed object is `pointerDrag`.
//   Once the pointer has moved pixelDragThreshold pixels from the press
//   point, BeginDrag, then Drag on every move, then EndDrag at the release.
//   When the drag handler is not the pressed object (a button inside a
//   scroll view), the pressed object gets its release when the drag begins
//   and no click. A drag on the pressed object itself does not cancel its
//   click; handlers that care read `dragging`.
// - A canceled touch releases without a click.
// - Enter and exit follow the pointer while a button is held as well, which
//   is what linking world objects by dragging over them relies on. A finger
//   leaves (exit) when it is lifted; the mouse stays where it is.
// - Selection: a press whose nearest select handler is not the selected
//   object deselects it; an interactable control selects itself when
//   pressed (an input field gets its focus that way).
// - Touches are pointers of their own (pointerId = finger id); without
//   touches, a present mouse is the pointer (left button).
// - A handler that throws is logged; delivery goes on.
#include <functional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

class Graphic;
class Canvas;
class Collider2D;
class Camera;

enum class PointerButton { Left, Right, Middle };

struct RaycastResult {
  Ref<GameObject> gameObject;
  Ref<Graphic> graphic;       // set for a UI hit
  Ref<Collider2D> collider;   // set for a world hit
  Ref<Canvas> canvas;         // the canvas of a UI hit
  Ref<Camera> camera;         // the camera the hit was seen through; null on an overlay canvas
  Vector3 worldPosition;
  Vector2 screenPosition;

  bool isValid() const { return gameObject.alive(); }
  bool isUI() const { return graphic.alive(); }
};

class BaseEventData {
 public:
  virtual ~BaseEventData() = default;
  bool used = false;
  void Use() { used = true; }
};

class PointerEventData : public BaseEventData {
 public:
  int pointerId = -1;  // EventSystem::kMousePointerId for the mouse, the finger id for a touch
  PointerButton button = PointerButton::Left;
  Vector2 position;       // now, in screen pixels
  Vector2 delta;          // since the last frame
  Vector2 pressPosition;  // where the current press began
  Vector3 pressLocalPosition;  // the same point in the space of the object hit (rawPointerPress)
  bool isPressed = false;  // the button or finger is down

  Ref<GameObject> pointerEnter;     // the object under the pointer
  Ref<GameObject> pointerPress;     // the object the press went to; gets the release
  Ref<GameObject> rawPointerPress;  // the object hit when the press began
  Ref<GameObject> pointerDrag;      // the object receiving drag events
  Ref<GameObject> lastPress;        // the object of the previous press (for click counts)
  std::vector<Ref<GameObject>> hovered;  // pointerEnter and its ancestors

  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;

  bool dragging = false;
  bool eligibleForClick = false;
  bool useDragThreshold = true;
  int clickCount = 0;
  float clickTime = 0;  // unscaled time of the last press

  bool IsPointerMoving() const { return delta.SqrMagnitude() > 0; }
};

// Handler interfaces; a component implements the ones it needs.
class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& e) = 0;
};
class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& e) = 0;
};
// Sent at the press to the object that would be dragged (scroll views stop there).
class IInitializePotentialDragHandler {
 public:
  virtual ~IInitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& e) = 0;
};
class ISelectHandler {
 public:
  virtual ~ISelectHandler() = default;
  virtual void OnSelect(BaseEventData& e) = 0;
};
class IDeselectHandler {
 public:
  virtual ~IDeselectHandler() = default;
  virtual void OnDeselect(BaseEventData& e) = 0;
};

namespace detail {
// Calls fn on every component, logging what it throws.
void CallHandlers(const std::vector<Ref<Component>>& handlers, const std::function<void(Component*)>& fn,
                  const char* what);
}

// Finding and calling handlers by hand (the event system uses the same).
namespace ExecuteEvents {

// The active and enabled components of go that implement H.
template <class H>
std::vector<Ref<Component>> HandlersOn(const GameObject* go) {
  std::vector<Ref<Component>> out;
  if (go == nullptr || !go->activeInHierarchy()) return out;
  for (const auto& c : go->components()) {
    if (c->IsDestroyRequested() || !c->enabled()) continue;
    if (dynamic_cast<H*>(c.get()) != nullptr) out.emplace_back(c.get());
  }
  return out;
}

template <class H>
bool CanHandle(const GameObject* go) {
  return !HandlersOn<H>(go).empty();
}

// The nearest object from go upwards that handles H, or null.
template <class H>
GameObject* GetEventHandler(GameObject* go) {
  for (Transform* t = go != nullptr ? go->transform : nullptr; t != nullptr; t = t->parent()) {
    if (CanHandle<H>(t->gameObject)) return t->gameObject;
  }
  return nullptr;
}

// Calls fn on every handler of H on go; false when go has none.
template <class H, class D>
bool Execute(GameObject* go, D& data, void (H::*fn)(D&)) {
  auto handlers = HandlersOn<H>(go);
  if (handlers.empty()) return false;
  detail::CallHandlers(
      handlers,
      [&](Component* c) {
        if (auto* h = dynamic_cast<H*>(c)) (h->*fn)(data);
      },
      "pointer event handler");
  return true;
}

// Delivers to the nearest handler from go upwards; returns the object that handled it.
template <class H, class D>
GameObject* ExecuteHierarchy(GameObject* go, D& data, void (H::*fn)(D&)) {
  GameObject* target = GetEventHandler<H>(go);
  if (target != nullptr) Execute<H>(target, data, fn);
  return target;
}

}  // namespace ExecuteEvents

// Lets a camera's pointer reach world colliders; disable it to stop that.
class PhysicsRaycaster2D : public Component {
 public:
  int eventMask = ~0;  // layers whose colliders take pointer hits
};

class EventSystem {
 public:
  static constexpr int kMousePointerId = -1;

  static GameObject* currentSelectedGameObject();
  // Deselects the old object (OnDeselect) and selects the new one (OnSelect).
  static void SetSelectedGameObject(GameObject* go);

  // Whether a pointer is over a UI graphic (any pointer, or the given one).
  static bool IsPointerOverUI();
  static bool IsPointerOverUI(int pointerId);
  // The same, counting world colliders too.
  static bool IsPointerOverGameObject();
  static bool IsPointerOverGameObject(int pointerId);

  // Everything under a screen point, topmost first: UI graphics, then world colliders.
  static std::vector<RaycastResult> RaycastAll(Vector2 screenPosition);

  static float pixelDragThreshold();
  static void SetPixelDragThreshold(float pixels);

  // The state of a pointer the system tracks, or null.
  static const PointerEventData* GetPointer(int pointerId);
};

}  // namespace engine
