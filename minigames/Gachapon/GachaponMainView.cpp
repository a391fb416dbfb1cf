/*
 * Runs a draw from the tap to the paid-out prizes. A tap picks the payment from _oneDrawState and
 * the balances, CallAPIGacha asks the server, and the answer ends in OnRefused or in OnDrawn,
 * which pays from the working copy and starts the animation. After a fixed wait the reward pop-up
 * opens, and a CLOSE_DRAW event resets the machine and reads the balances again. The flag drawing_
 * keeps new taps, back and late profile answers from disturbing a draw. The ad pop-up joins in
 * through events alone: DRAW_ONE_AD continues the draw and CLOSE_DRAW gives it up.
 */
#include "minigames/Gachapon/GachaponMainView.h"

#include <algorithm>
#include <map>
#include <utility>

#include "engine/MessageBus.h"
#include "engine/Random.h"
#include "engine/tween/Tween.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Canvas.h"
#include "frame/Events.h"
#include "frame/Services.h"
#include "frame/Sound/AudioConstant.h"
#include "frame/Sound/SoundManager.h"
#include "frame/Utilities/AssetUtil.h"
#include "frame/ViewManager.h"
#include "server/APICaller.h"
#include "server/DataManager.h"
#include "ads/AdsManager.h"

namespace Gachapon {

using MiniGame::EventDispatcher;
using MiniGame::EventId;
using MiniGame::EventListener;
using MiniGame::Payload;

namespace {

// The mini-game-to-restaurant loading view's parameter: false keeps the mini-game list closed.
constexpr const char* kShowMiniGame = "ShowMiniGame";

void Notice(const std::string& text) {
  if (MiniGame::UIGameManager* frame = MiniGame::CurrentFrame()) frame->ShowNoti(text);
}

void Interactable(engine::Button* button, bool on) {
  if (button != nullptr) button->SetInteractable(on);
}

}  // namespace

// ---------------------------------------------------------------- life cycle

void GachaponMainView::Awake() {
  engine::Ref<GachaponMainView> self(this);
  if (_btnBack) _btnBack->onClick.AddListener(this, [self] { if (self) self->OnBack(); });
  if (_btnDrawOne) _btnDrawOne->onClick.AddListener(this, [self] { if (self) self->Draw(NUMBER_SINGLE_DRAW); });
  if (_btnDrawTen) _btnDrawTen->onClick.AddListener(this, [self] { if (self) self->Draw(NUMBER_MULTIPLE_DRAW); });
  if (_btnBuyToken) _btnBuyToken->onClick.AddListener(this, [self] { if (self) self->OnBuyToken(); });
  if (_oneDraw) _oneDraw->gameObject->SetActive(false);
  if (_tenDraw) _tenDraw->gameObject->SetActive(false);
}

void GachaponMainView::OnEnable() {
  EventDispatcher::Subscribe(EventId::DRAW_ONE_AD, EventListener::Of(this, &GachaponMainView::DRAW_ONE_FROM_AD));
  EventDispatcher::Subscribe(EventId::CLOSE_DRAW, EventListener::Of(this, &GachaponMainView::CLOSE_DRAW));
  engine::Messenger::AddListener(BuyItemEvent::GachaTokenChanged, this, &GachaponMainView::OnGachaTokenChanged);
  // The free and ad counts are copied before Refresh, because Refresh ends in UpdateStateByData,
  // which decides from these copies and not from the profile.
  getDataByDataManager();
  Refresh();
}

void GachaponMainView::OnDisable() {
  EventDispatcher::Unsubscribe(EventId::DRAW_ONE_AD, EventListener::Of(this, &GachaponMainView::DRAW_ONE_FROM_AD));
  EventDispatcher::Unsubscribe(EventId::CLOSE_DRAW, EventListener::Of(this, &GachaponMainView::CLOSE_DRAW));
  engine::Messenger::RemoveListener(BuyItemEvent::GachaTokenChanged, this, &GachaponMainView::OnGachaTokenChanged);
}

void GachaponMainView::getDataByDataManager() {
  DataManager* data = Data();
  if (data == nullptr) return;
  freeGachaponToken = data->profileData.freeGachaponToken;
  adWatchGachaponTokenTimeLeft = data->profileData.numberWatchAdToMakeUpForFreeGachapon;
}

// ---------------------------------------------------------------- the screen

void GachaponMainView::KillMachineTweens() {
  for (engine::Transform* t : {_trHand.get(), _trSwivelHead.get()}) {
    if (t != nullptr) engine::Tweens::Kill(t);
  }
  // The fade runs on the ball's CanvasGroup and not on its transform, so it has to be stopped by
  // its own target.
  for (engine::GameObject* ball : {_goBall1.get(), _goBall2.get()}) {
    if (ball == nullptr) continue;
    engine::Tweens::Kill(ball->transform);
    if (auto* group = ball->GetComponent<engine::CanvasGroup>()) engine::Tweens::Kill(group);
  }
}

void GachaponMainView::Refresh() {
  drawing_ = false;
  // Running coroutines and tweens are stopped before the reset below; one left alive would move
  // the pieces again afterwards.
  StopAllCoroutines();
  KillMachineTweens();
  // Both balls get the same colour, so the second can take over from the first in the drop and
  // look like the same capsule.
  const int colour = engine::Random::Range(0, 4);
  if (_ball1StateView) _ball1StateView->SetState(colour);
  if (_ball2StateView) _ball2StateView->SetState(colour);
  if (_goBall1) {
    _goBall1->SetActive(false);
    _goBall1->transform->SetLocalPosition(_posBall1Start);
  }
  if (_goBall2) {
    _goBall2->SetActive(false);
    // PlayAnimBall leaves this ball faded out, enlarged to 1.7 and moved, so each of these has to
    // be undone before the next draw.
    if (auto* group = _goBall2->GetComponent<engine::CanvasGroup>()) group->alpha = 1.0f;
    _goBall2->transform->SetLocalScale({1, 1, 1});
    _goBall2->transform->SetLocalEulerZ(0);
    _goBall2->transform->SetLocalPosition(_posHand2Start);
  }
  if (_trHand) _trHand->SetLocalPosition(_posHandStart);
  if (_swivelHeadStateView) _swivelHeadStateView->SetState(0);
  if (_shuffleBall) _shuffleBall->SetState(0);
  UpdateStateByData();
}

void GachaponMainView::updateNotiFreeView() {
  if (_notiFree) _notiFree->SetActive(freeGachaponToken > 0);
}

// Sets the order of payment for a single draw: a free draw, then a token, then an ad. With no free
// draw, 0 tokens and 2 ad draws the state is SHOWADS; with 3 tokens it stays NONE, which Draw
// treats as paying by token. PEARL is never chosen here, so a call also ends a pearl choice left
// from an earlier tap.
void GachaponMainView::UpdateStateByData() {
  if (_notiFree) _notiFree->SetActive(false);
  if (_notiBuyToken) _notiBuyToken->SetActive(false);
  Interactable(_btnBack.get(), true);
  DataManager* data = Data();
  const int tokens = data != nullptr ? data->gachaponToken : 0;
  const int pearls = data != nullptr ? data->pearl : 0;
  Interactable(_btnDrawOne.get(), freeGachaponToken > 0 || adWatchGachaponTokenTimeLeft > 0 || tokens > 0);
  Interactable(_btnDrawTen.get(), tokens > 9);
  const int price = PearlPrice();
  Interactable(_btnBuyToken.get(), price > 0 && pearls >= price);
  if (_tmpOneDraw) _tmpOneDraw->SetText("1");
  _oneDrawState = OneDrawState::NONE;
  if (freeGachaponToken > 0) {
    _oneDrawState = OneDrawState::FREE;
    updateNotiFreeView();
    if (_tmpOneDraw) _tmpOneDraw->SetText("0");
    return;
  }
  if (_notiBuyToken) _notiBuyToken->SetActive(tokens == 0);
  if (tokens == 0 && adWatchGachaponTokenTimeLeft > 0) _oneDrawState = OneDrawState::SHOWADS;
}

void GachaponMainView::SetButtons(bool on) {
  for (engine::Button* b : {_btnBack.get(), _btnDrawOne.get(), _btnDrawTen.get(), _btnBuyToken.get()}) {
    Interactable(b, on);
  }
}

std::string GachaponMainView::GetTypeByData(int numberOfDraw, OneDrawState state) {
  if (numberOfDraw != NUMBER_SINGLE_DRAW) return "";
  switch (state) {
    case OneDrawState::PEARL: return "pearl";
    case OneDrawState::SHOWADS: return "watched_ad";
    default: return "";
  }
}

// ---------------------------------------------------------------- drawing

void GachaponMainView::Draw(int numberOfDraw) {
  if (drawing_) return;
  SetButtons(false);
  if (_notiFree) _notiFree->SetActive(false);
  if (_notiBuyToken) _notiBuyToken->SetActive(false);
  if (numberOfDraw == NUMBER_SINGLE_DRAW) {
    switch (_oneDrawState) {
      case OneDrawState::SHOWADS:
        // No request runs yet, but the screen has to stay locked until the pop-up answers with
        // DRAW_ONE_AD or CLOSE_DRAW.
        drawing_ = true;
        if (MiniGame::UIGameManager* frame = MiniGame::CurrentFrame()) {
          frame->ShowPopup(MiniGame::PopupType::POPUP_BUY_TOKEN);
        }
        return;
      case OneDrawState::PEARL: CallAPIGacha(1, Payment::Pearls); return;
      case OneDrawState::FREE: CallAPIGacha(1, Payment::Free); return;
      case OneDrawState::NONE: break;
    }
  }
  DataManager* data = Data();
  const int tokens = data != nullptr ? data->gachaponToken : 0;
  // With 7 tokens a ten-draw gives -3 and is turned down before any request. The buttons went off
  // above, so UpdateStateByData has to set them again.
  if (tokens - numberOfDraw < 0) {
    Notice(kNotEnoughTokens);
    UpdateStateByData();
    return;
  }
  CallAPIGacha(numberOfDraw, Payment::Tokens);
}

void GachaponMainView::OnBuyToken() {
  if (drawing_) return;
  DataManager* data = Data();
  const int price = PearlPrice();
  if (price <= 0) {
    // Without a configured price there is no pearl draw to offer.
    Notice(kNoPearlDraw);
    return;
  }
  if (data == nullptr || data->pearl < price) {
    Notice(kNotEnoughPearls);
    return;
  }
  // The order matters: UpdateStateByData resets _oneDrawState, so PEARL must be set after it. Draw
  // then takes the pearl branch even when a free draw or tokens are at hand.
  UpdateStateByData();
  _oneDrawState = OneDrawState::PEARL;
  Draw(NUMBER_SINGLE_DRAW);
}

// Calls the request directly: drawing_ has been true since the ad pop-up was opened, so Draw would
// return at once.
void GachaponMainView::DRAW_ONE_FROM_AD(const Payload&) { CallAPIGacha(NUMBER_SINGLE_DRAW, Payment::Ad); }

void GachaponMainView::CallAPIGacha(int n, Payment payment) {
  // Set before the request, so no second draw can start while the answer is awaited. OnRefused, a
  // wrong answer or Refresh clears it.
  drawing_ = true;
  APICaller* api = Api();
  if (api == nullptr) {
    OnRefused("The gachapon machine cannot be reached.");
    return;
  }
  const OneDrawState state = payment == Payment::Ad      ? OneDrawState::SHOWADS
                             : payment == Payment::Pearls ? OneDrawState::PEARL
                             : payment == Payment::Free   ? OneDrawState::FREE
                                                          : OneDrawState::NONE;
  engine::Ref<GachaponMainView> self(this);
  api->DrawGachapon(
      n, GetTypeByData(n, state),
      [self, n, payment](std::vector<GachaponItem> prizes) {
        if (self) self->OnDrawn(n, payment, std::move(prizes));
      },
      [self](int, const std::string& message) {
        if (self) self->OnRefused(message);
      });
}

void GachaponMainView::OnRefused(const std::string& message) {
  // Nothing was taken: the screen is as before the tap.
  drawing_ = false;
  Notice(message);
  UpdateStateByData();
}

// Takes the cost from the working copy once the server has accepted the draw. Each result is held
// at 0 or above, so an outdated count cannot turn negative: 0 free draws less one stays 0.
void GachaponMainView::Pay(int n, Payment payment) {
  DataManager* data = Data();
  if (data == nullptr) return;
  switch (payment) {
    case Payment::Tokens: data->UpdateGachaponToken(std::max(0, data->gachaponToken - n), -1); break;
    case Payment::Pearls:
      // The inner max turns an unset price of -1 into 0; without it the subtraction would add a
      // pearl.
      data->UpdatePearl(std::max(0, data->pearl - std::max(0, PearlPrice())), -1,
                        Listener::PearlChangeAction::Spending);
      break;
    case Payment::Free:
      // The view's count and the profile's are both lowered, because the buttons read the first
      // and getDataByDataManager later reloads it from the second.
      freeGachaponToken = std::max(0, freeGachaponToken - 1);
      data->profileData.freeGachaponToken = std::max(0, data->profileData.freeGachaponToken - 1);
      break;
    case Payment::Ad:
      adWatchGachaponTokenTimeLeft = std::max(0, adWatchGachaponTokenTimeLeft - 1);
      data->profileData.numberWatchAdToMakeUpForFreeGachapon =
          std::max(0, data->profileData.numberWatchAdToMakeUpForFreeGachapon - 1);
      data->adWatchGachaponTokenTimeLeft = std::max(0, data->adWatchGachaponTokenTimeLeft - 1);
      break;
  }
}

void GachaponMainView::OnDrawn(int n, Payment payment, std::vector<GachaponItem> prizes) {
  if (static_cast<int>(prizes.size()) != n) {
    // The server drew, but its answer cannot be shown: the balances come from the server again.
    drawing_ = false;
    Notice(kWrongAnswer);
    if (APICaller* api = Api()) {
      engine::Ref<GachaponMainView> self(this);
      api->GetProfile_UpdateCurrency([self] {
        // A new draw may have started before the profile arrived; an update then would switch the
        // buttons on in the middle of it.
        if (self && !self->drawing_) self->UpdateStateByData();
      });
    }
    UpdateStateByData();
    return;
  }
  // Paid while drawing_ is still true, so a token change reported meanwhile does not switch the
  // buttons on.
  Pay(n, payment);
  PlayAnimDraw(std::move(prizes));
}

void GachaponMainView::CLOSE_DRAW(const Payload&) {
  // Refresh comes first because it clears drawing_, and the answer to ReadBalances is ignored
  // while that is set. Until the answer arrives the screen shows the working copy.
  Refresh();
  ReadBalances();
}

void GachaponMainView::ReadBalances() {
  // The server may have paid a draw otherwise than the working copy thought
  // (a free draw it still had for the day instead of a token): after a draw
  // the balances and the day's free and ad draws are the server's.
  APICaller* api = Api();
  if (api == nullptr) return;
  engine::Ref<GachaponMainView> self(this);
  api->GetProfile_Minimum([self] {
    if (!self || self->drawing_) return;
    self->getDataByDataManager();
    self->UpdateStateByData();
  });
}

int GachaponMainView::PearlPrice() {
  const DataManager* data = Data();
  return data != nullptr ? data->GetConfigCore_Int(-1, PEARL_PRICE) : -1;
}

void GachaponMainView::OnGachaTokenChanged(Listener::GachaponChangeAction) {
  // During a draw the buttons stay off; the pop-up's close refreshes the screen.
  if (!drawing_) UpdateStateByData();
}

// Adds up the prizes by id so that each balance is updated once: prizes of 5 and 10 of one
// currency make a single change of 15. Items that are not currency are passed over. It uses no
// view state, so the pop-up's callback can run it without holding the view.
void GachaponMainView::CreditPrizes(const std::vector<GachaponItem>& prizes) {
  std::map<int, std::int64_t> sums;
  for (const GachaponItem& prize : prizes) {
    if (prize.type == GachaponItem::Type::TYPE_ACCESSORY) continue;  // the server keeps those
    const int id = GachaponDrawRewardPopup::PrizeId(prize);
    if (Utilities::AssetUtil::IsCurrency(id)) sums[id] += prize.quantity;
  }
  DataManager* data = Data();
  if (data == nullptr) return;
  using Utilities::AssetUtil;
  for (const auto& [id, sum] : sums) {
    if (sum == 0) continue;
    const int n = static_cast<int>(sum);
    if (AssetUtil::IsPear(id)) data->UpdatePearl(data->pearl + n, -1);
    if (AssetUtil::IsShell(id)) data->UpdateShell(data->shell + sum, -1);
    if (AssetUtil::IsGachaponToken(id)) data->UpdateGachaponToken(data->gachaponToken + n, -1);
    if (AssetUtil::IsSkipAdTicket(id)) data->UpdateSkipAdTicket(data->skipAdTicket + n, -1);
    if (AssetUtil::IsMiniGameTicket(id)) data->UpdateMiniGameTicket(data->miniGameTicket + n, -1);
  }
}

void GachaponMainView::CreditDuplicate() {
  DataManager* data = Data();
  if (data == nullptr) return;
  // Not configured (the getter's -1) or not positive: a duplicate pays nothing here.
  const int price = data->GetConfigCore_Int(-1, DUPLICATED_ACCESSORY_SHELL_PRICE);
  if (price <= 0) return;
  data->UpdateShell(data->shell + price, -1);
}

// ---------------------------------------------------------------- the machine

void GachaponMainView::PlayAnimDraw(std::vector<GachaponItem> prizes) {
  // The three parts run side by side and are tied together only by their times, so a changed delay
  // means checking the others. With _animTime at 0.5 the first ball moves from about 4.0 to 4.5 s,
  // the second from 5.0 to 6.0 s, and the pop-up opens at 5.5 s, during that flight.
  PlayAnimHand();
  StartCoroutine(PlayAnimBall());
  StartCoroutine(ShowPrizesAfter(5.5f, std::move(prizes)));
}

// The prizes are taken by value because the coroutine resumes long after its caller has returned,
// when a reference could dangle.
engine::Routine GachaponMainView::ShowPrizesAfter(float seconds, std::vector<GachaponItem> prizes) {
  co_await engine::WaitForSeconds{seconds};
  GachaponDrawRewardPopup* popup = prizes.size() == 1 ? _oneDraw.get() : _tenDraw.get();
  if (popup == nullptr) {
    // No pop-up to show them in: the prizes are still paid out.
    CreditPrizes(prizes);
    Refresh();
    ReadBalances();
    co_return;
  }
  std::vector<GachaponItem> shown = prizes;
  popup->Init(std::move(shown), [prizes] { CreditPrizes(prizes); }, [] { CreditDuplicate(); });
  popup->PlayRewardAnimation();
}

void GachaponMainView::PlayAnimHand() {
  engine::Ref<GachaponMainView> self(this);
  if (_trHand && _trHandTarget) {
    engine::Tweens::Move(_trHand.get(), _trHandTarget->position(), _animTime).OnComplete([self] {
      if (self && self->_swivelHeadStateView) self->_swivelHeadStateView->SetState(1);
    });
    // Both hand moves are queued at the start. The delay must stay longer than _animTime, or the
    // way out and the way back would pull at the same transform together.
    engine::Tweens::LocalMove(_trHand.get(), _posHandStart, _animTime).SetDelay(4.0f);
  }
  if (_trSwivelHead) {
    engine::Tweens::LocalRotateZ(_trSwivelHead.get(), -720.0f, 4.0f)
        .SetRelative()
        .SetEase(engine::Ease::Linear)
        .SetDelay(_animTime)
        .OnComplete([self] {
          if (self && self->_swivelHeadStateView) self->_swivelHeadStateView->SetState(0);
        });
  }
}

engine::Routine GachaponMainView::PlayAnimBall() {
  co_await engine::WaitForSeconds{0.5f};
  if (_shuffleBall) _shuffleBall->SetState(1);
  Sound::SoundManager* sounds = Sounds();
  if (sounds != nullptr) sounds->Play(Sound::AudioConstant::Gachapon_BallRumble);
  co_await engine::WaitForSeconds{3.5f};
  // The service is fetched again after the wait, as the pointer taken before it may no longer be
  // valid.
  if ((sounds = Sounds()) != nullptr) sounds->Stop(Sound::AudioConstant::Gachapon_BallRumble);
  // Without the ball or its target the drop is left out; the prizes still appear, because
  // ShowPrizesAfter runs on its own.
  if (!_goBall1 || !_trBall1Target) co_return;
  _goBall1->SetActive(true);
  engine::Ref<GachaponMainView> self(this);
  engine::Tweens::Move(_goBall1->transform, _trBall1Target->position(), _animTime).OnComplete([self] {
    if (!self) return;
    if (self->_goBall1) self->_goBall1->SetActive(false);
    engine::GameObject* ball = self->_goBall2.get();
    if (ball == nullptr || !self->_trBall2Target) return;
    ball->SetActive(true);
    const float delay = self->_animTime;
    engine::Tweens::Move(ball->transform, self->_trBall2Target->position(), 1.0f).SetDelay(delay);
    engine::Tweens::Scale(ball->transform, 1.7f, 1.0f).SetDelay(delay);
    engine::Tweens::LocalRotateZ(ball->transform, 30.0f, 1.0f)
        .SetEase(engine::Ease::Linear)
        .SetDelay(delay)
        .OnComplete([self] {
          if (!self || !self->_goBall2) return;
          engine::GameObject* b = self->_goBall2.get();
          engine::Tweens::LocalRotateZ(b->transform, 0.0f, 0.5f);
          auto hide = [self] {
            if (!self) return;
            if (self->_goBall2) self->_goBall2->SetActive(false);
            if (self->_shuffleBall) self->_shuffleBall->SetState(2);
          };
          if (auto* group = b->GetComponent<engine::CanvasGroup>()) {
            engine::UiTweens::Fade(group, 0.0f, 0.5f).OnComplete(hide);
          } else {
            hide();
          }
        });
  });
}

void GachaponMainView::OnBack() {
  if (drawing_) return;
  if (ViewManager* views = Views()) {
    views->HideAllAndShow(ViewId::Loading_MiniGameToRestaurant, std::nullopt, {{kShowMiniGame, false}});
  }
}

// ---------------------------------------------------------------- the ad draw

void UIPopupFreeGacha::OnStartUp() {
  MiniGame::UIPopupBase::OnStartUp();
  engine::Ref<UIPopupFreeGacha> self(this);
  if (_btnAd) _btnAd->onClick.AddListener(this, [self] { if (self) self->OnAd(); });
  if (_btnBack) _btnBack->onClick.AddListener(this, [self] { if (self) self->OnBack(); });
}

void UIPopupFreeGacha::OnBack() {
  Hide(false);
  // The view has kept drawing_ set since it opened this pop-up; without this event its buttons
  // would stay off.
  EventDispatcher::Dispatch(EventId::CLOSE_DRAW, {});
}

void UIPopupFreeGacha::NoAd() {
  Hide(false);
  Notice(GachaponMainView::kAdsNotFound);
  EventDispatcher::Dispatch(EventId::CLOSE_DRAW, {});
}

void UIPopupFreeGacha::OnAd() {
  AdsManager* ads = Ads();
  if (ads == nullptr) {
    NoAd();
    return;
  }
  // The button stays off while an ad is under way, so a second tap cannot ask for another. Both
  // callbacks switch it on again before the pop-up hides, which leaves it ready for its next use.
  if (_btnAd) _btnAd->SetInteractable(false);
  engine::Ref<UIPopupFreeGacha> self(this);
  ads->ShowAd_WithCallBack(
      [self](bool watched) {
        if (!self) return;
        if (self->_btnAd) self->_btnAd->SetInteractable(true);
        if (!watched) {
          self->NoAd();
          return;
        }
        self->Hide(false);
        EventDispatcher::Dispatch(EventId::DRAW_ONE_AD, {});
      },
      [self] {
        if (!self) return;
        if (self->_btnAd) self->_btnAd->SetInteractable(true);
        self->NoAd();
      });
}

// ---------------------------------------------------------------- the scene root

void UIGameManager::Start() {
  MiniGame::UIGameManager::Start();
  // The base class starts first; then the default view is shown, which the constructor set to
  // GamePlay.
  ShowView(viewDefault());
}

}  // namespace Gachapon
