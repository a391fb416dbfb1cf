#pragma once
// The settings view under test: the service object as the game assembles it
// (against the local game server), with the view layers on an overlay
// canvas of a 1080 x 1920 screen so taps reach the view as a player's do,
// a sound manager, the staff hints, stand-ins for the sign-in view (20000)
// and the HUD (40000), and the two scenes the account windows move between.
#include <string>
#include <vector>

#include "engine/Assets.h"
#include "engine/Scene.h"
#include "engine/input/InputDriver.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "frame/Sound/SoundManager.h"
#include "frame/StartUp.h"
#include "signin/SettingsView.h"
#include "tests/support/ServiceObject.h"
#include "tests/support/server/ServerFixture.h"
#include "tutorial/StaffBearDialogController.h"

namespace settingstest {

class SettingsTest : public servertest::ServerTest {
 protected:
  explicit SettingsTest(bool withSignInScene = true) {
    engine::Screen::SetSize(1080, 1920);
    engine::SceneManager::RegisterScene("Restaurant", [](engine::Scene&) {});
    if (withSignInScene) engine::SceneManager::RegisterScene("Login_Register", [](engine::Scene&) {});
    engine::Assets::RegisterPrefabWith<engine::RectTransform>("test.settings.standin", [](engine::GameObject& root) {
      auto* view = root.AddComponent<Utilities::UI_Manager_System::BaseView>();
      view->canvasGroup = root.AddComponent<engine::CanvasGroup>();
    });

    auto* canvas = engine::GameObject::CreateWith<engine::RectTransform>("ViewCanvas", serviceObject_->transform);
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::GraphicRaycaster>();
    views_->parentViewMenu = testsupport::ServiceObject::Layer("Menu", canvas->transform);
    views_->parentViewUnknown = testsupport::ServiceObject::Layer("Unknown", canvas->transform);

    ddol_->coroutineRunner = serviceObject_->AddComponent<CoroutineRunner>();
    sounds_ = serviceObject_->AddComponent<Sound::SoundManager>();
    ddol_->SoundManager = sounds_;
    hints_ = serviceObject_->AddComponent<StaffBearDialogController>();

    RegisterSettingsViews(*views_->viewAssets);
    views_->viewAssets->views.push_back({ViewId::LoginSignUpView, "test.settings.standin"});
    views_->viewAssets->views.push_back({ViewId::ShipMenuView, "test.settings.standin"});
  }

  void Enter(const std::string& scene) {
    engine::SceneManager::LoadScene(scene);
    for (int i = 0; i < 10 && engine::SceneManager::GetActiveScene().name != scene; ++i) eng().RunFrames(1);
    ASSERT_EQ(engine::SceneManager::GetActiveScene().name, scene);
  }

  // Shows the settings view and lets it settle.
  MainSettingView* OpenSettings() {
    views_->Show(ViewId::MainSettingView);
    eng().RunFrames(2);
    return dynamic_cast<MainSettingView*>(views_->GetView(ViewId::MainSettingView));
  }

  // The ids of the views now active, in hierarchy order.
  std::vector<ViewId> ActiveViews() const {
    std::vector<ViewId> out;
    for (auto* view : serviceObject_->GetComponentsInChildren<Utilities::UI_Manager_System::BaseView>(true)) {
      if (view->gameObject->activeSelf()) out.push_back(view->Id());
    }
    return out;
  }

  // Taps the object, then lets transitions of `seconds` play.
  void Tap(const engine::Component* target, float seconds = 0.3f) {
    input_.Tap(target->gameObject);
    eng().RunSeconds(seconds);
  }

  Sound::SoundManager* sounds_ = nullptr;
  StaffBearDialogController* hints_ = nullptr;
  engine::InputDriver input_{eng()};
};

}  // namespace settingstest
