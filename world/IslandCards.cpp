/*
 * Keeps each map card in step with the loaded island records and turns a tap on an open card into
 * navigation. A card redraws itself when enabled and again on the map-data message, while a second
 * message updates just the badge. The tutorials bypass the records through their own two methods.
 * A tap claims the shared isShowingUI flag, pulses the card, and then picks the destination by
 * comparing the card's id with the current island.
 */
#include "world/IslandCards.h"

#include <algorithm>

#include "engine/MessageBus.h"
#include "engine/tween/Tween.h"
#include "entry/LoadingViews.h"
#include "frame/Events.h"
#include "frame/Services.h"
#include "frame/Sound/AudioConstant.h"
#include "frame/Sound/SoundManager.h"
#include "frame/ViewManager.h"
#include "server/DataManager.h"

namespace Map {

void IslandController::Awake() {
  // The badge's resting height is taken once, before any bobbing has moved it.
  if (noti) _posNoti = noti->transform->localPosition().y;
}

void IslandController::OnEnable() {
  // Data may have arrived while the card was disabled and not listening, so it is read here as
  // well as on the message.
  IslandDataLoaded_SetIslandState();
  // Guards against registering twice; OnDisable lowers the flag again.
  if (listening_) return;
  engine::Messenger::AddListener(MapEvent::MapDataLoaded_SetShipPosition_SetIslandState, this,
                                 &IslandController::IslandDataLoaded_SetIslandState);
  engine::Messenger::AddListener(UIEvent::RefreshNotiIsland, this, &IslandController::RefreshNotiIsland);
  listening_ = true;
}

void IslandController::OnDisable() {
  if (!listening_) return;
  engine::Messenger::RemoveListener(MapEvent::MapDataLoaded_SetShipPosition_SetIslandState, this,
                                    &IslandController::IslandDataLoaded_SetIslandState);
  engine::Messenger::RemoveListener(UIEvent::RefreshNotiIsland, this, &IslandController::RefreshNotiIsland);
  listening_ = false;
}

void IslandController::IslandDataLoaded_SetIslandState() {
  DataManager* data = Data();
  // The tutorial decides which cards look open, so a data message must not redraw them from the
  // records.
  if (data != nullptr && (data->isPlayingTutorialHarvest || data->playingTutorialIslandTraveling)) return;
  SetNameAndUnlockState();
}

// Without a matching record the card keeps the one it had. The search runs to the end, so the last
// of several records with the same id wins.
void IslandController::ReadRecordAndName() {
  if (DataManager* data = Data()) {
    for (const IslandData& island : data->islands) {
      if (island.id == static_cast<int>(id)) thisIslandData = island;
    }
  }
  if (islandNameTxt) islandNameTxt->SetText(thisIslandData.name);
}

void IslandController::SetNameAndUnlockState() {
  ReadRecordAndName();
  isUnlock = isCheatUnlock || thisIslandData.isUnlocked;
  if (isUnlock)
    SetIslandToUnlockImage();
  else
    SetIslandToLockImage();
  RefreshNotiIsland();
}

void IslandController::Tutorial_SetNameAndUnlockState() {
  ReadRecordAndName();
  isUnlock = true;
  SetIslandToUnlockImage();
}

void IslandController::Tutorial_SetNameAndLockState() {
  ReadRecordAndName();
  SetIslandToLockImage();
}

void IslandController::SetIslandToLockImage() {
  if (lockImage) lockImage->SetActive(true);
  if (lockButton) lockButton->SetActive(true);
  if (unlockImage) unlockImage->SetActive(false);
  if (unlockButton) unlockButton->SetActive(false);
}

void IslandController::SetIslandToUnlockImage() {
  if (lockImage) lockImage->SetActive(false);
  if (lockButton) lockButton->SetActive(false);
  if (unlockImage) unlockImage->SetActive(true);
  if (unlockButton) unlockButton->SetActive(true);
}

void IslandController::RefreshNotiIsland() {
  if (!noti) return;
  DataManager* data = Data();
  const bool wanted =
      data != nullptr && std::find(data->islandNotificationData.begin(), data->islandNotificationData.end(),
                                   static_cast<int>(id)) != data->islandNotificationData.end();
  // An unchanged badge is left alone, which lets a running bob go on without a jump.
  if (noti->activeSelf() == wanted) return;
  noti->SetActive(wanted);
  if (!wanted) return;
  engine::Transform* badge = noti->transform;
  // Hiding the badge does not end its endless tween, so the old one is removed here before a
  // second would pull on the same badge. It may have stopped at any height, hence the reset to the
  // resting one.
  engine::Tweens::Kill(badge);
  const engine::Vector3 p = badge->localPosition();
  badge->SetLocalPosition({p.x, _posNoti, p.z});
  // From a resting height of 50 the badge goes to 30 in two seconds and back in two more, without
  // end.
  engine::Tweens::LocalMoveY(badge, _posNoti - NotiBobHeight, NotiBobSeconds)
      .SetEase(engine::Ease::OutBack)
      .SetLoops(-1, engine::LoopType::Yoyo);
}

void IslandController::StopScrollRect() {
  if (islandScrollRect) islandScrollRect->StopMovement();
}

void IslandNode::Click() {
  DataManager* data = Data();
  if (data == nullptr || data->isShowingUI || !islandController || !islandController->isUnlock) return;
  // Claimed before the pulse, so a second tap during its 0.24 seconds (0.12 up, 0.12 down) is
  // refused by the check above.
  data->isShowingUI = true;
  islandController->StopScrollRect();
  if (Sound::SoundManager* sounds = Sounds()) sounds->Play(Sound::AudioConstant::Sfx_click_button);
  if (!_animateGo) {
    OnComplete();
    return;
  }
  engine::Transform* pulsed = _animateGo->transform;
  engine::Ref<IslandNode> self(this);
  engine::Tweens::Scale(pulsed, engine::Vector3{1.04f, 1.04f, 1.04f}, ButtonAnimTime).OnComplete([self, pulsed] {
    // The node can be destroyed while the tween runs, so each step checks it again.
    if (!self) return;
    engine::Tweens::Scale(pulsed, engine::Vector3{1, 1, 1}, ButtonAnimTime).OnComplete([self] {
      if (self) self->OnComplete();
    });
  });
}

// Runs after the pulse, or at once when there is nothing to pulse. The data and the controller are
// checked again because time may have passed since the tap.
void IslandNode::OnComplete() {
  DataManager* data = Data();
  if (data == nullptr || !islandController) return;
  const IslandId island = islandController->id;
  if (island == data->currentIslandId) {
    Loading_MapToIsland::HideAll_ShowThisView(island);
    return;
  }
  if (ViewManager* views = Views()) views->Show(ViewId::StartJourneyView, {{ClickIslandId, island}});
}

}  // namespace Map
