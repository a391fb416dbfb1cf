/*
 * Shows or hides a good and a bad alert marker in each of two places. Alert messages arrive at
 * Alert_Good and Alert_Bad, and both end in Apply, which stores the flag and combines it with
 * DataManager's isAtKitchen, so that at most one marker of a pair is switched on. The move
 * messages call Refresh, which sends the stored flags down the same path to swap the markers.
 */
#include "hud/AlertController.h"

#include "engine/MessageBus.h"
#include "engine/Scene.h"
#include "frame/Events.h"
#include "frame/Scenes/LoadSceneUtil.h"
#include "frame/Services.h"
#include "server/DataManager.h"

namespace {
void SetActive(engine::GameObject* go, bool on) {
  if (go != nullptr) go->SetActive(on);
}
}  // namespace

void AlertController::Start() {
  // Only the markers are hidden here; the stored flags keep their values.
  SetActive(goodAlertAtRestaurant.get(), false);
  SetActive(badAlertAtRestaurant.get(), false);
  SetActive(goodAlertAtKitchen.get(), false);
  SetActive(badAlertAtKitchen.get(), false);
}

void AlertController::OnEnable() {
  // The flag pairs each registration with one removal, so a repeated enable does not add the
  // handlers twice.
  if (listening_) return;
  engine::Messenger::AddListener(RestaurantEvent::GoodAlert, this, &AlertController::Alert_Good);
  engine::Messenger::AddListener(RestaurantEvent::BadAlert, this, &AlertController::Alert_Bad);
  engine::Messenger::AddListener(UIEvent::MoveToRestaurant, this, &AlertController::Refresh);
  engine::Messenger::AddListener(UIEvent::MoveToKitchen, this, &AlertController::Refresh);
  listening_ = true;
}

void AlertController::OnDisable() {
  if (!listening_) return;
  engine::Messenger::RemoveListener(RestaurantEvent::GoodAlert, this, &AlertController::Alert_Good);
  engine::Messenger::RemoveListener(RestaurantEvent::BadAlert, this, &AlertController::Alert_Bad);
  engine::Messenger::RemoveListener(UIEvent::MoveToRestaurant, this, &AlertController::Refresh);
  engine::Messenger::RemoveListener(UIEvent::MoveToKitchen, this, &AlertController::Refresh);
  listening_ = false;
}

void AlertController::Alert_Good(bool value) {
  Apply(value, _showingAlertGood, goodAlertAtRestaurant.get(), goodAlertAtKitchen.get());
}

void AlertController::Alert_Bad(bool value) {
  Apply(value, _showingAlertBad, badAlertAtRestaurant.get(), badAlertAtKitchen.get());
}

void AlertController::Refresh() {
  Alert_Good(_showingAlertGood);
  Alert_Bad(_showingAlertBad);
}

void AlertController::HideAllAlerts() {
  Alert_Good(false);
  Alert_Bad(false);
}

void AlertController::Apply(bool value, bool& stored, engine::GameObject* atRestaurant,
                            engine::GameObject* atKitchen) {
  // Returns before storing, so outside the restaurant scene a flag keeps its last value, and
  // HideAllAlerts has no effect there either.
  if (engine::SceneManager::GetActiveScene().name != SceneName::Restaurant) return;
  stored = value;
  const DataManager* data = Data();
  // Without a DataManager the camera counts as being in the dining room, so a true value shows the
  // restaurant marker.
  const bool atKitchenNow = data != nullptr && data->isAtKitchen;
  SetActive(atKitchen, value && atKitchenNow);
  SetActive(atRestaurant, value && !atKitchenNow);
}
