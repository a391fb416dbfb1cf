#pragma once
// A service object with player data and a view manager (its layers on one
// overlay canvas) holding the HUD's prefab, and the three kinds of scene
// the HUD sets itself up for.
#include <string>

#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "frame/DDOL.h"
#include "frame/StartUp.h"
#include "frame/ViewManager.h"
#include "hud/HudView.h"
#include "hud/ShipMenuView.h"
#include "server/DataManager.h"
#include "tests/support/ServiceObject.h"
#include "tests/support/UiTestSupport.h"

namespace hudtest {

class HudTest : public testsupport::UiTest {
 protected:
  HudTest() {
    for (const char* scene : {"Restaurant", "WorldMap", "KavraFujiSan", "Gachapon"}) {
      engine::SceneManager::RegisterScene(scene, [](engine::Scene&) {});
    }
    // Each view the HUD opens is a bare view, so the tests can see it shown.
    engine::Assets::RegisterPrefabWith<engine::RectTransform>("TestView", [](engine::GameObject& root) {
      auto* view = root.AddComponent<Utilities::UI_Manager_System::BaseView>();
      view->canvasGroup = root.AddComponent<engine::CanvasGroup>();
    });

    engine::BuildBatch batch;
    testsupport::ServiceObject services({.uiRoot = true, .tagged = true});
    root = services.root;
    ddol = services.ddol;
    root->AddComponent<engine::Canvas>();
    root->AddComponent<engine::GraphicRaycaster>();
    services.With<&DDOL::coroutineRunner>();
    data = services.With<&DDOL::DataManager>();
    vm = services.WithViewLayers();
    assets = vm->viewAssets.get();
    RegisterHudView(*assets);
    for (int id : {10002, 40001, 40002, 40003, 40004, 40005, 40006, 40010, 40011, 40012, 40013, 40014, 40015,
                   40016}) {
      assets->views.push_back({static_cast<ViewId>(id), "TestView"});
    }
  }
  void LoadScene(const std::string& name) {
    engine::SceneManager::LoadScene(name);
    eng().RunFrames(2);
  }

  ShipMenuView* Hud() { return dynamic_cast<ShipMenuView*>(vm->GetView(ViewId::ShipMenuView)); }

  // Shows the HUD in the given scene and lets its set-up tweens finish.
  ShipMenuView* ShowHudIn(const std::string& scene) {
    LoadScene(scene);
    vm->HideAllAndShow(ViewId::ShipMenuView);
    eng().RunFrames(3);
    return Hud();
  }

  // A part of the HUD by its exact name.
  engine::GameObject* Part(const std::string& name) {
    engine::Transform* t =
        Hud()->transform->FindDeep([&name](engine::Transform* c) { return c->gameObject->name == name; });
    return t != nullptr ? t->gameObject : nullptr;
  }
  void Click(const std::string& buttonName) {
    engine::GameObject* go = Part(buttonName);
    ASSERT_NE(go, nullptr) << buttonName;
    go->GetComponent<engine::Button>()->onClick.Invoke();
  }

  bool Shown(ViewId id) {
    auto* view = vm->GetView(id);
    return view != nullptr && view->gameObject->activeSelf();
  }

  engine::GameObject* root = nullptr;
  DDOL* ddol = nullptr;
  DataManager* data = nullptr;
  ViewManager* vm = nullptr;
  Utilities::UI_Manager_System::ViewAssets* assets = nullptr;
};

}  // namespace hudtest
