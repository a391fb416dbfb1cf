/*
 * Runs the shift picker from the list to the start of a round. A press on an unlocked cell stores
 * the chosen shift and opens either the spend-a-ticket window or the out-of-ticket window,
 * depending on the ticket count. Starting by ticket or by ad then passes through CheckTutorial,
 * which may put a tutorial first, and ReportPlay, which needs the server's acceptance before the
 * windows close and the board starts. The chosen shift, the tutorial flag and the paying flag are
 * shared by these steps, so the shift must be set before any of them runs. Callbacks hold an
 * engine::Ref and test it, because the selector may be gone when an answer arrives.
 */
#include "prep_rumble/RoundSelector.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/MessageBus.h"
#include "engine/platform/Toast.h"
#include "engine/ui/ScrollRect.h"
#include "frame/Buttons/Button_.h"
#include "frame/DDOL.h"
#include "frame/Events.h"
#include "frame/IntroState.h"
#include "frame/Services.h"
#include "frame/TutorialTargets.h"
#include "frame/ViewManager.h"
#include "prep_rumble/InRoundTutorial.h"
#include "prep_rumble/LoadingRumbleGame.h"
#include "prep_rumble/Orders.h"
#include "prep_rumble/RewardedAd.h"
#include "prep_rumble/RumbleGameManager.h"
#include "prep_rumble/WindowParts.h"
#include "prep_rumble/RumbleUIManager.h"
#include "prep_rumble/StarRewards.h"
#include "server/APICaller.h"
#include "server/DataManager.h"
#include "server/Records/PremiumShopRecords.h"
#include "server/Saver.h"
#include "ads/AdsManager.h"
#include "missions/MissionEventHandler.h"
#include "shops/PremiumShopView.h"
#include "ads/SkipAdWindowController.h"

namespace PrepRumble {

namespace {

constexpr const char* kFirstShiftTarget = "[tutorial-view] [button] Select Level 1 (OLD)";
constexpr const char* kAdsFailed = "Loading ads failed";

using parts::DevLog;
using parts::SetAll;
using parts::TurnOff;
using parts::TurnOn;

}  // namespace

// ---------------------------------------------------------------- a shift's cell

void RoundSelectorItemCellView::Awake() {
  // The listener also captures a Ref, so a press that reaches a destroyed cell does nothing.
  if (!button) return;
  engine::Ref<RoundSelectorItemCellView> self(this);
  button->onClick.AddListener(this, [self] {
    if (self) self->Press_Round(self->transform);
  });
}

// Fills a cell for one shift. Cells are recycled by the list, so the locked and unlocked branches
// must each set the lock group, the stars, the backdrop and the state image; a part left out of
// one branch would keep the look of the cell's previous shift.
void RoundSelectorItemCellView::SetData(RumbleRoundSelector* selector, int roundIDStartsFrom1, int starCount,
                                        bool isUnlock) {
  roundSelector = selector;
  // The list counts shifts from 1, while the backdrop lookup and the selector's windows count from
  // 0: shift 5 is stored as 4 and still titled "Shift 5".
  roundIDStartsFrom0 = roundIDStartsFrom1 - 1;
  isUnlocked = isUnlock;
  if (roundNameTxt) roundNameTxt->SetText(fmt::format("Shift {0}", roundIDStartsFrom1));
  if (!isUnlock) {
    if (roundUnlockStateImage) roundUnlockStateImage->sprite = roundIsLockedSprite;
    if (lockGroup) lockGroup->SetActive(true);
    if (starCountImage) starCountImage->gameObject->SetActive(false);
    if (backdropImage) backdropImage->gameObject->SetActive(false);
    return;
  }
  if (starCountImage) {
    const std::string* sprites[] = {&zeroStarSprite, &oneStarSprite, &twoStarsSprite, &threeStarsSprite};
    // The star count indexes the four sprites directly, so the range test guards the array: 2
    // picks twoStarsSprite, while 4 or -1 leaves the present sprite alone.
    if (starCount >= 0 && starCount <= 3) starCountImage->sprite = *sprites[starCount];
    starCountImage->gameObject->SetActive(true);
  }
  if (backdropImage) {
    backdropImage->gameObject->SetActive(true);
    if (selector != nullptr && selector->roundManager) {
      backdropImage->sprite = selector->roundManager->getBackgroundByRound(roundIDStartsFrom0, true);
    }
  }
  if (lockGroup) lockGroup->SetActive(false);
  if (roundUnlockStateImage) roundUnlockStateImage->sprite = roundIsUnlockedSprite;
}

void RoundSelectorItemCellView::Press_Round(engine::Transform* rect) {
  // Locked cells are turned away before Button_ is involved, so they cause no press handling at
  // all.
  if (!isUnlocked) return;
  engine::Ref<RoundSelectorItemCellView> self(this);
  Button_::Press_(rect, [self] {
    if (!self || !self->roundSelector) return;
    DataManager* data = Data();
    // The count is read at the moment of the press, not when the cell was filled, so a ticket
    // spent since then is taken into account. Missing data counts as having no ticket.
    if (data == nullptr || data->miniGameTicket <= 0) {
      self->roundSelector->ShowWindow_OutOfTicket(self->roundIDStartsFrom0);
    } else {
      self->roundSelector->ShowWindow_PlayMinusTicket(self->roundIDStartsFrom0);
    }
  });
}

// ---------------------------------------------------------------- the list

void RumbleRoundSelectorScroller::InitScroller(const std::vector<RoundSelectorItem>& rounds) {
  // The list is copied before the reload because the delegate methods below read _rounds while the
  // cells are being built. An empty list is valid and clears the screen, which the failed load
  // relies on.
  _rounds = rounds;
  if (!scroller) return;
  scroller->ClearAll();
  scroller->SetDelegate(this, this);
  scroller->ReloadData();
}

int RumbleRoundSelectorScroller::GetNumberOfCells(engine::RecyclingListView&) {
  return static_cast<int>(_rounds.size());
}

float RumbleRoundSelectorScroller::GetCellViewSize(engine::RecyclingListView&, int) { return cellWidth; }

engine::GameObject* RumbleRoundSelectorScroller::GetCellView(engine::RecyclingListView& list, int dataIndex, int) {
  engine::GameObject* go = list.GetCellView(cellViewPrefab);
  // An index outside the list returns the cell unfilled. The null and negative tests come first
  // because the cast to size_t would turn -1 into a huge number.
  if (go == nullptr || dataIndex < 0 || static_cast<std::size_t>(dataIndex) >= _rounds.size()) return go;
  const RoundSelectorItem& round = _rounds[static_cast<std::size_t>(dataIndex)];
  if (auto* cell = go->GetComponent<RoundSelectorItemCellView>()) {
    cell->SetData(roundSelector.get(), round.roundIDStartsFrom1, round.star, round.isUnlocked);
  }
  // The first shift's cell takes the tutorial's target name and is registered again each time it
  // is filled, since a reload or scrolling can put a different object in this place.
  if (dataIndex == 0) {
    go->name = kFirstShiftTarget;
    DDOL* ddol = DDOL::Instance();
    if (ddol != nullptr && ddol->viewTutorialMappingController) ddol->viewTutorialMappingController->AddMapper(go);
  }
  return go;
}

// ---------------------------------------------------------------- the selector

void RumbleRoundSelector::Awake() {
  // The windows start closed whatever state the scene was built in. The milestones are fetched
  // once here, separately from the shift list, which is fetched at each opening.
  TurnOff(starRewardWindow);
  TurnOff(playMinusTicketWindow);
  TurnOff(outOfTicketWindow);
  if (listFailedGroup) listFailedGroup->SetActive(false);
  CallApi_PrepRumble_GetListStarRewards();
}

void RumbleRoundSelector::OnEnable() {
  DataManager* data = Data();
  // While the first tutorial is due, the hand is shown and sideways scrolling is locked, which
  // keeps the list from being dragged away. Press_PlayGameAndMinusTicket undoes both.
  const bool firstTutorialDue = data != nullptr && data->profileData.HaveToShowTutorialLv2_MiniGame();
  if (TutorialShiftHand) TutorialShiftHand->SetActive(firstTutorialDue);
  if (rumbleRoundScroller && rumbleRoundScroller->scroller && rumbleRoundScroller->scroller->scrollRect) {
    rumbleRoundScroller->scroller->scrollRect->horizontal = !firstTutorialDue;
  }
  if (skipAdWindowController) skipAdWindowController->HideSkipAdWindow();
}

// True while the mini-game intro is the current one. The star reward and back buttons ask this
// first, so the player can't wander off in the middle of it.
bool RumbleRoundSelector::IntroBlocksButtons() const {
  DDOL* ddol = DDOL::Instance();
  return ddol != nullptr && ddol->IntroController && ddol->IntroController->currentIntroId() == ViewId::Tutorial_MiniGame;
}

// Writes the count as held over maximum, such as "3/5". Without data the old text stays.
void RumbleRoundSelector::RefreshTicketText() {
  DataManager* data = Data();
  if (miniGameTicketTxt && data != nullptr) {
    miniGameTicketTxt->SetText(fmt::format("{0}/{1}", data->miniGameTicket, data->GetMaxMiniGameTicket()));
  }
}

// Opens the list with fresh data. The ticket profile and the level list are requested
// independently and may answer in either order; the window waits only for the level list, whether
// that succeeds or fails.
void RumbleRoundSelector::ShowRoundSelectorWindow() {
  Clear_ListOfRounds();
  if (listFailedGroup) listFailedGroup->SetActive(false);
  APICaller* api = Api();
  // With no server access the window still opens, with no shifts requested, so the player is not
  // left without a screen.
  if (api == nullptr) {
    TurnOn(window);
    return;
  }
  engine::Ref<RumbleRoundSelector> self(this);
  api->CallProfileToGetMiniGameTicket([self] {
    if (!self) return;
    self->RefreshTicketText();
    DataManager* data = Data();
    if (self->dailyLimitWatchAdTxt && data != nullptr) {
      self->dailyLimitWatchAdTxt->SetText(fmt::format("Daily Limit: {0}/{1}", data->watchAdForMnGameTicketRemain,
                                                      data->GetMaxWatchAdForMiniGameTicket()));
    }
  });
  api->GetListLevel(
      kPrepRumbleGameId,
      [self](MiniGameData::GameLevelData answer) {
        if (!self) return;
        if (self->redDotCanClaimReward) self->redDotCanClaimReward->SetActive(answer.hasReward);
        if (self->totalRewardStarsTxt) self->totalRewardStarsTxt->SetText(fmt::format("{0}", answer.totalStars));
        self->latestRoundID = answer.currentLevel;
        self->rounds.clear();
        for (const MiniGameData::GameLevelInfo& level : answer.levels) {
          // Shifts up to and including the current level are open. With a current level of 3,
          // shifts 1 to 3 are unlocked with their own stars, and shift 4 is locked and given 0
          // stars whatever the answer says.
          const bool unlocked = level.level <= self->latestRoundID;
          self->rounds.push_back({level.level, unlocked ? level.star : 0, unlocked});
        }
        if (self->rumbleRoundScroller) self->rumbleRoundScroller->InitScroller(self->rounds);
        // Must follow InitScroller, since the jump is to an index in the list just loaded.
        self->ScrollToLatestRound();
        TurnOn(self->window);
      },
      [self](int, const std::string& message) {
        // The screen opens all the same, saying what failed, with a retry.
        if (!self) return;
        if (self->rumbleRoundScroller) self->rumbleRoundScroller->InitScroller({});
        if (self->listFailedTxt) self->listFailedTxt->SetText("The shifts could not be loaded: " + message);
        if (self->listFailedGroup) self->listFailedGroup->SetActive(true);
        TurnOn(self->window);
      });
}

// Searches by shift number rather than computing an index, so the list need not begin at 1 or be
// without gaps. If the latest shift is not in the list, the scroll position is left alone.
void RumbleRoundSelector::ScrollToLatestRound() {
  if (!rumbleRoundScroller || !rumbleRoundScroller->scroller) return;
  for (std::size_t i = 0; i < rounds.size(); ++i) {
    if (rounds[i].roundIDStartsFrom1 == latestRoundID) {
      rumbleRoundScroller->scroller->JumpToDataIndex(static_cast<int>(i), 0.5f, 0.5f);
      return;
    }
  }
}

void RumbleRoundSelector::HideAllWindows() {
  TurnOff(window);
  HideWindow_ExceptMain();
}

void RumbleRoundSelector::HideWindow_ExceptMain() {
  TurnOff(starRewardWindow);
  TurnOff(playMinusTicketWindow);
  TurnOff(outOfTicketWindow);
}

void RumbleRoundSelector::ShowWindow_PlayMinusTicket(int roundIdStartsFrom0) {
  // Stored for the later steps: CheckTutorial and ReportPlay take no shift argument and read this
  // field, adding 1 to get the server's numbering.
  selectingRoundIdStartsFrom0 = roundIdStartsFrom0;
  if (roundTxtInPlayMinusTicketWindow) {
    roundTxtInPlayMinusTicketWindow->SetText(fmt::format("Shift {0}", roundIdStartsFrom0 + 1));
  }
  if (_imgBackgroundMinusTicket && roundManager) {
    _imgBackgroundMinusTicket->sprite = roundManager->getBackgroundByRound(roundIdStartsFrom0, true);
  }
  TurnOn(playMinusTicketWindow);
}

void RumbleRoundSelector::HidePlayMinusWindow(engine::Transform* rect) {
  engine::Ref<RumbleRoundSelector> self(this);
  Button_::Press_(rect, [self] {
    if (self) TurnOff(self->playMinusTicketWindow);
  });
}

// Offers an ad while the daily allowance lasts, and the shop otherwise. The allowance is copied
// when the window opens; without data it is 0, which leads to the shop.
void RumbleRoundSelector::ShowWindow_OutOfTicket(int roundIdStartsFrom0) {
  selectingRoundIdStartsFrom0 = roundIdStartsFrom0;
  DataManager* data = Data();
  watchAdToGetTicketRemain = data != nullptr ? data->watchAdForMnGameTicketRemain : 0;
  if (watchAdToGetTicketRemain != 0) {
    ShowGetTicketByWatchAd();
  } else {
    ShowPurchaseTicketByIAP();
  }
  TurnOn(outOfTicketWindow);
}

// The two offers share one window, so each of these methods shows its own objects and hides the
// other's.
void RumbleRoundSelector::ShowGetTicketByWatchAd() {
  SetAll(listObjectsOfGetTicketByAd, true);
  SetAll(listObjectsOfBuyTicketByIAP, false);
}

void RumbleRoundSelector::ShowPurchaseTicketByIAP() {
  SetAll(listObjectsOfGetTicketByAd, false);
  SetAll(listObjectsOfBuyTicketByIAP, true);
}

void RumbleRoundSelector::HideWindow_OutOfTicket(engine::Transform* rect) {
  engine::Ref<RumbleRoundSelector> self(this);
  Button_::Press_(rect, [self] {
    if (self) TurnOff(self->outOfTicketWindow);
  });
}

// ---------------------------------------------------------------- paying

void RumbleRoundSelector::ReportPlay(const std::string& type, std::function<void()> started) {
  APICaller* api = Api();
  if (api == nullptr) {
    PlayRefused("there is no connection to the game server");
    return;
  }
  // Only one report may be open at a time, so a second press can't pay twice. Both answers clear
  // the flag before they go on; leaving it set would block every later attempt.
  if (paying) return;
  paying = true;
  engine::Ref<RumbleRoundSelector> self(this);
  api->PlayMiniGame(
      kPrepRumbleGameId, type,
      [self, started = std::move(started)] {
        if (!self) return;
        self->paying = false;
        if (started) started();
      },
      [self](int, const std::string& message) {
        if (!self) return;
        self->paying = false;
        self->PlayRefused(message);
      },
      -1, selectingRoundIdStartsFrom0 + 1);
}

void RumbleRoundSelector::PlayRefused(const std::string& message) {
  engine::Toast::Show("The shift could not start: " + message);
  if (!isPlayingTutorial) return;  // the windows are still there to try again
  // After a tutorial the board is empty: back to the list.
  isPlayingTutorial = false;
  // The flag is cleared before the list is shown again, so the next attempt starts from a clean
  // state and CheckTutorial decides afresh whether a tutorial is due.
  if (tutorialUIManager) tutorialUIManager->EndTutorial();
  ShowRoundSelectorWindow();
}

void RumbleRoundSelector::Press_PlayGameAndMinusTicket(engine::Transform* rect) {
  engine::Ref<RumbleRoundSelector> self(this);
  Button_::Press_(rect, [self] {
    // The paying test is made here as well as in ReportPlay, because CheckTutorial comes in
    // between and could otherwise start a tutorial while an earlier report is still waiting.
    if (!self || self->paying) return;
    if (self->TutorialShiftHand) self->TutorialShiftHand->SetActive(false);
    if (self->rumbleRoundScroller && self->rumbleRoundScroller->scroller &&
        self->rumbleRoundScroller->scroller->scrollRect) {
      self->rumbleRoundScroller->scroller->scrollRect->horizontal = true;
    }
    // The report is handed over as a callback: it runs at once if the tutorial has been seen, and
    // otherwise waits with the tutorial manager. No ticket is taken until the server has accepted
    // the play.
    self->CheckTutorial([self] {
      if (self) self->ReportPlay(PlayMiniGameType::TYPE_MINI_GAME_TICKET, [self] {
        if (self) self->StartPlayingGameByTicket();
      });
    });
  });
}

void RumbleRoundSelector::Press_PurchaseTicketByAd(engine::Transform* rect) {
  engine::Ref<RumbleRoundSelector> self(this);
  Button_::Press_(rect, [self] {
    if (!self || self->paying) return;
    DevLog("Press_PurchaseTicketByAd");
    auto watch = [self] {
      if (self) self->WatchAd();
    };
    auto ticket = [self] {
      if (self) self->UseTicket();
    };
    // With the skip-ad window the player chooses between watching and spending a skip-ad ticket;
    // without it the ad starts straight away.
    if (self->skipAdWindowController) {
      self->skipAdWindowController->ShowWindowAndSetActions(watch, ticket);
    } else {
      watch();
    }
  });
}

void RumbleRoundSelector::Press_PurchaseTicketByIAP(engine::Transform* rect) {
  engine::Ref<RumbleRoundSelector> self(this);
  Button_::Press_(rect, [self] {
    if (!self) return;
    self->CheckTutorial([self] {
      DevLog("Press_PurchaseTicketByIAP");
      // The shop is opened before the selector is tested, since it does not depend on it. Only the
      // window and tutorial clean-up below need the selector to be alive.
      if (ViewManager* views = Views()) {
        views->Show(ViewId::PremiumShop, {{PremiumShopView::CateParam, GameData::CatePremiumShopID::MiniGameTicket}});
      }
      if (!self) return;
      TurnOff(self->outOfTicketWindow);
      if (self->isPlayingTutorial) {
        // No shift starts from the shop: the list comes back under it.
        self->isPlayingTutorial = false;
        if (self->tutorialUIManager) self->tutorialUIManager->EndTutorial();
        self->ShowRoundSelectorWindow();
      }
    });
  });
}

void RumbleRoundSelector::WatchAd() {
  // The panels are swapped before the ad is requested, because without an ad service
  // PlayRewardedAd calls FailedToShowAd immediately, and that must be what has the last word on
  // them. Every ending, granted, failed or skipped, swaps them back.
  if (canNotWatchAdPanel) canNotWatchAdPanel->SetActive(true);
  if (canWatchAdPanel) canWatchAdPanel->SetActive(false);
  PlayRewardedAd(this, &RumbleRoundSelector::GrantReward, &RumbleRoundSelector::FailedToShowAd,
                 &RumbleRoundSelector::OnSkipAd);
}

// Spends a skip-ad ticket in place of the ad. Success joins the same GrantReward path as a watched
// ad; a refusal only restores the panels, so the player can try again.
void RumbleRoundSelector::UseTicket() {
  engine::Ref<RumbleRoundSelector> self(this);
  auto granted = [self] {
    if (self) self->GrantReward();
  };
  auto refused = [self] {
    if (!self) return;
    if (self->canNotWatchAdPanel) self->canNotWatchAdPanel->SetActive(false);
    if (self->canWatchAdPanel) self->canWatchAdPanel->SetActive(true);
  };
  if (skipAdWindowController) {
    skipAdWindowController->RedeemTicket(granted, refused);
  } else if (APICaller* api = Api()) {
    api->UseSkipAdTicket(granted, [refused](int, const std::string& message) {
      engine::Toast::Show("The skip-ad ticket could not be used: " + message);
      refused();
    });
  }
}

// What is granted is a start of the chosen shift, reported as paid by ad, and not a ticket added
// to the count.
void RumbleRoundSelector::GrantReward() {
  if (canNotWatchAdPanel) canNotWatchAdPanel->SetActive(false);
  if (canWatchAdPanel) canWatchAdPanel->SetActive(true);
  engine::Ref<RumbleRoundSelector> self(this);
  CheckTutorial([self] {
    if (self) self->ReportPlay(PlayMiniGameType::TYPE_AD, [self] {
      if (self) self->StartPlayingGameByAd();
    });
  });
}

void RumbleRoundSelector::FailedToShowAd() {
  if (canNotWatchAdPanel) canNotWatchAdPanel->SetActive(false);
  if (canWatchAdPanel) canWatchAdPanel->SetActive(true);
  engine::Toast::Show(kAdsFailed);
}

// A skipped ad earns nothing and is treated as a failed one, message included.
void RumbleRoundSelector::OnSkipAd() {
  engine::Log::Info("SkipAd ... RumbleRoundSelector");
  FailedToShowAd();
}

// ---------------------------------------------------------------- round start

bool RumbleRoundSelector::TutorialSeen(int round) {
  if (!TutorialUIManager::IsTutorialRound(round)) return true;
  if (round == 1) {
    DataManager* data = Data();
    // Without a profile the tutorial is skipped, so missing data never holds up the play.
    if (data == nullptr) return true;
    const bool haveToShow = data->profileData.HaveToShowTutorialLv2_MiniGame();
    DevLog(fmt::format("haveToShowTutorial: {0}, tutorialsShowed: {1}", haveToShow, data->profileData.tutorialsShowed));
    return !haveToShow;
  }
  return GameData::Saver::Load(kPrepRumbleGameId, TutorialUIManager::RoundFlagSuffix(round));
}

// Runs the callback now or after the tutorial. For chosen index 0 the round is 1: if its tutorial
// is still due, the callback is stored, the loading view goes up and nothing is reported or paid
// yet.
void RumbleRoundSelector::CheckTutorial(std::function<void()> callback) {
  const int round = selectingRoundIdStartsFrom0 + 1;
  DevLog(fmt::format("Check Tutorial by level in Prep Rumble: {0}", round));
  if (TutorialSeen(round)) {
    isPlayingTutorial = false;
    if (callback) callback();
    return;
  }
  isPlayingTutorial = true;
  // The callback is stored before the loading view is shown, so it is already in place when the
  // tutorial begins.
  if (tutorialUIManager) tutorialUIManager->SetTutorialCallback(std::move(callback));
  ShowViewLoadingToRumbleMiniGame(false);
  if (roundManager) roundManager->UpdateBackground();
}

// Only the ticket path lowers the count and then shares the rest of the start with the ad path,
// which leaves the tickets untouched.
void RumbleRoundSelector::StartPlayingGameByTicket() {
  TutorialSetTicket();
  StartPlayingGameCore();
}

void RumbleRoundSelector::StartPlayingGameByAd() { StartPlayingGameCore(); }

// The common last step, reached after the server's acceptance. A finished tutorial is closed
// before the opening animation is started, and the flag is reset so that a later refusal is not
// mistaken for one that follows a tutorial.
void RumbleRoundSelector::StartPlayingGameCore() {
  HideAllWindows();
  if (isPlayingTutorial) {
    if (tutorialUIManager) tutorialUIManager->EndTutorial();
    isPlayingTutorial = false;
  }
  if (gameManager && gameManager->uiManager) gameManager->uiManager->ShowPawHandAnim();
  if (roundManager) roundManager->UpdateBackground();
}

void RumbleRoundSelector::DecreaseTicket() {
  MissionEventHandler::SummitMission(MissionId::PLAY_MINI_GAME);
  // Lowers the local copy so the text is right at once; the next opening of the list asks the
  // server again. The count is held at 0, so 1 becomes 0 and 0 stays 0.
  if (DataManager* data = Data()) data->miniGameTicket = std::max(0, data->miniGameTicket - 1);
}

void RumbleRoundSelector::TutorialSetTicket() {
  DecreaseTicket();
  RefreshTicketText();
}

// The introPlayed flag reaches its reader either as the loading view's parameter or as the
// message's argument. CheckTutorial passes false.
void RumbleRoundSelector::ShowViewLoadingToRumbleMiniGame(bool introPlayed) {
  ViewManager* views = Views();
  if (views == nullptr) {
    // No view manager to show the curtain: straight on.
    engine::Messenger::Broadcast(LiteralEvent::RumblePlayPawHandAnim, introPlayed);
    return;
  }
  views->Show(ViewId::Loading_RumbleGame, {{LoadingRumbleGame::IntroPlayed, introPlayed}});
}

void RumbleRoundSelector::ShowStarRewardWindow(engine::Transform* rect) {
  if (IntroBlocksButtons()) return;
  engine::Ref<RumbleRoundSelector> self(this);
  Button_::Press_(rect, [self] {
    if (self) TurnOn(self->starRewardWindow);
  });
}

void RumbleRoundSelector::HideStarRewardWindow(engine::Transform* rect) {
  engine::Ref<RumbleRoundSelector> self(this);
  Button_::Press_(rect, [self] {
    if (self) TurnOff(self->starRewardWindow);
  });
}

void RumbleRoundSelector::Press_BackToRestaurant(engine::Transform* rect) {
  // Tested before Press_, so a blocked button gives no response.
  if (IntroBlocksButtons()) return;
  Button_::Press_(rect, [] {
    DevLog("Press_BackToRestaurant");
    ReturnToRestaurant();
  });
}

void RumbleRoundSelector::ReturnToRestaurant() {
  if (ViewManager* views = Views()) views->HideAllAndShow(ViewId::Loading_MiniGameToRestaurant);
}

// ---------------------------------------------------------------- star rewards

void RumbleRoundSelector::CallApi_PrepRumble_GetListStarRewards() {
  APICaller* api = Api();
  if (api == nullptr) return;
  engine::Ref<RumbleRoundSelector> self(this);
  api->GetListStarRewards(kPrepRumbleGameId, [self](std::vector<RewardByStarData> list) {
    if (!self) return;
    // The list is kept as well as shown, because the red dot is later worked out from it without
    // another request.
    self->listOfRewardByStar = list;
    if (self->rewardByStarScroller) self->rewardByStarScroller->InitScroller(list);
  });
}

// Updates the local milestones after a claim, to spare a new request.
void RumbleRoundSelector::RewardReceive_UpdateClaimAt(int rwUserMiniGameRewardID) {
  int claimable = 0;
  // Counted before the claim is marked, so the milestone just claimed is normally still included.
  // That is why the dot needs 2: with two claimable and one taken, one is left and the dot stays;
  // with only one, it goes out.
  for (const RewardByStarData& milestone : listOfRewardByStar) claimable += milestone.ShouldShowNoti() ? 1 : 0;
  for (RewardByStarData& milestone : listOfRewardByStar) {
    if (milestone.userMiniGameRewardID == rwUserMiniGameRewardID) milestone.claimedAt = "claimed";
  }
  if (redDotCanClaimReward) redDotCanClaimReward->SetActive(claimable >= 2);
}

// Works the dot out from the current list alone, with no allowance for a claim in progress: one
// claimable milestone is enough, and an empty list turns it off.
void RumbleRoundSelector::RefreshRedDot() {
  bool any = false;
  for (const RewardByStarData& milestone : listOfRewardByStar) any = any || milestone.ShouldShowNoti();
  if (redDotCanClaimReward) redDotCanClaimReward->SetActive(any);
}

}  // namespace PrepRumble
