/*
 * Carries the sign-in calendar from the server's JSON. An AttendanceData holds the calendar-wide
 * values and the list of Reward entries, and the Fields tables tie members to JSON keys, with a
 * middle string where the two names differ. A Reward's kind is not sent as such; it is worked out
 * from the item id alone.
 */
#pragma once
// The daily sign-in calendar.
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/JsonRecord.h"

namespace DailySign {

// One day's reward of the calendar.
struct Reward {
  int id = 0;  // the item id
  int quantity = 0;
  int dayOfWeek = 0;
  std::string rewardName;
  std::string image;
  std::string rarity;
  std::string receivedAt;
  // Optional so that an absent value stays apart from 0, which a plain int could not show.
  std::optional<int> inEvent;

  bool IsShell() const { return id == 221; }
  bool IsPear() const { return id == 222; }
  // Defined by exclusion: 300 counts, and so does the 0 of a default Reward.
  bool IsIngredient() const { return !IsShell() && !IsPear(); }

  static auto Fields() {
    using engine::json::Field;
    using T = Reward;
    return std::tuple{Field("id", &T::id),
                      Field("quantity", &T::quantity),
                      Field("dayOfWeek", "day_of_week", &T::dayOfWeek),
                      Field("rewardName", "name", &T::rewardName),
                      Field("image", &T::image),
                      Field("rarity", &T::rarity),
                      Field("receivedAt", "received_at", &T::receivedAt),
                      Field("inEvent", "in_event", &T::inEvent)};
  }
};

// The answer of the sign-in calendar.
struct AttendanceData {
  int makeUpTimeLeft = 0;
  int backgroundID = 0;
  int currentDayOfWeek = 0;
  std::vector<Reward> rewards;

  static auto Fields() {
    using engine::json::Field;
    using T = AttendanceData;
    return std::tuple{Field("makeUpTimeLeft", "makeup_times_left", &T::makeUpTimeLeft),
                      Field("backgroundID", "background_id", &T::backgroundID),
                      Field("currentDayOfWeek", "current_day_of_week", &T::currentDayOfWeek),
                      Field("rewards", &T::rewards)};
  }
};

}  // namespace DailySign
