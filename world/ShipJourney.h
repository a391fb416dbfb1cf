#pragma once
// A voyage along a drawn path between two islands: the ship follows the
// path for the travel time while the path and a destination marker show; a
// message halves what is left of the time, another pauses it and keeps how
// far it got. Nothing in the game starts such a voyage (the map's journey
// is the immediate one of the start-journey view); the operations are here
// for scene events to wire up. Also the ship view's toggle between the
// ship's and the crew's information.
#include "engine/Object.h"
#include "engine/anim/SplineFollower.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "server/Records/IslandId.h"

namespace Manager {
class MapManager;
}

namespace Ship {

// One drawn path between two islands, with its destination marker.
class SplineController : public engine::Component {
 public:
  Map::IslandId startId{};
  Map::IslandId endId{};
  engine::Ref<engine::SplinePath> computer;
  engine::Ref<engine::GameObject> locationIcon;

  void ShowLineRendererAndLocationIcon();
  void HideJourneyLineAndLocationIcon();
};

class ShipJourneyController : public engine::Component {
 public:
  static constexpr double SpeedUpDivide = 2.0;

  engine::Ref<Manager::MapManager> mapManager;
  engine::Ref<engine::RectTransform> shipRect;
  engine::Ref<engine::SplineFollower> splineFollower;
  engine::Ref<engine::GameObject> bubble;

  void OnEnable() override;
  void OnDisable() override;

  void SetJourneySpline(engine::SplinePath* path, bool isRecovery);
  void SetSplineOnly(engine::SplinePath* path);
  void ShowJourneyLineAndLocationIcon();
  void PauseFollower();
  void TurnOffFollower() { PauseFollower(); }
  void ResumeFollower();
  void TurnOnFollower() { ResumeFollower(); }
  void ReceiveEventWorldMapGoToKavraMiniScene();
  void ReceiveEventSpeedUpShip();
  void SetShipPositionInBeginning();
  void SetFlipShip(float flip);
  void ShipGoesOnJourney(bool /*isRecovery*/) {}
  engine::SplinePath* FindTheSplineComputer(Map::IslandId /*startId*/, Map::IslandId /*endId*/) { return nullptr; }

 private:
  bool listening_ = false;
};

}  // namespace Ship

// Switches a ship view between the ship's and the crew's information.
class ShipInfoFilter : public engine::Component {
 public:
  engine::Ref<engine::Toggle> _shipToggle;

  void InitFilter();
  void TurnOffToggle();
  void TurnOffToggleExcept(engine::Toggle* toggle);
  void OnChangeShipInfoType();
};
