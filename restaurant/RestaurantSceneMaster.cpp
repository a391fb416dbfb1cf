/*
 * Starts the restaurant after a scene change and puts it away when the player leaves. Load() runs
 * Loading(), which finds the scene's master, has Setup() place the furniture and start the queue
 * loop, then leaves the opening to the first tutorial or gets to StartFunctioning(), at once or
 * after the tutorial purchases. LoadCustomers() depends on the leaving time and the customers that
 * OnLeaveRestaurant() saves, so the two must stay in step. Services, scene references and part
 * hooks may be absent, and a step without its own is skipped while the rest go on.
 */
#include "restaurant/RestaurantSceneMaster.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/MessageBus.h"
#include "frame/DDOL.h"
#include "frame/DebugUtil.h"
#include "frame/Events.h"
#include "frame/Services.h"
#include "frame/Sound/AudioConstant.h"
#include "frame/Sound/SoundManager.h"
#include "frame/ViewId.h"
#include "frame/ViewManager.h"
#include "hud/AlertController.h"
#include "restaurant/CustomerController.h"
#include "restaurant/CustomerControllerNormal.h"
#include "restaurant/KitchenController.h"
#include "restaurant/RestaurantCameraManager.h"
#include "restaurant/RestaurantController.h"
#include "restaurant/TutorialPurchases.h"
#include "server/APICaller.h"
#include "server/DataManager.h"
#include "server/Saver.h"
#include "tutorial/IntroController.h"

using FurnitureId = GameData::Furniture::AllFurnitureId;

namespace {

// Null when there is no service object, when its slot is empty or when the slot holds another
// type; callers test the result.
IntroController* Intros() {
  DDOL* ddol = DDOL::Instance();
  return ddol != nullptr ? dynamic_cast<IntroController*>(ddol->IntroController.get()) : nullptr;
}

void ShowHud() {
  if (ViewManager* views = Views()) views->Show(ViewId::ShipMenuView, {}, 0, false, nullptr, true, false);
}

// Owned items carry plain int ids, hence the cast. An empty list owns nothing.
bool Owns(const std::vector<GameData::Furniture::FurnitureItem>& items, FurnitureId id) {
  return std::any_of(items.begin(), items.end(), [id](const auto& item) { return item.id == static_cast<int>(id); });
}

}  // namespace

// Clears shared flags so that values from an earlier stay do not carry over into this one.
void RestaurantSceneMaster::Awake() {
  dataManager = Data();
  if (dataManager) {
    dataManager->spawnRateChangedBy_SkipperMusician = false;
    dataManager->currentScene = Manager::CurrentScene::Restaurant;
    dataManager->isAtKitchen = false;
  }
}

void RestaurantSceneMaster::OnEnable() {
  // Keeps one registration however often the object is enabled, so that leaving is handled once.
  if (listening_) return;
  engine::Messenger::AddListener(RestaurantEvent::LeaveRestaurant, this, &RestaurantSceneMaster::OnLeaveRestaurant);
  listening_ = true;
}

void RestaurantSceneMaster::OnDisable() {
  if (!listening_) return;
  engine::Messenger::RemoveListener(RestaurantEvent::LeaveRestaurant, this, &RestaurantSceneMaster::OnLeaveRestaurant);
  listening_ = false;
}

void RestaurantSceneMaster::Load() { engine::Routines::Run(Loading(), nullptr); }

bool RestaurantSceneMaster::NeedsTutorialPurchases(const DataManager& data) {
  const ProfileData& p = data.profileData;
  // One missing item is enough: a level 1 player with the table but no stove gets true. From level
  // 2 on the answer is false whatever is owned.
  return p.level == 1 && (!Owns(p.restaurants, FurnitureId::Table1) || !Owns(p.kitchens, FurnitureId::Stove1));
}

engine::Routine RestaurantSceneMaster::Loading() {
  co_await engine::NextFrame{};
  // Looked up after the wait, so it is the master of the scene that stands a frame after the call.
  // The reference is held across the waits below and tested again before late use.
  engine::Ref<RestaurantSceneMaster> master(engine::Object::FindObjectOfType<RestaurantSceneMaster>());
  if (!master) {
    // Not the restaurant scene (a scene change came first): only the HUD.
    Utilities::DebugUtil::LogWarning("Load restaurant: the restaurant scene is not there; only the HUD is shown.");
    ShowHud();
    co_return;
  }
  // Runs before the intro is chosen, so the HUD, the furniture and the queue loop are there even
  // when the tutorial branch returns early.
  master->Setup();
  IntroController* intros = Intros();
  const IntroController::Intro intro = intros != nullptr ? intros->GetNeededIntro() : IntroController::Intro{};
  Utilities::DebugUtil::Log(fmt::format("Load restaurant, intro to show: {0}", static_cast<int>(intro.viewId)));
  if (intro.viewId == ViewId::Tutorial_BuyFurnitureIngredient) {
    // That tutorial starts the restaurant itself when it ends.
    if (intros != nullptr) intros->ShowIntroByStartLevel();
    co_return;
  }
  DataManager* data = Data();
  if (data != nullptr && NeedsTutorialPurchases(*data)) {
    // The purchases may end after the scene has gone, so the reference is tested when the call
    // comes. Success and failure both open the restaurant through this one function.
    auto start = [master] {
      if (master) master->StartFunctioning(true);
    };
    TutorialBuyIngredientFurniture::CompleteImportantApis(start, [master, start] {
      // The restaurant still opens with what the player has, rather than
      // staying closed with no way to retry.
      Utilities::DebugUtil::LogWarning("The first table and stove could not be bought; the restaurant opens without them.");
      start();
    });
  } else {
    master->StartFunctioning(true);
  }
  co_await engine::WaitForSeconds{DELAY_TO_START_RESTAURANT};
  // Fetched again because the pointer taken before the wait may no longer be good.
  if (IntroController* later = Intros()) later->ShowIntroByStartLevel();
}

void RestaurantSceneMaster::Setup() {
  ShowHud();
  // Furniture goes in before the queue loop starts, as that loop sends customers to tables.
  LoadFurniture();
  if (customerController && customerController->customerControllerNormal) {
    customerController->customerControllerNormal->StartLoopSendCustomersInQueueToTable();
  }
}

void RestaurantSceneMaster::LoadFurniture() {
  const DataManager* data = Data();
  if (data == nullptr) return;
  if (restaurantController) restaurantController->RestaurantShowFurnitureAtGameStarting(data->profileData.restaurants);
  if (kitchenController) kitchenController->KitchenShowFurnitureAtGameStarting(data->profileData.kitchens);
}

// With shouldFillCustomers false nobody is restored or filled in, but the customer clock still
// starts.
void RestaurantSceneMaster::StartFunctioning(bool shouldFillCustomers) {
  if (Sound::SoundManager* sounds = Sounds()) sounds->Play(Sound::AudioConstant::InGame_Restaurant_Island_Map_MiniGame);
  if (cameraManager) cameraManager->isSwipeDisable = false;
  LoadTrash();
  LoadStaff();
  LoadCustomers(shouldFillCustomers);
  // Means the steps have been started, not finished: the accessory answer and the filling routine
  // may still be under way.
  opened_ = true;
}

void RestaurantSceneMaster::LoadTrash() {
  if (parts.spawnTrashesFromOfflineEarningsAndPeriodically) parts.spawnTrashesFromOfflineEarningsAndPeriodically();
}

void RestaurantSceneMaster::LoadStaff() {
  // Shown before the request, so the staff appear without waiting for the answer, and also when
  // there is no service to ask.
  if (parts.showAllUnlockedStaff) parts.showAllUnlockedStaff();
  APICaller* api = Api();
  if (api == nullptr) return;
  // The answer may come after the scene has gone. The data manager is still updated then; only
  // dressing the staff is skipped.
  engine::Ref<RestaurantSceneMaster> self(this);
  // No error handler: on a failure the staff keep the skins they show.
  api->GetListAccessory(
      [self](const std::vector<AccessoryItemDetail>& list) {
        // Item 3 active and item 5 not gives all = {3, 5} and equipped = {3}.
        std::vector<int> equipped;
        std::vector<int> all;
        for (const AccessoryItemDetail& item : list) {
          if (item.is_active) equipped.push_back(item.id);
          all.push_back(item.id);
        }
        if (DataManager* data = Data()) {
          data->ApplyAccesory(all);
          data->ApplyAccesoryEquip(equipped);
        }
        if (self && self->parts.applySkinAll) self->parts.applySkinAll(equipped);
      },
      nullptr);
}

RestaurantSceneMaster::CustomerStart RestaurantSceneMaster::ChooseCustomerStart(int secondsSinceLeaving,
                                                                                bool somethingSaved) {
  // The limit itself is not short: 14 s with something saved restores, 15 s fills. A negative time
  // would count as short.
  const bool shortAbsence = MIN_LEAVE_TIME_TO_FILL_RESTAURANT > static_cast<float>(secondsSinceLeaving);
  return shortAbsence && somethingSaved ? CustomerStart::Restore : CustomerStart::Fill;
}

void RestaurantSceneMaster::LoadCustomers(bool shouldFillCustomers) {
  DataManager* data = Data();
  if (shouldFillCustomers && data != nullptr && customerController) {
    const int seconds = GameData::Saver::LoadTimeFromLastLeavingRestaurantToNow();
    // One saved customer of either sort is enough to restore.
    const bool saved = !data->oldNormalCustomers.empty() || !data->oldSpecialCustomers.empty();
    if (ChooseCustomerStart(seconds, saved) == CustomerStart::Restore) {
      Utilities::DebugUtil::Log("Load old customers");
      customerController->RespawnOldCustomers();
    } else {
      Utilities::DebugUtil::Log("Fill customers");
      // Drops normal customers saved before a longer absence, so they are not kept beside the new
      // ones.
      data->oldNormalCustomers.clear();
      if (customerController->customerControllerNormal) {
        // Owned by this object, unlike the loading routine, so the filling does not outlive the
        // scene's master.
        engine::Routines::Run(customerController->customerControllerNormal->FillRestaurantWithCustomers(), this);
      }
    }
  }
  // Set last and on every path, so the clock starts only once the restore has been called or the
  // filling has begun.
  if (customerController) customerController->canSpawnCustomer = true;
}

void RestaurantSceneMaster::OnLeaveRestaurant() {
  if (ViewManager* views = Views()) views->RemoveViewWhenChangeScene();
  // LoadCustomers() measures the next absence from this moment.
  GameData::Saver::SaveLeavingRestaurantTime();
  if (alertController) alertController->HideAllAlerts();
  if (customerController) customerController->SaveCustomers();
}

// The staff are hidden while the tutorial customer leaves and both rooms are set up, and come back
// once the furniture stands.
void RestaurantSceneMaster::SetUpTutorial_RestaurantScene_HasFurniture() {
  if (parts.hideAllStaffs) parts.hideAllStaffs();
  if (customerController && customerController->customerControllerNormal) {
    customerController->customerControllerNormal->TutorialCustomerLeaves();
  }
  if (kitchenController) kitchenController->Tutorial_SetUpKitchenHasFurniture();
  if (restaurantController) restaurantController->Tutorial_SetUpRestaurantWithFurniture();
  if (parts.showAllUnlockedStaff) parts.showAllUnlockedStaff();
}

void RestaurantSceneMaster::Tutorial_ShowFloorTrashAndCobwebs() {
  if (parts.showFloorTrash) parts.showFloorTrash();
  if (parts.showCobwebs) parts.showCobwebs();
}
