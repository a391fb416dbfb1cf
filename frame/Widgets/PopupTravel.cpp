/*
 * Wires the buttons once at start; each handler looks up the view manager when it needs it and
 * skips that step when there is none.
 */
#include "frame/Widgets/PopupTravel.h"

#include <optional>

#include "engine/MessageBus.h"
#include "frame/Events.h"
#include "frame/Scenes/LoadSceneUtil.h"
#include "frame/Services.h"
#include "frame/ViewManager.h"

void PopupTravel::Start() {
  if (btnWorldMap) btnWorldMap->onClick.AddListener(this, [this] { GoToWorldMap(); });
  if (btnCabin) btnCabin->onClick.AddListener(this, [this] { GoToCabin(); });
  if (btnClose) btnClose->onClick.AddListener(this, [this] { Close(); });
}

void PopupTravel::GoToWorldMap() {
  if (ViewManager* vm = Views()) vm->HideAllAndShow(ViewId::Loading_RestaurantToIslandMap, std::nullopt, {}, 0, false);
}

void PopupTravel::GoToCabin() {
  // Goes out before the load is requested, so the leave event is not tied to the load finishing.
  engine::Messenger::Broadcast(RestaurantEvent::LeaveRestaurant);
  Utilities::LoadSceneUtil::LoadSceneV2(SceneName::Cabin, [] {
    // The callback captures nothing of this pop-up, so it does not need the pop-up to exist when
    // it runs.
    if (ViewManager* vm = Views()) vm->HideAllSceneIgnoreTutorial();
  });
}

void PopupTravel::Close() {
  if (ViewManager* vm = Views()) vm->Hide(this, 0);
}
