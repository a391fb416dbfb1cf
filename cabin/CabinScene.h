#pragma once
// The "Cabin" scene: two rooms side by side, each with a floor and a wall
// grid and its styles, the border between them (a closed door until the
// second room is bought), the bear and its walkable area, the pan camera,
// and the cabin's canvas (the screen, the storage bar, the shop and the
// small pop-ups). World units: one grid cell is one unit. The layout's
// numbers are read from content/cabin/cabin_scene.json.
#include <memory>
#include <string>
#include <vector>

#include "cabin/Bear.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class GameObject;
}

namespace Cabin {

class CabinItemInfoAsset;
class CabinItemsImageAsset;
class PlayerDataAsset;
struct UIShopData;

struct CabinLayout {
  struct Area {
    float x = 0, y = 0;  // lower left corner
    int w = 1, h = 1;    // cells
  };
  struct Room {
    Area floor;
    Area wall;
  };
  float cameraSize = 8.0f;
  float cameraY = 1.0f;
  std::vector<float> roomX{0.0f, 10.0f};
  float minX = 0.0f, maxX = 10.0f, dividerX = 5.0f;
  float dragSpeed = 0.5f, dragSmooth = 10.0f;
  std::vector<Room> rooms;
  struct Door {
    float x = 4, y = -3.5f, w = 2, h = 3;
  } door;
  engine::Vector2 bearStart{0, -2};
  float bearSpeed = 2.5f;
  float bearRadius = 0.3f;
  bool useTapMove = false;
  std::vector<RoamingPointGroup> groups;
  int shopTilesPerPage = 6;

  static CabinLayout FromText(std::string_view text);
  // The shipped layout; a built-in one, logged, when it cannot be read.
  static const CabinLayout& Shipped();
};

// The layer of the floor and wall areas' colliders.
inline constexpr int kCabinAreaLayer = 8;
inline constexpr const char* kCabinAreaLayerName = "CabinArea";

struct CabinPrefabs {
  static constexpr const char* FloorItem = "cabin.item.floor";
  static constexpr const char* WallItem = "cabin.item.wall";
};

// What the scene's parts share for as long as the scene lives: the
// catalogue, the pictures, the shop's tiles and the player's pools.
class CabinSceneAssets : public engine::Component {
 public:
  std::shared_ptr<CabinItemInfoAsset> info;
  std::shared_ptr<const CabinItemsImageAsset> images;
  std::shared_ptr<const UIShopData> shop;
  std::shared_ptr<PlayerDataAsset> player;
};

// Registers the scene and the prefabs it makes at run time.
void RegisterCabinScene();
// Builds the scene's objects into the scene being built (the scene's
// builder; tests call it after RegisterCabinScene).
void BuildCabinScene();
// The room loading screen (nothing in the game shows it), on a canvas.
engine::GameObject* BuildLoadingCabin(engine::Transform* canvas);

}  // namespace Cabin
