// Shop, furniture and staff calls: the recipe, ingredient and sauce shop,
// the restaurant and kitchen furniture with their styles, and the staff
// panel.
//
// The paying furniture operations lower the local shells themselves once
// the server accepted the purchase; the shop and staff operations leave
// currencies to their callers. Operations that take an error callback from
// their caller run it after the default error handler, so a caller waiting
// on a failure always hears of it.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "frame/ChangeActions.h"
#include "server/APICaller.h"
#include "server/Api/Callbacks.h"
#include "server/ConstAPI.h"
#include "server/DataManager.h"
#include "server/PlayerProgress.h"

namespace {

using apicalls::DefaultThen;
using apicalls::Passing;

using engine::HttpVerb;
using Condition = PlayerProgress::Condition;
namespace Furniture = GameData::Furniture;

// A purchase the server accepted: the price comes off the shells held when
// the answer arrives, so overlapping purchases each take their own price.
APICaller::OnSuccess<APICaller::Untyped> Paying(std::function<DataManager*()> data, int price,
                                                APICaller::Action success) {
  // The lambda holds a getter instead of a DataManager pointer, so the player data is looked up
  // when the answer arrives, not when the request is sent. With 500 shells and purchases of 120
  // and 200 both in flight, the first answer leaves 380 and the second 180. Capturing the balance
  // up front would lose one of the two deductions.
  return [data = std::move(data), price, success = std::move(success)](const APICaller::Untyped&) {
    // Without a DataManager the local deduction is skipped, but the caller still hears of the
    // success below.
    if (DataManager* player = data()) {
      // UpdateShell is given the new total, not the difference, so the subtraction has to start
      // from the current balance.
      player->UpdateShell(player->shell - price, -1, Listener::ShellChangeAction::Spending);
    }
    // Runs after the balance update, so a view refreshed from this callback does not work from the
    // price still to be taken. An empty callback is allowed.
    if (success) success();
  };
}

// Joins base, id and rest without adding any separator, so the rest has to bring its own leading
// slash: id 178 with "/unlock" ends in "178/unlock".
std::string FurniturePath(int furnitureId, const std::string& rest) {
  return ConstAPI::RestaurantFurnitureV1() + std::to_string(furnitureId) + rest;
}

// A recipe the server lists twice is shown once: the first entry of each id
// stays, in the order the ids first appear.
void KeepFirstOfEachRecipe(std::vector<RecipeInvolved>& recipes) {
  // The set lives outside the predicate and is captured by reference, because std::remove_if may
  // copy its predicate and a copy must not start with an empty memory.
  std::unordered_set<int> seen;
  // insert().second is false when the id is already in the set, which marks the entry as a repeat.
  // Ids 4, 7, 4, 9 become 4, 7, 9.
  const auto repeated = std::remove_if(
      recipes.begin(), recipes.end(), [&seen](const RecipeInvolved& recipe) { return !seen.insert(recipe.id).second; });
  // remove_if only moves the kept entries to the front; the leftover tail has to be erased, or the
  // list would keep its old length.
  recipes.erase(repeated, recipes.end());
}

}  // namespace

// ---------------------------------------------------------------- recipe, ingredient and sauce shop

void APICaller::GetShopData(OnSuccess<ShopData> success, OnError error) {
  Request request = GetRequest(HttpVerb::Get, ConstAPI::ShopV2());
  SendRequest<ShopData>(request, Passing(std::move(success)), DefaultThen(std::move(error)));
}

void APICaller::UnlockShopItem(int itemId, OnSuccess<ShopUnlockAndUpgradeItemData> success, OnError error) {
  // The item id sits between prefix and suffix; unlocking and upgrading differ only in that
  // suffix.
  Request request = GetRequest(HttpVerb::Patch, ConstAPI::ShopItemPrefix() + std::to_string(itemId) +
                                                    std::string(ConstAPI::UnlockShopItemSuffix));
  SendRequest<ShopUnlockAndUpgradeItemData>(request, Passing(std::move(success)), DefaultThen(std::move(error)));
}

void APICaller::UpgradeShopItem(int itemId, OnSuccess<ShopUnlockAndUpgradeItemData> success, OnError error) {
  Request request = GetRequest(HttpVerb::Patch, ConstAPI::ShopItemPrefix() + std::to_string(itemId) +
                                                    std::string(ConstAPI::UpgradeShopItemSuffix));
  SendRequest<ShopUnlockAndUpgradeItemData>(request, Passing(std::move(success)), DefaultThen(std::move(error)));
}

// The leading :: is needed: inside this class the plain name means the method, which hides the
// global answer type of the same name.
void APICaller::BuyIngredientQuantity(int ingredientId, int quantity, OnSuccess<::BuyIngredientQuantity> success,
                                      OnError error) {
  Request request = GetRequest(HttpVerb::Patch, ConstAPI::ShopItemPrefix() + std::to_string(ingredientId) + "/buy");
  request->AddField("quantity", std::to_string(quantity));
  SendRequest<::BuyIngredientQuantity>(
      request,
      [quantity, success = std::move(success)](::BuyIngredientQuantity answer) {
        // The answer is moved away here, so nothing after this line may read it; the report below
        // relies on the captured quantity instead.
        if (success) success(std::move(answer));
        // Progress counts units, not purchases: one accepted purchase of 5 reports 5. A refused
        // purchase never gets here and reports nothing.
        PlayerProgress::Report(Condition::TopUpIngredient10Qty, quantity);
      },
      DefaultThen(std::move(error)));
}

void APICaller::GetDetailOfShopItem_All(int itemId, OnSuccess<DetailOfShopItemData> success, OnError error) {
  Request request = GetRequest(HttpVerb::Get, ConstAPI::GetDetailOfShopItem_All(itemId));
  SendRequest<DetailOfShopItemData>(
      request,
      [success = std::move(success)](DetailOfShopItemData answer) {
        // Has to run before the answer is moved into the callback. The lambda takes the answer by
        // value so that it can be changed in place.
        KeepFirstOfEachRecipe(answer.recipesInvolved);
        if (success) success(std::move(answer));
      },
      DefaultThen(std::move(error)));
}

// No repeats are removed here, unlike in GetDetailOfShopItem_All, so a caller that shows
// recipesInvolved from this answer has to expect the list as the server sent it.
void APICaller::GetDetailOfShopItem_OnlyRequirement(int itemId, OnSuccess<DetailOfShopItemData> success,
                                                    OnError error) {
  Request request = GetRequest(HttpVerb::Get, ConstAPI::GetDetailOfShopItem_OnlyRequirement(itemId));
  SendRequest<DetailOfShopItemData>(request, Passing(std::move(success)), DefaultThen(std::move(error)));
}

// ---------------------------------------------------------------- furniture

void APICaller::LoadRestaurantData(OnSuccess<Furniture::RestaurantData> success, OnError error) {
  Request request = GetRequest(HttpVerb::Get, ConstAPI::FurnitureInRestaurant());
  SendRequest<Furniture::RestaurantData>(request, Passing(std::move(success)), DefaultThen(std::move(error)));
}

void APICaller::LoadKitchenData(OnSuccess<Furniture::KitchenData> success, OnError error) {
  Request request = GetRequest(HttpVerb::Get, ConstAPI::FurnitureInKitchen());
  SendRequest<Furniture::KitchenData>(request, Passing(std::move(success)), DefaultThen(std::move(error)));
}

void APICaller::LoadDetailOfFurniture(int furnitureID, OnSuccess<Furniture::FurnitureItem> success,
                                      OnError error) {
  Request request = GetRequest(HttpVerb::Get, FurniturePath(furnitureID, std::string(ConstAPI::ParamAll)));
  SendRequest<Furniture::FurnitureItem>(request, Passing(std::move(success)), DefaultThen(std::move(error)));
}

// The price is the caller's figure and is not sent to the server; it only sets the local
// deduction. It has to equal what the server charges, or the local balance drifts from the
// server's. A failed request leaves the shells alone, because Paying is installed as the success
// handler only.
void APICaller::UnlockFurnitureItem(int furnitureId, int unlockPrice, Action success, OnError error) {
  Request request = GetRequest(HttpVerb::Patch, FurniturePath(furnitureId, "/unlock"));
  // The getter captures this, so the APICaller must still exist when the answer arrives.
  SendRequest<Untyped>(request, Paying([this] { return Data(); }, unlockPrice, std::move(success)),
                       DefaultThen(std::move(error)));
}

// Takes no price and deducts nothing here: whoever awaits the task has to inspect the response and
// settle the local shells.
engine::Task<APICaller::ApiResponse<APICaller::Untyped>> APICaller::UnlockFurnitureItemAsyn(int furnitureId) {
  return SendRequestAsync<Untyped>(GetRequest(HttpVerb::Patch, FurniturePath(furnitureId, "/unlock")));
}

void APICaller::UpgradeFurnitureItem(int furnitureId, int upgradePrice, Action success, OnError error) {
  Request request = GetRequest(HttpVerb::Patch, FurniturePath(furnitureId, "/upgrade"));
  SendRequest<Untyped>(request, Paying([this] { return Data(); }, upgradePrice, std::move(success)),
                       DefaultThen(std::move(error)));
}

void APICaller::UnlockStyleOfFurniture(int furnitureId, int styleIDForUnlock, int unlockPrice, Action success,
                                       OnError error) {
  // A style is addressed beneath its furniture, so both ids are needed: furniture 178 and style 3
  // give "178/styles/3/unlock".
  Request request = GetRequest(HttpVerb::Patch,
                               FurniturePath(furnitureId, "/styles/" + std::to_string(styleIDForUnlock) + "/unlock"));
  SendRequest<Untyped>(request, Paying([this] { return Data(); }, unlockPrice, std::move(success)),
                       DefaultThen(std::move(error)));
}

// Switching to a style has no price, so the success handler is a plain wrapper instead of Paying
// and the shells stay as they are.
void APICaller::ActiveStyleOfFurniture(int furnitureId, int styleId, Action success, OnError error) {
  Request request =
      GetRequest(HttpVerb::Patch, FurniturePath(furnitureId, "/styles/" + std::to_string(styleId) + "/active"));
  // The wrapper drops the unread answer, since Action takes no argument, and tolerates an empty
  // callback.
  SendRequest<Untyped>(
      request,
      [success = std::move(success)](const Untyped&) {
        if (success) success();
      },
      DefaultThen(std::move(error)));
}

// ---------------------------------------------------------------- staff

void APICaller::GetListStaff(OnSuccess<std::vector<Staff::StaffData>> success, OnError error) {
  Request request = GetRequest(HttpVerb::Get, ConstAPI::Staff());
  SendRequest<std::vector<Staff::StaffData>>(request, Passing(std::move(success)), DefaultThen(std::move(error)));
}

// Failures go to the default handler alone, so this caller is not told of them. One that has to
// react, for instance by closing a waiting view, needs the overload with an error callback.
void APICaller::GetStaffDetail(int staffID, OnSuccess<Staff::Detail> success, bool includeRequirement) {
  Request request =
      GetRequest(HttpVerb::Get, includeRequirement ? ConstAPI::GetStaffDetailById_IncludeRequirement(staffID)
                                                   : ConstAPI::GetStaffDetailById_ExceptRequirement(staffID));
  SendRequest<Staff::Detail>(request, Passing(std::move(success)), OnErrorResponse);
}

// As with the shorter GetStaffDetail, a failed upgrade does not reach the caller through this
// overload.
void APICaller::UpgradeStaff(int staffID, OnSuccess<Staff::UpgradeStaff> success) {
  Request request = GetRequest(HttpVerb::Patch, ConstAPI::Patch_StaffById(staffID));
  SendRequest<Staff::UpgradeStaff>(request, Passing(std::move(success)), OnErrorResponse);
}

// Sends the same request as the overload above; only the error path differs. A change to the
// choice of URL has to be made in both.
void APICaller::GetStaffDetail(int staffID, OnSuccess<Staff::Detail> success, OnError error,
                               bool includeRequirement) {
  Request request =
      GetRequest(HttpVerb::Get, includeRequirement ? ConstAPI::GetStaffDetailById_IncludeRequirement(staffID)
                                                   : ConstAPI::GetStaffDetailById_ExceptRequirement(staffID));
  SendRequest<Staff::Detail>(request, Passing(std::move(success)), DefaultThen(std::move(error)));
}

void APICaller::UpgradeStaff(int staffID, OnSuccess<Staff::UpgradeStaff> success, OnError error) {
  Request request = GetRequest(HttpVerb::Patch, ConstAPI::Patch_StaffById(staffID));
  SendRequest<Staff::UpgradeStaff>(request, Passing(std::move(success)), DefaultThen(std::move(error)));
}
