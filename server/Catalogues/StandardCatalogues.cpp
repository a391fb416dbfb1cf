/*
 * Builds the asset catalogues by walking id ranges or lists of enum values and deriving the sprite
 * names from the number or the value's name. Each public function fills a fresh local handler and
 * returns it by value, so no state is shared and the calls can come in any order. The two helpers
 * at the top supply what a running number cannot: the currency names and the choice of customers
 * with an extra picture. The result holds names only; no picture is loaded or checked here.
 */
#include "server/Catalogues/StandardCatalogues.h"

#include <string>
#include <utility>

#include "server/Records/CustomerID.h"

namespace {

// The default case names 225, the last currency id. An id added to the range without its own case
// would get that name too.
std::string CurrencyName(int id) {
  switch (id) {
    case 221: return "Shell";
    case 222: return "Pearl";
    case 223: return "Skip-ad Ticket";
    case 224: return "Gachapon Token";
    default: return "Mini-game Ticket";
  }
}

// A customer left out of this list gets no special sprites, so a new special customer needs a case
// here.
bool HasSpecialLook(Restaurant::CustomerID id) {
  using Restaurant::CustomerID;
  switch (id) {
    case CustomerID::SkipperTheMusician:
    case CustomerID::CrankyInky:
    case CustomerID::GreedyCrowley:
    case CustomerID::TomDravsy:
    case CustomerID::BrutusTheBully:
    case CustomerID::OwlbertBrainwick:
    case CustomerID::xXDivaDaisyXx:
    case CustomerID::GullyThePostBird:
      return true;
    default:
      return false;
  }
}

}  // namespace

AllIngredientAssetsHandler StandardCatalogues::Ingredients() {
  AllIngredientAssetsHandler catalogue;
  auto add = [&](int id, std::string name) {
    const std::string sprite = "ingredient_" + std::to_string(id);
    catalogue.allIngredientAssets.push_back({std::move(name), id, sprite, sprite + "_big"});
  };
  // Nothing sorts the list later, so the order of these loops is what keeps it in id order:
  // 61-160, then 221-225, then 226-239.
  for (int id = kFirstIngredientId; id <= kLastIngredientId; ++id) add(id, "Ingredient " + std::to_string(id));
  for (int id = kFirstCurrencyId; id <= kLastCurrencyId; ++id) add(id, CurrencyName(id));
  for (int id = kFirstFishId; id <= kLastFishId; ++id) add(id, "Fish " + std::to_string(id));
  // Accessories (a Gachapon prize) with the pictures the wiki draws them with.
  for (int id = kFirstAccessoryId; id <= kLastAccessoryId; ++id) {
    // The empty last value means an accessory has no big sprite name.
    catalogue.allIngredientAssets.push_back({"Accessory " + std::to_string(id), id, "accessory_" + std::to_string(id), {}});
  }
  return catalogue;
}

AllRecipeAssetsHandler StandardCatalogues::Recipes() {
  AllRecipeAssetsHandler catalogue;
  for (int id = kFirstRecipeId; id <= kLastRecipeId; ++id) {
    catalogue.allRecipeAssets.push_back({"Recipe " + std::to_string(id), id, "recipe_" + std::to_string(id)});
  }
  return catalogue;
}

AllSauceAssetsHandler StandardCatalogues::Sauces() {
  AllSauceAssetsHandler catalogue;
  for (int id = kFirstSauceId; id <= kLastSauceId; ++id) {
    catalogue.allSauceAssets.push_back({"Sauce " + std::to_string(id), id, "sauce_" + std::to_string(id)});
  }
  return catalogue;
}

AllCustomerAssetsHandler StandardCatalogues::Customers() {
  AllCustomerAssetsHandler catalogue;
  for (Restaurant::CustomerID customer : Restaurant::kAllCustomerIDs) {
    // UNKNOWN stands for no real customer, so it must not get an entry.
    if (customer == Restaurant::CustomerID::UNKNOWN) continue;
    const int id = static_cast<int>(customer);
    const std::string prefix = "customer_" + std::to_string(id);
    CustomerAsset entry{Restaurant::ToString(customer), id, {prefix + "_idle_0", prefix + "_idle_1"}, std::nullopt};
    // Stays nullopt for the others, which a reader can tell apart from an empty list.
    if (HasSpecialLook(customer)) entry.spriteSpecials = std::vector<std::string>{prefix + "_special_0"};
    catalogue.allIngredientAssets.push_back(std::move(entry));
  }
  return catalogue;
}

RestaurantFurnitureAssetsHandler StandardCatalogues::RestaurantFurniture() {
  RestaurantFurnitureAssetsHandler catalogue;
  for (GameData::FurnitureRestaurantID furniture : GameData::kAllFurnitureRestaurantIDs) {
    RestaurantFurnitureAsset entry{furniture, {}};
    for (GameData::RestaurantStyleName style : GameData::kAllRestaurantStyleNames) {
      // One entry per style, so 4 styles give each piece 4 sprite names.
      entry.allFurnitureWithStyle.push_back(
          {style, "restaurant_" + GameData::ToString(furniture) + "_" + GameData::ToString(style)});
    }
    catalogue.furnitureAssets.push_back(std::move(entry));
  }
  return catalogue;
}

KitchenFurnitureAssetsHandler StandardCatalogues::KitchenFurniture() {
  KitchenFurnitureAssetsHandler catalogue;
  for (GameData::FurnitureKitchenID furniture : GameData::kAllFurnitureKitchenIDs) {
    KitchenFurnitureAsset entry{furniture, {}};
    for (GameData::KitchenStyleName style : GameData::kAllKitchenStyleNames) {
      entry.allFurnitureWithStyle.push_back(
          {style, "kitchen_" + GameData::ToString(furniture) + "_" + GameData::ToString(style)});
    }
    catalogue.furnitureAssets.push_back(std::move(entry));
  }
  return catalogue;
}
