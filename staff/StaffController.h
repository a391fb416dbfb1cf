#pragma once
// The restaurant's staff roster: the five bears the restaurant holds (chef,
// server, sweeper, cashier, influencer) and their accessory skins. It shows
// the bears the player has hired, hides them all, and puts on the equipped
// accessories. The farmer and the fisher are not in the restaurant.
#include <vector>

#include "engine/Object.h"
#include "frame/StaffID.h"

namespace Staff {
struct StaffData;
}

namespace GameController::StaffController {
class StaffBase;
class AccessoriesSkin;
class Staff_Chef_Controller;
class Staff_Sweeper_Controller;
class Staff_Cashier_Controller;
class Staff_Influencer_Controller;
class Staff_Server_Controller;
}  // namespace GameController::StaffController

namespace Manager {

class StaffController : public engine::Component {
 public:
  using StaffID = GameController::StaffController::StaffID;

  static constexpr const char* ChefRole = "chef";
  static constexpr const char* SailorRole = "sailor";
  static constexpr const char* ServerRole = "server";
  static constexpr const char* SweeperRole = "sweeper";
  static constexpr const char* CashierRole = "cashier";
  static constexpr const char* InfluencerRole = "influencer";
  static constexpr const char* FarmerRole = "farmer";
  static constexpr const char* FisherRole = "fisher";

  engine::Ref<GameController::StaffController::Staff_Chef_Controller> chefController;
  engine::Ref<GameController::StaffController::Staff_Sweeper_Controller> sweeperController;
  engine::Ref<GameController::StaffController::Staff_Cashier_Controller> cashierController;
  engine::Ref<GameController::StaffController::Staff_Influencer_Controller> influencerController;
  engine::Ref<GameController::StaffController::Staff_Server_Controller> serverController;
  engine::Ref<GameController::StaffController::AccessoriesSkin> _chefSkin, _sweeperSkin, _cashierSkin, _influencerSkin,
      _serverSkin;

  void Awake() override;

  // Every bear the profile lists, in list order.
  void ShowAllUnlockedStaff();
  void ShowStaff(const Staff::StaffData& staffData);
  void ShowStaffByID(StaffID id);
  void HideAllStaffs();
  void ApplySkinAll(const std::vector<int>& accessoriesId);
  void ApplySkin(int accessoriesId, int staffId);

  // The roster's bear of that id; null for the sailor, farmer, fisher and unknown ids.
  GameController::StaffController::StaffBase* Bear(StaffID id) const;

 private:
  struct Member {
    GameController::StaffController::StaffBase* bear = nullptr;
    GameController::StaffController::AccessoriesSkin* skin = nullptr;
  };
  Member Of(StaffID id) const;
  GameController::StaffController::AccessoriesSkin* Skin(StaffID id) const;
};

}  // namespace Manager
