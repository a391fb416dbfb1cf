#pragma once
// The restaurant floor's parts, added to the "Restaurant" scene when it
// loads: the floor shells and their template, the litter with its spawn
// points and the first tutorial's own litter, and the kitchen's incentive
// shells; wired to the customers (the shells they pay) and to the scene
// master's trash hooks. Their layout is content/restaurant/floor.json.
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {
class Scene;
}
class RestaurantSceneMaster;

namespace FloorContent {

struct ShellTemplate {
  std::string sprite;
  engine::Vector2 size;
  engine::Vector2 tapSize;
  float collectionRadius = 1;
  float throwForce = 1;
  float serveRecipeThrowForce = 1;
  float gravity = 1;
  float landAfterSeconds = 0.4f;
  float mass = 1;
  float drag = 0;
};

struct TrashKind {
  std::string name;
  int kind = 0;
};

struct Floor {
  ShellTemplate shell;
  engine::Vector2 trashSize;
  engine::Vector2 trashTapSize;
  std::vector<TrashKind> trashKinds;
  std::vector<engine::Vector2> trashSpawnPoints;
  std::vector<engine::Vector2> tutorialTrash;
  std::vector<int> kitchenIncentiveFurniture;
};

// Reads a floor file; a fault names the file and the member.
Floor Read(const std::string& text, const std::string& file = "floor.json");
// The compiled-in content/restaurant/floor.json.
const Floor& DefaultFloor();

}  // namespace FloorContent

// Adds the floor's parts to the restaurant scene of this master.
void BuildRestaurantFloor(RestaurantSceneMaster& master, const FloorContent::Floor& floor);

// Builds the floor into every "Restaurant" scene this engine loads; returns
// the listener's id (engine::SceneManager::RemoveSceneLoaded).
int RegisterRestaurantFloor();
