#pragma once
// The server's record of a Fish Race fish: a kind of the catalogue (GET
// fish/all) or a fish of the player's stable (GET fish).
#include <string>
#include <tuple>
#include <vector>

#include "engine/JsonRecord.h"

namespace FishRace {

struct ApiFishData {
  int id = 0;       // the player's fish instance (stable answers)
  int item_id = 0;  // the fish kind
  std::string name;
  std::string description;
  int star = 0;                // 0-based index into attributes
  std::string last_raced_at;   // "yyyy-MM-dd HH:mm:ss" UTC; empty when the fish is not resting
  bool can_upgrade = false;
  std::vector<float> attributes;  // the kind's speed at each star index

  static auto Fields() {
    using engine::json::Field;
    using T = ApiFishData;
    return std::tuple{Field("id", &T::id),
                      Field("item_id", &T::item_id),
                      Field("name", &T::name),
                      Field("description", &T::description),
                      Field("star", &T::star),
                      Field("last_raced_at", &T::last_raced_at),
                      Field("can_upgrade", &T::can_upgrade),
                      Field("attributes", &T::attributes)};
  }
};

}  // namespace FishRace
