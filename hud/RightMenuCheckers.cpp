/*
 * Decides when each right-menu entry shows its red dot. Every checker follows the same cycle:
 * OnEnable clears the dot, subscribes or starts a timer, and checks once; OnDisable undoes the
 * subscription or timer. The premium shop and gachapon checks read local profile data and set the
 * dot at once. The sign-in and mission checks ask the server and set it later from the answer, so
 * their callbacks first test that the checker still exists.
 */
#include "hud/RightMenuCheckers.h"

#include "engine/MessageBus.h"
#include "engine/Scene.h"
#include "frame/Events.h"
#include "frame/Scenes/LoadSceneUtil.h"
#include "frame/Services.h"
#include "server/APICaller.h"
#include "server/DataManager.h"

namespace {

// Starting and cancelling the repeat must use the same key, or the timer would outlive OnDisable.
constexpr const char* kMissionCheckKey = "MissionCheck";

bool InRestaurant() { return engine::SceneManager::GetActiveScene().name == SceneName::Restaurant; }

}  // namespace

// ---------------------------------------------------------------- daily sign-in

void DailySignInChecker::OnEnable() {
  SetRedDot(false);
  if (!listening_) {
    engine::Messenger::AddListener(RestaurantEvent::NewDay, this, &DailySignInChecker::Check);
    engine::Messenger::AddListener(UIEvent::CheckDailySignInReward, this, &DailySignInChecker::Check);
    listening_ = true;
  }
  Check();
}

void DailySignInChecker::OnDisable() {
  if (!listening_) return;
  engine::Messenger::RemoveListener(RestaurantEvent::NewDay, this, &DailySignInChecker::Check);
  engine::Messenger::RemoveListener(UIEvent::CheckDailySignInReward, this, &DailySignInChecker::Check);
  listening_ = false;
}

// Outside the restaurant, or without an API, it returns early and leaves the dot as it was.
void DailySignInChecker::Check() {
  if (!InRestaurant()) return;
  APICaller* api = Api();
  if (api == nullptr) return;
  engine::Ref<DailySignInChecker> self(this);
  api->GetListDailySignIn(
      [self](DailySign::AttendanceData answer) {
        // The current day is stored before the self test, so the shared data is updated even if
        // this entry is gone when the answer arrives.
        if (DataManager* data = Data()) data->CurrentDayOfWeek = answer.currentDayOfWeek;
        if (!self) return;
        for (const DailySign::Reward& reward : answer.rewards) {
          // Only the reward for the current day matters: if the day is 3, the entry with dayOfWeek
          // 3 lights the dot while its receivedAt is empty. Without a matching entry the dot keeps
          // its state.
          if (reward.dayOfWeek == answer.currentDayOfWeek) self->SetRedDot(reward.receivedAt.empty());
        }
      },
      nullptr);
}

// ---------------------------------------------------------------- tasks and achievements

void MissionChecker::OnEnable() {
  SetRedDot(false);
  // A failed reading does not stop the next ones; only leaving does.
  InvokeRepeating(kMissionCheckKey, [this] { Check(); }, INTERVAL, INTERVAL);
  // The repeat first fires after INTERVAL, so this call avoids starting with a 1.5 s gap.
  Check();
}

// The repeating callback captures a plain this, so it has to be cancelled when the entry goes
// inactive.
void MissionChecker::OnDisable() { CancelInvoke(kMissionCheckKey); }

void MissionChecker::Check() {
  if (!InRestaurant()) return;
  APICaller* api = Api();
  if (api == nullptr) return;
  // Both flags are cleared before the requests go out. The answers may come in either order, and
  // the one that finds the other's flag set calls Refresh. If one request fails, that pair does
  // not refresh and the dot keeps its last value.
  _getDailyDataComplete = false;
  _getAchivementDataComplete = false;
  engine::Ref<MissionChecker> self(this);
  api->GetTaskData(
      [self](GameData::TaskData data) {
        if (!self) return;
        self->_viewData.dailys = data.MapDataView();
        self->_getDailyDataComplete = true;
        if (self->_getAchivementDataComplete) self->Refresh();
      },
      nullptr);
  api->GetAchievementData(
      [self](GameData::TaskData data) {
        if (!self) return;
        self->_viewData.achievements = data.MapDataView();
        self->_getAchivementDataComplete = true;
        if (self->_getDailyDataComplete) self->Refresh();
      },
      nullptr);
}

void MissionChecker::Refresh() {
  SetRedDot(MissionView::AnyClaimable(_viewData.achievements) || MissionView::AnyClaimable(_viewData.dailys));
}

// ---------------------------------------------------------------- premium shop

void PremiumShopChecker::OnEnable() {
  SetRedDot(false);
  // The newDay_ token stands for both subscriptions, which are made and dropped together.
  if (!newDay_) {
    engine::Ref<PremiumShopChecker> self(this);
    newDay_ = engine::Messenger::AddListener(RestaurantEvent::NewDay, [self] {
      if (self) self->Check();
    });
    bought_ = engine::Messenger::AddListener<int>(UIEvent::PremiumShopBuySuccess, [self](int id) {
      if (self) self->Check(id);
    });
  }
  Check();
}

void PremiumShopChecker::OnDisable() {
  if (!newDay_) return;
  engine::Messenger::RemoveListener(RestaurantEvent::NewDay, newDay_);
  engine::Messenger::RemoveListener(UIEvent::PremiumShopBuySuccess, bought_);
  // Emptying the tokens lets the next OnEnable subscribe again.
  newDay_ = {};
  bought_ = {};
}

// Without profile data the dot goes off, since nothing can be said about the free pearls.
void PremiumShopChecker::Check() {
  DataManager* data = Data();
  SetRedDot(data != nullptr && !data->profileData.isFreePearlClaimedToday);
}

// Matches the purchase message's int argument; the id is ignored because any purchase just repeats
// the same check.
void PremiumShopChecker::Check(int /*premiumShopPackageId*/) { Check(); }

// ---------------------------------------------------------------- gachapon

void GachaponChecker::OnEnable() {
  SetRedDot(false);
  if (!listening_) {
    engine::Messenger::AddListener(RestaurantEvent::NewDay, this, &GachaponChecker::Check);
    listening_ = true;
  }
  Check();
}

void GachaponChecker::OnDisable() {
  if (!listening_) return;
  engine::Messenger::RemoveListener(RestaurantEvent::NewDay, this, &GachaponChecker::Check);
  listening_ = false;
}

void GachaponChecker::Check() {
  DataManager* data = Data();
  // Both conditions must hold: one token at level 22 lights the dot, five tokens at level 21 do
  // not.
  SetRedDot(data != nullptr && data->profileData.freeGachaponToken > 0 && data->profileData.level > kLevelAbove);
}
