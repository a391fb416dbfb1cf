#pragma once
// The restaurant's good and bad alert markers, shown in the dining room or
// in the kitchen depending on where the camera is. Outside the restaurant
// scene the alerts change nothing.
#include "engine/Object.h"

class AlertController : public engine::Component {
 public:
  engine::Ref<engine::GameObject> goodAlertAtRestaurant;
  engine::Ref<engine::GameObject> badAlertAtRestaurant;
  engine::Ref<engine::GameObject> goodAlertAtKitchen;
  engine::Ref<engine::GameObject> badAlertAtKitchen;
  bool _showingAlertGood = false;
  bool _showingAlertBad = false;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  void Alert_Good(bool value);
  void Alert_Bad(bool value);
  // Applies both stored flags again (after the camera moved).
  void Refresh();
  void HideAllAlerts();

 private:
  void Apply(bool value, bool& stored, engine::GameObject* atRestaurant, engine::GameObject* atKitchen);
  bool listening_ = false;
};
