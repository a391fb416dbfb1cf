#pragma once
// The offline earnings view (40010): the shells the restaurant earned while
// the player was away, offered once the HUD is set up with such earnings
// unclaimed. The player claims them, or doubles them with a rewarded ad or
// a skip-ad ticket. Only the server's answer is credited (a doubled claim's
// answer already holds the doubled amount), and only once it has come.
//
// Every failure leaves the offer usable: a refused or failed claim shows
// why and gives the buttons back; a refused ticket is put back by the
// skip-ad window and the offer comes back too.
#include "engine/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/window/ToggleWindow.h"
#include "frame/Views/BaseView.h"

class RewardWindow;
class SkipAdWindowController;

namespace GameView {

class OfflineEarningsView : public Utilities::UI_Manager_System::BaseView {
 public:
  static constexpr const char* kLoadingAdsFailed = "Loading ads failed";

  engine::Ref<engine::ToggleWindow> mainWindow;
  engine::Ref<RewardWindow> rewardWindow;
  engine::Ref<SkipAdWindowController> skipAdWindowController;
  engine::Ref<engine::Text> shellTxt;
  engine::Ref<engine::Button> claimBtn;
  engine::Ref<engine::Button> claimX2Btn;
  engine::Ref<engine::GameObject> canWatchAdPanel;
  engine::Ref<engine::GameObject> canNotWatchAdPanel;

  ViewId Id() const override { return ViewId::OfflineEarningsView; }
  void Awake() override;
  void Initialize(const ViewParams& params_) override;

  void ClickClaimButton();
  void ClickDoubleButton();
  void WatchAd();
  void UseTicket();
  void GrantReward();
  void FailedToShowAd();
  void OnSkipAd();
  void Press_CloseWithoutClaim();
  static void HideThisView();
  void ClaimOfflineEarning(bool isDouble);

  // A claim is on its way to the server.
  bool claiming() const { return claiming_; }

 private:
  void SetButtonsInteractable(bool on);
  void ShowOffer();
  bool claiming_ = false;
};

}  // namespace GameView
