/*
 * Turns elapsed time and progress reports into queued staff hints. OnAwake fills the tables of
 * lines and thresholds and subscribes to PlayerProgress, Run arms the conditions, Update tests the
 * timed ones and UpdateProcessCondition sums the counted ones. Both erase a condition from its map
 * before they call TriggerDialog, so a condition gets one try per Run through them. TriggerDialog
 * then checks the day's flag and the speaker, picks a line and queues the view.
 */
#include "tutorial/StaffBearDialogController.h"

#include <array>
#include <string>

#include <fmt/format.h>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "frame/DebugUtil.h"
#include "frame/Services.h"
#include "frame/ViewId.h"
#include "frame/ViewManager.h"
#include "server/DataManager.h"
#include "server/Saver.h"

namespace {

using Condition = StaffBearDialogController::Condition;

// Staff ids of the speakers.
using Staff = StaffBearDialogController::StaffId;
constexpr Staff kSailor = Staff::Sailor;
constexpr Staff kServer = Staff::Server;
constexpr Staff kSweeper = Staff::Sweeper;
constexpr Staff kCashier = Staff::Cashier;
constexpr Staff kInfluencer = Staff::Influencer;

// Timed conditions are tested in this order every frame, so several that
// fall due together speak in it.
constexpr std::array kTimedOrder{Condition::AfterLogin, Condition::NoHarvestWithin5Mins, Condition::NoCheckInWithin2Mins,
                                 Condition::After10MinsLogin};

// The player data's staff list holds this id.
bool HasStaff(Staff id) {
  const DataManager* data = Data();
  // Without player data nobody counts as staff, so TriggerDialog queues nothing and leaves the
  // day's flag unset.
  if (data == nullptr) return false;
  for (const auto& staff : data->profileData.staffs) {
    if (staff.id == static_cast<int>(id)) return true;
  }
  return false;
}

// Today's flag of the condition, per user and day of the year.
std::string TodaysFlag() { return GameData::Saver::GetSuffix(GameData::Saver::Suffix::StaffBearDialog, true); }
// The flag's key is the enum's integer value, so renumbering Condition would make flags already
// saved today stand for other conditions.
bool SpokenToday(Condition condition) { return GameData::Saver::Load(static_cast<int>(condition), TodaysFlag()); }
void MarkSpokenToday(Condition condition) { GameData::Saver::Save(static_cast<int>(condition), TodaysFlag()); }

}  // namespace

// Run takes the keys it arms from the two threshold tables filled here, so this has to come first.
void StaffBearDialogController::OnAwake() {
  // The server client's reports count while this controller lives.
  PlayerProgress::Reports().AddListener(
      this, [this](Condition condition, int value) { UpdateProcessCondition(condition, value); });
  PlayerProgress::SessionEnded().AddListener(this, [this] { Stop(); });
  bearDialog = {
      {Condition::AfterLogin,
       {kSweeper,
        {"While you were away, I've kept the ship nice and clean for ya!",
         "No baddies on board while I'm on duty today!"}}},
      {Condition::NoHarvestWithin5Mins, {kSailor, {"Ahoy, matey! Have you collected your harvest yet?"}}},
      {Condition::NoCheckInWithin2Mins, {kInfluencer, {"Yo! Don't forget to check in today!"}}},
      {Condition::After10MinsLogin, {kInfluencer, {"Promoting keeps the customers coming!"}}},
      {Condition::AfterMiniGame, {kSailor, {"The ship is in good condition to sail today! Let's go explorin'!"}}},
      {Condition::HarvestOrPurchase, {kCashier, {"Welcome back! Hope you had a fruitful return!"}}},
      {Condition::AfterClaimingTips, {kCashier, {"While you were away, I have counted our earnings for the day!"}}},
      {Condition::TopUpIngredient10Qty, {kServer, {"Let's do another good job today serving customers!"}}},
      {Condition::Serve20Customers, {kServer, {"Our customers are enjoying their food! Keep up the great work!"}}},
  };
  // Seconds of currentTime. With 0, AfterLogin is due in the first Update that finds the
  // restaurant active.
  autoTriggerDialog = {
      {Condition::AfterLogin, 0},
      {Condition::NoHarvestWithin5Mins, 300},
      {Condition::NoCheckInWithin2Mins, 120},
      {Condition::After10MinsLogin, 600},
  };
  // Five serves, not twenty, despite the condition's name.
  requestDialog = {
      {Condition::AfterMiniGame, 1},        {Condition::HarvestOrPurchase, 1}, {Condition::AfterClaimingTips, 1},
      {Condition::TopUpIngredient10Qty, 10}, {Condition::Serve20Customers, 5},
  };
}

// Starts a fresh round: partial sums are dropped and the conditions that spoke earlier are armed
// again. The day's flags are left alone, so TriggerDialog still silences those that spoke today.
void StaffBearDialogController::Run() {
  currentTime = 0;
  isRun = true;
  conditionTimers.clear();
  conditionCounters.clear();
  // Being in the map is what arms a condition; Update measures with currentTime, which starts from
  // 0 above.
  for (const auto& entry : autoTriggerDialog) conditionTimers[entry.first] = engine::Time::time();
  for (const auto& entry : requestDialog) conditionCounters[entry.first] = 0;
}

void StaffBearDialogController::Stop() { isRun = false; }

void StaffBearDialogController::Update() {
  if (!isRun) return;
  currentTime += engine::Time::deltaTime();
  // The clock also runs in other scenes, but a due condition stays armed there. If the check-in
  // hint falls due at 120 seconds and the player returns at 200, it triggers at 200.
  const bool inRestaurant = engine::SceneManager::GetActiveScene().name == "Restaurant";
  // Walking the fixed array instead of the map keeps the erase below from invalidating the loop.
  // With all four still armed at 650 seconds, all four trigger in this one pass.
  for (Condition condition : kTimedOrder) {
    auto armed = conditionTimers.find(condition);
    if (armed == conditionTimers.end()) continue;
    auto threshold = autoTriggerDialog.find(condition);
    if (threshold == autoTriggerDialog.end()) continue;
    if (currentTime >= static_cast<float>(threshold->second) && inRestaurant) {
      // Disarmed before the call, so a hint turned down there, for instance because the speaker is
      // not on the staff, is not tried again in the next frame.
      conditionTimers.erase(armed);
      TriggerDialog(condition);
    }
  }
}

// Being in conditionCounters decides how a report is read. For TopUpIngredient10Qty, reports of 4,
// 3 and 3 add up to 10 and trigger on the third; a single report of 12 triggers at once.
void StaffBearDialogController::UpdateProcessCondition(Condition condition, int value) {
  if (auto counting = conditionCounters.find(condition); counting != conditionCounters.end()) {
    counting->second += value;
    auto target = requestDialog.find(condition);
    if (target != requestDialog.end() && counting->second >= target->second) {
      conditionCounters.erase(counting);
      TriggerDialog(condition);
    }
    return;
  }
  // A timed condition's report means its reminder is no longer needed, and value plays no part. A
  // counted condition that has already reached its count also lands here, where the erase finds
  // nothing.
  conditionTimers.erase(condition);
}

void StaffBearDialogController::TriggerDialog(Condition condition) {
  Utilities::DebugUtil::Log(fmt::format("TriggerDialog condition: {0}", static_cast<int>(condition)), 0, nullptr,
                            "#8ad4ff");
  // Tested first, so a condition armed again by a second Run on the same day stops here.
  if (SpokenToday(condition)) return;
  auto found = bearDialog.find(condition);
  if (found == bearDialog.end()) {
    engine::Log::Warning(
        fmt::format("No Staff dialog found for this condition: {0}.", static_cast<int>(condition)));
    return;
  }
  const BearDialog& speaker = found->second;
  // This return and the one for a missing entry leave the day's flag unset, so a later Run on the
  // same day can try again, for instance once the player has the staff member.
  if (!HasStaff(speaker.StaffID)) return;
  if (speaker.dialog.empty()) return;
  // The empty list has returned above, so there is at least one valid index; two lines give 0 and
  // 1.
  const auto& line = speaker.dialog[static_cast<std::size_t>(
      engine::Random::Range(0, static_cast<int>(speaker.dialog.size())))];
  if (ViewManager* views = Views()) {
    // StaffBearDialogView::Initialize reads these keys back as a std::string and a StaffID, so the
    // keys and value types must stay the same on both sides.
    views->AddQueue(ViewId::StaffBearDialog, {{KEY_PARAM_MESSAGE, line}, {KEY_PARAM_STAFF_ID, speaker.StaffID}});
  }
  // The flag is set when the hint is queued, not when it is seen.
  MarkSpokenToday(condition);
}
