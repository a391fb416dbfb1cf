#pragma once
// The pop-ups every level-based mini-game shares: the ticket pop-up (a
// rewarded ad or a skip-ad ticket for a round while the day's ads last,
// else the premium shop's ticket offer), the win pop-up (submits the stars,
// shows the rewards the server returns), the lose pop-up, the pause pop-up
// and the notice pop-up.
#include <functional>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/window/ToggleWindow.h"
#include "minigames/UIGameManager.h"
#include "server/Records/MiniGameRecords.h"

class SkipAdWindowController;

namespace MiniGame {

// The game's steps a paid round goes through: onStartPlayGame(next) sends the
// round's play request paid by an ad and runs next on its success; onPlayGame
// starts the round.
using PlayStep = std::function<void()>;
using StartPlayStep = std::function<void(PlayStep)>;
// A callback handed to a pop-up in its parameters.
using PopupCallback = std::function<void()>;

class UIPopupBuyTicket : public UIPopupBase {
 public:
  static constexpr const char* kAdsFailed = "Loading ads failed";

  engine::Ref<engine::Button> _btnUseTicket;
  engine::Ref<engine::Button> _btnNoThank;
  engine::Ref<engine::Button> _btnBuyTicket;  // the premium-shop offer
  engine::Ref<SkipAdWindowController> skipAdWindowController;
  engine::Ref<engine::GameObject> canNotWatchAdPanel;
  engine::Ref<engine::GameObject> canWatchAdPanel;
  engine::Ref<engine::Text> dailyLimitWatchAdTxt;
  std::vector<engine::Ref<engine::GameObject>> listObjectsOfGetTicketByAd;
  std::vector<engine::Ref<engine::GameObject>> listObjectsOfBuyTicketByIAP;

  StartPlayStep onStartPlayGame;
  PlayStep onPlayGame;
  int watchAdToGetTicketRemain = 0;

  // param: {StartPlayStep, PlayStep}.
  void Show(const Payload& param) override;
  void ShowWindow_OutOfTicket();
  void ShowGetTicketByWatchAd();
  void ShowPurchaseTicketByIAP();
  void OnNoThank();
  void OnUseTicket();
  void OnBuyTicket();
  void WatchAd();
  void FailedToShowAd();
  void UseSkipAd();
  void GrantReward();

 protected:
  void OnStartUp() override;

 private:
  void PanelsBack();
};

// One reward slot of the win pop-up.
class RewardItem : public engine::Component {
 public:
  MiniGameData::RewardAfterPlayingRoundData rewardData;
  engine::Ref<engine::Image> rewardImage;
  engine::Ref<engine::Text> rewardQuantityTxt;

  void ShowThisItem(const MiniGameData::RewardAfterPlayingRoundData& reward);
  void Hide();
};

class UIPopupWinGame : public UIPopupBase {
 public:
  engine::Ref<engine::Button> _btnReplay;
  engine::Ref<engine::GameObject> leftStar, middleStar, rightStar;
  engine::Ref<engine::TransitionPlayer> leftStarTransition, middleStarTransition, rightStarTransition;
  std::vector<engine::Ref<RewardItem>> rewardUIItems;
  int gameId = 0;

  int gameIdAsInt = 0;
  PopupCallback onContinueClick;

  // param: {stars (int), level record id (int), continue callback}.
  void Show(const Payload& param) override;
  virtual void OnContinueClick();

 protected:
  void OnStartUp() override;

 private:
  engine::Routine PlayStarAnimation(int star);
  static void ShowStar(engine::GameObject* star, engine::TransitionPlayer* transition);
  engine::RoutineHandle starAnimation_;
};

class UIPopupLoseGame : public UIPopupBase {
 public:
  engine::Ref<engine::Button> btnBack;
  PopupCallback onBackClick;

  // param: {back callback} or empty. Pauses the game.
  void Show(const Payload& param) override;
  virtual void OnBackClick();

 protected:
  void OnStartUp() override;
};

class UIPopupPause : public UIPopupBase {
 public:
  engine::Ref<engine::Button> _btnContinue;
  engine::Ref<engine::Button> btnQuit;
  engine::Ref<engine::GameObject> popupConfirmQuit;
  engine::Ref<engine::Button> _btnYes;
  engine::Ref<engine::Button> _btnReturn;
  PopupCallback onYesClick;

  // param: {callback run when the player confirms quitting}. Pauses the game.
  void Show(const Payload& param) override;
  void OnQuitClick();
  void OnReturnClick();
  void OnYesClick();
  void OnContinueClick();

 protected:
  void OnStartUp() override;
};

class UIPopupNoti : public UIPopupBase {
 public:
  engine::Ref<engine::Button> _btnNoti;
  engine::Ref<engine::Text> text;

  // param: {message}.
  void Show(const Payload& param) override;
};

}  // namespace MiniGame
