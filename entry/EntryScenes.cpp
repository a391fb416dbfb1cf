#include "entry/EntryScenes.h"

#include <string>
#include <utility>

#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/ui/Camera.h"
#include "entry/IslandUIManager.h"
#include "entry/MapManager.h"
#include "frame/Scenes/LoadSceneUtil.h"
#include "restaurant/RestaurantScene.h"
#include "server/Records/IslandId.h"

namespace {

// The scene's camera and its root object; returns the root.
engine::GameObject* BuildBase(const std::string& sceneName) {
  auto* cameraObject = engine::GameObject::Create("Main Camera");
  cameraObject->tag = "MainCamera";
  cameraObject->transform->SetLocalPosition({0, 0, -10});
  cameraObject->AddComponent<engine::Camera>();
  return engine::GameObject::Create(sceneName);
}

}  // namespace

void RegisterEntryScenes() {
  RegisterRestaurantScene();
  engine::SceneManager::RegisterScene(SceneName::WorldMap, [](engine::Scene&) {
    BuildBase(SceneName::WorldMap)->AddComponent<MapManager>();
  });
  for (Map::IslandId island : Map::kAllIslandIds) {
    std::string name = Map::ToString(island);
    engine::SceneManager::RegisterScene(name, [name](engine::Scene&) {
      BuildBase(name)->AddComponent<IslandUIManager>();
    });
  }
}
