#pragma once
// The staff bears' one-line hints in the restaurant. From the end of game
// entry (Run) the controller watches timed conditions (seconds since Run)
// and counted ones (the progress the server client reports after a harvest,
// a purchase, a serve ...). A condition that is met queues the hint view
// 40017 with its speaker and one of its lines, at most once per day of the
// year, and only when the player has that staff member. The end of the
// player's session stops it.
//
// The staff list is the player data's profile; the once-a-day flags are the
// device's per-user flags (GameData::Saver, under the day of the year).
#include <map>
#include <string>
#include <vector>

#include "frame/Singleton.h"
#include "frame/StaffID.h"
#include "server/PlayerProgress.h"

class StaffBearDialogController : public Singleton<StaffBearDialogController> {
 public:
  using Condition = PlayerProgress::Condition;
  using StaffId = GameController::StaffController::StaffID;

  struct BearDialog {
    StaffId StaffID = StaffId::Unknown;  // the speaker
    std::vector<std::string> dialog;  // the lines to pick from
  };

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

  void Update() override;

 protected:
  void OnAwake() override;
};
