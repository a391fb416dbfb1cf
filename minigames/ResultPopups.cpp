/*
 * Runs the shared pop-ups around a mini-game round: paying for it, showing its result, pausing it
 * and giving notice. Buttons are wired once at start-up, while the game's callbacks arrive in the
 * payload at each Show and are stored until a button, an ad or a server reply needs them. A Show
 * override calls the base first, which activates the object, and then reads its parameters by
 * position, so the caller's order must match. Handlers that may outlive their pop-up hold a Ref
 * and test it before use.
 */
#include "minigames/ResultPopups.h"
#include "ads/RewardedAd.h"

#include <utility>

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/platform/Toast.h"
#include "frame/Services.h"
#include "frame/Sound/AudioConstant.h"
#include "frame/Sound/SoundManager.h"
#include "frame/Utilities/AssetUtil.h"
#include "frame/Utilities/Formatter.h"
#include "frame/ViewManager.h"
#include "minigames/ApiMapping.h"
#include "server/APICaller.h"
#include "server/DataManager.h"
#include "server/Records/PremiumShopRecords.h"
#include "ads/AdsManager.h"
#include "shops/PremiumShopView.h"
#include "ads/SkipAdWindowController.h"

namespace MiniGame {

namespace {

// A null button is skipped, so a layout may leave one out without breaking the wiring of the rest.
void Wire(engine::Button* button, engine::Component* owner, std::function<void()> action) {
  if (button == nullptr) return;
  button->onClick.AddListener(owner, std::move(action));
}

// Empty references in the list are passed over, so one missing object does not stop the others
// from switching.
void SetAll(const std::vector<engine::Ref<engine::GameObject>>& objects, bool on) {
  for (const auto& go : objects) {
    if (go) go->SetActive(on);
  }
}

}  // namespace

// ---------------------------------------------------------------- the ticket pop-up

void UIPopupBuyTicket::OnStartUp() {
  UIPopupBase::OnStartUp();
  engine::Ref<UIPopupBuyTicket> self(this);
  Wire(_btnUseTicket.get(), this, [self] { if (self) self->OnUseTicket(); });
  Wire(_btnNoThank.get(), this, [self] { if (self) self->OnNoThank(); });
  Wire(_btnBuyTicket.get(), this, [self] { if (self) self->OnBuyTicket(); });
}

void UIPopupBuyTicket::Show(const Payload& param) {
  UIPopupBase::Show(param);
  // Both steps are kept because the round starts much later, once an ad or a ticket has paid for
  // it. Only then is the second handed to the first as its continuation.
  onStartPlayGame = PayloadAt<StartPlayStep>(param, 0);
  onPlayGame = PayloadAt<PlayStep>(param, 1);
  // An earlier ad attempt may have left the waiting panel up, so the panels are reset before the
  // offer is chosen.
  PanelsBack();
  ShowWindow_OutOfTicket();
}

// Picks the offer from the remaining ad count. With 3 of 5 left the label reads "Daily Limit: 3/5"
// and the ad objects show; with 0 the purchase objects replace them. Without a data manager the
// values fall back to 0 and 1, which gives "Daily Limit: 0/1" and the purchase offer.
void UIPopupBuyTicket::ShowWindow_OutOfTicket() {
  DataManager* data = Data();
  const int remain = data != nullptr ? data->watchAdForMnGameTicketRemain : 0;
  const int max = data != nullptr ? data->GetMaxWatchAdForMiniGameTicket() : 1;
  if (dailyLimitWatchAdTxt) dailyLimitWatchAdTxt->SetText(fmt::format("Daily Limit: {0}/{1}", remain, max));
  watchAdToGetTicketRemain = remain;
  if (watchAdToGetTicketRemain != 0) {
    ShowGetTicketByWatchAd();
  } else {
    ShowPurchaseTicketByIAP();
  }
}

void UIPopupBuyTicket::ShowGetTicketByWatchAd() {
  SetAll(listObjectsOfBuyTicketByIAP, false);
  SetAll(listObjectsOfGetTicketByAd, true);
}

void UIPopupBuyTicket::ShowPurchaseTicketByIAP() {
  SetAll(listObjectsOfBuyTicketByIAP, true);
  SetAll(listObjectsOfGetTicketByAd, false);
}

void UIPopupBuyTicket::OnNoThank() { Hide(false); }

// With a controller the player chooses between the ad and a skip-ad ticket, and the matching
// action runs later. Without one there is nothing to choose, so the ad starts directly.
void UIPopupBuyTicket::OnUseTicket() {
  engine::Ref<UIPopupBuyTicket> self(this);
  auto watch = [self] { if (self) self->WatchAd(); };
  auto ticket = [self] { if (self) self->UseSkipAd(); };
  if (skipAdWindowController) {
    skipAdWindowController->ShowWindowAndSetActions(watch, ticket);
  } else {
    watch();
  }
}

// Opens the shop at its ticket category and leaves this pop-up open, with its stored steps intact.
void UIPopupBuyTicket::OnBuyTicket() {
  if (ViewManager* views = Views()) {
    views->Show(ViewId::PremiumShop, {{PremiumShopView::CateParam, GameData::CatePremiumShopID::MiniGameTicket}});
  }
}

void UIPopupBuyTicket::PanelsBack() {
  if (canNotWatchAdPanel) canNotWatchAdPanel->SetActive(false);
  if (canWatchAdPanel) canWatchAdPanel->SetActive(true);
}

// Swaps to the waiting panel before asking for the ad, so the offer cannot be pressed again
// meanwhile. GrantReward and FailedToShowAd both call PanelsBack; a new outcome handler must do so
// too, or the waiting panel stays up.
void UIPopupBuyTicket::WatchAd() {
  if (canNotWatchAdPanel) canNotWatchAdPanel->SetActive(true);
  if (canWatchAdPanel) canWatchAdPanel->SetActive(false);
  ShowRewardedAdFor(this, &UIPopupBuyTicket::GrantReward, &UIPopupBuyTicket::FailedToShowAd,
                    &UIPopupBuyTicket::FailedToShowAd);
}

void UIPopupBuyTicket::FailedToShowAd() {
  PanelsBack();
  engine::Toast::Show(kAdsFailed);
}

// Redeems through the window controller when there is one, else directly through the server API.
// Both routes share the same two outcomes: granted restores the panels and starts the round as
// GrantReward does, refused only restores the panels. The API's error code and message are
// dropped.
void UIPopupBuyTicket::UseSkipAd() {
  engine::Ref<UIPopupBuyTicket> self(this);
  auto granted = [self] {
    if (!self) return;
    self->PanelsBack();
    if (self->onStartPlayGame) self->onStartPlayGame(self->onPlayGame);
  };
  auto refused = [self] {
    if (self) self->PanelsBack();
  };
  if (skipAdWindowController) {
    skipAdWindowController->RedeemTicket(granted, refused);
  } else if (APICaller* api = Api()) {
    api->UseSkipAdTicket(granted, [refused](int, const std::string&) { refused(); });
  }
}

void UIPopupBuyTicket::GrantReward() {
  PanelsBack();
  // Passes the play step on instead of running it, so the round begins only when the start step
  // decides to call it.
  if (onStartPlayGame) onStartPlayGame(onPlayGame);
}

// ---------------------------------------------------------------- the win pop-up

void RewardItem::ShowThisItem(const MiniGameData::RewardAfterPlayingRoundData& reward) {
  rewardData = reward;
  gameObject->SetActive(true);
  if (rewardQuantityTxt) {
    // Shell amounts are shortened because they can grow large; other rewards show the exact count,
    // so a quantity of 3 gives the name with "x3" on the line below.
    const std::string amount = Utilities::AssetUtil::IsShell(reward.id)
                                   ? "x" + Utilities::Formatter::ShortenNumber(static_cast<float>(reward.quantity))
                                   : fmt::format("x{0}", reward.quantity);
    rewardQuantityTxt->SetText(reward.rewardName + "\n" + amount);
  }
  if (rewardImage) {
    rewardImage->gameObject->SetActive(true);
    engine::Color c = rewardImage->color();
    // Only the alpha is forced to opaque; the image keeps its tint.
    c.a = 1.0f;
    rewardImage->SetColor(c);
    // The lookup is tried with true first and repeated with false if that finds nothing. The
    // result is assigned even when empty, so a reused slot does not keep the previous reward's
    // picture.
    std::string sprite;
    if (DataManager* data = Data(); data != nullptr && data->allIngredientAsset) {
      sprite = data->allIngredientAsset->GetImage(reward.id, true);
      if (sprite.empty()) sprite = data->allIngredientAsset->GetImage(reward.id, false);
    }
    rewardImage->sprite = (sprite);
  }
}

void RewardItem::Hide() { gameObject->SetActive(false); }

void UIPopupWinGame::OnStartUp() {
  UIPopupBase::OnStartUp();
  engine::Ref<UIPopupWinGame> self(this);
  Wire(_btnReplay.get(), this, [self] { if (self) self->OnContinueClick(); });
}

void UIPopupWinGame::Show(const Payload& param) {
  UIPopupBase::Show(param);
  if (Sound::SoundManager* sounds = Sounds()) sounds->Play(Sound::AudioConstant::Sfx_ShowWinPopup);
  const int stars = PayloadAt<int>(param, 0);
  const int levelId = PayloadAt<int>(param, 1);
  onContinueClick = PayloadAt<PopupCallback>(param, 2);
  gameIdAsInt = gameId;
  // Slots and stars are cleared first because the pop-up is reused: the rewards arrive later and
  // may fill fewer slots than last time.
  for (const auto& slot : rewardUIItems) {
    if (slot) slot->Hide();
  }
  for (const auto& star : {leftStar, middleStar, rightStar}) {
    if (star) star->SetActive(false);
  }
  engine::Ref<UIPopupWinGame> self(this);
  // Submitting is part of showing, so each call to Show makes its own submission. Call it once per
  // finished round.
  ApiMapping::SubmitEndGame(gameIdAsInt, levelId, stars,
                            [self](std::vector<MiniGameData::RewardAfterPlayingRoundData> rewards) {
                              if (!self) return;
                              // Bounded by both lists: 5 rewards with 3 slots show the first 3,
                              // while 2 rewards leave the third slot hidden.
                              const std::size_t shown = std::min(rewards.size(), self->rewardUIItems.size());
                              for (std::size_t i = 0; i < shown; ++i) {
                                if (self->rewardUIItems[i]) self->rewardUIItems[i]->ShowThisItem(rewards[i]);
                              }
                            });
  // A routine still running from an earlier Show would go on lighting stars for the old result, so
  // it is stopped before its handle is replaced.
  starAnimation_.Stop();
  starAnimation_ = StartCoroutine(PlayStarAnimation(stars));
}

void UIPopupWinGame::ShowStar(engine::GameObject* star, engine::TransitionPlayer* transition) {
  if (star != nullptr) star->SetActive(true);
  if (transition != nullptr) transition->Begin();
}

// Lights the stars from left to right, leaving after the last one earned. For 3 stars they appear
// about 0.5, 0.6 and 0.7 seconds after the start; for 1 only the left one does. Values outside 1
// to 3, including 0, are logged and light none.
engine::Routine UIPopupWinGame::PlayStarAnimation(int star) {
  co_await engine::WaitForSeconds{0.5f};
  if (star < 1 || star > 3) {
    engine::Log::Info(fmt::format("=== NOT HANDLE PlayStarAnimation() star = {0}", star));
    co_return;
  }
  ShowStar(leftStar.get(), leftStarTransition.get());
  if (star == 1) co_return;
  co_await engine::WaitForSeconds{0.1f};
  ShowStar(middleStar.get(), middleStarTransition.get());
  if (star == 2) co_return;
  co_await engine::WaitForSeconds{0.1f};
  ShowStar(rightStar.get(), rightStarTransition.get());
}

void UIPopupWinGame::OnContinueClick() {
  if (onContinueClick) onContinueClick();
  Hide(false);
}

// ---------------------------------------------------------------- lose, pause, notice

void UIPopupLoseGame::OnStartUp() {
  UIPopupBase::OnStartUp();
  engine::Ref<UIPopupLoseGame> self(this);
  Wire(btnBack.get(), this, [self] { if (self) self->OnBackClick(); });
}

void UIPopupLoseGame::Show(const Payload& param) {
  UIPopupBase::Show(param);
  // An empty payload is allowed here and clears any callback from an earlier Show; OnBackClick
  // then just hides the pop-up.
  onBackClick = param.empty() ? PopupCallback{} : PayloadAt<PopupCallback>(param, 0);
  EventDispatcher::Dispatch(EventId::GAME_PAUSE, {});
}

void UIPopupLoseGame::OnBackClick() {
  if (onBackClick) onBackClick();
  Hide(false);
}

void UIPopupPause::OnStartUp() {
  UIPopupBase::OnStartUp();
  if (popupConfirmQuit) popupConfirmQuit->SetActive(false);
  engine::Ref<UIPopupPause> self(this);
  Wire(_btnContinue.get(), this, [self] { if (self) self->OnContinueClick(); });
  Wire(btnQuit.get(), this, [self] { if (self) self->OnQuitClick(); });
  Wire(_btnYes.get(), this, [self] { if (self) self->OnYesClick(); });
  Wire(_btnReturn.get(), this, [self] { if (self) self->OnReturnClick(); });
}

void UIPopupPause::Show(const Payload& param) {
  UIPopupBase::Show(param);
  onYesClick = PayloadAt<PopupCallback>(param, 0);
  EventDispatcher::Dispatch(EventId::GAME_PAUSE, {});
}

void UIPopupPause::OnQuitClick() {
  if (popupConfirmQuit) popupConfirmQuit->SetActive(true);
}

void UIPopupPause::OnReturnClick() {
  if (popupConfirmQuit) popupConfirmQuit->SetActive(false);
}

void UIPopupPause::OnYesClick() {
  if (onYesClick) onYesClick();
  // Show does not reset the confirmation box, so it is closed here or it would still be open the
  // next time the pop-up appears.
  if (popupConfirmQuit) popupConfirmQuit->SetActive(false);
  Hide(false);
}

void UIPopupPause::OnContinueClick() {
  // The unpause event goes out before the hide begins, not after the panel has finished shrinking.
  EventDispatcher::Dispatch(EventId::GAME_UNPAUSE, {});
  Hide(false);
}

void UIPopupNoti::Show(const Payload& param) {
  UIPopupBase::Show(param);
  if (text) text->SetText(PayloadAt<std::string>(param, 0));
}

}  // namespace MiniGame
