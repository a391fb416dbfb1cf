/*
 * Drives a ship along a spline and keeps the journey's progress in DataManager's static fields,
 * where it outlasts this component. Setting a path loads the follower and shows the line and
 * marker; two map messages, heard only while the component is enabled, then shorten the journey or
 * pause it and store how far it got. The toggle code at the end is separate and tells the ship
 * view which information to show.
 */
#include "world/ShipJourney.h"

#include "engine/Engine.h"
#include "engine/MessageBus.h"
#include "engine/Routine.h"
#include "frame/DebugUtil.h"
#include "frame/Events.h"
#include "server/DataManager.h"

namespace Ship {

void SplineController::ShowLineRendererAndLocationIcon() {
  if (computer) computer->gameObject->SetActive(true);
  if (locationIcon) locationIcon->SetActive(true);
}

void SplineController::HideJourneyLineAndLocationIcon() {
  if (computer) computer->gameObject->SetActive(false);
  if (locationIcon) locationIcon->SetActive(false);
}

void ShipJourneyController::OnEnable() {
  // The flag pairs each registration with one removal, even if enabling or disabling is called
  // twice in a row.
  if (listening_) return;
  engine::Messenger::AddListener(MapEvent::SpeedUpShip, this, &ShipJourneyController::ReceiveEventSpeedUpShip);
  engine::Messenger::AddListener(MapEvent::WorldMapGoToKavraMiniScene, this,
                                 &ShipJourneyController::ReceiveEventWorldMapGoToKavraMiniScene);
  listening_ = true;
}

void ShipJourneyController::OnDisable() {
  if (!listening_) return;
  engine::Messenger::RemoveListener(MapEvent::SpeedUpShip, this, &ShipJourneyController::ReceiveEventSpeedUpShip);
  engine::Messenger::RemoveListener(MapEvent::WorldMapGoToKavraMiniScene, this,
                                    &ShipJourneyController::ReceiveEventWorldMapGoToKavraMiniScene);
  listening_ = false;
}

// A recovered journey starts at the stored fraction of the path, a new one at 0. The path must be
// on the follower before the last call, which looks up the line and marker through it.
void ShipJourneyController::SetJourneySpline(engine::SplinePath* path, bool isRecovery) {
  if (!splineFollower) return;
  splineFollower->spline = path;
  splineFollower->followDuration = DataManager::travelTimeInSecond;
  splineFollower->SetPercent(isRecovery ? DataManager::shipFollowedPercent : 0.0);
  ShowJourneyLineAndLocationIcon();
}

void ShipJourneyController::SetSplineOnly(engine::SplinePath* path) {
  if (splineFollower) splineFollower->spline = path;
}

void ShipJourneyController::ShowJourneyLineAndLocationIcon() {
  engine::SplinePath* path = splineFollower ? splineFollower->spline.get() : nullptr;
  if (path == nullptr) {
    Utilities::DebugUtil::LogW("ShipJourneyController, follower.Spline = null");
    return;
  }
  if (auto* controller = path->GetComponent<SplineController>()) controller->ShowLineRendererAndLocationIcon();
}

void ShipJourneyController::PauseFollower() {
  if (splineFollower) splineFollower->follow = false;
}

void ShipJourneyController::ResumeFollower() {
  if (splineFollower) splineFollower->follow = true;
}

void ShipJourneyController::ReceiveEventWorldMapGoToKavraMiniScene() {
  // Pausing comes before reading, so the stored progress matches the point where the ship stands.
  PauseFollower();
  if (splineFollower) DataManager::shipFollowedPercent = splineFollower->percent();
}

// Halves the follower's whole duration, and each further message halves the result again: 10
// becomes 5, then 2. The stored duration and start time are renewed together, so the two describe
// the same shortened journey.
void ShipJourneyController::ReceiveEventSpeedUpShip() {
  if (!splineFollower) return;
  // Whole seconds, halves to the even number (5 -> 2, 7 -> 4, 3 -> 2).
  const float d =
      static_cast<float>(engine::math::RoundToInt(static_cast<float>(splineFollower->followDuration / SpeedUpDivide)));
  DataManager::travelTimeInSecond = d;
  DataManager::moveShipTimeStartAt = engine::Time::time();
  splineFollower->followDuration = d;
}

namespace {
// The follower is switched on for a single frame so that it can put the ship on its path, then
// paused. The reference is tested again after the wait because the component may be destroyed in
// between.
engine::Routine PlaceWithoutTravelling(engine::Ref<ShipJourneyController> journey) {
  journey->ResumeFollower();
  co_await engine::NextFrame{};
  if (journey) journey->PauseFollower();
}
}  // namespace

void ShipJourneyController::SetShipPositionInBeginning() { engine::Routines::Run(PlaceWithoutTravelling(this), this); }

void ShipJourneyController::SetFlipShip(float flip) {
  if (shipRect) shipRect->SetLocalScale({flip, 1, 1});
  if (flip < 0 && bubble) bubble->transform->SetLocalScale({flip, 1, 1});
}

}  // namespace Ship

void ShipInfoFilter::InitFilter() { TurnOffToggle(); }

// Changing the toggle without notifying keeps its listeners silent, so a reset does not pass for
// the player's choice.
void ShipInfoFilter::TurnOffToggle() {
  if (_shipToggle) _shipToggle->SetIsOnWithoutNotify(false);
}

void ShipInfoFilter::TurnOffToggleExcept(engine::Toggle* toggle) {
  // Copies this filter's own state onto the given toggle, again without notifying.
  if (toggle != nullptr && _shipToggle) toggle->SetIsOnWithoutNotify(_shipToggle->isOn());
}

void ShipInfoFilter::OnChangeShipInfoType() {
  // A missing toggle counts as off and therefore selects the ship's information.
  const bool crew = _shipToggle && _shipToggle->isOn();
  engine::Messenger::Broadcast(crew ? UIEvent::ShowCrewInfoOnShipView : UIEvent::ShowShipInfoOnShipView);
}
