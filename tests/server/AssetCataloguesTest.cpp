/*
 * Checks the tables that turn game ids into sprite names, for ingredients, recipes, customers and
 * furniture. Most tests fill a small table by hand with repeated ids and gaps, to pin down which
 * entry wins and what a miss returns. The last one reads the ready-made tables of
 * StandardCatalogues and checks their naming pattern and the limits of their id ranges. Every test
 * builds its own tables, so the tests share no state and need neither a server nor an order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "server/Catalogues/AssetCatalogues.h"
#include "server/Catalogues/StandardCatalogues.h"

namespace {

using GameData::FurnitureKitchenID;
using GameData::FurnitureRestaurantID;
using GameData::KitchenStyleName;
using GameData::RestaurantStyleName;

TEST(AllIngredientAssetsHandler, FirstEntryWinsAndTheBigSpriteFallsBack) {
  AllIngredientAssetsHandler catalogue;
  // Id 61 is listed twice, and the later entry has a big sprite while the first has none. Asking
  // for the big one must still give \"rice\": the entry is chosen first, and the fallback stays
  // inside it.
  catalogue.allIngredientAssets = {
      {"Rice", 61, "rice", ""},
      {"Tuna", 62, "tuna", "tuna_big"},
      {"Rice again", 61, "rice_2", "rice_2_big"},
  };
  const struct {
    int id;
    bool big;
    const char* sprite;
    const char* name;
  } cases[] = {
      {61, false, "rice", "Rice"}, {61, true, "rice", "Rice"},  // first entry, no big sprite: the normal one
      {62, false, "tuna", "Tuna"}, {62, true, "tuna_big", "Tuna"},
      {99, false, "", ""},         {99, true, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.id) + (c.big ? " big" : ""));
    EXPECT_EQ(catalogue.GetImage(c.id, c.big), c.sprite);
    EXPECT_EQ(catalogue.GetName(c.id, c.big), c.name);
  }
}

TEST(AllRecipeAssetsHandler, FirstMatchOrNothing) {
  AllRecipeAssetsHandler catalogue;
  // Id 53 is listed twice and the first entry wins. An id that is not listed gives nothing.
  catalogue.allRecipeAssets = {{"Miso", 53, "miso"}, {"Ramen", 54, "ramen"}, {"Miso 2", 53, "miso_2"}};
  EXPECT_EQ(catalogue.GetImage(53), "miso");
  EXPECT_EQ(catalogue.GetImage(54), "ramen");
  EXPECT_EQ(catalogue.GetImage(0), "");
}

TEST(AllCustomerAssetsHandler, SpecialSpritesWhenPresentEvenIfEmpty) {
  AllCustomerAssetsHandler catalogue;
  catalogue.allIngredientAssets = {
      {"Chuckles", 1, {"c_idle_0", "c_idle_1"}, std::nullopt},
      {"Owlbert", 28, {"o_idle"}, std::vector<std::string>{"o_special"}},
      {"Skipper", 23, {"s_idle"}, std::vector<std::string>{}},
      {"No frames", 5, {}, std::nullopt},
      {"Chuckles again", 1, {"other"}, std::vector<std::string>{"other_special"}},
  };
  const struct {
    int id;
    bool special;
    // No value means a null pointer is expected, for an unknown id such as 2. An empty list means
    // the customer is known but has no frames, as with id 5.
    std::optional<std::vector<std::string>> images;
    const char* first;
  } cases[] = {
      {1, false, std::vector<std::string>{"c_idle_0", "c_idle_1"}, "c_idle_0"},
      {1, true, std::vector<std::string>{"c_idle_0", "c_idle_1"}, "c_idle_0"},  // no special array: idles
      {28, true, std::vector<std::string>{"o_special"}, "o_special"},
      {28, false, std::vector<std::string>{"o_idle"}, "o_idle"},
      {23, true, std::vector<std::string>{}, ""},  // the empty special array is chosen
      {23, false, std::vector<std::string>{"s_idle"}, "s_idle"},
      {5, false, std::vector<std::string>{}, ""},
      {2, false, std::nullopt, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.id) + (c.special ? " special" : ""));
    const std::vector<std::string>* images = catalogue.GetImages(c.id, c.special);
    // Compares presence before the pointer is used. The ASSERT stops the test at a mismatch, so
    // the comparison below it cannot read a list that was not expected.
    ASSERT_EQ(images != nullptr, c.images.has_value());
    if (images != nullptr) EXPECT_EQ(*images, *c.images);
    EXPECT_EQ(catalogue.GetImageDefault(c.id, c.special), c.first);
  }
}

TEST(FurnitureAssetsHandlers, LookUpByServerIdAndStyleName) {
  RestaurantFurnitureAssetsHandler restaurant;
  // Table1 appears twice, and its first entry lists Wooden twice. Looking up 178 with \"Wooden\"
  // takes the first Table1 entry and then its first Wooden sprite, \"t1_wooden\".
  restaurant.furnitureAssets = {
      {FurnitureRestaurantID::Table1,
       {{RestaurantStyleName::Wooden, "t1_wooden"}, {RestaurantStyleName::Rustic, "t1_rustic"},
        {RestaurantStyleName::Wooden, "t1_wooden_2"}}},
      {FurnitureRestaurantID::Door, {{RestaurantStyleName::Kawaii, "door_kawaii"}}},
      {FurnitureRestaurantID::Table1, {{RestaurantStyleName::Jungle, "t1_jungle"}}},
  };
  EXPECT_EQ(restaurant.GetStyleSprite(178, "Wooden"), "t1_wooden");
  EXPECT_EQ(restaurant.GetStyleSprite(178, "Rustic"), "t1_rustic");
  EXPECT_EQ(restaurant.GetStyleSprite(194, "Kawaii"), "door_kawaii");
  // Only the first entry of a furniture id is searched for its style.
  EXPECT_EQ(restaurant.GetStyleSprite(178, "Jungle"), "");
  // Style names are compared with their case, so \"wooden\" does not match Wooden.
  EXPECT_EQ(restaurant.GetStyleSprite(178, "wooden"), "");
  EXPECT_EQ(restaurant.GetStyleSprite(201, "Wooden"), "");

  KitchenFurnitureAssetsHandler kitchen;
  kitchen.furnitureAssets = {{FurnitureKitchenID::Windows, {{KitchenStyleName::Cottage, "k_windows_cottage"}}}};
  EXPECT_EQ(kitchen.GetStyleSprite(220, "Cottage"), "k_windows_cottage");
  EXPECT_EQ(kitchen.GetStyleSprite(220, "Wooden"), "");
}

TEST(FurnitureKeys, ValuesAreTheServerIdsAndStyleNumbers) {
  // The lookups take plain numbers, such as 178 for Table1 and 220 for the kitchen's Windows.
  // Renumbering an enum value would therefore break the match with the ids the server sends.
  EXPECT_EQ(static_cast<int>(FurnitureRestaurantID::Decor5), 200);
  EXPECT_EQ(static_cast<int>(FurnitureKitchenID::Windows), 220);
  EXPECT_EQ(static_cast<int>(FurnitureKitchenID::Decor1), 215);
  EXPECT_EQ(static_cast<int>(RestaurantStyleName::Rustic), 8);
  EXPECT_EQ(static_cast<int>(KitchenStyleName::Cottage), 14);
  EXPECT_EQ(GameData::ToString(KitchenStyleName::Christmas), "Christmas");
  EXPECT_EQ(GameData::ToString(FurnitureRestaurantID::DrinkStation), "DrinkStation");
}

TEST(StandardCatalogues, EveryGameIdHasANamedPlaceholder) {
  const AllIngredientAssetsHandler ingredients = StandardCatalogues::Ingredients();
  EXPECT_EQ(ingredients.GetImage(61, false), "ingredient_61");
  EXPECT_EQ(ingredients.GetImage(61, true), "ingredient_61_big");
  EXPECT_EQ(ingredients.GetImage(221, false), "ingredient_221");
  EXPECT_EQ(ingredients.GetName(222, false), "Pearl");
  // 239 is still found and 240 is not, which marks the upper end of this id range. The accessory
  // ids, such as 501, lie apart from it, and their big sprite has the same name as the normal one.
  EXPECT_EQ(ingredients.GetImage(239, false), "ingredient_239");
  EXPECT_EQ(ingredients.GetImage(53, false), "") << "a recipe id";
  EXPECT_EQ(ingredients.GetImage(240, false), "");
  EXPECT_EQ(ingredients.GetImage(501, true), "accessory_501") << "an accessory, as the wiki draws it";

  const AllRecipeAssetsHandler recipes = StandardCatalogues::Recipes();
  EXPECT_EQ(recipes.GetImage(53), "recipe_53");
  // The reverse of the ingredient check: 53 is a recipe and no ingredient, 61 an ingredient and no
  // recipe.
  EXPECT_EQ(recipes.GetImage(61), "");

  const AllSauceAssetsHandler sauces = StandardCatalogues::Sauces();
  // front() on an empty vector is undefined, so this has to stop the test first.
  ASSERT_FALSE(sauces.allSauceAssets.empty());
  EXPECT_EQ(sauces.allSauceAssets.front().sauceID, StandardCatalogues::kFirstSauceId);
  EXPECT_EQ(sauces.allSauceAssets.front().sauceSprite, "sauce_161");

  const AllCustomerAssetsHandler customers = StandardCatalogues::Customers();
  // Customer 1 has no special frames and falls back to its idle ones, while 28 has its own. Frames
  // are numbered from 0.
  EXPECT_EQ(customers.GetImageDefault(1, true), "customer_1_idle_0");
  EXPECT_EQ(customers.GetImageDefault(28, true), "customer_28_special_0");
  EXPECT_EQ(customers.GetImageDefault(1001, false), "customer_1001_idle_0");
  EXPECT_EQ(customers.GetImages(-1, false), nullptr);
  EXPECT_EQ(customers.allIngredientAssets.front().name, "Chuckles");

  // Names are put together from the place, the furniture and the style. The kitchen table does not
  // know the restaurant's id 178, so the two id sets are not interchangeable.
  EXPECT_EQ(StandardCatalogues::RestaurantFurniture().GetStyleSprite(178, "Wooden"), "restaurant_Table1_Wooden");
  EXPECT_EQ(StandardCatalogues::RestaurantFurniture().GetStyleSprite(200, "Rustic"), "restaurant_Decor5_Rustic");
  EXPECT_EQ(StandardCatalogues::KitchenFurniture().GetStyleSprite(220, "Cottage"), "kitchen_Windows_Cottage");
  EXPECT_EQ(StandardCatalogues::KitchenFurniture().GetStyleSprite(178, "Wooden"), "");
}

}  // namespace
