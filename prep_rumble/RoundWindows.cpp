/*
 * Opens and closes the result and pause windows, and takes a retry from button press to restarted
 * round. The ticket and ad buttons meet in RetryReported, which reports the play and calls the
 * game manager's DoRetryGame from the success reply, so a refused play leaves the round unstarted.
 * The ad button goes through PrepRumbleAdLoader first, which stores a callback in ShowAd and runs
 * it from GrantReward. Ticket and ad counts come from the shared DataManager, which
 * ShowWindow_Failed asks the server to refresh. Callbacks of the fail and pause windows hold a Ref
 * to their component and test it before use.
 */
#include "prep_rumble/RoundWindows.h"

#include <fmt/format.h>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "frame/Buttons/Button_.h"
#include "frame/Services.h"
#include "prep_rumble/RewardedAd.h"
#include "prep_rumble/RoundSelector.h"
#include "prep_rumble/RumbleGameManager.h"
#include "prep_rumble/WindowParts.h"
#include "server/APICaller.h"
#include "server/DataManager.h"
#include "server/Records/MiniGameRecords.h"
#include "ads/AdsManager.h"

namespace PrepRumble {

namespace {

using parts::DevLog;
using parts::SetAll;
using parts::TurnOff;
using parts::TurnOn;

}  // namespace

// ---------------------------------------------------------------- success window

void RumbleSuccessWindowController::ShowWindow_Success() { TurnOn(thisWindow); }

void RumbleSuccessWindowController::HideWindow_Success() { TurnOff(thisWindow); }

// Hides the slots first, so a shorter list leaves no reward from an earlier round on screen. The
// shorter of list and slots sets the limit: five rewards with three slots show the first three. An
// empty slot reference is skipped together with the reward at its index, which does not move on to
// the next slot.
void RumbleSuccessWindowController::SetUpListOfRewards(
    const std::vector<MiniGameData::RewardAfterPlayingRoundData>& list) {
  HideAllRewardItems();
  for (std::size_t i = 0; i < list.size() && i < rewardUIItems.size(); ++i) {
    DevLog(fmt::format("SetUpListOfRewards() | rewardData.name: {0}, x {1}", list[i].rewardName, list[i].quantity));
    if (rewardUIItems[i]) rewardUIItems[i]->ShowThisItem(list[i]);
  }
}

void RumbleSuccessWindowController::HideAllRewardItems() {
  for (const auto& slot : rewardUIItems) {
    if (slot) slot->Hide();
  }
}

// ---------------------------------------------------------------- fail window

void RumbleFailedWindowController::Say(const std::string& message) {
  // An empty message also deactivates the label's object, so Say("") clears an old notice and
  // takes it off the window.
  if (noticeTxt) {
    noticeTxt->SetText(message);
    noticeTxt->gameObject->SetActive(!message.empty());
  }
}

// Resets the notice, the offers window and the retrying flag, then opens the window from the
// server's reply so that the count it shows is fresh. Without an API caller it opens at once.
void RumbleFailedWindowController::ShowWindow_Failed() {
  HideWindow_OutOfTicket();
  Say("");
  retrying = false;
  APICaller* api = Api();
  engine::Ref<RumbleFailedWindowController> self(this);
  auto open = [self] {
    if (!self) return;
    DataManager* data = Data();
    const int tickets = data != nullptr ? data->miniGameTicket : 0;
    // Without a DataManager the text falls back to "0/1".
    const int max = data != nullptr ? data->GetMaxMiniGameTicket() : 1;
    if (self->miniGameTicketTxt) self->miniGameTicketTxt->SetText(fmt::format("{0}/{1}", tickets, max));
    TurnOn(self->failedWindow);
  };
  if (api == nullptr) {
    open();
    return;
  }
  api->CallProfileToGetMiniGameTicket(open, [self, open](int, const std::string& message) {
    // The window opens all the same, with the counts last known.
    open();
    if (self) self->Say("Your tickets could not be checked (" + message + "). Try again in a moment.");
  });
}

void RumbleFailedWindowController::HideWindow_Failed() { TurnOff(failedWindow); }

// The common end of ticket and ad retries; type tells the server how the play is paid. While one
// report is on its way, retrying turns further calls away, so two quick presses send a single
// report. Both replies clear the flag, otherwise a refusal would block the next attempt.
void RumbleFailedWindowController::RetryReported(const std::string& type) {
  APICaller* api = Api();
  if (api == nullptr || retrying) return;
  retrying = true;
  Say("");
  engine::Ref<RumbleFailedWindowController> self(this);
  api->PlayMiniGame(
      kPrepRumbleGameId, type,
      [self] {
        if (!self) return;
        self->retrying = false;
        if (self->gameManager) self->gameManager->DoRetryGame();
      },
      [self](int, const std::string& message) {
        if (!self) return;
        self->retrying = false;
        self->Say("The shift could not start: " + message);
      },
      -1, RetriedShift());
}

// The selector counts from 0 and the result from 1, so a selected index of 4 gives shift 5. Since
// real shifts start at 1, 0 is free to mean that no manager or selector is set.
int RumbleFailedWindowController::RetriedShift() const {
  const RumbleRoundSelector* selector = gameManager ? gameManager->roundSelector.get() : nullptr;
  return selector != nullptr ? selector->selectingRoundIdStartsFrom0 + 1 : 0;
}

void RumbleFailedWindowController::Press_RetryGameByTicket(engine::Transform* rect) {
  DataManager* data = Data();
  const int tickets = data != nullptr ? data->miniGameTicket : 0;
  const int adsLeft = data != nullptr ? data->watchAdForMnGameTicketRemain : 0;
  DevLog(fmt::format("Press_RetryGameByTicket(), miniGameTicket = {0} | watchAdToGetTicketRemain = {1}", tickets,
                     adsLeft));
  engine::Ref<RumbleFailedWindowController> self(this);
  Button_::Press_(rect, [self] {
    if (!self) return;
    // The counts are read again here, so the choice rests on their values when the callback runs
    // and not on those logged above.
    DataManager* data = Data();
    const int tickets = data != nullptr ? data->miniGameTicket : 0;
    if (tickets >= 1) {
      self->RetryReported(PlayMiniGameType::TYPE_MINI_GAME_TICKET);
      return;
    }
    const int adsLeft = data != nullptr ? data->watchAdForMnGameTicketRemain : 0;
    const int max = data != nullptr ? data->GetMaxWatchAdForMiniGameTicket() : 1;
    if (self->watchAdForTicketTxt) self->watchAdForTicketTxt->SetText(fmt::format("{0}/{1}", adsLeft, max));
    // With no ticket held, the ads left decide the offer: 2 left shows the ad objects, 0 shows the
    // purchase objects. The lists are switched before the window opens.
    if (adsLeft <= 0) {
      self->ShowListObjectsOfBuyTicketByIAP();
    } else {
      self->ShowListObjectsOfBuyTicketByWatchAd();
    }
    self->ShowWindow_OutOfTicket();
  });
}

void RumbleFailedWindowController::Press_RetryGameByWatchingAd(engine::Transform* rect) {
  engine::Ref<RumbleFailedWindowController> self(this);
  Button_::Press_(rect, [self] {
    if (!self || !self->gameManager || !self->gameManager->adLoader) return;
    // The retry is handed over as a callback, so it is reported with the ad type once the loader
    // grants the reward.
    self->gameManager->adLoader->ShowAd(
        [self] {
          if (self) self->RetryReported(PlayMiniGameType::TYPE_AD);
        },
        self->canWatchAdPanel.get(), self->canNotWatchAdPanel.get());
  });
}

void RumbleFailedWindowController::Press_RetryGameByIAP(engine::Transform* rect) {
  Button_::Press_(rect, [] { DevLog("Press_RetryGameByIAP"); });
}

void RumbleFailedWindowController::Press_NoWatchAd(engine::Transform*) { HideWindow_OutOfTicket(); }

void RumbleFailedWindowController::ShowWindow_OutOfTicket() { TurnOn(outOfTicketWindow); }

void RumbleFailedWindowController::HideWindow_OutOfTicket() { TurnOff(outOfTicketWindow); }

// This and its counterpart below set both lists, so the two offers are not shown side by side
// whichever was shown before.
void RumbleFailedWindowController::ShowListObjectsOfBuyTicketByWatchAd() {
  SetAll(listObjectsOfGetTicketByAd, true);
  SetAll(listObjectsOfBuyTicketByIAP, false);
}

void RumbleFailedWindowController::ShowListObjectsOfBuyTicketByIAP() {
  SetAll(listObjectsOfGetTicketByAd, false);
  SetAll(listObjectsOfBuyTicketByIAP, true);
}

// ---------------------------------------------------------------- pause

void RumblePauseMenu::ShowMainWindow() {
  // A quit confirmation left open earlier is closed first, so the pause starts from its main
  // window.
  TurnOff(confirmQuitWindow);
  TurnOn(pauseWindow);
}

void RumblePauseMenu::HideMainWindow() {
  TurnOff(pauseWindow);
  TurnOff(confirmQuitWindow);
}

void RumblePauseMenu::ShowWindowConfirm(engine::Transform* rect) {
  engine::Ref<RumblePauseMenu> self(this);
  Button_::Press_(rect, [self] {
    if (self) TurnOn(self->confirmQuitWindow);
  });
}

void RumblePauseMenu::HideWindowConfirm() { TurnOff(confirmQuitWindow); }

// ---------------------------------------------------------------- the retry's ad

void PrepRumbleAdLoader::ShowAd(std::function<void()> grantRewardAfterAd, engine::GameObject* canWatch,
                                engine::GameObject* canNotWatch) {
  // Panels and callback are stored before the ad is requested, because GrantReward and PanelsBack
  // read them from these fields. The "cannot watch" panel stands in for the other until an outcome
  // calls PanelsBack.
  canWatchAdPanel = canWatch;
  canNotWatchAdPanel = canNotWatch;
  _rewardAfterWatchingAd = std::move(grantRewardAfterAd);
  if (canNotWatchAdPanel) canNotWatchAdPanel->SetActive(true);
  if (canWatchAdPanel) canWatchAdPanel->SetActive(false);
  PlayRewardedAd(this, &PrepRumbleAdLoader::GrantReward, &PrepRumbleAdLoader::FailedToShowAd, &PrepRumbleAdLoader::OnSkip);
}

void PrepRumbleAdLoader::PanelsBack() {
  if (canNotWatchAdPanel) canNotWatchAdPanel->SetActive(false);
  if (canWatchAdPanel) canWatchAdPanel->SetActive(true);
}

void PrepRumbleAdLoader::GrantReward() {
  PanelsBack();
  // The callback is moved out and the field cleared before it runs, so a second grant finds
  // nothing to run and an action that calls ShowAd again keeps its new callback. The explicit
  // nullptr is needed because a moved-from std::function has an unspecified state.
  std::function<void()> action = std::move(_rewardAfterWatchingAd);
  _rewardAfterWatchingAd = nullptr;
  if (action) {
    action();
  } else {
    engine::Log::Info("--- rewardAfterWatchingAd action = null ---");
  }
}

// Puts the panels back without running the stored callback, so a failed ad starts no retry.
void PrepRumbleAdLoader::FailedToShowAd() { PanelsBack(); }

void PrepRumbleAdLoader::OnSkip() {
  engine::Log::Info("PrepRumbleAdLoader ... SkipAd");
  PanelsBack();
}

}  // namespace PrepRumble
