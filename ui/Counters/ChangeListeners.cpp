#include "server/Counters/ChangeListeners.h"

#include <string>

#include "engine/MessageBus.h"
#include "frame/Events.h"
#include "frame/Services.h"
#include "frame/Sound/AudioConstant.h"
#include "frame/Sound/SoundManager.h"
#include "frame/Utilities/Formatter.h"
#include "frame/Utilities/NumberAnimUtil.h"
#include "server/DataManager.h"

namespace Listener {
namespace {

void PlayEarnSound() {
  if (Sound::SoundManager* sounds = Sounds()) sounds->Play(Sound::AudioConstant::Sfx_Earn_Shell);
}

template <class Action>
bool IsAudible(Action action) {
  return action == Action::Earning || action == Action::Spending;
}

void Show(const engine::Ref<engine::Text>& label, std::int64_t value) {
  if (label) label->SetText(Utilities::Formatter::AddNumberGroupdSeparator(value));
}

void StopCount(engine::Tween& count) {
  if (count.IsActive()) count.Kill();
  count = {};
}

// One integer count from the previous to the new value; each step and the
// end go through setValue. A new count replaces a running one.
template <class SetValue>
void Count(engine::Component& owner, engine::Tween& count, int from, int to, float duration, SetValue setValue,
           std::function<void()> onEnd) {
  StopCount(count);
  count = engine::Tweens::Value(from, to, duration, setValue)
              .SetLink(owner.gameObject, engine::LinkBehaviour::KillOnDestroy)
              .OnComplete([setValue, to, onEnd = std::move(onEnd)] {
                setValue(to);
                if (onEnd) onEnd();
              });
}

// Jumps to the new value at once when asked to skip the animation, else
// counts there; either way onEnd runs at the end.
template <class Label>
void JumpOrCount(Label& label, engine::Tween& count, int from, int to, bool skip, std::function<void()> onEnd) {
  if (skip) {
    StopCount(count);
    label.SetValue(to);
    if (onEnd) onEnd();
    return;
  }
  engine::Ref<Label> self(&label);
  Count(label, count, from, to, Label::Duration, [self](int v) { if (self) self->SetValue(v); },
        std::move(onEnd));
}

}  // namespace

// ---------------------------------------------------------------- shells

void ShellChangeListener::Awake() { _shellAmountTxt = gameObject->GetComponent<engine::Text>(); }

void ShellChangeListener::OnEnable() {
  engine::Messenger::AddListener(BuyItemEvent::ShellChanged, this, &ShellChangeListener::OnShellChanged);
  if (::DataManager* data = Data()) SetValue(data->shell);
}

void ShellChangeListener::OnDisable() {
  engine::Messenger::RemoveListener(BuyItemEvent::ShellChanged, this, &ShellChangeListener::OnShellChanged);
  _count.Stop();
}

void ShellChangeListener::SetValue(std::int64_t value) {
  Show(_shellAmountTxt, value);
  if (::DataManager* data = Data()) data->oldShell = value;
}

void ShellChangeListener::OnShellChanged(ShellChangeAction action) {
  ::DataManager* data = Data();
  if (data == nullptr) return;
  if (data->oldShell == data->shell) {
    SetValue(data->shell);
    return;
  }
  PlayAnimationShellValueChange(data->oldShell, data->shell, action, false, nullptr);
}

void ShellChangeListener::PlayAnimationShellValueChange(std::int64_t oldValue, std::int64_t newValue,
                                                        ShellChangeAction action, bool shouldSkipAnimation,
                                                        std::function<void()> onEndAnimation) {
  if (IsAudible(action)) PlayEarnSound();
  _count.Stop();
  if (shouldSkipAnimation) {
    SetValue(newValue);
    if (onEndAnimation) onEndAnimation();
    return;
  }
  engine::Ref<ShellChangeListener> self = this;
  _count = StartCoroutine(
      Utilities::NumberAnimUtil::TweenLong(oldValue, newValue, Duration, [self, newValue, onEndAnimation](std::int64_t v) {
        if (!self) return;
        self->SetValue(v);
        if (v == newValue && onEndAnimation) onEndAnimation();
      }));
}

// ---------------------------------------------------------------- pearls

void PearlChangeListener::Awake() { _pearlAmountTxt = gameObject->GetComponent<engine::Text>(); }

void PearlChangeListener::OnEnable() {
  engine::Messenger::AddListener(BuyItemEvent::PearlChanged, this, &PearlChangeListener::OnPearlChanged);
  if (::DataManager* data = Data()) SetValue(data->pearl);
}

void PearlChangeListener::OnDisable() {
  engine::Messenger::RemoveListener(BuyItemEvent::PearlChanged, this, &PearlChangeListener::OnPearlChanged);
  StopCount(_count);
}

void PearlChangeListener::SetValue(int value) {
  Show(_pearlAmountTxt, value);
  if (::DataManager* data = Data()) data->oldPearl = value;
}

void PearlChangeListener::OnPearlChanged(PearlChangeAction action) {
  ::DataManager* data = Data();
  if (data == nullptr) return;
  if (data->oldPearl == data->pearl) {
    SetValue(data->pearl);
    return;
  }
  PlayAnimationPearlValueChange(data->oldPearl, data->pearl, false, action, nullptr);
}

void PearlChangeListener::PlayAnimationPearlValueChange(int oldValue, int newValue, bool shouldSkipAnimation,
                                                        PearlChangeAction action, std::function<void()> onEndAnimation) {
  if (IsAudible(action)) PlayEarnSound();
  JumpOrCount(*this, _count, oldValue, newValue, shouldSkipAnimation, std::move(onEndAnimation));
}

// ---------------------------------------------------------------- gachapon tokens

void GachaTokenChangeListener::Awake() { _gachaponAmountTxt = gameObject->GetComponent<engine::Text>(); }

void GachaTokenChangeListener::OnEnable() {
  engine::Messenger::AddListener(BuyItemEvent::GachaTokenChanged, this, &GachaTokenChangeListener::OnGachaTokenChanged);
  if (::DataManager* data = Data()) SetValue(data->gachaponToken);
}

void GachaTokenChangeListener::OnDisable() {
  engine::Messenger::RemoveListener(BuyItemEvent::GachaTokenChanged, this,
                                    &GachaTokenChangeListener::OnGachaTokenChanged);
  StopCount(_count);
}

void GachaTokenChangeListener::SetValue(int value) {
  Show(_gachaponAmountTxt, value);
  if (::DataManager* data = Data()) data->oldGachaponToken = value;
}

void GachaTokenChangeListener::OnGachaTokenChanged(GachaponChangeAction action) {
  ::DataManager* data = Data();
  if (data == nullptr) return;
  if (data->oldGachaponToken == data->gachaponToken) {
    SetValue(data->gachaponToken);
    return;
  }
  PlayAnimationGachaponValueChange(data->oldGachaponToken, data->gachaponToken, false, action, nullptr);
}

void GachaTokenChangeListener::PlayAnimationGachaponValueChange(int oldValue, int newValue, bool shouldSkipAnimation,
                                                                GachaponChangeAction action,
                                                                std::function<void()> onEndAnimation) {
  if (IsAudible(action)) PlayEarnSound();
  JumpOrCount(*this, _count, oldValue, newValue, shouldSkipAnimation, std::move(onEndAnimation));
}

// ---------------------------------------------------------------- skip-ad tickets

void SkipAdChangeListener::Awake() { _amountTxt = gameObject->GetComponent<engine::Text>(); }

void SkipAdChangeListener::OnEnable() {
  engine::Messenger::AddListener(BuyItemEvent::SkipAdTicketChanged, this, &SkipAdChangeListener::OnValueChanged);
  if (::DataManager* data = Data()) SetValue(data->skipAdTicket);
}

void SkipAdChangeListener::OnDisable() {
  engine::Messenger::RemoveListener(BuyItemEvent::SkipAdTicketChanged, this, &SkipAdChangeListener::OnValueChanged);
  StopCount(_count);
}

void SkipAdChangeListener::SetValue(int value) {
  Show(_amountTxt, value);
  if (::DataManager* data = Data()) data->oldSkipAdTicket = value;
}

void SkipAdChangeListener::OnValueChanged() {
  ::DataManager* data = Data();
  if (data == nullptr) return;
  if (data->oldSkipAdTicket == data->skipAdTicket) {
    SetValue(data->skipAdTicket);
    return;
  }
  PlayAnimationPearlValueChange(data->oldSkipAdTicket, data->skipAdTicket, false, nullptr);
}

void SkipAdChangeListener::PlayAnimationPearlValueChange(int oldValue, int newValue, bool shouldSkipAnimation,
                                                         std::function<void()> onEndAnimation) {
  JumpOrCount(*this, _count, oldValue, newValue, shouldSkipAnimation, std::move(onEndAnimation));
}

// ---------------------------------------------------------------- mini-game tickets

void MiniGameTicketChangeListener::OnEnable() {
  engine::Messenger::AddListener(BuyItemEvent::MiniGameTicketChanged, this,
                                 &MiniGameTicketChangeListener::OnValueChanged);
  if (::DataManager* data = Data()) SetValue(data->miniGameTicket);
}

void MiniGameTicketChangeListener::OnDisable() {
  engine::Messenger::RemoveListener(BuyItemEvent::MiniGameTicketChanged, this,
                                    &MiniGameTicketChangeListener::OnValueChanged);
  StopCount(_count);
}

void MiniGameTicketChangeListener::SetValue(int value) {
  ::DataManager* data = Data();
  if (amountTxt) {
    std::string text = Utilities::Formatter::AddNumberGroupdSeparator(value);
    if (shouldShowMaxTicket && data != nullptr) text += "/" + std::to_string(data->GetMaxMiniGameTicket());
    amountTxt->SetText(std::move(text));
  }
  if (data != nullptr) data->oldMiniGameTicket = value;
}

void MiniGameTicketChangeListener::OnValueChanged() {
  ::DataManager* data = Data();
  if (data == nullptr) return;
  if (data->oldMiniGameTicket == data->miniGameTicket) {
    SetValue(data->miniGameTicket);
    return;
  }
  PlayAnimationMinigameTicketValueChange(data->oldMiniGameTicket, data->miniGameTicket, false, nullptr);
}

void MiniGameTicketChangeListener::PlayAnimationMinigameTicketValueChange(int oldValue, int newValue,
                                                                          bool shouldSkipAnimation,
                                                                          std::function<void()> onEndAnimation) {
  JumpOrCount(*this, _count, oldValue, newValue, shouldSkipAnimation, std::move(onEndAnimation));
}

// ---------------------------------------------------------------- level

void LevelChangeListener::Awake() { _levelTxt = gameObject->GetComponent<engine::Text>(); }

void LevelChangeListener::OnEnable() {
  engine::Messenger::AddListener(UIEvent::EventLevelUpdated, this, &LevelChangeListener::OnLevelChange);
  OnLevelChange();
}

void LevelChangeListener::OnDisable() {
  engine::Messenger::RemoveListener(UIEvent::EventLevelUpdated, this, &LevelChangeListener::OnLevelChange);
}

void LevelChangeListener::OnLevelChange() {
  ::DataManager* data = Data();
  if (_levelTxt && data != nullptr) _levelTxt->SetText(std::to_string(data->currentLevel));
}

}  // namespace Listener
