/*
 * Shows one fish in detail, leads it through an upgrade and asks the player to confirm a release
 * or an early end of its rest. The panel's state view selects the page: 0 hidden, 1 details, 2
 * upgrade. SetData fills the panel, and the upgrade button passes a reduced copy of that data to
 * the upgrade page. That page asks the server first, then changes the local stable, plays its
 * animation and ends with RELOAD. The pop-ups do not act on the stable: they dispatch RELEASE or
 * RESET_COOLDOWN and leave the work to the listeners.
 */
#include "minigames/FishRace/FishDetail.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/MessageBus.h"
#include "engine/Timers.h"
#include "engine/tween/Tween.h"
#include "frame/Events.h"
#include "frame/Services.h"
#include "frame/Sound/AudioConstant.h"
#include "frame/Sound/SoundManager.h"
#include "frame/Utilities/Formatter.h"
#include "server/DataManager.h"

namespace FishRace {

using MiniGame::EventDispatcher;
using MiniGame::EventId;
using MiniGame::Payload;

// ---------------------------------------------------------------- the panel's data

float FishDetailDataView::GetSpeedByLevel(int levelCurrent) const {
  if (levelCurrent < 0 || attributeSpeed.empty()) return 0.0f;
  // A level past the end takes the last speed: with 5, 6 and 7, level 1 gives 6 and level 9 gives
  // 7.
  const std::size_t at = std::min(static_cast<std::size_t>(levelCurrent), attributeSpeed.size() - 1);
  return attributeSpeed[at];
}

bool FishDetailDataView::IsMaxLevel() const {
  // A fish without speeds counts as fully upgraded, so no next star is offered for it.
  return attributeSpeed.empty() || level >= static_cast<int>(attributeSpeed.size()) - 1;
}

std::string SpeedGainText(float gain) {
  // Rounded to a tenth with ties to the even tenth (the default rounding mode).
  const double tenths = std::nearbyint(static_cast<double>(gain) * 10.0);
  // A gain of 0.25 is 2.5 tenths, which rounds to 2 and shows +0.2; 0.75 is 7.5 tenths and shows
  // +0.8.
  return fmt::format("<color=#669d71>+{0}", tenths / 10.0);
}

std::string SpeedText(float speed) { return fmt::format("Speed: {0}", speed); }

UIFishDetailUpgradeData UIFishDetailUpgradeData::MapData(const FishDetailDataView& detail) {
  // At the top star both speeds are equal, because GetSpeedByLevel stops at the last entry.
  return {detail.infoId, detail.level, detail.id, detail.GetSpeedByLevel(detail.level),
          detail.GetSpeedByLevel(detail.level + 1)};
}

// ---------------------------------------------------------------- the detail panel

void UIFishDetailView::Start() {
  if (_stateView) _stateView->SetState(0);
  // The handlers test this reference before use, so a click that outlives the panel does nothing.
  engine::Ref<UIFishDetailView> self(this);
  if (_btnRace) {
    _btnRace->onClick.AddListener(this, [self] {
      // OnRace and the id are read at the click, so a later SetData takes effect without
      // registering the button again.
      if (self && self->OnRace) self->OnRace(self->data.id);
    });
  }
  if (_btnRelease) _btnRelease->onClick.AddListener(this, [self] { if (self) self->OnBtnReleaseClick(); });
  if (_btnUpgrade) _btnUpgrade->onClick.AddListener(this, [self] { if (self) self->OnBtnUpgradeClick(); });
  if (_btnBack) _btnBack->onClick.AddListener(this, [self] { if (self) self->OnBtnBackClick(); });
  if (!hasData) HideDetailsView();
}

void UIFishDetailView::OnEnable() {
  // The tutorial's back step runs the same code as the button, and only while the panel is
  // enabled; OnDisable must remove the same pair.
  engine::Messenger::AddListener(TutorialEvent::FishRace_Detail_Back, this, &UIFishDetailView::OnBtnBackClick);
}

void UIFishDetailView::OnDisable() {
  engine::Messenger::RemoveListener(TutorialEvent::FishRace_Detail_Back, this, &UIFishDetailView::OnBtnBackClick);
}

int UIFishDetailView::page() const { return _stateView ? _stateView->currentStateIndex : 0; }

void UIFishDetailView::HideDetailsView() {
  if (_stateView) _stateView->SetState(0);
}

void UIFishDetailView::SetData(const FishDetailDataView& detail, std::function<void(int)> onRace,
                               std::function<void(int)> onBeforeUpgrade) {
  // The data and hasData come first because RefeshView reads them and refuses to draw without
  // them.
  data = detail;
  hasData = true;
  OnRace = std::move(onRace);
  OnBeforeUpgrade = std::move(onBeforeUpgrade);
  if (_stateView) _stateView->SetState(1);
  RefeshView();
}

void UIFishDetailView::OnBtnBackClick() {
  // Leaving is refused from the upgrade click until the animation or a refusal ends it, so the
  // page cannot change under a running upgrade.
  if (_upgradeView && _upgradeView->upgrading()) return;
  if (_stateView) _stateView->SetState(1);
  EventDispatcher::Dispatch(EventId::RELOAD, {});
}

void UIFishDetailView::OnBtnUpgradeClick() {
  if (_stateView) _stateView->SetState(2);
  if (_upgradeView) _upgradeView->SetData(UIFishDetailUpgradeData::MapData(data));
  // Called last, when the upgrade page is already showing this fish.
  if (OnBeforeUpgrade) OnBeforeUpgrade(data.id);
}

void UIFishDetailView::OnBtnReleaseClick() {
  if (MiniGame::UIGameManager* frame = MiniGame::CurrentFrame()) {
    // Nothing is released yet; that waits for the pop-up's yes button and its RELEASE event.
    frame->ShowPopup(MiniGame::PopupType::POPUP_REALEASE_FISH, {UIPopupReleaseData{data.infoId, data.name, data.level}});
  }
}

void UIFishDetailView::RefeshView() {
  if (!hasData) {
    engine::Log::Error("No data assigned to refresh the view.");
    return;
  }
  if (_goArrow) _goArrow->SetActive(data.checkIsUpdate);
  if (_stateUpdateView) _stateUpdateView->SetState(data.checkIsUpdate ? 1 : 0);
  std::string name = data.name + "  ";
  // One star picture for each level, so a fish at level 0 shows its name alone.
  for (int i = 0; i < data.level; ++i) name += "<sprite name=star>";
  if (_tmpName) _tmpName->SetText(name);
  // At the top there is no gain to show, so the next-star texts are left untouched and the star
  // view switches to state 1. Below it, a fish at level 0 with speeds 5 and 6.5 shows 0, 1,
  // "Speed: 5" and +1.5.
  if (data.IsMaxLevel()) {
    if (_tmpSpeed) _tmpSpeed->SetText(SpeedText(data.GetSpeedCurrentLevel()));
    if (_stateStarView) _stateStarView->SetState(1);
  } else {
    if (_tmpCurrentStar) _tmpCurrentStar->SetText(fmt::format("{0}", data.level));
    if (_tmpNextStar) _tmpNextStar->SetText(fmt::format("{0}", data.level + 1));
    if (_tmpSpeed) _tmpSpeed->SetText(SpeedText(data.GetSpeedCurrentLevel()));
    if (_tmpSpeedBonus) _tmpSpeedBonus->SetText(SpeedGainText(data.GetSpeedNextLevel() - data.GetSpeedCurrentLevel()));
    if (_stateStarView) _stateStarView->SetState(0);
  }
  if (_tmpDescription) _tmpDescription->SetText(data.description);
  if (_imgIcon) {
    const std::string sprite = _skinAsset != nullptr ? _skinAsset->GetFishSpriteById(data.infoId, data.level) : std::string();
    _imgIcon->sprite = (sprite);
    // With no skin asset or an unknown kind the name is empty, and the image is switched off
    // instead of drawn without a picture.
    _imgIcon->SetEnabled(!sprite.empty());
  }
  if (_btnRace) _btnRace->gameObject->SetActive(!data.isExhauted);
}

// ---------------------------------------------------------------- the upgrade page

void UIFishDetailUpgradeView::Start() {
  if (_btnUpgrade) {
    engine::Ref<UIFishDetailUpgradeView> self(this);
    _btnUpgrade->onClick.AddListener(this, [self] {
      if (self) self->OnUpgradeClick();
    });
  }
  for (const auto& arrow : _imgAnim) {
    if (arrow) arrow->SetColor(_colorIdle);
  }
}

void UIFishDetailUpgradeView::OnEnable() {
  // Undoes what the last upgrade left behind: its animation shrinks the left icon to nothing, so
  // without this the icon would be missing when the page opens again.
  if (_imgIconLeft) _imgIconLeft->transform->SetLocalScale({1, 1, 1});
  if (_imgIconRight) _imgIconRight->transform->SetLocalScale({1, 1, 1});
  if (_trUpgrade) _trUpgrade->SetLocalScale({0, 0, 0});
  if (_stateUpgrade) _stateUpgrade->SetState(0);
  if (_stateIconLeft) _stateIconLeft->SetState(0);
  if (_btnUpgrade) _btnUpgrade->gameObject->SetActive(true);
  upgrading_ = false;
}

void UIFishDetailUpgradeView::SetData(const UIFishDetailUpgradeData& data) {
  _data = data;
  RefreshView();
}

void UIFishDetailUpgradeView::RefreshView() {
  // The fish before and after: at its star and at the next.
  const auto at = [this](int star) {
    return _skinAsset != nullptr ? _skinAsset->GetFishSpriteById(_data.infoId, star) : std::string();
  };
  if (_imgIconLeft) _imgIconLeft->sprite = at(_data.star);
  // Pictures stop at star 5, so from there on both sides would look the same.
  if (_imgIconRight) _imgIconRight->sprite = at(_data.star + 1);
  if (_tmpLeftStar) _tmpLeftStar->SetText(fmt::format("{0}", _data.star));
  if (_tmpRightStar1) _tmpRightStar1->SetText(fmt::format("{0}", _data.star));
  if (_tmpRightStar2) _tmpRightStar2->SetText(fmt::format("{0}", _data.star + 1));
  if (_tmpRightStar2_2) _tmpRightStar2_2->SetText(fmt::format("{0}", _data.star + 1));
  if (_tmpSpeed) _tmpSpeed->SetText(SpeedText(_data.speed));
  if (_btnUpgrade) _btnUpgrade->gameObject->SetActive(true);
  // The page's data carries only the kind, so the name is looked up in the catalogue; an unknown
  // kind leaves it empty.
  const FishInfoData* info = _fishInfoAsset ? _fishInfoAsset->GetInfoById(_data.infoId) : nullptr;
  const std::string name = info != nullptr ? info->name : std::string();
  if (_tmpName) _tmpName->SetText(name);
  if (_tmpDescription) {
    _tmpDescription->SetText(fmt::format(
        "Use {0} Lv {1} to upgrade?\n The fish will <color=red>automatically be released after ", name, _data.star));
  }
}

void UIFishDetailUpgradeView::OnUpgradeClick() {
  if (upgrading_) return;
  const int food = _playerDataAsset ? _playerDataAsset->GetSubFishIDUpgrade(_data.id) : -1;
  engine::Ref<UIFishDetailUpgradeView> self(this);
  // Raised before the request, because without a server client the completion runs inside this
  // very call. It also blocks a second click and the panel's back button.
  upgrading_ = true;
  if (_btnUpgrade) _btnUpgrade->SetInteractable(false);
  FishRace_ApiMapping::UpdateFish(
      _data.id, food,
      [self] {
        if (!self) return;
        // The animation hides the button next; it is enabled now so that it can be used when it is
        // shown again.
        if (self->_btnUpgrade) self->_btnUpgrade->SetInteractable(true);
        if (Sound::SoundManager* sounds = Sounds()) sounds->Play(Sound::AudioConstant::FishRace_Upgrading);
        self->playAnimUpgrade();
      },
      [self] {
        // A refused upgrade leaves the page as it was, its button ready again.
        if (!self) return;
        self->upgrading_ = false;
        if (self->_btnUpgrade) self->_btnUpgrade->SetInteractable(true);
      });
}

// Lights one arrow for a while with two timers, both counted from this call: a delay of 1.0 and a
// time of 0.2 colour and enlarge it at 1.0 s and restore it at 1.2 s. The image is tested again in
// each, as it may be gone by then.
void UIFishDetailUpgradeView::PlayAnimArrow(engine::Image* arrow, float timeAnim, float timeDelay) {
  if (arrow == nullptr) return;
  engine::Ref<engine::Image> ref(arrow);
  const engine::Color move = _colorMove;
  const engine::Color idle = _colorIdle;
  engine::Timers::Register(timeDelay, [ref, move] {
    if (!ref) return;
    ref->SetColor(move);
    ref->transform->SetLocalScale({1.1f, 1.1f, 1.1f});
  }, this);
  engine::Timers::Register(timeDelay + timeAnim, [ref, idle] {
    if (!ref) return;
    ref->SetColor(idle);
    ref->transform->SetLocalScale({1, 1, 1});
  }, this);
}

void UIFishDetailUpgradeView::playAnimUpgrade() {
  const float D = _animeDuration;
  if (_btnUpgrade) _btnUpgrade->gameObject->SetActive(false);
  // The stable changes as soon as the server has agreed, before any animation, so closing the page
  // early does not lose the upgrade. _data keeps the old star and speeds for the display.
  if (_playerDataAsset) _playerDataAsset->UpdateFishById(_data.id);
  // Two loops of D / 2, out and back, take D in all; the first arrows start when they end.
  if (_imgIconLeft) engine::Tweens::Scale(_imgIconLeft->transform, 1.3f, D / 2).SetLoops(2, engine::LoopType::Yoyo);
  // Arrows light up two at a time; an odd last one is left out.
  const std::size_t pairs = _imgAnim.size() / 2;
  for (std::size_t k = 0; k < pairs; ++k) {
    const float delay = D + static_cast<float>(k) * 0.2f;
    PlayAnimArrow(_imgAnim[2 * k].get(), 0.2f, delay);
    PlayAnimArrow(_imgAnim[2 * k + 1].get(), 0.2f, delay);
  }
  // The moment the last pair goes idle. With D = 0.5 and three pairs, they light at 0.5, 0.7 and
  // 0.9 s, and T is 1.1 s.
  const float T = D + static_cast<float>(pairs) * 0.2f;
  engine::Ref<UIFishDetailUpgradeView> self(this);
  engine::Timers::Register(T, [self, D] {
    if (!self) return;
    if (self->_imgIconRight) {
      engine::Tweens::Scale(self->_imgIconRight->transform, 1.3f, D / 2).SetLoops(2, engine::LoopType::Yoyo);
    }
    if (self->_tmpSpeed) {
      const float next = self->_data.nextSpeed;
      engine::Ref<engine::Text> speed = self->_tmpSpeed;
      // The new speed appears only when the punch has ended. The text has its own reference
      // because it may be gone before then.
      engine::Tweens::PunchScale(self->_tmpSpeed->transform, {0.5f, 0.5f, 0.5f}, D / 2, 10, 1.0f).OnComplete([speed, next] {
        if (speed) speed->SetText(fmt::format("Speed: <color=#669d71>{0}", next));
      });
    }
    // The closing step, run once the left icon has shrunk away.
    auto done = [self, D] {
      if (!self) return;
      if (self->_trUpgrade) {
        engine::Transform* banner = self->_trUpgrade.get();
        // The banner grows, stays and shrinks for D each, 3D in all. The star turns for only D, so
        // RELOAD goes out while the banner is still up.
        engine::Tweens::CreateSequence()
            .Append(engine::Tweens::Scale(banner, 1.0f, D))
            .AppendInterval(D)
            .Append(engine::Tweens::Scale(banner, 0.0f, D))
            .SetTarget(banner);
      }
      if (self->_stateUpgrade) self->_stateUpgrade->SetState(1);
      if (Sound::SoundManager* sounds = Sounds()) sounds->Play(Sound::AudioConstant::FishRace_Upgraded);
      auto reload = [self] {
        // Cleared before the event, so a listener that goes back to the details is not refused.
        // The event is sent even if the page has gone, because the stable has changed all the
        // same.
        if (self) self->upgrading_ = false;
        EventDispatcher::Dispatch(EventId::RELOAD, {});
      };
      if (self->_goStar) {
        // Two full turns, added to the star's present angle.
        engine::Tweens::LocalRotateZ(self->_goStar.get(), 720.0f, D, engine::RotateMode::FullTurns)
            .SetRelative()
            .OnComplete(reload);
      } else {
        reload();
      }
    };
    if (self->_imgIconLeft) {
      engine::Tweens::Scale(self->_imgIconLeft->transform, 0.0f, D / 3).OnComplete(done);
    } else {
      // Without the left icon there is no tween to wait for, and the closing step must still run
      // or upgrading_ would stay set.
      done();
    }
  }, this);
}

// ---------------------------------------------------------------- pop-ups

void UIPopupReleaseView::OnStartUp() {
  UIPopupBase::OnStartUp();
  engine::Ref<UIPopupReleaseView> self(this);
  if (_btnYes) {
    _btnYes->onClick.AddListener(this, [self] {
      if (!self) return;
      // The pop-up is told to hide before the listeners act. The event carries no fish id, so they
      // must already know which fish is meant.
      self->Hide(false);
      EventDispatcher::Dispatch(EventId::RELEASE, {});
    });
  }
  if (_btnNo) _btnNo->onClick.AddListener(this, [self] { if (self) self->OnNoClick(); });
}

std::string UIPopupReleaseView::DescriptionText(int shells) {
  return "Take note that this action is <color=#C06161>permanent!</color> \n You will receive " +
         Utilities::Formatter::ShortenNumber(static_cast<float>(shells)) + "<sprite name=\"shell\"> upon release";
}

void UIPopupReleaseView::Show(const Payload& param) {
  UIPopupBase::Show(param);
  const UIPopupReleaseData data = MiniGame::PayloadAt<UIPopupReleaseData>(param, 0);
  if (_imgIcon) _imgIcon->sprite = (_skinAsset != nullptr ? _skinAsset->GetFishSpriteById(data.infoId, data.level) : std::string());
  if (_tmpName) {
    _tmpName->SetText(data.name);
    // The first name label appears only from star 1 up; the second is filled at any star.
    _tmpName->gameObject->SetActive(data.level > 0);
  }
  if (_tmpNameDup) _tmpNameDup->SetText(data.name);
  if (_levelState) _levelState->SetState(data.level);
  DataManager* player = Data();
  // Without player data the text falls back to 5000 shells.
  if (_tmpDescription) _tmpDescription->SetText(DescriptionText(player != nullptr ? player->ShellFishRelease : 5000));
}

void UIResetCooldown::OnStartUp() {
  UIPopupBase::OnStartUp();
  engine::Ref<UIResetCooldown> self(this);
  if (_btnBuy) _btnBuy->onClick.AddListener(this, [self] { if (self) self->OnBuyClick(); });
}

void UIResetCooldown::Show(const Payload& param) {
  UIPopupBase::Show(param);
  fishIdToReset = MiniGame::PayloadAt<int>(param, 0);
  DataManager* data = Data();
  // A negative price means that none is known, whether the player data or the setting is missing.
  const int price = data != nullptr ? data->GetConfigCore_Int(-1, REFRESH_FISH_COOLDOWN_PRICE) : -1;
  if (_tmpPrice) {
    _tmpPrice->SetText(price < 0 ? std::string("Not available") : fmt::format("{0} <sprite name=\"pearl\">", price));
  }
}

void UIResetCooldown::OnBuyClick() {
  DataManager* data = Data();
  // Read again at the click, not kept from Show, so the check uses the price in force now.
  const int price = data != nullptr ? data->GetConfigCore_Int(-1, REFRESH_FISH_COOLDOWN_PRICE) : -1;
  MiniGame::UIGameManager* frame = MiniGame::CurrentFrame();
  // Without a configured price the rest cannot be ended: it is never free.
  if (price < 0) {
    if (frame != nullptr) frame->ShowNoti(kUnavailable);
    return;
  }
  // Holding exactly the price is enough: 10 pearls pay a price of 10.
  if (data == nullptr || data->pearl < price) {
    if (frame != nullptr) frame->ShowNoti(kNotEnoughPearls);
    return;
  }
  // No pearls are taken here; the listener gets the fish id and handles the rest.
  EventDispatcher::Dispatch(EventId::RESET_COOLDOWN, {fishIdToReset});
  Hide(false);
}

void UIPopupNoFish::Show(const Payload& param) {
  UIPopupBase::Show(param);
  // The same pop-up can be shown again, so the mark from its last closing has to go.
  closing_ = false;
  // Update counts down to this time, so it must be the moment the next fish is ready, not that of
  // a race. Without one it is now, and the pop-up closes at its next update.
  _lastRacedAt = MiniGame::PayloadAt<Utilities::DateTimeOffset>(param, 0, Utilities::TimeUtils::GetNowTimeInUtc());
}

void UIPopupNoFish::Update() {
  const Utilities::TimeSpan remaining = _lastRacedAt - Utilities::TimeUtils::GetNowTimeInUtc();
  if (remaining > Utilities::TimeSpan{0}) {
    if (_tmpTimeRefresh) {
      _tmpTimeRefresh->SetText("Next Fish Available:\n" + Utilities::TimeUtils::FormatTimeToHourMinuteSecond(remaining));
    }
  } else if (!closing_) {
    // Update keeps being called while the pop-up closes; the mark lets Hide run once per showing.
    closing_ = true;
    Hide(false);
  }
}

}  // namespace FishRace
