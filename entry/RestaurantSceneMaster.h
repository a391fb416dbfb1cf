#pragma once
// The restaurant scene's manager. The loading views that bring the player
// into the restaurant hand the scene over through Load(); its start order
// reaches as far as the restaurant's parts exist: for now the ship HUD.
#include "engine/Routine.h"
#include "frame/SceneSingleton.h"

class RestaurantSceneMaster : public Utilities::Utils::Behaviours::SceneSingleton<RestaurantSceneMaster> {
 public:
  // Seconds between starting the restaurant and the level intros; the
  // loading views stay over the restaurant this long.
  static constexpr float DELAY_TO_START_RESTAURANT = 1.5f;

  // Starts the restaurant one frame later, on a routine owned by nobody, so
  // it ends neither with the view that called it nor with a scene.
  static void Load();

 private:
  static engine::Routine Loading();
  // The first parts to begin: the ship HUD.
  static void Setup();
};
