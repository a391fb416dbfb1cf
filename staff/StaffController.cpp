/*
 * Turns a role name or a staff id into one of the restaurant's bears and forwards show, hide and
 * accessory calls to it. Profile entries carry a role string and go through ShowStaff, while
 * id-based calls go through Of, which pairs a bear with its skin for Bear and Skin. The bears are
 * hidden on Awake, so a hired one appears after a later Show call. A reference left unset in the
 * scene is skipped on both paths.
 */
#include "staff/StaffController.h"

#include <fmt/format.h>

#include "frame/DebugUtil.h"
#include "frame/Services.h"
#include "staff/AccessoriesSkin.h"
#include "staff/StaffRoles.h"
#include "staff/Staff_Sweeper_Controller.h"
#include "server/DataManager.h"
#include "server/Records/StaffRecords.h"

namespace Manager {

using namespace GameController::StaffController;

void StaffController::Awake() { HideAllStaffs(); }

void StaffController::ShowAllUnlockedStaff() {
  const DataManager* data = Data();
  if (data == nullptr) return;
  // A copy: showing a bear may run code that changes the profile.
  const std::vector<Staff::StaffData> staffs = data->profileData.staffs;
  for (const Staff::StaffData& staff : staffs) ShowStaff(staff);
}

// A role with no branch here, such as "sailor" or "farmer", leaves the bear null, and the entry is
// ignored without an error.
void StaffController::ShowStaff(const Staff::StaffData& staffData) {
  const std::string& role = staffData.role;
  StaffBase* bear = nullptr;
  if (role == ChefRole) {
    bear = chefController.get();
  } else if (role == ServerRole) {
    bear = serverController.get();
  } else if (role == SweeperRole) {
    bear = sweeperController.get();
  } else if (role == CashierRole) {
    bear = cashierController.get();
  } else if (role == InfluencerRole) {
    bear = influencerController.get();
  }
  if (bear != nullptr) bear->Show();
}

// An id outside the five cases yields a Member with both pointers null, so callers must test the
// pointer they take from it.
StaffController::Member StaffController::Of(StaffID id) const {
  switch (id) {
    case StaffID::Chef:
      return {chefController.get(), _chefSkin.get()};
    case StaffID::Server:
      return {serverController.get(), _serverSkin.get()};
    case StaffID::Sweeper:
      return {sweeperController.get(), _sweeperSkin.get()};
    case StaffID::Cashier:
      return {cashierController.get(), _cashierSkin.get()};
    case StaffID::Influencer:
      return {influencerController.get(), _influencerSkin.get()};
    default:
      return {};
  }
}

StaffBase* StaffController::Bear(StaffID id) const { return Of(id).bear; }
AccessoriesSkin* StaffController::Skin(StaffID id) const { return Of(id).skin; }

void StaffController::ShowStaffByID(StaffID id) {
  if (id == StaffID::Cashier) {
    Utilities::DebugUtil::Log(fmt::format("Show staff Cashier, cashierController: {0}",
                                          cashierController ? cashierController->gameObject->name : "null"));
  }
  if (StaffBase* bear = Bear(id)) bear->Show();
}

void StaffController::HideAllStaffs() {
  for (StaffID id : {StaffID::Chef, StaffID::Sweeper, StaffID::Cashier, StaffID::Influencer, StaffID::Server}) {
    if (StaffBase* bear = Bear(id)) bear->Hide();
  }
}

void StaffController::ApplySkinAll(const std::vector<int>& accessoriesId) {
  for (StaffID id : {StaffID::Chef, StaffID::Sweeper, StaffID::Cashier, StaffID::Influencer, StaffID::Server}) {
    if (AccessoriesSkin* skin = Skin(id)) skin->ApplyAccessoryByIds(accessoriesId);
  }
}

// The number is cast without a range check; one that matches no case falls to the default in Of,
// gives a null skin and changes nothing.
void StaffController::ApplySkin(int accessoriesId, int staffId) {
  if (AccessoriesSkin* skin = Skin(static_cast<StaffID>(staffId))) skin->ApplyAccessoryById(accessoriesId);
}

}  // namespace Manager
