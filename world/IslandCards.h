#pragma once
// The island cards of the world map: each shows its island open or locked
// with its name and a bobbing badge while its harvest or store has
// refreshed, and its tappable part opens the start-journey view or, for the
// island the ship is at, goes to the island.
#include <string>

#include "engine/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "server/Records/IslandId.h"
#include "server/Records/IslandRecords.h"

namespace Map {

class IslandController : public engine::Component {
 public:
  static constexpr float NotiBobHeight = 20.0f;
  static constexpr float NotiBobSeconds = 2.0f;

  // Shows the card open whatever the server says; the scene sets it only
  // under the developer setting DeveloperSettings::unlockAllIslands.
  bool isCheatUnlock = false;
  IslandId id{};
  engine::Ref<engine::GameObject> lockImage, lockButton, unlockImage, unlockButton;
  engine::Ref<engine::Text> islandNameTxt;
  engine::Ref<engine::RectTransform> location;  // where the ship lies at this island
  bool isUnlock = false;
  engine::Ref<engine::RectTransform> recenterRect;
  IslandData thisIslandData;
  engine::Ref<engine::ScrollRect> islandScrollRect;
  engine::Ref<engine::GameObject> noti;
  float _posNoti = 0.0f;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  void IslandDataLoaded_SetIslandState();
  void SetNameAndUnlockState();
  void Tutorial_SetNameAndUnlockState();
  void Tutorial_SetNameAndLockState();
  void SetIslandToLockImage();
  void SetIslandToUnlockImage();
  void RefreshNotiIsland();
  void StopScrollRect();

 private:
  void ReadRecordAndName();
  bool listening_ = false;
};

// The tappable part of a card.
class IslandNode : public engine::Component {
 public:
  static constexpr float ButtonAnimTime = 0.12f;
  static constexpr const char* ClickIslandId = "ClickIslandId";

  engine::Ref<IslandController> islandController;
  engine::Ref<engine::GameObject> _animateGo;  // pulsed by a tap

  void ClickOnIsland() { Click(); }
  void Click();
  void OnComplete();
};

}  // namespace Map
