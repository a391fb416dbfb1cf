#include "entry/EntryScenes.h"

#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/ui/Camera.h"
#include "frame/Scenes/LoadSceneUtil.h"

void RegisterEntryScenes() {
  engine::SceneManager::RegisterScene(SceneName::Restaurant, [](engine::Scene&) {
    auto* cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject->tag = "MainCamera";
    cameraObject->transform->SetLocalPosition({0, 0, -10});
    cameraObject->AddComponent<engine::Camera>();
    engine::GameObject::Create(SceneName::Restaurant);
  });
}
