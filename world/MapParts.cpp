/*
 * Moves the map's scroll content so that a chosen rectangle sits in the middle, places the ship,
 * and answers taps on the ship with log lines at most.
 */
#include "world/MapParts.h"

#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "frame/DebugUtil.h"
#include "frame/Services.h"
#include "server/DataManager.h"

void ScrollToItem::ScrollTo(engine::RectTransform* target) {
  // Ends leftover scrolling first, since inertia would carry the content away from the position
  // set below.
  if (scrollRect) scrollRect->StopMovement();
  // The viewport's width counts: lay the canvases out first when they have not been yet.
  engine::Canvas::ForceUpdateCanvases();
  if (contentPanel && target != nullptr) {
    engine::RectTransform* viewport = scrollRect ? scrollRect->viewRect() : nullptr;
    const float viewportX = viewport != nullptr ? viewport->localPosition().x : 0.0f;
    const float viewportWidth = viewport != nullptr ? viewport->rect().width : 0.0f;
    // With the viewport at x 0 and 1000 wide, and a target at 600 that is 200 wide, x = -600 + 500
    // - 100 = -200; the target then spans 400 to 600.
    const float x = -(viewportX + target->localPosition().x) + viewportWidth / 2 - target->rect().width / 2;
    contentPanel->SetLocalPosition({x, contentPanel->localPosition().y, 0});
  }
  engine::Canvas::ForceUpdateCanvases();
}

void ScrollToItem::Tutorial_LockScroller() {
  if (scrollRect) scrollRect->SetEnabled(false);
}

namespace Ship {

void ShipMovement::MoveToPosition(engine::Vector3 position) {
  if (shipRect) shipRect->SetPosition(position);
}

}  // namespace Ship

namespace Map {

void ShipNode::Click() {
  if (IsCallHoldFunction) {
    Utilities::DebugUtil::LogW("ShipNode.Click() return 'cause IsCallHoldFunction = true");
    return;
  }
  if (DataManager* data = Data(); data != nullptr && data->isShowingUI) {
    Utilities::DebugUtil::LogW("ShipNode.Click() return 'cause DataManager.IsShowingUI = true");
  }
}

}  // namespace Map
