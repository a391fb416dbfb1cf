// The cost of one frame of the full restaurant: every table taken by a
// customer whose dish cooks on one of the eight stoves, the queue at the
// door full, the furniture shown, the staff bears the restaurant has, 60
// shells and 20 pieces of litter on the floor, physics (the door's trigger
// areas, the floor's bodies) and navigation running; headless, and drawn by
// the desktop renderer on SDL's software renderer into memory.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/DrawReplay.h"
#include "bench/FrameBudget.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/desktop/Picture.h"
#include "engine/ui/Screen.h"
#include "frame/DDOL.h"
#include "frame/Pictures/GameArt.h"
#include "restaurant/CustomerController.h"
#include "restaurant/CustomerControllerNormal.h"
#include "restaurant/NormalCustomer.h"
#include "restaurant/RestaurantSceneMaster.h"
#include "restaurant/RestaurantScene.h"
#include "restaurant/StoveController.h"
#include "restaurant/TableController.h"
#include "floor/FloorScene.h"
#include "floor/ShellOnGround.h"
#include "floor/Trash.h"
#include "staff/RestaurantStaff.h"
#include "staff/StaffController.h"
#include "staff/StaffRoles.h"
#include "staff/Staff_Sweeper_Controller.h"
#include "server/Catalogues/StandardCatalogues.h"
#include "server/DataManager.h"

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFloorShells = 60;
constexpr int kLitter = 20;

using Restaurant::CustomerID;
using Restaurant::State;

GameData::Furniture::FurnitureItem Piece(int id, int reward = 0) {
  GameData::Furniture::FurnitureItem item;
  item.id = id;
  item.styleName = "Wooden";
  item.incentiveShellReward = reward;
  return item;
}

// The scene full: false with the reason when it could not be filled.
class FullRestaurant {
 public:
  bool Open(std::string& why) {
    // Every run of the benchmark fills the same restaurant, drawn in the game's pictures.
    engine::Random::InitState(16);
    GameArt::Install();
    engine::Screen::SetSize(kWidth, kHeight);
    auto* services = engine::GameObject::Create("DDOL");
    engine::Object::DontDestroyOnLoad(services);
    auto* ddol = services->AddComponent<DDOL>();
    data_ = services->AddComponent<DataManager>();
    data_->allRecipeAsset = std::make_shared<AllRecipeAssetsHandler>(StandardCatalogues::Recipes());
    ddol->DataManager = data_;
    ProfileData& p = data_->profileData;
    for (int id = 178; id <= 188; ++id) p.restaurants.push_back(Piece(id));
    for (int id = 191; id <= 200; ++id) p.restaurants.push_back(Piece(id, 4));
    for (int id = 201; id <= 210; ++id) p.kitchens.push_back(Piece(id));
    ItemsInShop salmon;
    salmon.id = 53;
    p.orderableRecipes.push_back(salmon);
    // A dish that cooks for the whole run.
    data_->cookingTime = 1e6f;

    // Every bear the restaurant holds is hired.
    using Roster = Manager::StaffController;
    const char* const roles[] = {Roster::ChefRole, Roster::ServerRole, Roster::SweeperRole, Roster::CashierRole,
                                 Roster::InfluencerRole};
    for (int i = 0; i < 5; ++i) {
      Staff::StaffData bear;
      bear.id = i + 1;
      bear.role = roles[i];
      bear.star = 1;
      p.staffs.push_back(bear);
    }

    RegisterRestaurantScene();
    RegisterRestaurantStaff();
    engine::SceneManager::LoadScene("Restaurant");
    // The load happens at the end of the first frame; the second wakes the
    // scene (its navigation mesh among it) before any customer walks.
    eng_.Step(kFrame);
    eng_.Step(kFrame);
    master_ = engine::Object::FindObjectOfType<RestaurantSceneMaster>();
    if (master_ == nullptr) return Fail(why, "the restaurant scene did not load");
    master_->LoadFurniture();
    CustomerControllerNormal* normal = master_->customerController->customerControllerNormal.get();

    const std::vector<CustomerID>& kinds = Customer::normalCustomerIds();
    std::vector<NormalCustomer*> diners;
    for (std::size_t i = 0; i < normal->tables.size(); ++i) diners.push_back(normal->SpawnCustomer(kinds[i]));
    for (NormalCustomer* d : diners) {
      if (d == nullptr || !d->selectedTable) return Fail(why, "a table was left free");
    }
    for (int i = 0; i < 60 * 30; ++i) {
      eng_.Step(kFrame);
      for (NormalCustomer* d : diners) {
        if (d->currentState == State::OrderWasMade || d->currentState == State::OrderConfirmNo) {
          // Its order accepted, it cooks at the first free stove for the whole run.
          d->coHandlerServe.Stop();
          d->coHandleLeaveRestaurant.Stop();
          d->ChangeState(State::Cooking);
          normal->GetAvailableStove()->PlayCookingAnimation(d, 53);
        }
      }
      bool cooking = true;
      for (NormalCustomer* d : diners) cooking = cooking && d->currentState == State::Cooking;
      if (cooking) break;
    }
    for (const auto& stove : normal->stoves) {
      if (stove->IsAvailable()) return Fail(why, "a stove was not cooking");
    }
    // As many wait at the door as the room's queue holds.
    const int queue = normal->queueCapacity;
    if (queue < 1) return Fail(why, "the room has no queue");
    for (int i = 0; i < queue; ++i) normal->SpawnCustomer(kinds[normal->tables.size() + static_cast<std::size_t>(i)]);
    if (!FillFloor(why)) return false;
    for (int i = 0; i < 60 * 10; ++i) eng_.Step(kFrame);  // the queue walks to its slots, the shells land
    if (static_cast<int>(normal->customersInQueue.size()) != queue) return Fail(why, "the queue was not full");
    if (static_cast<int>(ShellOnGroundPoolManager::Instance()->LiveShells().size()) != kFloorShells) {
      return Fail(why, "a floor shell went missing");
    }
    customers_ = static_cast<int>(normal->AllCustomers().size());
    return true;
  }
  void Step() { eng_.Step(kFrame); }

  // The staff, 60 shells of every kind over the dining room and 20 pieces of
  // litter, each on a point of its own.
  bool FillFloor(std::string& why) {
    if (!master_->parts.showAllUnlockedStaff) return Fail(why, "the restaurant has no staff");
    master_->parts.showAllUnlockedStaff();
    // The bears start once the server has answered their attributes; the
    // benchmark has no server, so they start as that answer would start them,
    // working for the whole run.
    auto* roster = engine::Object::FindObjectOfType<Manager::StaffController>();
    if (roster == nullptr || !roster->serverController || !roster->sweeperController || !roster->influencerController ||
        !roster->chefController) {
      return Fail(why, "a bear is missing");
    }
    roster->serverController->servingTime = 1e6f;
    roster->serverController->Start_GusTheServer();
    roster->sweeperController->cleaningTimeByLevel = 1e6f;
    roster->sweeperController->Start_ThisSweeper();
    roster->influencerController->servingTime = 1e6f;
    roster->influencerController->Start_ThisStaff();
    roster->chefController->Hangout();
    FloorContent::Floor floor = FloorContent::DefaultFloor();
    floor.trashSpawnPoints.clear();
    for (int i = 0; i < kLitter; ++i) floor.trashSpawnPoints.push_back({3.0f + (i % 5) * 2.0f, -6.5f - (i / 5) * 3.0f});
    BuildRestaurantFloor(*master_, floor);
    data_->MaxTrashSpawnCapacity = kLitter;
    auto* spawner = engine::Object::FindObjectOfType<TrashSystem::TrashSpawner>();
    for (int i = 0; i < kLitter; ++i) {
      if (spawner == nullptr || spawner->Spawn() == nullptr) return Fail(why, "the litter could not be spread");
    }
    ShellOnGroundPoolManager* shells = ShellOnGroundPoolManager::Instance();
    for (int i = 0; i < kFloorShells; ++i) {
      const engine::Vector3 at{2.5f + (i % 10) * 1.0f, -7.0f - (i / 10) * 1.6f, 0};
      ShellOnGroundItem* shell = shells != nullptr ? shells->SpawnShell_(at) : nullptr;
      if (shell == nullptr) return Fail(why, "the shells could not be spread");
      switch (i % 4) {
        case 0: shell->ShellMade_ByServeRecipe(12, "bench", 1, at); break;
        case 1: shell->ShellMade_ByTrash(); break;
        case 2: shell->ShellMade_ByIncentive(19601, 4, at); break;
        default: shell->ShellMade_BySpecialCustomerDravsy(); break;
      }
    }
    return true;
  }
  int customers() const { return customers_; }
  // Open, or the benchmark is skipped with the reason.
  bool OpenFor(benchmark::State& state) {
    std::string why;
    if (Open(why)) return true;
    state.SkipWithError(why.c_str());
    return false;
  }

 private:
  static bool Fail(std::string& why, const char* what) {
    why = what;
    return false;
  }
  engine::Engine eng_;
  DataManager* data_ = nullptr;
  RestaurantSceneMaster* master_ = nullptr;
  int customers_ = 0;
};

void BM_RestaurantFullFrame(benchmark::State& state) {
  FullRestaurant restaurant;
  if (!restaurant.OpenFor(state)) return;
  bench::TimeFrames(state, [&] { restaurant.Step(); });
  state.counters["customers"] = restaurant.customers();
}
BENCHMARK(BM_RestaurantFullFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The same frame and its drawing, in the game's pictures: the drawing alone
// is timed, beside plain SDL drawing the same textures (DrawReplay.h).
void BM_RestaurantFullFrameDrawn(benchmark::State& state) {
  FullRestaurant restaurant;
  if (!restaurant.OpenFor(state)) return;
  engine::desktop::OffscreenTarget target(kWidth, kHeight);
  target.Draw();  // the pictures are made once, outside the timing
  bench::DrawBesideItsReplay(state, target, [&] { restaurant.Step(); });
  state.counters["sprites"] = target.renderer().lastFrame().sprites;
  state.counters["customers"] = restaurant.customers();
}
BENCHMARK(BM_RestaurantFullFrameDrawn)->UseManualTime()->Unit(benchmark::kMicrosecond);

// What keeping turned sprites buys: the same frame drawn twice in every
// iteration, once as the window draws it and once turning every turned
// sprite (the floor shells) on every copy; "ratio" is the first over the
// second.
void BM_RestaurantTurnedSpritesKept(benchmark::State& state) {
  FullRestaurant restaurant;
  if (!restaurant.OpenFor(state)) return;
  engine::desktop::OffscreenTarget kept(kWidth, kHeight);
  engine::desktop::OffscreenTarget turned(kWidth, kHeight);
  turned.renderer().SetKeepTurnedSprites(false);
  for (int i = 0; i < 2; ++i) {  // a turn is kept once it held still for two frames
    kept.Draw();
    turned.Draw();
  }
  bench::TimeSideBySide(
      state, [&] { kept.Draw(); }, [&] { turned.Draw(); });
  state.counters["kept"] = static_cast<double>(kept.renderer().keptTurnedSpriteCount());
}
BENCHMARK(BM_RestaurantTurnedSpritesKept)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
