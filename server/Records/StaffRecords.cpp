/*
 * Checks a raw id against the declared staff ids before casting it to the enum.
 */
#include "server/Records/StaffRecords.h"

namespace Staff {

GameController::StaffController::StaffID StaffData::ConvertToEnum(int id) {
  using GameController::StaffController::StaffID;
  return GameController::StaffController::IsDefinedStaffID(id) ? static_cast<StaffID>(id) : StaffID::Unknown;
}

}  // namespace Staff
