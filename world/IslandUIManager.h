#pragma once
// An island scene's manager. As it becomes active it marks the island as
// the scene the player is in (by the scene's name); once the map-to-island
// view's animation has ended, Start_ runs the island tutorials or, on a
// normal visit, shows the ship HUD and opens the island to taps. The
// message "CanInteractWithHarvest" opens the spots again a second later.
#include <optional>
#include <string_view>

#include "engine/Object.h"
#include "entry/SceneEntries.h"
#include "frame/Singleton.h"
#include "server/Manager.h"

class IslandUIManager : public Singleton<IslandUIManager>, public IslandEntry {
 public:
  static constexpr float ResetInteractSeconds = 1.0f;
  static constexpr int HarvestTutorialFirstStep = 35;
  static constexpr int IslandTravelTutorialFirstStep = 49;

  void OnEnable() override;
  void OnDisable() override;

  void Start_() override;
  // Opens the harvest and store spots to taps one second from now.
  void EnableInteractWithHarvest();

  // The scene of an island scene name; none for any other name.
  static std::optional<Manager::CurrentScene> SceneOf(std::string_view sceneName);

 private:
  bool listening_ = false;
};
