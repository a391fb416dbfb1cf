#include "app/FirstDayRestaurant.h"

#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/ui/Selectable.h"
#include "frame/Services.h"
#include "frame/TutorialTargetRegistration.h"
#include "restaurant/CustomerController.h"
#include "restaurant/CustomerControllerNormal.h"
#include "restaurant/NormalCustomer.h"
#include "restaurant/RestaurantCameraManager.h"
#include "restaurant/RestaurantSceneMaster.h"
#include "restaurant/StoveController.h"
#include "restaurant/TutorialPurchases.h"
#include "floor/ShellOnGround.h"
#include "floor/Trash.h"
#include "server/APICaller.h"
#include "tutorial/FirstDayTutorial.h"
#include "tutorial/TutorialViewName.h"

namespace app {

namespace {

RestaurantSceneMaster* Master() { return engine::Object::FindObjectOfType<RestaurantSceneMaster>(); }

CustomerControllerNormal* Normal() {
  RestaurantSceneMaster* master = Master();
  if (master == nullptr || !master->customerController) return nullptr;
  return master->customerController->customerControllerNormal.get();
}

RestaurantCameraManager* Camera() {
  RestaurantSceneMaster* master = Master();
  return master != nullptr ? master->cameraManager.get() : nullptr;
}

// The tutorial's litter: its first item is the floor trash, its second the cobweb.
TrashSystem::TrashItem* TutorialLitter(std::size_t index) {
  auto* litter = engine::Object::FindObjectOfType<TrashTutorialController>();
  if (litter == nullptr || index >= litter->floorTrash.size()) return nullptr;
  return litter->floorTrash[index].get();
}

void ClearLitter(std::size_t index) {
  TrashSystem::TrashItem* item = TutorialLitter(index);
  if (item != nullptr && !item->removed()) item->DestroyTrash();
}

// The scripted customer ordered without asking the server; the server is
// told of the order now, as it is of every order, so that it takes the
// meal's serve report. Its answer changes nothing: the dish is cooked.
engine::Routine Cook(engine::Ref<NormalCustomer> customer) {
  if (APICaller* api = Api()) co_await api->CheckCanServeRecipe(customer ? customer->SelectedRecipeId() : -1);
  CustomerControllerNormal* normal = Normal();
  if (!customer || normal == nullptr) co_return;
  customer->selectedStove = normal->GetAvailableStove();
  customer->AskToCook();
}

class GameFirstDayRestaurant : public Intro::FirstDayRestaurant {
 public:
  void ShowFloorTrashAndCobwebs() override {
    if (RestaurantSceneMaster* master = Master()) master->Tutorial_ShowFloorTrashAndCobwebs();
    // The player taps the litter's tap areas, so those are the targets.
    const char* names[] = {TutorialViewName::TRASH_ON_FLOOR, TutorialViewName::COBWEB};
    for (std::size_t i = 0; i < 2; ++i) {
      TrashSystem::TrashItem* item = TutorialLitter(i);
      if (item != nullptr && item->tapButton) RegisterTutorialTarget(item->tapButton->gameObject, names[i]);
    }
  }
  void HideFloorTrash() override { ClearLitter(0); }
  void HideCobwebs() override { ClearLitter(1); }
  void DisableCameraSliding() override {
    if (RestaurantCameraManager* camera = Camera()) camera->Disable_CameraSliding();
  }
  void MoveToKitchen() override {
    if (RestaurantCameraManager* camera = Camera()) camera->MoveToKitchen();
  }
  void MoveToRestaurant() override {
    if (RestaurantCameraManager* camera = Camera()) camera->MoveToRestaurant();
  }
  void SpawnTutorialCustomer() override {
    CustomerControllerNormal* normal = Normal();
    if (normal == nullptr) return;
    NormalCustomer* c = normal->SpawnCustomer(Restaurant::CustomerID::Chuckles);
    if (c == nullptr) return;
    c->isForTutorial = true;
    c->SpeedUp();
    customer_ = c;
    // Its shell becomes the tutorial's target as it drops, before the
    // customer moves the tutorial on; the shells of every other customer,
    // then and later, are nobody's target.
    if (!wrapped_ || wrapped_ != normal) {
      wrapped_ = normal;
      auto original = normal->onServeShell;
      normal->onServeShell = [this, original](const ServeShell& paid) {
        if (original) original(paid);
        if (!customer_ || !customer_->isForTutorial || paid.customerId != customer_->id) return;
        for (ShellOnGroundItem* shell : engine::Object::FindObjectsOfType<ShellOnGroundItem>()) {
          if (shell->shellServeID == paid.shellServeId && shell->button) {
            RegisterTutorialTarget(shell->button->gameObject, TutorialViewName::SHELL);
            break;
          }
        }
      };
    }
  }
  void CookForTutorialCustomer() override {
    if (!customer_) return;
    engine::Routines::Run(Cook(customer_), customer_.get());
  }
  void TutorialCustomerEats() override {
    if (customer_) customer_->Eat(-1);
  }
  void EnableSpawningCustomer() override {
    RestaurantSceneMaster* master = Master();
    if (master != nullptr && master->customerController) master->customerController->EnableSpawningCustomer();
  }
  void ReleaseTutorialCustomer() override {
    if (customer_ && customer_->isForTutorial && customer_->currentState != Restaurant::State::LeaveRestaurant)
      customer_->Tutorial_ChangeToNormal();
    customer_ = nullptr;
  }
  void CompleteImportantApis(const std::vector<std::string>& /*owed*/, std::function<void()> onDone,
                             std::function<void()> onFailed) override {
    // The restaurant buys what the profile still lacks of the first table and
    // stove, which is what the tutorial still owes, and reads the profile again.
    ::TutorialBuyIngredientFurniture::CompleteImportantApis(std::move(onDone), std::move(onFailed));
  }
  void StartFunctioning(bool shouldFillCustomers) override {
    if (RestaurantSceneMaster* master = Master()) master->StartFunctioning(shouldFillCustomers);
  }

 private:
  engine::Ref<NormalCustomer> customer_;
  engine::Ref<CustomerControllerNormal> wrapped_;
};

}  // namespace

void InstallFirstDayRestaurant() {
  static GameFirstDayRestaurant restaurant;
  Intro::TutorialBuyIngredientFurniture::restaurant = &restaurant;
}

}  // namespace app
