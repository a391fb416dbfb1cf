#pragma once
// The staff bears' one-line hints in the restaurant. From the end of game
// entry (Run) the controller watches timed conditions (seconds since Run)
// and counted ones (reports other code sends after a harvest, a purchase,
// a serve ...). A condition that is met queues the hint view 40017 with
// its speaker and one of its lines, at most once per day of the year, and
// only when the player has that staff member.
//
// The player's staff list and the per-day flags live with the player data,
// above this folder: the service object's assembly installs them as hooks.
// Without hooks no staff is owned and no flag is stored.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "frame/Singleton.h"
#include "frame/StaffID.h"  // the shared staff ids (a header of plain values)

class StaffBearDialogController : public Singleton<StaffBearDialogController> {
 public:
  enum class Condition : int {
    None = 0,
    NoHarvestWithin5Mins = 1,
    AfterMiniGame = 2,
    HarvestOrPurchase = 3,
    AfterClaimingTips = 4,
    AfterLogin = 5,
    TopUpIngredient10Qty = 6,
    Serve20Customers = 7,
    NoCheckInWithin2Mins = 8,
    After10MinsLogin = 9,
  };

  using StaffId = GameController::StaffController::StaffID;

  struct BearDialog {
    StaffId StaffID = StaffId::Unknown;  // the speaker
    std::vector<std::string> dialog;  // the lines to pick from
  };

  // What the controller needs of the player data.
  struct Hooks {
    std::function<bool(StaffId)> hasStaff;  // the profile's staff list holds this id
    std::function<bool(Condition)> spokenToday;  // today's flag of the condition is set
    std::function<void(Condition)> markSpokenToday;
  };
  static void InstallHooks(Hooks hooks);

  static constexpr const char* KEY_PARAM_MESSAGE = "Message";
  static constexpr const char* KEY_PARAM_STAFF_ID = "StaffId";

  std::map<Condition, BearDialog> bearDialog;
  std::map<Condition, int> autoTriggerDialog;  // timed conditions: seconds after Run
  std::map<Condition, int> requestDialog;  // counted conditions: the count to reach
  std::map<Condition, float> conditionTimers;  // timed conditions still armed
  std::map<Condition, int> conditionCounters;  // counted conditions still counting, with their sums
  bool isRun = false;
  float currentTime = 0;

  void Run();
  void Stop();
  // A report from other code: adds value to a counted condition still
  // counting (speaking once it reaches its count), or disarms a timed one.
  void UpdateProcessCondition(Condition condition, int value);
  void TriggerDialog(Condition condition);
  void TriggerDialog() {}

  // Reports to the one controller, wherever it lives.
  static void Report(Condition condition, int value) {
    if (StaffBearDialogController* controller = Instance()) controller->UpdateProcessCondition(condition, value);
  }

  void Update() override;

 protected:
  void OnAwake() override;
};
