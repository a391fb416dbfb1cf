#pragma once
// Rewards shared by several features: items granted by gift codes and the
// parcel customer, and the item rewards of tasks and achievements.
#include <string>
#include <tuple>
#include <utility>

#include "engine/JsonRecord.h"

// One granted item, as the common reward pop-up shows it.
struct RewardItemData {
  int id = 0;
  int quantity = 0;
  std::string rewardName;

  RewardItemData() = default;
  RewardItemData(int id_, std::string rewardName_, int quantity_)
      : id(id_), quantity(quantity_), rewardName(std::move(rewardName_)) {}

  static auto Fields() {
    using engine::json::Field;
    return std::tuple{Field("id", &RewardItemData::id), Field("quantity", &RewardItemData::quantity),
                      Field("rewardName", "name", &RewardItemData::rewardName)};
  }
};

struct RewardInfo {
  std::string name;

  static auto Fields() { return std::tuple{engine::json::Field("name", &RewardInfo::name)}; }
};

namespace GameData {

// A task or achievement reward. A new one holds an empty info record.
struct Reward {
  int item_id = 0;
  int quantity = 0;
  RewardInfo info;

  static auto Fields() {
    using engine::json::Field;
    return std::tuple{Field("item_id", &Reward::item_id), Field("quantity", &Reward::quantity),
                      Field("info", "item", &Reward::info)};
  }
};

}  // namespace GameData
