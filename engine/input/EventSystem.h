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
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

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
