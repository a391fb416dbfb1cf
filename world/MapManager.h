#pragma once
// The "WorldMap" scene's manager: it marks the scene as the one the player
// is in, puts the ship at the island it is visiting and centres the map on
// it (again whenever the island list arrives or the HUD's recentre button is
// pressed), and, once the restaurant-to-map view has loaded the scene,
// shows the ship HUD or sets the map up for one of the two island tutorials.
#include <optional>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/anim/Animator.h"
#include "engine/ui/RectTransform.h"
#include "entry/SceneEntries.h"
#include "frame/Layout/LayoutFitting.h"
#include "frame/Singleton.h"
#include "server/Records/IslandId.h"
#include "world/IslandCards.h"
#include "world/MapParts.h"

namespace Manager {

class MapManager : public Singleton<MapManager>, public WorldMapEntry {
 public:
  static constexpr const char* Idle = "ship_idle";

  engine::Ref<engine::Animator> shipAnimator;  // optional
  engine::Ref<Ship::ShipMovement> shipMovement;
  std::vector<engine::Ref<Map::IslandController>> islandControllers;
  engine::Ref<ScrollToItem> scrollToItem;
  engine::Ref<Utilities::AutoHideOutsideMask> autoHideOutsideMask;
  std::string _currentState;
  Map::IslandId _islandCheat{};  // an island to recentre on for a test (UpdateScroll)

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

  // The scene's entry, once the restaurant-to-map view has loaded it.
  void Init() override;

  void SetShipPositionToCurrentIsland();
  void RecenterMap();
  void ScrollToRectPosition(engine::RectTransform* rect);
  void UpdateScroll();

  void PlayShipIdleAnim() { ChangeAnimationState(Idle); }
  void ChangeAnimationState(const std::string& state);
  void PlayShipMoveAnim() {}
  void HideAllJourneyLines() {}

  // The ship's journey along a drawn path (Ship::ShipJourneyController):
  // nothing in the game starts one; these finish or resume it from the
  // times the player data keeps.
  void CheckShipJourneyInProcessing();
  void SplineShipEndReached();

  void Tutorial_Harvesting_SetupFor2CasesOfHarvesting();
  void Tutorial_ShowPointerToBenji();

  Map::IslandController* CardOf(Map::IslandId id) const;

  // The HUD's Refill: the harvest-refresh offer of the island the ship is
  // at while its harvest cools down; otherwise a note saying why there is
  // nothing to refill. The offer's view holds the map's taps while it is open.
  void OnPressRefill();

 private:
  void PlaceShipAndScroll(Map::IslandController& card);
  // A refresh paid from the map: the island's harvest is ready again.
  void OnRefillPaid();
  bool listening_ = false;
  std::optional<Map::IslandId> refillIsland_;  // whose offer the map opened
};

}  // namespace Manager
