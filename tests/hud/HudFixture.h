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
#include "tests/support/UiTestSupport.h"

namespace hudtest {

class HudTest : public uitest::UiTest {
 protected:
  HudTest() {
    ShipMenuView::specialCustomerPresent = nullptr;
    DataManager::cameraIsMovingToShipPosition = false;
    for (const char* scene : {"Restaurant", "WorldMap", "KavraFujiSan", "Gachapon"}) {
      engine::SceneManager::RegisterScene(scene, [](engine::Scene&) {});
    }
    // Each view the HUD opens is a bare view, so the tests can see it shown.
    engine::Assets::RegisterPrefabWith<engine::RectTransform>("TestView", [](engine::GameObject& root) {
      auto* view = root.AddComponent<Utilities::UI_Manager_System::BaseView>();
      view->canvasGroup = root.AddComponent<engine::CanvasGroup>();
    });

    engine::BuildBatch batch;
    root = engine::GameObject::CreateWith<engine::RectTransform>("DDOL");
    root->tag = "DDOL";
    root->AddComponent<engine::Canvas>();
    root->AddComponent<engine::GraphicRaycaster>();
    ddol = root->AddComponent<DDOL>();
    ddol->coroutineRunner = root->AddComponent<CoroutineRunner>();
    data = root->AddComponent<DataManager>();
    ddol->DataManager = data;

    auto* views = Layer("Views", root->transform);
    assets = views->gameObject->AddComponent<Utilities::UI_Manager_System::ViewAssets>();
    vm = views->gameObject->AddComponent<ViewManager>();
    vm->viewAssets = assets;
    vm->parentViewMenu = Layer("Menu", views);
    vm->parentViewUnknown = Layer("Unknown", views);
    vm->parentViewLoading = Layer("Loading", views);
    vm->parentViewAlert = Layer("Alert", views);
    vm->parentViewToast = Layer("Toast", views);
    ddol->ViewManager = vm;
    RegisterHudView(*assets);
    for (int id : {10002, 40001, 40002, 40003, 40004, 40005, 40006, 40010, 40011, 40012, 40013, 40014, 40015,
                   40016}) {
      assets->views.push_back({static_cast<ViewId>(id), "TestView"});
    }
  }
  ~HudTest() override {
    ShipMenuView::specialCustomerPresent = nullptr;
    DataManager::cameraIsMovingToShipPosition = false;
  }

  static engine::RectTransform* Layer(const std::string& name, engine::Transform* parent) {
    auto* go = engine::GameObject::CreateWith<engine::RectTransform>(name, parent);
    auto* rt = static_cast<engine::RectTransform*>(go->transform);
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetSizeDelta({0, 0});
    return rt;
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
