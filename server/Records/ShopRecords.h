/*
 * Holds the shop's data as plain records that own their strings and lists. Each record has a
 * static Fields() that pairs JSON names with members, and the JSON layer works from that list.
 * Where a record contains a vector of other records, those elements are described by their own
 * Fields(), so the nesting follows the types. A member missing from Fields() plays no part in the
 * JSON and is left for client code to fill. Nothing here checks ranges or keeps related members in
 * step.
 */
#pragma once
// The recipe, ingredient and sauce shop: the shop's list, an item's detail,
// and the answers of unlocking, upgrading and buying.
#include <string>
#include <tuple>
#include <vector>

#include "engine/JsonRecord.h"

// One shop item; also an entry of the profile's orderable recipes.
struct ItemsInShop {
  std::string name;
  // Starts at -1, while the ids of the other records here start at 0, so a default-built item
  // differs from an item with id 0.
  int id = -1;
  std::string description;
  std::string rarity;
  int unlockPrice = 0;
  int upgradePrice = 0;
  int maxStar = 0;
  int star = 0;
  int quantity = 0;
  int catID = 0;
  std::string status;

  ItemsInShop() = default;
  // Sets the id alone and leaves the rest at the defaults: ItemsInShop(27) has id 27, star 0 and
  // empty strings. It is explicit so that a plain int does not turn into an item unnoticed.
  explicit ItemsInShop(int id_) : id(id_) {}

  static auto Fields() {
    using engine::json::Field;
    using T = ItemsInShop;
    // The list is a tuple because the members differ in type. A Field with two names gives the
    // member's name first and its snake_case form second; with one name, both spellings are the
    // same. Changing these strings changes the JSON, even if the C++ member keeps its name.
    return std::tuple{Field("name", &T::name),
                      Field("id", &T::id),
                      Field("description", &T::description),
                      Field("rarity", &T::rarity),
                      Field("unlockPrice", "unlock_price", &T::unlockPrice),
                      Field("upgradePrice", "upgrade_price", &T::upgradePrice),
                      Field("maxStar", "max_star", &T::maxStar),
                      Field("star", &T::star),
                      Field("quantity", &T::quantity),
                      Field("catID", "cat_id", &T::catID),
                      Field("status", &T::status)};
  }
};

struct CategoryInShop {
  std::string name;
  int id = 0;
  int parentID = 0;
  // Filled by the shop when it groups the items; never sent by the server.
  std::vector<ItemsInShop> itemsInSubCate;

  static auto Fields() {
    using engine::json::Field;
    // itemsInSubCate is absent because it is client-side data; listing it here would make it part
    // of the category's JSON.
    return std::tuple{Field("name", &CategoryInShop::name), Field("id", &CategoryInShop::id),
                      Field("parentID", "parent_id", &CategoryInShop::parentID)};
  }
};

struct ShopData {
  std::vector<CategoryInShop> categories;
  // The items come as one flat list beside the categories, not nested in them. Each carries a
  // catID, and the categories' own lists stay empty until the shop groups them.
  std::vector<ItemsInShop> items;

  static auto Fields() {
    using engine::json::Field;
    return std::tuple{Field("categories", &ShopData::categories), Field("items", &ShopData::items)};
  }
};

// The answer of unlocking or upgrading a shop item.
struct ShopUnlockAndUpgradeItemData {
  // Separate from itemID below, which travels as item_id; the two must not be used for each other.
  int id = 0;
  int quantity = 0;
  int userID = 0;
  int itemID = 0;
  int star = 0;
  std::string status;

  static auto Fields() {
    using engine::json::Field;
    using T = ShopUnlockAndUpgradeItemData;
    return std::tuple{Field("id", &T::id),           Field("quantity", &T::quantity),
                      Field("userID", "user_id", &T::userID), Field("itemID", "item_id", &T::itemID),
                      Field("star", &T::star),       Field("status", &T::status)};
  }
};

// The answer of an ingredient purchase.
struct BuyIngredientQuantity {
  int id = 0;
  int userID = 0;
  int itemID = 0;
  int star = 0;
  int quantity = 0;
  // Kept as the text received; nothing here parses it or checks its format.
  std::string purchaseAt;
  int itemSkinID = 0;

  static auto Fields() {
    using engine::json::Field;
    using T = BuyIngredientQuantity;
    return std::tuple{Field("id", &T::id),
                      Field("userID", "user_id", &T::userID),
                      Field("itemID", "item_id", &T::itemID),
                      Field("star", &T::star),
                      Field("quantity", &T::quantity),
                      Field("purchaseAt", "purchase_at", &T::purchaseAt),
                      Field("itemSkinID", "item_skin_id", &T::itemSkinID)};
  }
};

struct IngredientOfShopItem {
  std::string name;
  int id = 0;
  int itemID = 0;
  int ingredientID = 0;
  // Stands beside ownedQuantity, which has its own JSON name, owned_quantity. Nothing here
  // compares the two counts.
  int quantity = 0;
  int ownedQuantity = 0;

  static auto Fields() {
    using engine::json::Field;
    using T = IngredientOfShopItem;
    return std::tuple{Field("name", &T::name),
                      Field("id", &T::id),
                      Field("itemID", "item_id", &T::itemID),
                      Field("ingredientID", "ingredient_id", &T::ingredientID),
                      Field("quantity", &T::quantity),
                      Field("ownedQuantity", "owned_quantity", &T::ownedQuantity)};
  }
};

struct RequirementToUnlockShopItem {
  int id = 0;
  int itemID = 0;
  int star = 0;
  // Target and progress are stored as received; this record does not work out whether the
  // requirement is met.
  int target = 0;
  int progress = 0;
  std::string name;
  std::string description;

  static auto Fields() {
    using engine::json::Field;
    using T = RequirementToUnlockShopItem;
    return std::tuple{Field("id", &T::id),       Field("itemID", "item_id", &T::itemID),
                      Field("star", &T::star),   Field("target", &T::target),
                      Field("progress", &T::progress), Field("name", &T::name),
                      Field("description", &T::description)};
  }
};

struct IngredientSource {
  int id = 0;
  std::string title;

  static auto Fields() {
    using engine::json::Field;
    // Members are named in full here, without the alias T that the longer lists use; the result is
    // the same kind of tuple.
    return std::tuple{Field("id", &IngredientSource::id), Field("title", &IngredientSource::title)};
  }
};

struct RecipeInvolved {
  int star = 0;
  int id = 0;
  std::string name;
  std::string rarity;

  static auto Fields() {
    using engine::json::Field;
    return std::tuple{Field("star", &RecipeInvolved::star), Field("id", &RecipeInvolved::id),
                      Field("name", &RecipeInvolved::name), Field("rarity", &RecipeInvolved::rarity)};
  }
};

// The answer of a shop item's detail.
struct DetailOfShopItemData {
  std::string status;
  int id = 0;
  std::string name;
  std::string description;
  std::string rarity;
  // The detail's JSON says purchase_price where the list entry ItemsInShop says unlock_price, so
  // the two records cannot share one field list. The plain price below is a third, separate value.
  int purchasePrice = 0;
  int upgradePrice = 0;
  // The upgrade price the detail panel computed; never sent by the server.
  int realUpgradePriceWithStar = 0;
  int price = 0;
  int quantity = 0;
  int maxStar = 0;
  int star = 0;
  int catID = 0;
  std::string unlockedAt;
  // One flag covers both unlocking and upgrading. It is read from the JSON, not derived from the
  // requirements below.
  bool canUnlockOrUpgrade = false;
  // These four lists start empty, so a default-built detail can be looped over without a check.
  std::vector<IngredientOfShopItem> ingredients;
  std::vector<RequirementToUnlockShopItem> requirements;
  std::vector<IngredientSource> sources;
  std::vector<RecipeInvolved> recipesInvolved;

  static auto Fields() {
    using engine::json::Field;
    using T = DetailOfShopItemData;
    // realUpgradePriceWithStar is left out, so it stays 0 until client code sets it; upgradePrice
    // is the value that comes from the JSON.
    return std::tuple{Field("status", &T::status),
                      Field("id", &T::id),
                      Field("name", &T::name),
                      Field("description", &T::description),
                      Field("rarity", &T::rarity),
                      Field("purchasePrice", "purchase_price", &T::purchasePrice),
                      Field("upgradePrice", "upgrade_price", &T::upgradePrice),
                      Field("price", &T::price),
                      Field("quantity", &T::quantity),
                      Field("maxStar", "max_star", &T::maxStar),
                      Field("star", &T::star),
                      Field("catID", "cat_id", &T::catID),
                      Field("unlockedAt", "unlocked_at", &T::unlockedAt),
                      Field("canUnlockOrUpgrade", "can_unlock_or_upgrade", &T::canUnlockOrUpgrade),
                      Field("ingredients", &T::ingredients),
                      Field("requirements", &T::requirements),
                      Field("sources", &T::sources),
                      Field("recipesInvolved", "recipes_involved", &T::recipesInvolved)};
  }
};
