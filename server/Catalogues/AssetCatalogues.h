#pragma once
// Picture catalogues: server ids of ingredients, recipes, sauces, customers
// and furniture styles to sprites. A sprite is a named placeholder (the
// window draws a labelled shape); an empty name means "no sprite".
//
// A catalogue keeps its entries in authored order; every lookup scans them
// in that order and the first matching entry wins. An id with no entry gives
// no sprite (an empty name, or a null array for the customers).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/Catalogues/FurnitureKeys.h"

struct IngredientAsset {
  std::string name;
  int id = 0;  // item id
  std::string sprite;
  std::string spriteBig;  // may be empty: the normal sprite is used instead
};

class AllIngredientAssetsHandler {
 public:
  std::vector<IngredientAsset> allIngredientAssets;

  // The big sprite when asked for and the entry has one, else the normal one.
  std::string GetImage(int ingredientID, bool shouldUseSpriteBig) const;
  // The entry's name, or empty; the second argument has no effect.
  std::string GetName(int ingredientID, bool shouldUseSpriteBig) const;
};

struct RecipeAsset {
  std::string recipeName;
  int recipeID = 0;
  std::string recipeSprite;
};

class AllRecipeAssetsHandler {
 public:
  std::vector<RecipeAsset> allRecipeAssets;

  std::string GetImage(int recipeID) const;
};

struct SauceAsset {
  std::string sauceName;
  int sauceID = 0;
  std::string sauceSprite;
};

// Scanned by the shop views themselves; there is no lookup of its own.
class AllSauceAssetsHandler {
 public:
  std::vector<SauceAsset> allSauceAssets;
};

struct CustomerAsset {
  std::string name;
  int id = 0;  // a Restaurant::CustomerID
  std::vector<std::string> spriteIdles;
  // Absent for customers without a special look; an empty array still counts
  // as present.
  std::optional<std::vector<std::string>> spriteSpecials;
};

class AllCustomerAssetsHandler {
 public:
  // The field keeps the ingredient catalogue's name.
  std::vector<CustomerAsset> allIngredientAssets;

  // The special sprites when asked for and present, else the idle ones;
  // null when no entry has the id. The array lives in the catalogue.
  const std::vector<std::string>* GetImages(int id, bool shouldUseSpecial) const;
  // The first sprite of GetImages; empty when there is no array or it is empty.
  std::string GetImageDefault(int id, bool shouldUseSpecial) const;
};

struct KitchenStyleAsset {
  GameData::KitchenStyleName styleName{};
  std::string styleSprite;
};

struct KitchenFurnitureAsset {
  GameData::FurnitureKitchenID furnitureName{};
  std::vector<KitchenStyleAsset> allFurnitureWithStyle;
};

class KitchenFurnitureAssetsHandler {
 public:
  std::vector<KitchenFurnitureAsset> furnitureAssets;

  // The picture of a server furniture id in a server style name ("Wooden"):
  // the first entry with that id, then its first style of that name; empty
  // when either is missing.
  std::string GetStyleSprite(int furnitureId, std::string_view styleName) const;
};

struct FurnitureStyleAsset {
  GameData::RestaurantStyleName styleName{};
  std::string styleSprite;
};

struct RestaurantFurnitureAsset {
  GameData::FurnitureRestaurantID furnitureName{};
  std::vector<FurnitureStyleAsset> allFurnitureWithStyle;
};

class RestaurantFurnitureAssetsHandler {
 public:
  std::vector<RestaurantFurnitureAsset> furnitureAssets;

  // As KitchenFurnitureAssetsHandler::GetStyleSprite.
  std::string GetStyleSprite(int furnitureId, std::string_view styleName) const;
};
