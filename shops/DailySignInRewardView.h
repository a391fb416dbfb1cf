#pragma once
// The weekly sign-in calendar (40016): seven day cells, Monday to Sunday,
// each with the reward the server offers for that day. Tapping today's cell
// collects today's reward; a player who did not sign up this week may make
// up a missed day of the week for pearls, as many times as the server
// allows. The server owns the calendar; the view shows it, sends the two
// claims and reads it again after each.
//
// A reward is shown only once the server has granted it; a refused claim
// or make-up shows the server's message and leaves the calendar as it was.
// The server sends one reward per day cell: rewards beyond the seven cells
// are not shown (with a warning), and a cell without one stays empty.
#include <map>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/window/ToggleWindow.h"
#include "frame/Views/BaseView.h"
#include "frame/Widgets/StateView.h"
#include "server/Records/DailySignRecords.h"

class RewardWindow;
class DailySignInRewardView;

class DayController : public engine::Component {
 public:
  static constexpr engine::Color COLOR_YELLOW{1.0f, 0.7f, 0.01f, 1.0f};
  static constexpr engine::Color COLOR_GRAY{171.0f / 255.0f, 159.0f / 255.0f, 128.0f / 255.0f, 1.0f};
  static constexpr engine::Color COLOR_BROWN{0.772f, 0.62f, 0.353f, 1.0f};

  engine::Ref<DailySignInRewardView> dailySignInRewardView;
  engine::Ref<StateView> svBackground;  // 0 collected, 1 today, 2 other; each state's own StateView: 1 event
  engine::Ref<engine::GameObject> background_Missed;
  engine::Ref<engine::Text> text_Day;
  engine::Ref<engine::Text> text_Ammount;  // its colour follows the day letter's
  engine::Ref<engine::Image> rewardImage;
  engine::Ref<engine::GameObject> content;  // what a day with a reward shows
  bool isCurrentDay = false;
  bool isCollected = false;
  bool isInEvent = false;
  bool hasReward = false;
  DailySign::Reward thisDayData;

  void Show_TheDayWithData(const DailySign::Reward& reward);
  // No reward for this cell: it shows nothing and takes no tap.
  void ShowEmpty();
  void Press_DayButton(engine::RectTransform* rect);
  static std::string GetDayText(int dayOfWeek);
};

class DailySignInRewardView : public Utilities::UI_Manager_System::BaseView {
 public:
  static constexpr int kDays = 7;

  engine::Ref<RewardWindow> rewardWindow;
  engine::Ref<engine::ToggleWindow> makeUpWindow;
  engine::Ref<engine::GameObject> makeUpSignInButton;
  engine::Ref<engine::Text> makeUpTimeLeftText;
  engine::Ref<engine::GameObject> notEnoughPearlsTxt;
  engine::Ref<engine::GameObject> btnPurchaseMakeUpByPearls;
  engine::Ref<engine::Text> pearlCostToMakeUpSignIn;
  engine::Ref<engine::GameObject> comeBackTomorrow;
  engine::Ref<engine::GameObject> daysContainer;
  std::vector<engine::Ref<DayController>> days;
  engine::Ref<StateView> background;
  std::vector<DailySign::Reward> missedDays;
  DailySign::AttendanceData attendanceData;
  bool CurrentDayWasCollected = false;

  ViewId Id() const override { return ViewId::DailySignReward; }
  void OnStartShowing() override;

  int CurrentDay() const { return attendanceData.currentDayOfWeek; }
  void GetListAttendance_Success(const DailySign::AttendanceData& data);
  void SetUpDays();
  void ShowBackground();
  void HideBackground();
  void SetCost_ForMakeUpSignIn();
  void Show_MakeUpSignIn_Button();
  void Hide_MakeUpSignIn_Button();
  void Show_ComeBackTomorrow_Text();
  void Hide_ComeBackTomorrow_Text();
  void ShowWindow_Makeup();
  void HideWindow_Makeup();
  void ClaimTodaySignInReward(const DailySign::Reward& reward);
  void ShowReward(const DailySign::Reward& reward);
  void PressClose_Daily(engine::RectTransform* rect);
  void Press_ButtonMakeUpSignIn(engine::RectTransform* rect);
  void PressBtn_CloseMakeUpWindow(engine::RectTransform* rect);
  void Press_PurchaseMakeUp(engine::RectTransform* rect);

  // A claim or make-up is waiting for the server's answer.
  bool claiming() const { return claiming_; }
  // Whether the player signed up this week (no missed days then).
  static bool IsNewUser();

 private:
  void Reload();
  bool claiming_ = false;
};
