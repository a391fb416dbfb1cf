#pragma once
// Islands, harvests and island stores: the island list entry, the harvest
// preview, and the store's stock.
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/JsonRecord.h"
#include "server/Records/IslandId.h"

struct IngredientAtStartJourneyView {
  std::string name;
  int id = 0;
  std::string rarity;

  static auto Fields() {
    using engine::json::Field;
    using T = IngredientAtStartJourneyView;
    return std::tuple{Field("name", &T::name), Field("id", &T::id), Field("rarity", &T::rarity)};
  }
};

// One island of the island list.
struct IslandData {
  std::string name;
  int id = 0;  // a Map::IslandId
  std::string description;
  std::string image;
  std::string type;
  std::string harvestedAt;  // ISO date-time of the last harvest; empty when it can be harvested
  bool isUnlocked = false;
  bool isVisiting = false;  // the ship is at this island
  std::vector<IngredientAtStartJourneyView> allIngredients;

  bool IsStore() const { return type == "store"; }

  static auto Fields() {
    using engine::json::Field;
    using T = IslandData;
    return std::tuple{Field("name", &T::name),
                      Field("id", &T::id),
                      Field("description", &T::description),
                      Field("image", &T::image),
                      Field("type", &T::type),
                      Field("harvestedAt", "harvested_at", &T::harvestedAt),
                      Field("isUnlocked", "is_unlocked", &T::isUnlocked),
                      Field("isVisiting", "is_visiting", &T::isVisiting),
                      Field("allIngredients", "all_ingredients", &T::allIngredients)};
  }
};

// One line of the harvest preview.
struct IngredientGotFromHarvest {
  std::string ingredientName;
  int id = 0;
  int quantity = 0;
  std::string type;

  IngredientGotFromHarvest() = default;
  IngredientGotFromHarvest(int id_, std::string ingredientName_, int quantity_, std::string type_)
      : ingredientName(std::move(ingredientName_)), id(id_), quantity(quantity_), type(std::move(type_)) {}

  static auto Fields() {
    using engine::json::Field;
    using T = IngredientGotFromHarvest;
    return std::tuple{Field("ingredientName", "name", &T::ingredientName), Field("id", &T::id),
                      Field("quantity", &T::quantity), Field("type", &T::type)};
  }
};

// One slot of an island store.
struct ItemAtIslandStore {
  int buyID = 0;
  int itemPrice = 0;  // shells per unit
  std::string name;   // may end in a line break
  int id = 0;         // ingredient id
  int quantity = 0;   // 0 when sold out

  static auto Fields() {
    using engine::json::Field;
    using T = ItemAtIslandStore;
    return std::tuple{Field("buyID", "buy_id", &T::buyID), Field("itemPrice", "price", &T::itemPrice),
                      Field("name", &T::name), Field("id", &T::id), Field("quantity", &T::quantity)};
  }
};

struct NormalAndSpecialSlots {
  std::vector<ItemAtIslandStore> specials;
  std::vector<ItemAtIslandStore> normals;

  static auto Fields() {
    using engine::json::Field;
    return std::tuple{Field("specials", "special_slot", &NormalAndSpecialSlots::specials),
                      Field("normals", "normal_slot", &NormalAndSpecialSlots::normals)};
  }
};

namespace Island {

// An island store's stock and its next refresh.
struct IslandStoreData {
  int itemsCount = 0;
  std::string refreshAt;  // ISO date-time, UTC
  NormalAndSpecialSlots normalAndSpecialSlots;

  static auto Fields() {
    using engine::json::Field;
    using T = IslandStoreData;
    return std::tuple{Field("itemsCount", "items_count", &T::itemsCount), Field("refreshAt", "refresh_at", &T::refreshAt),
                      Field("normalAndSpecialSlots", "items", &T::normalAndSpecialSlots)};
  }
};

}  // namespace Island
