/*
 * Plays the showing of drawn prizes, from the first picture to the closing of the panel. Init has
 * to store the prizes and the two callbacks before PlayRewardAnimation reads them; that call
 * resets the panel, starts the slots and lets the close button in last. A tap runs the close
 * callback and then either hides the panel or starts one flying shell per duplicate, with
 * duplicatesFlying_ counting those still to land. Much of this runs later, from tween callbacks,
 * so callbacks that use the panel or a slot hold a Ref and test it first.
 */
#include "minigames/Gachapon/RewardPopup.h"

#include <fmt/format.h>

#include "engine/tween/Tween.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/RectTransform.h"
#include "frame/Services.h"
#include "frame/Sound/AudioConstant.h"
#include "frame/Sound/SoundManager.h"
#include "frame/Utilities/AssetUtil.h"
#include "frame/Utilities/Formatter.h"
#include "minigames/EventDispatcher.h"
#include "server/DataManager.h"

namespace Gachapon {

namespace {

// Kills any running tween on the transform first; otherwise that tween would go on and overwrite
// the scale set here. Null is accepted, so callers can pass optional parts.
void ScaleNow(engine::Transform* t, float s) {
  if (t != nullptr) {
    engine::Tweens::Kill(t);
    t->SetLocalScale({s, s, s});
  }
}

}  // namespace

// ---------------------------------------------------------------- a prize slot

void GachaponItemView::ShowReward(const std::string& sprite, bool showEffect) {
  gameObject->SetActive(true);
  if (mainContent) {
    mainContent->SetActive(true);
    // An earlier duplicate animation leaves the main content shrunk to 0, so a reused slot has to
    // be put back to full size.
    ScaleNow(mainContent->transform, 1);
  }
  if (_icon) ScaleNow(_icon->transform, 0);
  ScaleNow(_border.get(), 0);
  if (_effect) _effect->SetActive(false);
  if (dupContent) dupContent->SetActive(false);
  if (_icon) _icon->sprite = sprite;
  engine::Ref<GachaponItemView> self(this);
  // The steps are chained: the icon grows, then the border, and only then does the highlight of a
  // new accessory appear. Without an icon the chain starts at the border, and without a border the
  // highlight is not shown.
  auto border = [self, showEffect] {
    if (!self || !self->_border) return;
    engine::Tweens::Scale(self->_border.get(), 1.0f, self->_animTime).OnComplete([self, showEffect] {
      if (self && showEffect && self->_effect) self->_effect->SetActive(true);
    });
  };
  if (_icon) {
    engine::Tweens::Scale(_icon->transform, 1.0f, _animTime).SetEase(engine::Ease::OutBack).OnComplete(border);
  } else {
    border();
  }
}

// Shrinks the prize, plays the duplicate animation in its place, hides that again and calls onEnd.
// A missing part is skipped, so onEnd still runs, unless the slot itself is gone before the
// shrinking ends.
void GachaponItemView::ShowDuplicateAnim(std::function<void()> onStart, std::function<void()> onEnd) {
  if (onStart) onStart();
  engine::Ref<GachaponItemView> self(this);
  auto play = [self, onEnd] {
    if (!self) return;
    if (self->dupContent) self->dupContent->SetActive(true);
    auto finish = [self, onEnd] {
      if (self && self->dupContent) self->dupContent->SetActive(false);
      if (onEnd) onEnd();
    };
    if (self->animDup) {
      self->animDup->PlayAnimation(false, finish);
    } else {
      finish();
    }
  };
  if (mainContent) {
    engine::Tweens::Kill(mainContent->transform);
    engine::Tweens::Scale(mainContent->transform, 0.0f, _animTime).OnComplete(play);
  } else {
    play();
  }
}

engine::Vector3 GachaponItemView::GetDupShellPos() const {
  return dupShell ? dupShell->transform->position() : transform->position();
}

// ---------------------------------------------------------------- the pop-up

void GachaponDrawRewardPopup::Awake() {
  if (!_close) return;
  engine::Ref<GachaponDrawRewardPopup> self(this);
  _close->onClick.AddListener(this, [self] {
    if (self) self->OnTapToContinue();
  });
}

void GachaponDrawRewardPopup::Init(std::vector<GachaponItem> prizes, std::function<void()> onClose,
                                   std::function<void()> onDuplicate) {
  rewards = std::move(prizes);
  _onClosePopupReward = std::move(onClose);
  _onEndDuplicateShellShow = std::move(onDuplicate);
  duplicatesFlying_ = 0;
}

int GachaponDrawRewardPopup::PrizeId(const GachaponItem& prize) {
  return prize.item_id != 0 ? prize.item_id : prize.item.id;
}

std::string GachaponDrawRewardPopup::PrizeSprite(const GachaponItem& prize) {
  const int id = PrizeId(prize);
  if (prize.type == GachaponItem::Type::TYPE_ACCESSORY) return fmt::format("accessory_{}", id);
  DataManager* data = Data();
  return data != nullptr && data->allIngredientAsset ? data->allIngredientAsset->GetImage(id, true) : std::string();
}

// Shell amounts are shortened, others are written in full. From 2 upwards a plain s is added to
// the name: 3 of an item named Token read "You have received 3 Tokens!".
std::string GachaponDrawRewardPopup::YouHaveText(const GachaponItem& prize) {
  const std::string amount = Utilities::AssetUtil::IsShell(PrizeId(prize))
                                 ? Utilities::Formatter::ShortenNumber(static_cast<float>(prize.quantity))
                                 : std::to_string(prize.quantity);
  return "You have received " + amount + " " + prize.item.name + (prize.quantity >= 2 ? "s" : "") + "!";
}

// Puts the panel in the state from which the entrance starts: texts at scale 0, no close button,
// content at full size. The content needs it because Hide may have shrunk it to 0.
void GachaponDrawRewardPopup::ResetUI() {
  if (_close) _close->gameObject->SetActive(false);
  if (_tmpYouHave) ScaleNow(_tmpYouHave->transform, 0);
  ScaleNow(_trCongratulation.get(), 0);
  ScaleNow(_tapToContinue.get(), 0);
  ScaleNow(_content.get(), 1);
}

void GachaponDrawRewardPopup::PlayRewardAnimation() {
  if (Sound::SoundManager* sounds = Sounds()) sounds->Play(Sound::AudioConstant::Sfx_Earn_Shell);
  gameObject->SetActive(true);
  ResetUI();
  // All slots go off first, since the last showing may have used more of them than this one.
  // Prizes beyond the number of slots get no picture.
  for (std::size_t i = 0; i < _items.size(); ++i) {
    if (_items[i]) _items[i]->gameObject->SetActive(false);
  }
  for (std::size_t i = 0; i < rewards.size() && i < _items.size(); ++i) {
    const GachaponItem& prize = rewards[i];
    const bool newAccessory = prize.type == GachaponItem::Type::TYPE_ACCESSORY && !prize.isDuplicated;
    if (_items[i]) _items[i]->ShowReward(PrizeSprite(prize), newAccessory);
    if (_tmpYouHave) _tmpYouHave->SetText(YouHaveText(prize));
  }
  // The banner, the line and the hint come in on real time, whatever the game's clock does.
  engine::Ref<GachaponDrawRewardPopup> self(this);
  auto appear = [self] {
    if (!self) return;
    if (self->_tmpYouHave) self->_tmpYouHave->gameObject->SetActive(true);
    if (self->_trCongratulation) self->_trCongratulation->gameObject->SetActive(true);
    if (self->_effConfecti) self->_effConfecti->gameObject->SetActive(true);
  };
  if (_trCongratulation) {
    engine::Tweens::Scale(_trCongratulation.get(), 1.0f, _animTime)
        .SetEase(engine::Ease::OutBack)
        .SetDelay(_animTime)
        .SetRealTime()
        .OnStart(appear);
  } else {
    appear();
  }
  if (_tmpYouHave) {
    engine::Tweens::Scale(_tmpYouHave->transform, 1.0f, _animTime)
        .SetEase(engine::Ease::OutBack)
        .SetDelay(_animTime)
        .SetRealTime();
  }
  auto showClose = [self] {
    if (self && self->_close) self->_close->gameObject->SetActive(true);
  };
  if (_tapToContinue) {
    // With the default _animTime of 1.25 the hint waits 2.5 and then grows for 1.25, so the panel
    // can be closed after 3.75 at the earliest.
    engine::Tweens::Scale(_tapToContinue.get(), 1.0f, _animTime).SetDelay(2 * _animTime).SetRealTime().OnComplete(showClose);
  } else {
    showClose();
  }
}

void GachaponDrawRewardPopup::OnTapToContinue() {
  // Turned off before the callbacks run, so a second tap cannot pay the prizes twice.
  if (_close) _close->gameObject->SetActive(false);
  if (_onClosePopupReward) _onClosePopupReward();
  duplicatesFlying_ = 0;
  // The full count is set before any chain starts. ShowDuplicate may count down at once when a
  // slot is missing, and counting up along the way could then reach 0 and hide the panel while
  // others still wait.
  for (const GachaponItem& prize : rewards) duplicatesFlying_ += prize.isDuplicated ? 1 : 0;
  if (duplicatesFlying_ == 0) {
    Hide(true);
    return;
  }
  for (std::size_t i = 0; i < rewards.size(); ++i) {
    if (rewards[i].isDuplicated) ShowDuplicate(static_cast<int>(i));
  }
}

void GachaponDrawRewardPopup::ShowDuplicate(int index) {
  ResetUI();
  if (index < 0 || static_cast<std::size_t>(index) >= _items.size() || !_items[static_cast<std::size_t>(index)]) {
    // No slot to fly from: the shells are still paid.
    if (_onEndDuplicateShellShow) _onEndDuplicateShellShow();
    if (--duplicatesFlying_ <= 0) Hide(false);
    return;
  }
  GachaponItemView* slot = _items[static_cast<std::size_t>(index)].get();
  engine::Ref<GachaponDrawRewardPopup> self(this);
  engine::Ref<GachaponItemView> slotRef(slot);
  slot->ShowDuplicateAnim(nullptr, [self, slotRef] {
    if (!self) return;
    // The last chain to land closes the pop-up, once.
    auto landed = [self] {
      if (!self) return;
      if (self->_onEndDuplicateShellShow) self->_onEndDuplicateShellShow();
      if (--self->duplicatesFlying_ <= 0) self->Hide(false);
    };
    if (!self->shellClone) {
      landed();
      return;
    }
    engine::Transform* parent = self->transform->parent() != nullptr ? self->transform->parent() : self->transform;
    engine::GameObject* copy = engine::GameObject::CreateWith<engine::RectTransform>("FlyingShell", parent);
    auto* rect = static_cast<engine::RectTransform*>(copy->transform);
    if (auto* source = dynamic_cast<engine::RectTransform*>(self->shellClone->transform)) {
      rect->SetSizeDelta(source->sizeDelta());
    }
    auto* image = copy->AddComponent<engine::Image>();
    image->sprite = self->shellClone->sprite;
    image->raycastTarget = false;
    copy->transform->SetPosition(slotRef ? slotRef->GetDupShellPos() : self->transform->position());
    const engine::Vector3 to = self->target ? self->target->transform->position() : copy->transform->position();
    engine::Tweens::Move(copy->transform, to, self->_animTime).SetDelay(self->_delayAnim);
    // Move and Fade get the same delay and length, so the shell has just arrived when it is fully
    // faded; the end of the fade then destroys it and counts the landing.
    engine::UiTweens::Fade(image, 0.0f, self->_animTime).SetDelay(self->_delayAnim).OnComplete([copy, landed] {
      engine::Object::Destroy(copy);
      landed();
    });
  });
}

void GachaponDrawRewardPopup::Hide(bool withAnim) {
  ResetUI();
  // Sent before the panel goes away, even when the shrinking has yet to run, so listeners must not
  // take it to mean that the panel is already off.
  MiniGame::EventDispatcher::Dispatch(MiniGame::EventId::CLOSE_DRAW, {});
  if (!withAnim || !_content) {
    gameObject->SetActive(false);
    return;
  }
  engine::Ref<GachaponDrawRewardPopup> self(this);
  engine::Tweens::Scale(_content.get(), 0.0f, 0.5f).OnComplete([self] {
    if (self) self->gameObject->SetActive(false);
  });
}

}  // namespace Gachapon
