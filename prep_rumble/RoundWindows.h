#pragma once
// What follows a round and the pause: the success window (stars, and the
// reward lines the server sends for the round), the fail window (a retry of
// the same round for a mini-game ticket or a rewarded ad, with the offers
// when no ticket is held), the pause window with its quit confirmation, and
// the rewarded ad of the fail window's retry.
#include <functional>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/ui/Text.h"
#include "engine/window/ToggleWindow.h"
#include "minigames/ResultPopups.h"
#include "server/Records/MiniGameRecords.h"

namespace PrepRumble {

class RumbleGameManager;

// One reward line: the frame's reward slot (name, quantity, large picture).
using RumbleRewardUIItem = MiniGame::RewardItem;

class RumbleSuccessWindowController : public engine::Component {
 public:
  engine::Ref<engine::ToggleWindow> thisWindow;
  std::vector<engine::Ref<RumbleRewardUIItem>> rewardUIItems;

  void ShowWindow_Success();
  void HideWindow_Success();
  void SetUpListOfRewards(const std::vector<MiniGameData::RewardAfterPlayingRoundData>& list);
  void HideAllRewardItems();
};

class RumbleFailedWindowController : public engine::Component {
 public:
  engine::Ref<RumbleGameManager> gameManager;
  engine::Ref<engine::ToggleWindow> failedWindow;
  engine::Ref<engine::ToggleWindow> outOfTicketWindow;
  engine::Ref<engine::Text> miniGameTicketTxt;
  engine::Ref<engine::Text> watchAdForTicketTxt;
  engine::Ref<engine::Text> noticeTxt;  // says what went wrong (a refresh or a play the server refused)
  std::vector<engine::Ref<engine::GameObject>> listObjectsOfGetTicketByAd;
  std::vector<engine::Ref<engine::GameObject>> listObjectsOfBuyTicketByIAP;
  engine::Ref<engine::GameObject> canWatchAdPanel;
  engine::Ref<engine::GameObject> canNotWatchAdPanel;
  bool retrying = false;  // a retry's play report is on its way

  void ShowWindow_Failed();
  void HideWindow_Failed();
  void Press_RetryGameByTicket(engine::Transform* rect);
  void Press_RetryGameByWatchingAd(engine::Transform* rect);
  void Press_RetryGameByIAP(engine::Transform* rect);
  void Press_NoWatchAd(engine::Transform* rect);
  void ShowWindow_OutOfTicket();
  void HideWindow_OutOfTicket();
  void ShowListObjectsOfBuyTicketByWatchAd();
  void ShowListObjectsOfBuyTicketByIAP();

 private:
  void RetryReported(const std::string& type);
  // The shift a retry plays again, as its result names it (0: not known).
  int RetriedShift() const;
  void Say(const std::string& message);
};

class RumblePauseMenu : public engine::Component {
 public:
  engine::Ref<engine::ToggleWindow> pauseWindow;
  engine::Ref<engine::ToggleWindow> confirmQuitWindow;

  void ShowMainWindow();
  void HideMainWindow();
  void ShowWindowConfirm(engine::Transform* rect);
  void HideWindowConfirm();
};

class PrepRumbleAdLoader : public engine::Component {
 public:
  std::function<void()> _rewardAfterWatchingAd;
  engine::Ref<engine::GameObject> canWatchAdPanel;
  engine::Ref<engine::GameObject> canNotWatchAdPanel;

  void ShowAd(std::function<void()> grantRewardAfterAd, engine::GameObject* canWatch, engine::GameObject* canNotWatch);
  void GrantReward();
  void FailedToShowAd();
  void OnSkip();

 private:
  void PanelsBack();
};

}  // namespace PrepRumble
