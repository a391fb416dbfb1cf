#pragma once
// The "PrepRumble" scene: the board world (the camera, the backdrop, the
// frames with their walls and marker points, the icons', obstacles' and
// sweeps' prefabs, the pools) and its canvas (the in-round interface, the
// in-round tutorial, the success, fail and pause windows and the round
// selector), with the managers that run it. Also the loading view 10001 the
// app's view manager shows before a tutorial round.
#include <string>

#include "prep_rumble/RumbleTypes.h"

namespace Utilities::UI_Manager_System {
class ViewAssets;
}

namespace PrepRumble {

struct PrepRumblePrefabs {
  static std::string Icon(IngredientType type);
  static std::string Obstacle(ObstacleType type);
  static constexpr const char* Sweep = "PrepRumble.Sweep";
  static constexpr const char* DestroyAnim = "PrepRumble.DestroyAnim";
  static constexpr const char* FlyingItem = "PrepRumble.FlyingItem";
  static constexpr const char* FlyingObstacle = "PrepRumble.FlyingObstacle";
  static constexpr const char* FlyingClearance = "PrepRumble.FlyingClearance";
};

// Registers the scene, the prefabs it places and the list cells.
void RegisterPrepRumbleScene();
// Builds the scene's objects into the scene being built (the scene's
// builder; tests call it after RegisterPrepRumbleScene).
void BuildPrepRumbleScene();
// The loading view's prefab and its catalogue entry.
void RegisterPrepRumbleViews(Utilities::UI_Manager_System::ViewAssets& assets);

}  // namespace PrepRumble
