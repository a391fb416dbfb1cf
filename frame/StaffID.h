#pragma once
// The staff members' identities, shared by the whole game; the values are the
// server's staff ids.
#include <string>

#include "frame/Utilities/EnumTable.h"

#define KAVRA_STAFF_IDS(X) \
  X(Unknown, 0)            \
  X(Chef, 1)               \
  X(Sailor, 2)             \
  X(Server, 3)             \
  X(Sweeper, 4)            \
  X(Cashier, 5)            \
  X(Influencer, 6)         \
  X(Farmer, 7)             \
  X(Fisher, 8)

namespace GameController::StaffController {

enum class StaffID : int { KAVRA_STAFF_IDS(KAVRA_ENUM_VALUE) };

}  // namespace GameController::StaffController

KAVRA_ENUM_TABLE(GameController::StaffController::StaffID, KAVRA_STAFF_IDS)

namespace GameController::StaffController {

// Every declared value in declaration order.
inline constexpr auto kAllStaffIDs = Utilities::EnumValues<StaffID>();

constexpr bool IsDefinedStaffID(int value) { return Utilities::IsDeclared<StaffID>(value); }

}  // namespace GameController::StaffController
