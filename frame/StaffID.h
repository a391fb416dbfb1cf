#pragma once
// The staff members' identities, shared by the whole game; the values are the
// server's staff ids.

namespace GameController::StaffController {

enum class StaffID : int {
  Unknown = 0,
  Chef = 1,
  Sailor = 2,
  Server = 3,
  Sweeper = 4,
  Cashier = 5,
  Influencer = 6,
  Farmer = 7,
  Fisher = 8,
};

// Every declared value in declaration order.
inline constexpr StaffID kAllStaffIDs[] = {
    StaffID::Unknown, StaffID::Chef,       StaffID::Sailor, StaffID::Server, StaffID::Sweeper,
    StaffID::Cashier, StaffID::Influencer, StaffID::Farmer, StaffID::Fisher,
};

constexpr bool IsDefinedStaffID(int value) {
  for (StaffID id : kAllStaffIDs) {
    if (static_cast<int>(id) == value) return true;
  }
  return false;
}

}  // namespace GameController::StaffController
