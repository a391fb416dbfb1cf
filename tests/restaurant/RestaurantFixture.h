#pragma once
// The restaurant scene as the game builds it, against the local game server:
// the service object of the server tests plus the intro controller and a
// stand-in for the ship HUD, the "Restaurant" scene registered from the
// authored content, and helpers that run the simulation on game time while
// waiting for the network between frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Assets.h"
#include "engine/MessageBus.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/nav/Navigation.h"
#include "engine/net/Http.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Screen.h"
#include "frame/Events.h"
#include "frame/Scenes/LoadSceneUtil.h"
#include "frame/Utilities/ListUtils.h"
#include "frame/Views/BaseView.h"
#include "restaurant/CustomerController.h"
#include "restaurant/CustomerControllerNormal.h"
#include "restaurant/CustomerControllerSpecial.h"
#include "restaurant/CustomerPools.h"
#include "restaurant/KitchenController.h"
#include "restaurant/NormalCustomer.h"
#include "restaurant/OrderFoodNode.h"
#include "restaurant/RestaurantController.h"
#include "restaurant/RestaurantSceneMaster.h"
#include "restaurant/RestaurantScene.h"
#include "restaurant/StoveController.h"
#include "restaurant/TableController.h"
#include "server/Records/FurnitureRecords.h"
#include "tests/support/FrameBudget.h"
#include "tests/support/server/ServerFixture.h"
#include "tutorial/IntroController.h"

namespace restauranttest {

using Restaurant::CustomerID;
using Restaurant::State;
using FurnitureId = GameData::Furniture::AllFurnitureId;
using FurnitureItem = GameData::Furniture::FurnitureItem;

// Counts its showings.
class StandInView : public Utilities::UI_Manager_System::BaseView {
 public:
  static inline int shown = 0;
  void Initialize(const ViewParams&) override { ++shown; }
};

// An intro controller whose needed intro a test chooses.
class ScriptedIntros : public IntroController {
 public:
  ViewId needed = ViewId::None;
  int startLevelShows = 0;
  Intro GetNeededIntro() const override { return Intro{needed}; }
  void ShowIntroByStartLevel() override { ++startLevelShows; }
};

inline constexpr const char* kStandInPrefab = "restauranttest.standin";
inline constexpr int kSpicyYakiniku = 53;

inline FurnitureItem Owned(int id, std::string style = "Wooden", int styleId = 0, int reward = 0) {
  FurnitureItem item;
  item.id = id;
  item.styleName = std::move(style);
  item.incentiveStyleID = styleId;
  item.incentiveShellReward = reward;
  return item;
}

class RestaurantTest : public servertest::ServerTest {
 protected:
  RestaurantTest() {
    StandInView::shown = 0;
    engine::Screen::SetSize(540, 960);
    engine::Random::InitState(16);
    seed_ = 1;
    Utilities::ListUtils::SetSeedSource([this] { return seed_++; });
    engine::Assets::RegisterPrefab(kStandInPrefab, [](engine::GameObject& root) {
      auto* view = root.AddComponent<StandInView>();
      view->canvasGroup = root.AddComponent<engine::CanvasGroup>();
    });
    views_->viewAssets->views.push_back({ViewId::ShipMenuView, kStandInPrefab});
    auto* menu = engine::GameObject::Create("Menu", serviceObject_->transform);
    views_->parentViewMenu = menu->transform;
    intros_ = serviceObject_->AddComponent<ScriptedIntros>();
    ddol_->IntroController = intros_;
    RegisterRestaurantScene();
  }
  ~RestaurantTest() override { Utilities::ListUtils::SetSeedSource(nullptr); }

  // Signs in and reads the configuration and the full profile, as the entry loading does.
  void SignInAndRead(const std::string& email = "cook@example.org") {
    SignIn(email);
    ReadPlayer();
  }
  void ReadPlayer() {
    bool configs = false;
    api_->GetConfigs([&] { configs = true; }, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return configs; }));
    bool profile = false;
    api_->GetProfile_All([&] { profile = true; }, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return profile; }));
  }
  // Signs in as a player past the first tutorial: table 1, stove 1 and the
  // first recipe's Chilli are bought.
  void SignInWithTableAndStove() {
    SignInAndRead();
    Buy(FurnitureId::Table1);
    Buy(FurnitureId::Stove1);
    BuyTheTutorialsChilli();
    ReadPlayer();
  }
  // Buys a piece of furniture on the server.
  void Buy(FurnitureId id) {
    bool done = false;
    api_->UnlockFurnitureItem(
        static_cast<int>(id), 0, [&] { done = true; },
        [&](int, const std::string& message) {
          ADD_FAILURE() << "buying " << static_cast<int>(id) << ": " << message;
          done = true;
        });
    ASSERT_TRUE(PumpUntil([&] { return done; }));
  }

  // Loads the scene and lets it wake.
  void EnterScene() {
    engine::SceneManager::LoadScene(SceneName::Restaurant);
    eng().RunFrames(2);
    ASSERT_EQ(engine::SceneManager::GetActiveScene().name, SceneName::Restaurant);
    ASSERT_NE(Master(), nullptr);
  }
  // Enters the scene and hands it over as the loading views do.
  void OpenRestaurant() {
    EnterScene();
    RestaurantSceneMaster::Load();
    Frames(2);
  }
  // The scene with its furniture and queue loop, started without the first
  // crowd and with the clock stopped: the test brings the customers.
  void OpenQuietRestaurant() {
    EnterScene();
    Master()->Setup();
    Master()->StartFunctioning(false);
    Clock()->canSpawnCustomer = false;
  }

  // Frames of game time, waiting for the network between them.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      engine::HttpClient::WaitForActivity(10);
      eng().Step(1 / 60.0f);
    }
  }
  void Run(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }
  // Frames until done() holds; false when it did not within maxSeconds of game time.
  bool RunUntil(const std::function<bool()>& done, float maxSeconds = 60) {
    for (testsupport::FrameBudget budget(static_cast<int>(maxSeconds * 60.0f)); budget.Left() && !done();
         budget.AfterFrame()) {
      budget.BeforeFrame();
      Frames(1);
    }
    return done();
  }

  static RestaurantSceneMaster* Master() { return engine::Object::FindObjectOfType<RestaurantSceneMaster>(); }
  static CustomerController* Clock() { return Master() ? Master()->customerController.get() : nullptr; }
  static CustomerControllerNormal* Normal() { return Clock() ? Clock()->customerControllerNormal.get() : nullptr; }
  static CustomerControllerSpecial* Special() { return Clock() ? Clock()->customerControllerSpecial.get() : nullptr; }
  static TableController* Table(FurnitureId id) { return Normal()->GetTableById(static_cast<int>(id)); }
  static StoveController* Stove(FurnitureId id) { return Normal()->GetStoveById(static_cast<int>(id)); }
  // The normal customers that are out of their pools now.
  static std::vector<NormalCustomer*> Present() {
    std::vector<NormalCustomer*> out;
    for (auto* c : engine::Object::FindObjectsOfType<NormalCustomer>()) out.push_back(c);
    return out;
  }
  static int InQueue() { return static_cast<int>(Normal()->customersInQueue.size()); }

  // Requests the server received to a path (after "/api/").
  int Received(const std::string& path) const {
    int n = 0;
    for (const auto& got : server_.received()) n += got.path == "/api/" + path ? 1 : 0;
    return n;
  }

  ScriptedIntros* intros_ = nullptr;
  std::uint32_t seed_ = 1;
};

}  // namespace restauranttest
