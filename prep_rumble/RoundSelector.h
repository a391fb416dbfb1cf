#pragma once
// The round selector: the first screen of the scene and the one the player
// comes back to after every round. It lists the shifts the server knows with
// their lock state and best stars, shows the tickets and the day's ad plays,
// and starts a round paid by a mini-game ticket, a rewarded ad or a skip-ad
// ticket spent instead of the ad; before a round whose tutorial has not been
// seen it plays that tutorial first. It opens the star rewards, the premium
// shop on its ticket page, and leads back to the restaurant.
#include <functional>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/window/ToggleWindow.h"
#include "server/Records/MiniGameRecords.h"

class SkipAdWindowController;

namespace PrepRumble {

class RumbleGameManager;
class TutorialUIManager;
class Rumble_RewardByStarScroller;
class RoundManager;

struct RoundSelectorItem {
  int roundIDStartsFrom1 = 0;
  int star = 0;
  bool isUnlocked = false;
};

class RumbleRoundSelector;

class RoundSelectorItemCellView : public engine::Component {
 public:
  engine::Ref<RumbleRoundSelector> roundSelector;
  int roundIDStartsFrom0 = 0;
  bool isUnlocked = false;
  engine::Ref<engine::Text> roundNameTxt;
  engine::Ref<engine::Image> starCountImage;
  std::string zeroStarSprite, oneStarSprite, twoStarsSprite, threeStarsSprite;
  engine::Ref<engine::Image> roundUnlockStateImage;
  std::string roundIsUnlockedSprite, roundIsLockedSprite;
  engine::Ref<engine::Image> backdropImage;
  engine::Ref<engine::GameObject> lockGroup;
  engine::Ref<engine::Button> button;

  void Awake() override;
  void SetData(RumbleRoundSelector* selector, int roundIDStartsFrom1, int starCount, bool isUnlock);
  void Press_Round(engine::Transform* rect);
};

class RumbleRoundSelectorScroller : public engine::Component, public engine::IRecyclingListDelegate {
 public:
  static constexpr const char* kCellPrefab = "PrepRumbleRoundCell";

  engine::Ref<engine::RecyclingListView> scroller;
  engine::Ref<RumbleRoundSelector> roundSelector;
  std::string cellViewPrefab = kCellPrefab;
  float cellWidth = 300.0f;
  std::vector<RoundSelectorItem> _rounds;

  void InitScroller(const std::vector<RoundSelectorItem>& rounds);
  int GetNumberOfCells(engine::RecyclingListView& list) override;
  float GetCellViewSize(engine::RecyclingListView& list, int dataIndex) override;
  engine::GameObject* GetCellView(engine::RecyclingListView& list, int dataIndex, int cellIndex) override;
};

class RumbleRoundSelector : public engine::Component {
 public:
  engine::Ref<RumbleGameManager> gameManager;
  engine::Ref<engine::ToggleWindow> window;
  engine::Ref<engine::ToggleWindow> starRewardWindow;
  engine::Ref<engine::ToggleWindow> playMinusTicketWindow;
  engine::Ref<engine::ToggleWindow> outOfTicketWindow;
  engine::Ref<engine::Text> miniGameTicketTxt;
  engine::Ref<engine::Text> roundTxtInPlayMinusTicketWindow;
  engine::Ref<SkipAdWindowController> skipAdWindowController;
  engine::Ref<engine::Text> dailyLimitWatchAdTxt;
  engine::Ref<engine::Text> totalRewardStarsTxt;
  engine::Ref<RumbleRoundSelectorScroller> rumbleRoundScroller;
  int watchAdToGetTicketRemain = 0;
  std::vector<engine::Ref<engine::GameObject>> listObjectsOfGetTicketByAd;
  std::vector<engine::Ref<engine::GameObject>> listObjectsOfBuyTicketByIAP;
  int latestRoundID = 0;
  int selectingRoundIdStartsFrom0 = 0;
  std::vector<RoundSelectorItem> rounds;
  engine::Ref<engine::GameObject> canWatchAdPanel;
  engine::Ref<engine::GameObject> canNotWatchAdPanel;
  engine::Ref<TutorialUIManager> tutorialUIManager;
  engine::Ref<Rumble_RewardByStarScroller> rewardByStarScroller;
  engine::Ref<engine::GameObject> redDotCanClaimReward;
  std::vector<RewardByStarData> listOfRewardByStar;
  bool isPlayingTutorial = false;
  engine::Ref<engine::GameObject> TutorialShiftHand;
  engine::Ref<engine::Image> _imgBackgroundMinusTicket;
  engine::Ref<RoundManager> roundManager;
  // Shown when the round list could not be loaded: says so and offers a retry.
  engine::Ref<engine::GameObject> listFailedGroup;
  engine::Ref<engine::Text> listFailedTxt;
  bool paying = false;  // a play report (or an ad) for the chosen shift is under way

  void Awake() override;
  void OnEnable() override;

  void ShowRoundSelectorWindow();
  void HideAllWindows();
  void HideWindow_ExceptMain();
  void ShowWindow_PlayMinusTicket(int roundIdStartsFrom0);
  void ShowWindow_OutOfTicket(int roundIdStartsFrom0);
  void Press_PlayGameAndMinusTicket(engine::Transform* rect);
  void HidePlayMinusWindow(engine::Transform* rect);
  void Press_PurchaseTicketByAd(engine::Transform* rect);
  void Press_PurchaseTicketByIAP(engine::Transform* rect);
  void HideWindow_OutOfTicket(engine::Transform* rect);
  void ShowStarRewardWindow(engine::Transform* rect);
  void HideStarRewardWindow(engine::Transform* rect);
  void Press_BackToRestaurant(engine::Transform* rect);

  void CheckTutorial(std::function<void()> callback);
  void StartPlayingGameByTicket();
  void StartPlayingGameByAd();
  void StartPlayingGameCore();
  static void DecreaseTicket();
  void TutorialSetTicket();

  void WatchAd();
  void UseTicket();
  void GrantReward();
  void FailedToShowAd();
  void OnSkipAd();

  void ShowViewLoadingToRumbleMiniGame(bool introPlayed);
  void ScrollToLatestRound();
  void Clear_ListOfRounds() { rounds.clear(); }
  void ShowGetTicketByWatchAd();
  void ShowPurchaseTicketByIAP();
  static void ReturnToRestaurant();

  void CallApi_PrepRumble_GetListStarRewards();
  void RewardReceive_UpdateClaimAt(int rwUserMiniGameRewardID);
  void RefreshRedDot();

  // Whether the round's tutorial has been seen (rounds without one count as seen).
  static bool TutorialSeen(int round);

 private:
  void RefreshTicketText();
  // Reports the play of the chosen shift, paid with `type`; `started` runs on
  // the server's yes. A refusal says why and leaves the screen usable.
  void ReportPlay(const std::string& type, std::function<void()> started);
  void PlayRefused(const std::string& message);
  bool IntroBlocksButtons() const;
};

}  // namespace PrepRumble
