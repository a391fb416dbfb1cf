#pragma once
// One granted item, as the server lists it and the common reward pop-up shows
// it. It sits with the frame, below the server's records, because the frame's
// reward window shows it.
#include <string>
#include <tuple>
#include <utility>

#include "engine/JsonRecord.h"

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
