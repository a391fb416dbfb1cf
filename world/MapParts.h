#pragma once
// The small parts of the world map: centring the scroll view on a card,
// placing the ship, the ship's tappable node and a click blocker that waits
// for a use. The map's press-and-hold buttons derive frame/Buttons/MapNode.h.
#include "engine/Object.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "frame/Input/GameNode.h"

// Centres a scroll view on one of its content's rectangles. The layout it
// expects: the viewport's and the content's pivots on their left edges and
// the target a child of the content with its pivot on its left edge, so that
// x = -(viewport x + target x) + viewport width / 2 - target width / 2 puts
// the target's middle in the viewport's middle.
class ScrollToItem : public engine::Component {
 public:
  engine::Ref<engine::ScrollRect> scrollRect;
  engine::Ref<engine::RectTransform> contentPanel;

  void ScrollTo(engine::RectTransform* target);
  // Disables the scroll view (the tutorials hold the map still).
  void Tutorial_LockScroller();
};

namespace Ship {

class ShipMovement : public engine::Component {
 public:
  engine::Ref<engine::RectTransform> shipRect;

  // Puts the ship's rectangle at a world position.
  void MoveToPosition(engine::Vector3 position);
};

}  // namespace Ship

namespace Map {

// The ship on the map: a tappable node whose tap never acts.
class ShipNode : public GameNode::Node {
 public:
  void Click() override;
};

// Stands between the scroll view and the taps on it; it does nothing yet.
class ScrollClickBlocker : public engine::Component {
 public:
  engine::Ref<engine::ScrollRect> scrollRect;
  engine::Ref<engine::GameObject> clickBlocker;
  float minVelocity = 0;

  void CheckVelocity() {}
};

}  // namespace Map
