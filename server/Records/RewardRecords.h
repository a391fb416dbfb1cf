#pragma once
// Rewards shared by several features: items granted by gift codes and the
// parcel customer (RewardItemData, which the frame's reward pop-up shows),
// and the item rewards of tasks and achievements.
#include <string>
#include <tuple>

#include "engine/JsonRecord.h"
#include "frame/RewardItemData.h"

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
