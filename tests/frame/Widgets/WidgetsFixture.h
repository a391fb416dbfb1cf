/*
 * Builds the world the widget tests run in and offers two checks on it, one for played clips and
 * one for shown views. The constructor registers scenes and a prefab, creates the service object,
 * fills the view catalogue and last hangs up the sound manager. Tests reach the results through
 * the protected pointers.
 */
#pragma once
// A service object with a view manager (its layers on one overlay canvas),
// a sound manager, the common views' prefabs, and readers of the player
// data that tests set.
#include <memory>
#include <string>

#include "engine/Assets.h"
#include "engine/Scene.h"
#include "engine/audio/Audio.h"
#include "engine/platform/Clipboard.h"
#include "frame/DDOL.h"
#include "frame/Sound/SoundManager.h"
#include "frame/StartUp.h"
#include "frame/ViewManager.h"
#include "frame/Widgets/CommonViews.h"
#include "frame/Widgets/WidgetParts.h"
#include "tests/support/ServiceObject.h"
#include "tests/support/UiTestSupport.h"

namespace widgetstest {

class WidgetsTest : public testsupport::UiTest {
 protected:
  WidgetsTest() {
    // The clipboard is installed globally, so it is reset here and again in the destructor to keep
    // one test's clipboard out of the next.
    engine::Clipboard::Install(nullptr);
    // Recorded audio is global too; clearing it makes PlayedCount start from zero.
    engine::Audio::ClearRecorded();
    // Empty builders are enough, since the tests need a scene to load and a name to read back.
    engine::SceneManager::RegisterScene("Restaurant", [](engine::Scene&) {});
    engine::SceneManager::RegisterScene("Cabin", [](engine::Scene&) {});
    engine::Assets::RegisterPrefabWith<engine::RectTransform>("TestLoadingView", [](engine::GameObject& root) {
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
    vm = services.WithViewLayers();
    assets = vm->viewAssets.get();
    RegisterCommonViews(*assets);
    // Maps the loading view's id to the bare prefab registered above, so showing it needs none of
    // the real loading screen.
    assets->views.push_back({ViewId::Loading_RestaurantToIslandMap, "TestLoadingView"});

    auto* soundRoot = engine::GameObject::Create("Sound", root->transform);
    sound = soundRoot->AddComponent<Sound::SoundManager>();
    for (const char* key : {"Earn shell", "ButtonClick"}) {
      auto* item = engine::GameObject::Create(key, soundRoot->transform)->AddComponent<Sound::SoundItem>();
      item->audioClip = std::make_shared<engine::AudioClip>(engine::AudioClip{key, "", 1.0f});
      sound->soundItems.emplace_back(item);
    }
    ddol->SoundManager = sound;
  }
  ~WidgetsTest() override { engine::Clipboard::Install(nullptr); }

  // Counts Play events whose clip name matches exactly. Two plays of ButtonClick and one of Earn
  // shell give 2 for ButtonClick.
  int PlayedCount(const std::string& clip) const {
    int n = 0;
    for (const auto& e : engine::Audio::recorded()) n += (e.kind == engine::AudioEvent::Play && e.clip == clip) ? 1 : 0;
    return n;
  }
  // An id without a view counts as not shown. A view that is playing its closing animation still
  // counts as shown, because its object is active until the end.
  bool Shown(ViewId id) {
    auto* view = vm->GetView(id);
    return view != nullptr && view->gameObject->activeSelf();
  }

  static constexpr float kFrame = 1.0f / 60.0f;
  engine::GameObject* root = nullptr;
  DDOL* ddol = nullptr;
  ViewManager* vm = nullptr;
  Utilities::UI_Manager_System::ViewAssets* assets = nullptr;
  Sound::SoundManager* sound = nullptr;
};

}  // namespace widgetstest
