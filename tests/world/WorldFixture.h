#pragma once
// The world map and the islands against the local game server: the service
// object as the game assembles it (player data, view manager, request
// pipeline, intro state, rewarded ads), the world's views and the real
// map-to-island view on a 1080 x 1920 canvas, the world's scenes, toasts
// kept in memory, and one clock for the client and the server (Wednesday
// 2023-11-15 12:00 UTC unless a test moves it). The ship HUD and the island
// tutorials' views are recording stand-ins.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Assets.h"
#include "engine/MessageBus.h"
#include "engine/Scene.h"
#include "engine/ads/AdService.h"
#include "engine/input/InputDriver.h"
#include "engine/platform/Toast.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "entry/EntryScenes.h"
#include "entry/EntryViews.h"
#include "frame/Events.h"
#include "frame/StartUp.h"
#include "frame/Utilities/TimeUtils.h"
#include "frame/Views/BaseView.h"
#include "server/Catalogues/StandardCatalogues.h"
#include "server/DataManager.h"
#include "ads/AdsManager.h"
#include "shops/FurnitureView.h"
#include "tests/support/ServiceObject.h"
#include "tests/support/server/ServerFixture.h"
#include "tutorial/IntroController.h"
#include "world/HarvestItem.h"
#include "world/HarvestManager.h"
#include "world/IslandUIManager.h"
#include "world/WorldScenes.h"
#include "world/WorldViews.h"

namespace worldtest {

// Wednesday 2023-11-15 12:00:00 UTC.
inline constexpr std::int64_t kNoon = 1'700'049'600;

// Counts its showings and keeps the parameters of the last one.
class StandInView : public Utilities::UI_Manager_System::BaseView {
 public:
  static inline std::map<ViewId, int> shown;
  static inline std::map<ViewId, ViewParams> lastParams;
  void Initialize(const ViewParams& params) override {
    ++shown[Id()];
    lastParams[Id()] = params;
  }
};

inline constexpr const char* kStandInPrefab = "worldtest.standin";

class WorldTest : public servertest::ServerTest {
 protected:
  WorldTest() {
    StandInView::shown.clear();
    StandInView::lastParams.clear();
    server_.SetClock([this] { return now_.load(); });
    Utilities::TimeUtils::Clock = [this] {
      return Utilities::DateTimeOffset{std::chrono::milliseconds(now_ * 1000 + nowMilliseconds_)};
    };
    engine::ads::AdService::Reset();
    FurnitureView::IsInProcessing = false;
    toasts_ = std::make_shared<engine::MemoryToastPresenter>();
    engine::Toast::SetPresenter(toasts_);

    engine::Screen::SetSize(1080, 1920);
    engine::BuildBatch batch;
    canvas_ = engine::GameObject::CreateWith<engine::RectTransform>("ViewCanvas", serviceObject_->transform);
    canvas_->AddComponent<engine::Canvas>();
    canvas_->AddComponent<engine::GraphicRaycaster>();
    views_->parentViewMenu = testsupport::ServiceObject::Layer("Menu", canvas_->transform);
    views_->parentViewUnknown = testsupport::ServiceObject::Layer("Unknown", canvas_->transform);
    views_->parentViewIntro = testsupport::ServiceObject::Layer("Intro", canvas_->transform);
    views_->parentViewLoading = testsupport::ServiceObject::Layer("Loading", canvas_->transform);
    views_->parentViewAlert = testsupport::ServiceObject::Layer("Alert", canvas_->transform);
    RegisterEntryViews(*views_->viewAssets);
    RegisterWorldViews(*views_->viewAssets);
    engine::Assets::RegisterPrefabWith<engine::RectTransform>(kStandInPrefab, [](engine::GameObject& root) {
      auto* view = root.AddComponent<StandInView>();
      view->canvasGroup = root.AddComponent<engine::CanvasGroup>();
    });
    for (ViewId id :
         {ViewId::ShipMenuView, ViewId::TutorialHarvesting, ViewId::TutorialIslandTraveling, ViewId::PremiumShop}) {
      views_->viewAssets->views.push_back({id, kStandInPrefab});
    }
    RegisterEntryScenes();
    RegisterWorldScenes();

    data_->allIngredientAsset = std::make_shared<AllIngredientAssetsHandler>(StandardCatalogues::Ingredients());
    intros_ = serviceObject_->AddComponent<IntroController>();
    ddol_->IntroController = intros_;
    ddol_->coroutineRunner = serviceObject_->AddComponent<CoroutineRunner>();
    ads_ = serviceObject_->AddComponent<AdsManager>();
    ads_->androidGameId = "test-game";
    ddol_->AdsManager = ads_;
  }

  ~WorldTest() override {
    // The server's clock reads this fixture: no request may be answered once it is gone.
    engine_.reset();
    server_.Stop();
    engine::ads::AdService::Reset();
    engine::Toast::SetPresenter(nullptr);
  }

  // Signed in, with the currencies, the configuration and the island list read.
  void SignInAndLoad(const std::string& email = "sailor@example.org") {
    SignIn(email);
    data_->MobilePlatform = "android";
    ASSERT_TRUE(ReadCurrencies());
    bool configured = false;
    api_->GetConfigs([&] { configured = true; }, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return configured; }));
    ReloadIslands();
  }
  void ReloadIslands() {
    data_->islands.clear();
    data_->LoadIslandData();
    ASSERT_TRUE(PumpUntil([&] { return !data_->islands.empty(); }));
  }

  IslandData* Record(Map::IslandId id) {
    for (IslandData& island : data_->islands) {
      if (island.id == static_cast<int>(id)) return &island;
    }
    return nullptr;
  }

  void Load(const std::string& scene) {
    engine::SceneManager::LoadScene(scene);
    eng().RunFrames(3);
    ASSERT_EQ(engine::SceneManager::GetActiveScene().name, scene);
  }
  // An island as the map-to-island view leaves it: loaded, started, its first answers in.
  void EnterIsland(Map::IslandId id) {
    Load(Map::ToString(id));
    auto* manager = engine::Object::FindObjectOfType<IslandUIManager>();
    ASSERT_NE(manager, nullptr);
    manager->Start_();
    ASSERT_TRUE(PumpUntilIdle());
    eng().RunFrames(3);
  }
  HarvestItem* Spot() { return engine::Object::FindObjectOfType<HarvestItem>(); }
  HarvestManager* Harvest() { return engine::Object::FindObjectOfType<HarvestManager>(); }

  template <class T>
  static T* Find() {
    return engine::Object::FindObjectOfType<T>();
  }
  template <class V>
  V* ShownView(ViewId id) {
    auto* view = dynamic_cast<V*>(views_->GetView(id));
    return view != nullptr && view->gameObject->activeInHierarchy() ? view : nullptr;
  }
  static int StandInShown(ViewId id) {
    auto it = StandInView::shown.find(id);
    return it == StandInView::shown.end() ? 0 : it->second;
  }

  static engine::GameObject* Part(engine::GameObject* root, const std::string& name) {
    engine::Transform* t =
        root->transform->FindDeep([&name](engine::Transform* c) { return c->gameObject->name == name; });
    return t != nullptr ? t->gameObject : nullptr;
  }
  static engine::Button* ButtonIn(engine::GameObject* root, const std::string& name) {
    engine::GameObject* go = Part(root, name);
    return go != nullptr ? go->GetComponent<engine::Button>() : nullptr;
  }
  // A tap by finger on an object (a button, or a world collider through the camera).
  void Tap(engine::GameObject* target) {
    ASSERT_NE(target, nullptr);
    engine::InputDriver(eng()).Tap(target);
  }
  void TapScreen(engine::Vector2 point) { engine::InputDriver(eng()).Tap(point); }
  void Click(engine::GameObject* root, const std::string& name) {
    engine::Button* button = ButtonIn(root, name);
    ASSERT_NE(button, nullptr) << name;
    button->onClick.Invoke();
    eng().RunSeconds(0.15f);
  }

  // Requests to a path (after "/api/"), by verb.
  std::vector<localserver::ReceivedRequest> Received(const std::string& method, const std::string& path) const {
    std::vector<localserver::ReceivedRequest> out;
    for (const auto& r : server_.received()) {
      if (r.method == method && r.path == "/api/" + path) out.push_back(r);
    }
    return out;
  }
  bool Toasted(const std::string& fragment) const {
    for (const auto& m : toasts_->messages()) {
      if (m.find(fragment) != std::string::npos) return true;
    }
    return false;
  }
  // A failure for the next matching request only.
  void FailNext(const std::string& path, int status, const std::string& message) {
    localserver::Failure failure;
    failure.status = status;
    failure.message = message;
    failure.count = 1;
    server_.InjectFailure(path, failure);
  }

  // The game's and the server's clock: the server reads it on its own threads.
  std::atomic<std::int64_t> now_ = kNoon;
  std::int64_t nowMilliseconds_ = 0;
  engine::GameObject* canvas_ = nullptr;
  IntroController* intros_ = nullptr;
  AdsManager* ads_ = nullptr;
  std::shared_ptr<engine::MemoryToastPresenter> toasts_;
};

}  // namespace worldtest
