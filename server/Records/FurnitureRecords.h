/*
 * Describes furniture as the server sends it and as the shop groups it. A RestaurantData or
 * KitchenData holds a flat category list beside its items, and a FurnitureItem nests its styles
 * and its current and next attributes, so the Fields tables together cover the whole tree. In
 * those tables a middle string is the JSON key where it differs from the member's name. Attributes
 * is held by value, so it has to be defined above FurnitureItem. The enums at the end put names to
 * category and furniture numbers.
 */
#pragma once
// Restaurant and kitchen furniture: the furniture lists of a place, an item's
// detail with its styles and attributes, and the category and furniture ids.
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/JsonRecord.h"

// The link runs upward: a category gives its parent's number, whereas F_ParentCategory lists the
// ids of its children.
struct FurnitureCategory {
  std::string name;
  int id = 0;
  int parent_id = 0;

  static auto Fields() {
    using engine::json::Field;
    return std::tuple{Field("name", &FurnitureCategory::name), Field("id", &FurnitureCategory::id),
                      Field("parent_id", &FurnitureCategory::parent_id)};
  }
};

// The shop's local grouping of categories under a parent.
struct F_ParentCategory {
  std::string name;
  int id = 0;
  // Left empty by both constructors; whoever builds the group adds the ids afterwards.
  std::vector<int> subCategoriesID;

  // Has to be spelled out because the constructor below suppresses the implicit one, and
  // std::vector::resize, for example, depends on it.
  F_ParentCategory() = default;
  // Takes the id first although name is the first member; the initialiser list follows member
  // order, which is the order C++ initialises in.
  F_ParentCategory(int id_, std::string name_) : name(std::move(name_)), id(id_) {}

  static auto Fields() {
    using engine::json::Field;
    return std::tuple{Field("name", &F_ParentCategory::name), Field("id", &F_ParentCategory::id),
                      Field("subCategoriesID", &F_ParentCategory::subCategoriesID)};
  }
};

struct StyleData {
  std::string styleName;
  int styleID = 0;
  std::string description;
  int price = 0;
  std::string unlockedAt;
  bool isActive = false;
  int incentiveShellReward = 0;

  static auto Fields() {
    using engine::json::Field;
    using T = StyleData;
    // "name" fills styleName and "id" fills styleID, the same keys that FurnitureItem uses one
    // level up for its own name and id.
    return std::tuple{Field("styleName", "name", &T::styleName),
                      Field("styleID", "id", &T::styleID),
                      Field("description", &T::description),
                      Field("price", &T::price),
                      Field("unlockedAt", "unlocked_at", &T::unlockedAt),
                      Field("isActive", "is_active", &T::isActive),
                      Field("incentiveShellReward", "incentive_shell", &T::incentiveShellReward)};
  }
};

// Requirement rows shown by the furniture shop.
struct FurnitureRequirement {
  int id = 0;
  std::string name;
  int target = 0;
  // An int, unlike the bool StyleData::isActive, so test it against 0.
  int is_complete = 0;
  int progress = 0;

  static auto Fields() {
    using engine::json::Field;
    using T = FurnitureRequirement;
    return std::tuple{Field("id", &T::id), Field("name", &T::name), Field("target", &T::target),
                      Field("is_complete", &T::is_complete), Field("progress", &T::progress)};
  }
};

// Resembles GameData::Furniture::Attribute but has no star and sits in the global namespace; the
// two types do not convert into each other.
struct FurnitureAttribute {
  int id = 0;
  std::string name;
  std::string description;
  float value = 0;

  static auto Fields() {
    using engine::json::Field;
    using T = FurnitureAttribute;
    return std::tuple{Field("id", &T::id), Field("name", &T::name), Field("description", &T::description),
                      Field("value", &T::value)};
  }
};

namespace GameData::Furniture {

struct Attribute {
  std::string name;
  int id = 0;
  std::string description;
  float value = 0;
  int star = 0;

  Attribute() = default;
  // Name comes before id, the reverse of F_ParentCategory's constructor; mixing those up does not
  // compile. Swapping value and star does compile, and 2.5f passed as star becomes 2.
  Attribute(std::string name_, int id_, std::string description_, float value_, int star_)
      : name(std::move(name_)), id(id_), description(std::move(description_)), value(value_), star(star_) {}

  static auto Fields() {
    using engine::json::Field;
    return std::tuple{Field("name", &Attribute::name), Field("id", &Attribute::id),
                      Field("description", &Attribute::description), Field("value", &Attribute::value),
                      Field("star", &Attribute::star)};
  }
};

struct Attributes {
  std::vector<Attribute> currentAttributes;
  std::vector<Attribute> nextAttributes;

  static auto Fields() {
    using engine::json::Field;
    // The keys are singular and end in "_new" although both members are lists; they have to match
    // the server's spelling, not the members'.
    return std::tuple{Field("currentAttributes", "current_attribute_new", &Attributes::currentAttributes),
                      Field("nextAttributes", "next_attribute_new", &Attributes::nextAttributes)};
  }
};

// A furniture detail; also an entry of the profile's restaurant and kitchen lists.
struct FurnitureItem {
  std::string name;
  int id = 0;
  std::string description;
  int unlockPrice = 0;
  int maxStar = 0;
  int star = 0;
  int catID = 0;
  std::string styleName;
  // ItemPurchased and ItemCanUpgrade know two values, "unlocked" and "can_upgrade".
  std::string status;
  // A float, unlike the int incentiveShellReward below, so storing it in an int drops any
  // fraction.
  float nextLv_IncentiveShell = 0;
  Attributes attributes;
  std::string unlockedAt;
  int upgradePrice = 0;
  // ItemPurchased and ItemCanUpgrade do not consult this flag; they go by status.
  bool canUnlockOrUpgrade = false;
  std::vector<StyleData> styles;
  // Filled from "style_id" as styleName is from "style_name"; ActiveStyleName reads neither and
  // searches styles instead.
  int incentiveStyleID = 0;
  int incentiveShellReward = 0;

  // Unlocked, whether or not it can still be upgraded.
  bool ItemPurchased() const;
  // When this is true ItemPurchased is true as well; the reverse fails for "unlocked".
  bool ItemCanUpgrade() const;
  // The name of the last active style in the list; "Wooden" when none is active.
  std::string ActiveStyleName() const;

  static auto Fields() {
    using engine::json::Field;
    using T = FurnitureItem;
    return std::tuple{Field("name", &T::name),
                      Field("id", &T::id),
                      Field("description", &T::description),
                      Field("unlockPrice", "unlock_price", &T::unlockPrice),
                      Field("maxStar", "max_star", &T::maxStar),
                      Field("star", &T::star),
                      Field("catID", "cat_id", &T::catID),
                      Field("styleName", "style_name", &T::styleName),
                      Field("status", &T::status),
                      Field("nextLv_IncentiveShell", "next_star_incentive_shell", &T::nextLv_IncentiveShell),
                      Field("attributes", &T::attributes),
                      Field("unlockedAt", "unlocked_at", &T::unlockedAt),
                      Field("upgradePrice", "upgrade_price", &T::upgradePrice),
                      Field("canUnlockOrUpgrade", "can_unlock_or_upgrade", &T::canUnlockOrUpgrade),
                      Field("styles", &T::styles),
                      Field("incentiveStyleID", "style_id", &T::incentiveStyleID),
                      Field("incentiveShellReward", "incentive_shell", &T::incentiveShellReward)};
  }
};

// The furniture of the restaurant.
struct RestaurantData {
  std::vector<FurnitureCategory> categories;
  std::vector<FurnitureItem> items;

  static auto Fields() {
    using engine::json::Field;
    return std::tuple{Field("categories", &RestaurantData::categories), Field("items", &RestaurantData::items)};
  }
};

// The furniture of the kitchen.
struct KitchenData {
  // The shape matches RestaurantData but the type is distinct, so code serving both must be a
  // template or take the two vectors.
  std::vector<FurnitureCategory> categories;
  std::vector<FurnitureItem> items;

  static auto Fields() {
    using engine::json::Field;
    return std::tuple{Field("categories", &KitchenData::categories), Field("items", &KitchenData::items)};
  }
};

// The numbers do not overlap those of KitchenCateID, though names repeat: counters is 17 here and
// 33 there. A bare category number is therefore enough to tell the two places apart.
enum class RestaurantCateID : int {
  table = 16,
  counters = 17,
  wallpaper_flooring = 18,
  wall_decor = 19,
  ground_decor = 20,
  wallpaper = 21,
  flooring = 22,
  window = 23,
  wall_decor_1 = 24,
  wall_decor_2 = 25,
  door = 26,
  rug = 27,
  decor_1 = 28,
  decor_2 = 29,
  decor_3 = 30,
  decor_4 = 31,
  // Out of sequence: decor_1 to decor_4 are 28 to 31, and decor_1 + 4 would give 32, which is
  // KitchenCateID::stove. Do not compute this one by offset.
  decor_5 = 41,
};

enum class KitchenCateID : int {
  stove = 32,
  counters = 33,
  wallpaper_flooring = 34,
  wall_decor = 35,
  ground_decor = 36,
  wallpaper = 37,
  flooring = 38,
  wall_decor_1 = 39,
  wall_decor_2 = 40,
  // The numbers jump from 40 to 43 here, and 41 is the restaurant's decor_5. From this point
  // decor_1 to decor_5 run from 43 to 47.
  decor_1 = 43,
  decor_2 = 44,
  decor_3 = 45,
  decor_4 = 46,
  decor_5 = 47,
  window = 48,
};

// The server's furniture ids.
enum class AllFurnitureId : int {
  // The tables run without a gap, so table n is 177 + n and Table8 is 185.
  Table1 = 178,
  Table2 = 179,
  Table3 = 180,
  Table4 = 181,
  Table5 = 182,
  Table6 = 183,
  Table7 = 184,
  Table8 = 185,
  R_Counter = 186,
  DrinkStation = 187,
  Cashier = 188,
  R_Wall = 189,
  R_Floor = 190,
  R_Window = 191,
  R_WallDecor1 = 192,
  R_WallDecor2 = 193,
  Door = 194,
  Rug = 195,
  R_Decor1 = 196,
  R_Decor2 = 197,
  R_Decor3 = 198,
  R_Decor4 = 199,
  R_Decor5 = 200,
  // Stove n is 200 + n, so Stove8 is 208; Oven follows at 209, just outside the range.
  Stove1 = 201,
  Stove2 = 202,
  Stove3 = 203,
  Stove4 = 204,
  Stove5 = 205,
  Stove6 = 206,
  Stove7 = 207,
  Stove8 = 208,
  Oven = 209,
  K_Counter = 210,
  K_Wall = 211,
  K_Floor = 212,
  K_WallDecor1 = 213,
  K_WallDecor2 = 214,
  K_Decor1 = 215,
  K_Decor2 = 216,
  K_Decor3 = 217,
  K_Decor4 = 218,
  K_Decor5 = 219,
  K_Windows = 220,
};

}  // namespace GameData::Furniture
