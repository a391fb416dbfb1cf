/*
 * Brings a player's first table and stove up to date as one coroutine: it compares the loaded
 * profile with what is needed, buys what is missing one request after the other, and finishes by
 * reading the profile again. A refused purchase is logged and does not stop the sequence, so the
 * caller's outcome depends on the final reading and not on the purchases.
 */
#include "restaurant/TutorialPurchases.h"

#include <algorithm>

#include "frame/DebugUtil.h"
#include "frame/Services.h"
#include "restaurant/KitchenController.h"
#include "restaurant/RestaurantController.h"
#include "restaurant/RestaurantSceneMaster.h"
#include "server/APICaller.h"
#include "server/DataManager.h"
#include "server/Records/ShopRecords.h"

using FurnitureId = GameData::Furniture::AllFurnitureId;

namespace {
bool Owns(const std::vector<GameData::Furniture::FurnitureItem>& items, FurnitureId id) {
  return std::any_of(items.begin(), items.end(), [id](const auto& item) { return item.id == static_cast<int>(id); });
}
}  // namespace

void TutorialBuyIngredientFurniture::CompleteImportantApis(std::function<void()> OnDone,
                                                           std::function<void()> onFailed) {
  engine::Routines::Run(Purchases(std::move(OnDone), std::move(onFailed)), nullptr);
}

// The callbacks are taken by value so that they live in the coroutine's frame across each
// co_await.
engine::Routine TutorialBuyIngredientFurniture::Purchases(std::function<void()> OnDone,
                                                          std::function<void()> onFailed) {
  APICaller* api = Api();
  DataManager* data = Data();
  if (api == nullptr || data == nullptr) {
    if (onFailed) onFailed();
    co_return;
  }
  // Both needs are settled before the first request, from the profile as it was loaded.
  const bool needTable = !Owns(data->profileData.restaurants, FurnitureId::Table1);
  const bool needStove = !Owns(data->profileData.kitchens, FurnitureId::Stove1);
  if (needTable) {
    const auto answer = co_await api->UnlockFurnitureItemAsyn(static_cast<int>(FurnitureId::Table1));
    if (answer.code == 200) {
      // The scene is looked up after the wait, since it may have changed meanwhile; without it the
      // purchase stands and only the display is skipped.
      auto* master = engine::Object::FindObjectOfType<RestaurantSceneMaster>();
      if (master != nullptr && master->restaurantController) master->restaurantController->Tutorial_CreateATable1();
    } else {
      Utilities::DebugUtil::LogWarning("The first table was not bought: " + answer.message);
    }
  }
  if (needStove) {
    const auto answer = co_await api->UnlockFurnitureItemAsyn(static_cast<int>(FurnitureId::Stove1));
    if (answer.code == 200) {
      auto* master = engine::Object::FindObjectOfType<RestaurantSceneMaster>();
      if (master != nullptr && master->kitchenController) master->kitchenController->Tutorial_CreateAStove1();
    } else {
      Utilities::DebugUtil::LogWarning("The first stove was not bought: " + answer.message);
    }
  }
  // needStove tells what was missing at the start, so the ingredient is bought even when the
  // stove's purchase was refused.
  if (!needStove) {
    api->GetProfile_All(OnDone, onFailed);
    co_return;
  }
  // The tutorial buys the first recipe's Chilli before its stove: a tutorial
  // ended before the stove may have left the first recipe uncookable.
  auto readAgain = [OnDone, onFailed] {
    // The client is fetched afresh because this runs after another answer has arrived.
    if (APICaller* again = Api()) {
      again->GetProfile_All(OnDone, onFailed);
    } else if (onFailed) {
      onFailed();
    }
  };
  // Success and failure both lead to readAgain, so the caller hears back either way.
  api->BuyIngredientQuantity(
      kTutorialIngredient, kTutorialIngredientQuantity, [readAgain](::BuyIngredientQuantity) { readAgain(); },
      [readAgain](int, const std::string& message) {
        Utilities::DebugUtil::LogWarning("The first recipe's Chilli was not bought: " + message);
        readAgain();
      });
}
