#pragma once
// The game's authored picture catalogues. Until the art exists every picture
// is a named placeholder built by one rule, so pictures can be replaced one
// by one without touching the lookups:
//
//   ingredient  sprite "ingredient_<id>", big sprite "ingredient_<id>_big"
//   recipe      "recipe_<id>"
//   sauce       "sauce_<id>"
//   customer    idle frames "customer_<id>_idle_0", "customer_<id>_idle_1";
//               special customers also "customer_<id>_special_0"; the others
//               have no special array
//   furniture   "restaurant_<furniture>_<style>", "kitchen_<furniture>_<style>"
//               (value names, "restaurant_Table1_Wooden"), every furniture in
//               every style
//
// Item ids of the game's content: recipes 1-60, ingredients 61-160, sauces
// 161-177, furniture 178-220, currencies 221-225, fish kinds 226-239. The
// ingredient catalogue also holds the currencies and the fish kinds, which
// rewards and harvests show like ingredients. Entries are in id order.
#include "server/Catalogues/AssetCatalogues.h"

struct StandardCatalogues {
  static constexpr int kFirstRecipeId = 1;
  static constexpr int kLastRecipeId = 60;
  static constexpr int kFirstIngredientId = 61;
  static constexpr int kLastIngredientId = 160;
  static constexpr int kFirstSauceId = 161;
  static constexpr int kLastSauceId = 177;
  static constexpr int kFirstCurrencyId = 221;
  static constexpr int kLastCurrencyId = 225;
  static constexpr int kFirstFishId = 226;
  static constexpr int kLastFishId = 239;
  static constexpr int kFirstAccessoryId = 501;
  static constexpr int kLastAccessoryId = 599;

  static AllIngredientAssetsHandler Ingredients();
  static AllRecipeAssetsHandler Recipes();
  static AllSauceAssetsHandler Sauces();
  static AllCustomerAssetsHandler Customers();
  static RestaurantFurnitureAssetsHandler RestaurantFurniture();
  static KitchenFurnitureAssetsHandler KitchenFurniture();
};
