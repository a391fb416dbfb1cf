/*
 * Loads the sign-in calendar, fills the day cells from it and sends the claims. OnStartShowing
 * hides the old content and calls Reload, whose answer GetListAttendance_Success stores in
 * attendanceData before anything is drawn from it. SetUpDays then hands each cell its reward and
 * collects missedDays, from which a make-up takes the first entry. Both kinds of claim share
 * claiming_, so one blocks the other until the server answers. The callbacks hold the view through
 * an engine::Ref and test it before they touch the view.
 */
#include "shops/DailySignInRewardView.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/MessageBus.h"
#include "engine/platform/Toast.h"
#include "frame/Buttons/Button_.h"
#include "frame/Events.h"
#include "frame/Services.h"
#include "frame/Utilities/Formatter.h"
#include "frame/ViewManager.h"
#include "frame/Widgets/RewardWindow.h"
#include "frame/Widgets/WidgetParts.h"
#include "server/APICaller.h"
#include "server/DataManager.h"
#include "shops/FurnitureView.h"

namespace {

void SetActive(const engine::Ref<engine::GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}

// receivedAt and inEvent are left out, so two entries that differ only there count as the same
// day.
bool SameDay(const DailySign::Reward& a, const DailySign::Reward& b) {
  return a.dayOfWeek == b.dayOfWeek && a.id == b.id && a.quantity == b.quantity;
}

void ShowRefusal(const std::string& message, const char* fallback) {
  engine::Toast::Show(message.empty() ? std::string(fallback) : message);
}

}  // namespace

// ---------------------------------------------------------------- a day

std::string DayController::GetDayText(int dayOfWeek) {
  static const std::map<int, std::string> kDayMap = {{1, "M"}, {2, "T"}, {3, "W"}, {4, "T"},
                                                     {5, "F"}, {6, "S"}, {7, "S"}};
  // A lookup with find, since the map is const; a day outside 1 to 7 gives an empty text.
  auto it = kDayMap.find(dayOfWeek);
  return it == kDayMap.end() ? std::string() : it->second;
}

// Clears the flags as well as the content, because Press_DayButton tests them and the cell may
// have held a reward before this reload.
void DayController::ShowEmpty() {
  hasReward = false;
  isCurrentDay = false;
  isCollected = false;
  isInEvent = false;
  thisDayData = {};
  SetActive(content, false);
}

// Takes today from the view, so the view's attendanceData must be stored before its cells are
// filled. Without a view today is 0, which matches no day from 1 to 7.
void DayController::Show_TheDayWithData(const DailySign::Reward& reward) {
  DailySignInRewardView* view = dailySignInRewardView.get();
  hasReward = true;
  SetActive(content, true);
  thisDayData = reward;
  const int today = view != nullptr ? view->CurrentDay() : 0;
  isCurrentDay = today == reward.dayOfWeek;
  isCollected = !reward.receivedAt.empty();
  // The optional is tested before it is read; a reward without the field counts as outside the
  // event.
  isInEvent = reward.inEvent.has_value() && *reward.inEvent == 1;

  if (text_Ammount) {
    text_Ammount->SetText(reward.IsShell()
                              ? "+" + Utilities::Formatter::ShortenNumber(static_cast<float>(reward.quantity))
                              : fmt::format("+{}", reward.quantity));
  }
  if (text_Day) text_Day->SetText(GetDayText(reward.dayOfWeek));
  // Today's uncollected day is yellow even during an event, brown is left for the other
  // uncollected event days, and a collected day stays gray.
  engine::Color colour = COLOR_GRAY;
  if (!isCollected && isCurrentDay) colour = COLOR_YELLOW;
  else if (!isCollected && isInEvent) colour = COLOR_BROWN;
  if (text_Day) text_Day->SetColor(colour);
  if (text_Ammount) text_Ammount->SetColor(colour);

  // Collected is tested first: with today = 3, the cell of day 3 has state 1 before the claim and
  // state 0 once receivedAt is filled.
  const int state = isCollected ? 0 : (isCurrentDay ? 1 : 2);
  if (svBackground) {
    svBackground->SetState(state);
    // The children are indexed by state, so their order in the layout must follow the state
    // numbers. A state without a child only goes without the event look.
    const auto looks = svBackground->transform->children();
    if (state < static_cast<int>(looks.size())) {
      if (auto* look = looks[static_cast<std::size_t>(state)]->gameObject->GetComponent<StateView>()) {
        look->SetState(isInEvent ? 1 : 0);
      }
    }
  }
  // With today = 4, an uncollected day 2 gets the mark and day 5 does not. A new user gets no
  // marks.
  SetActive(background_Missed, !isCollected && reward.dayOfWeek < today && !DailySignInRewardView::IsNewUser());
  if (rewardImage) {
    rewardImage->SetColor({1, 1, 1, 1});
    rewardImage->gameObject->SetActive(true);
    rewardImage->sprite = Widgets::PlayerReaders::ItemImage(reward.id, true);
  }
  // Only today's cell decides about the text, so the cells filled after it leave that choice
  // alone.
  if (isCurrentDay && view != nullptr) {
    if (isCollected) view->Show_ComeBackTomorrow_Text();
    else view->Hide_ComeBackTomorrow_Text();
  }
}

// The reward is copied into the callback, so a reload that refills this cell cannot change what is
// claimed. The view checks claiming_ again when the claim starts.
void DayController::Press_DayButton(engine::RectTransform* rect) {
  DailySignInRewardView* view = dailySignInRewardView.get();
  if (!hasReward || !isCurrentDay || isCollected || view == nullptr || view->claiming()) return;
  engine::Ref<DailySignInRewardView> owner(view);
  const DailySign::Reward reward = thisDayData;
  Button_::Press_(rect, [owner, reward] {
    if (owner) owner->ClaimTodaySignInReward(reward);
  });
}

// ---------------------------------------------------------------- the calendar

bool DailySignInRewardView::IsNewUser() {
  DataManager* data = Data();
  return data != nullptr && data->profileData.is_new_user;
}

// Hides what the last showing left behind before asking the server, so old cells are not seen
// while the new answer is on its way.
void DailySignInRewardView::OnStartShowing() {
  BaseView::OnStartShowing();
  SetActive(daysContainer, false);
  if (makeUpWindow) makeUpWindow->SetOnInstantly(false);
  if (rewardWindow) rewardWindow->SetOnInstantly(false);
  Hide_MakeUpSignIn_Button();
  Hide_ComeBackTomorrow_Text();
  HideBackground();
  CurrentDayWasCollected = false;
  claiming_ = false;
  Reload();
}

void DailySignInRewardView::Reload() {
  APICaller* api = Api();
  if (api == nullptr) return;
  engine::Ref<DailySignInRewardView> self(this);
  api->GetListDailySignIn(
      [self](DailySign::AttendanceData data) {
        if (self) self->GetListAttendance_Success(data);
      },
      [](int, const std::string& message) {
        // This text is never empty, so ShowRefusal has no use for the fallback here.
        ShowRefusal("The sign-in calendar could not be loaded: " + message + " Close it and open it again.", "");
      });
}

// The data is stored first because the steps below read it. The come-back text is hidden before
// SetUpDays, since today's cell may turn it on again there.
void DailySignInRewardView::GetListAttendance_Success(const DailySign::AttendanceData& data) {
  attendanceData = data;
  SetActive(daysContainer, true);
  ShowBackground();
  Hide_ComeBackTomorrow_Text();
  HideWindow_Makeup();
  SetUpDays();
  SetCost_ForMakeUpSignIn();
  FurnitureView::OpenTouching();
}

// Pairs cell i with reward i and rebuilds missedDays from scratch. With today = 4 and days 1 and 3
// not received, missedDays becomes {1, 3}, in the server's order and without repeats.
void DailySignInRewardView::SetUpDays() {
  missedDays.clear();
  const std::vector<DailySign::Reward>& rewards = attendanceData.rewards;
  if (rewards.size() > days.size()) {
    engine::Log::Warning(fmt::format("Sign-in calendar: {} rewards for {} days; the last {} are not shown",
                                     rewards.size(), days.size(), rewards.size() - days.size()));
  }
  for (std::size_t i = 0; i < days.size(); ++i) {
    if (!days[i]) continue;
    if (i >= rewards.size()) {
      days[i]->ShowEmpty();
      continue;
    }
    const DailySign::Reward& reward = rewards[i];
    days[i]->Show_TheDayWithData(reward);
    const bool missed = reward.dayOfWeek < CurrentDay() && reward.receivedAt.empty();
    const bool known = std::any_of(missedDays.begin(), missedDays.end(),
                                   [&reward](const DailySign::Reward& r) { return SameDay(r, reward); });
    if (missed && !known) missedDays.push_back(reward);
  }
  if (!IsNewUser()) {
    engine::Log::Info(fmt::format("SetUpDays() missedDayCount: {}", missedDays.size()));
    // The button needs a missed day, a remaining chance and enough pearls; it comes after the
    // cells because showing it hides the come-back text they may have turned on.
    if (!missedDays.empty() && attendanceData.makeUpTimeLeft > 0) {
      DataManager* data = Data();
      const int price = data != nullptr ? data->PearlCostMakeUpSignIn : 0;
      if (data == nullptr || data->pearl < price) {
        SetActive(notEnoughPearlsTxt, true);
        SetActive(btnPurchaseMakeUpByPearls, false);
        return;
      }
      SetActive(notEnoughPearlsTxt, false);
      SetActive(btnPurchaseMakeUpByPearls, true);
      Show_MakeUpSignIn_Button();
      return;
    }
  }
  Hide_MakeUpSignIn_Button();
}

void DailySignInRewardView::ShowBackground() {
  if (!background) return;
  background->gameObject->SetActive(true);
  const int id = attendanceData.backgroundID;
  // Ids 1 to 6 map to states 0 to 5; another id keeps the look the background already has.
  if (id >= 1 && id <= 6) background->SetState(id - 1);
}

void DailySignInRewardView::HideBackground() {
  if (background) background->gameObject->SetActive(false);
}

void DailySignInRewardView::SetCost_ForMakeUpSignIn() {
  DataManager* data = Data();
  if (pearlCostToMakeUpSignIn) {
    pearlCostToMakeUpSignIn->SetText(
        fmt::format("{}{}", data != nullptr ? data->PearlCostMakeUpSignIn : 0, "<sprite name=\"pearl\">"));
  }
}

void DailySignInRewardView::Show_MakeUpSignIn_Button() {
  SetActive(makeUpSignInButton, true);
  SetActive(comeBackTomorrow, false);
}

void DailySignInRewardView::Hide_MakeUpSignIn_Button() { SetActive(makeUpSignInButton, false); }

// The make-up button has precedence: while it is active the text stays hidden.
void DailySignInRewardView::Show_ComeBackTomorrow_Text() {
  if (makeUpSignInButton && makeUpSignInButton->activeSelf()) return;
  SetActive(comeBackTomorrow, true);
}

void DailySignInRewardView::Hide_ComeBackTomorrow_Text() { SetActive(comeBackTomorrow, false); }

void DailySignInRewardView::ShowWindow_Makeup() {
  if (makeUpTimeLeftText) {
    makeUpTimeLeftText->SetText(fmt::format("Purchase chances left: {}", attendanceData.makeUpTimeLeft));
  }
  if (makeUpWindow) makeUpWindow->TurnOn();
}

void DailySignInRewardView::HideWindow_Makeup() {
  if (makeUpWindow) makeUpWindow->TurnOff();
}

// claiming_ is set before the request goes out and cleared by either answer; left set, it would
// block further claims. After a success the calendar is read again, so the cell gets its collected
// state from the server's data.
void DailySignInRewardView::ClaimTodaySignInReward(const DailySign::Reward& reward) {
  APICaller* api = Api();
  if (api == nullptr || claiming_) return;
  claiming_ = true;
  engine::Ref<DailySignInRewardView> self(this);
  api->ClaimRewardDailySignInToday(
      [self, reward] {
        if (!self) return;
        self->claiming_ = false;
        self->ShowReward(reward);
        engine::Messenger::Broadcast(UIEvent::CheckDailySignInReward);
        self->Reload();
      },
      [self](int, const std::string& message) {
        if (self) self->claiming_ = false;
        ShowRefusal(message, "Today's reward could not be collected.");
      });
}

void DailySignInRewardView::ShowReward(const DailySign::Reward& reward) {
  if (rewardWindow) rewardWindow->ShowRewards({RewardItemData(reward.id, reward.rewardName, reward.quantity)});
  Show_ComeBackTomorrow_Text();
  Hide_MakeUpSignIn_Button();
}

void DailySignInRewardView::PressClose_Daily(engine::RectTransform* rect) {
  engine::Ref<DailySignInRewardView> self(this);
  Button_::Press_(rect, [self] {
    if (!self) return;
    if (ViewManager* views = Views()) views->Hide(self.get());
  });
}

void DailySignInRewardView::Press_ButtonMakeUpSignIn(engine::RectTransform* rect) {
  if (attendanceData.makeUpTimeLeft <= 0) return;
  engine::Ref<DailySignInRewardView> self(this);
  Button_::Press_(rect, [self] {
    if (self) self->ShowWindow_Makeup();
  });
}

void DailySignInRewardView::PressBtn_CloseMakeUpWindow(engine::RectTransform* rect) {
  engine::Ref<DailySignInRewardView> self(this);
  Button_::Press_(rect, [self] {
    if (self) self->HideWindow_Makeup();
  });
}

// The conditions are tested at the tap and again in the callback, because a reload may have
// emptied missedDays or another claim may have started in between.
void DailySignInRewardView::Press_PurchaseMakeUp(engine::RectTransform* rect) {
  if (attendanceData.makeUpTimeLeft <= 0 || missedDays.empty() || claiming_) return;
  engine::Ref<DailySignInRewardView> self(this);
  Button_::Press_(rect, [self] {
    if (!self || self->missedDays.empty() || self->claiming_) return;
    APICaller* api = Api();
    if (api == nullptr) return;
    self->HideWindow_Makeup();
    self->claiming_ = true;
    // A copy, since the reload after the claim clears missedDays; front() also relies on the list
    // not being empty, which was tested above.
    const DailySign::Reward earliest = self->missedDays.front();
    api->ClaimRewardDailySignInMissedDay(
        [self, earliest] {
          if (!self) return;
          self->claiming_ = false;
          self->ShowReward(earliest);
          self->Reload();
        },
        [self](int, const std::string& message) {
          if (self) self->claiming_ = false;
          ShowRefusal(message, "The missed day could not be made up.");
        });
  });
}
