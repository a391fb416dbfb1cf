#pragma once
// The pointer events a component can receive: the event data, the handler
// interfaces a component implements for the events it wants, and the calls
// that find and run handlers. The event system (engine/input/EventSystem.h)
// raycasts the pointers and delivers these; UI elements implement them.
// Which object is selected is kept here too, with the UI state.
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

// The selected object and the change of selection behind
// EventSystem::currentSelectedGameObject and SetSelectedGameObject.
namespace detail {
GameObject* SelectedGameObject();
void SelectGameObject(GameObject* go);
}  // namespace detail

}  // namespace engine
