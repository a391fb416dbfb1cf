/*
 * Keeps number labels in step with the player data. A label subscribes to its change message when
 * it becomes active and shows the current value at once; a later message makes it count from the
 * previous value to the current one. Each number shown is written back as the previous value, so a
 * count that is interrupted continues from where it stood. Shells are 64-bit and count in a
 * coroutine, while the integer currencies share the CountingLabel template and count with a tween.
 * The level label has no count and just rewrites its text.
 */
#include "ui/Counters/ChangeListeners.h"

#include <string>
#include <type_traits>
#include <utility>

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

// Used for spending as well as earning; IsAudible decides which actions reach it.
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
  // Drops the handle even when the tween had already ended, so the label never holds on to a
  // finished count.
  count = {};
}

// One integer count from the previous to the new value; each step and the
// end go through setValue. A new count replaces a running one.
template <class SetValue>
void Count(engine::Component& owner, engine::Tween& count, int from, int to, float duration, SetValue setValue,
           std::function<void()> onEnd) {
  StopCount(count);
  // Linked to the label's object, so the tween dies with it and does not go on calling setValue.
  count = engine::Tweens::Value(from, to, duration, setValue)
              .SetLink(owner.gameObject, engine::LinkBehaviour::KillOnDestroy)
              .OnComplete([setValue, to, onEnd = std::move(onEnd)] {
                // Sets the exact target once more before onEnd, so the callback finds the final
                // number both on the label and in the previous value.
                setValue(to);
                if (onEnd) onEnd();
              });
}

// Jumps to the new value at once when asked to skip the animation, else
// counts there; either way onEnd runs at the end.
template <class Label>
void JumpOrCount(Label& label, engine::Tween& count, int from, int to, bool skip, std::function<void()> onEnd) {
  if (skip) {
    // A running count has to stop first, or its next step would overwrite the number just set.
    StopCount(count);
    label.SetValue(to);
    if (onEnd) onEnd();
    return;
  }
  // The steps run later, so they hold a Ref and check it instead of relying on the label still
  // being there.
  engine::Ref<Label> self(&label);
  Count(label, count, from, to, Label::Duration, [self](int v) { if (self) self->SetValue(v); },
        std::move(onEnd));
}

}  // namespace

// ---------------------------------------------------------------- shells

void ShellChangeListener::Awake() { _shellAmountTxt = gameObject->GetComponent<engine::Text>(); }

void ShellChangeListener::OnEnable() {
  engine::Messenger::AddListener(BuyItemEvent::ShellChanged, this, &ShellChangeListener::OnShellChanged);
  // Changes that came while the label was inactive are shown directly, without counting, and
  // SetValue brings oldShell up to date with them.
  if (::DataManager* data = Data()) SetValue(data->shell);
}

void ShellChangeListener::OnDisable() {
  engine::Messenger::RemoveListener(BuyItemEvent::ShellChanged, this, &ShellChangeListener::OnShellChanged);
  // Leaves oldShell at the last number shown; the next OnEnable replaces it with the current
  // amount.
  _count.Stop();
}

void ShellChangeListener::SetValue(std::int64_t value) {
  Show(_shellAmountTxt, value);
  // Makes the shown number the start of the next count. If a count from 100 to 200 has reached 150
  // when the shells become 300, the next one runs from 150 to 300. The value lives in the player
  // data, so all shell labels share it.
  if (::DataManager* data = Data()) data->oldShell = value;
}

void ShellChangeListener::OnShellChanged(ShellChangeAction action) {
  ::DataManager* data = Data();
  if (data == nullptr) return;
  // Nothing to count: the text is refreshed without animation or sound.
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
  // Two running counts would write to the label in turn, so the old one ends before a jump or a
  // new count.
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
        // The end is recognised by the value: onEndAnimation runs when a step delivers newValue,
        // after the label has been set to it.
        if (v == newValue && onEndAnimation) onEndAnimation();
      }));
}

// ---------------------------------------------------------------- integer counters

template <class Derived, class Counted>
void CountingLabel<Derived, Counted>::OnEnable() {
  // A message without arguments needs a handler without parameters, so the action type picks the
  // handler at compile time.
  if constexpr (std::is_same_v<Action, NoAction>) {
    engine::Messenger::AddListener(Counted::Message, this, &CountingLabel::OnBareMessage);
  } else {
    engine::Messenger::AddListener(Counted::Message, this, &CountingLabel::OnMessage);
  }
  if (::DataManager* data = Data()) SetValue(Counted::Current(*data));
}

template <class Derived, class Counted>
void CountingLabel<Derived, Counted>::OnDisable() {
  // Has to branch exactly as OnEnable does, so that the handler removed is the one that was added.
  if constexpr (std::is_same_v<Action, NoAction>) {
    engine::Messenger::RemoveListener(Counted::Message, this, &CountingLabel::OnBareMessage);
  } else {
    engine::Messenger::RemoveListener(Counted::Message, this, &CountingLabel::OnMessage);
  }
  StopCount(_count);
}

template <class Derived, class Counted>
std::string CountingLabel<Derived, Counted>::TextOf(int value, const ::DataManager* /*data*/) const {
  return Utilities::Formatter::AddNumberGroupdSeparator(value);
}

template <class Derived, class Counted>
void CountingLabel<Derived, Counted>::SetValue(int value) {
  ::DataManager* data = Data();
  // The cast finds a TextOf that Derived declares without a virtual call; otherwise the grouped
  // number from the base is used. A private TextOf in Derived needs CountingLabel as a friend.
  if (amountTxt) amountTxt->SetText(static_cast<const Derived*>(this)->TextOf(value, data));
  if (data != nullptr) Counted::Previous(*data) = value;
}

template <class Derived, class Counted>
void CountingLabel<Derived, Counted>::OnChanged(Action action) {
  ::DataManager* data = Data();
  if (data == nullptr) return;
  // An unchanged number is still written again. A ticket label reading "3/5" thus becomes "3/6"
  // when the maximum has risen from 5 to 6 and the message arrives.
  if (Counted::Previous(*data) == Counted::Current(*data)) {
    SetValue(Counted::Current(*data));
    return;
  }
  PlayAnimation(Counted::Previous(*data), Counted::Current(*data), false, action, nullptr);
}

template <class Derived, class Counted>
void CountingLabel<Derived, Counted>::PlayAnimation(int oldValue, int newValue, bool shouldSkipAnimation, Action action,
                                                    std::function<void()> onEndAnimation) {
  // Must be decided at compile time: NoAction has no Earning or Spending, so IsAudible would not
  // compile for the counters that use it.
  if constexpr (Counted::kAudible) {
    if (IsAudible(action)) PlayEarnSound();
  }
  JumpOrCount(*this, _count, oldValue, newValue, shouldSkipAnimation, std::move(onEndAnimation));
}

// These accessors return references because SetValue writes the previous value through them.
int& PearlCount::Current(::DataManager& data) { return data.pearl; }
int& PearlCount::Previous(::DataManager& data) { return data.oldPearl; }
int& GachaTokenCount::Current(::DataManager& data) { return data.gachaponToken; }
int& GachaTokenCount::Previous(::DataManager& data) { return data.oldGachaponToken; }
int& SkipAdCount::Current(::DataManager& data) { return data.skipAdTicket; }
int& SkipAdCount::Previous(::DataManager& data) { return data.oldSkipAdTicket; }
int& MiniGameTicketCount::Current(::DataManager& data) { return data.miniGameTicket; }
int& MiniGameTicketCount::Previous(::DataManager& data) { return data.oldMiniGameTicket; }

std::string MiniGameTicketChangeListener::TextOf(int value, const ::DataManager* data) const {
  std::string text = Utilities::Formatter::AddNumberGroupdSeparator(value);
  // With 3 tickets and a maximum of 5 this gives "3/5". Without player data only the number is
  // shown.
  if (shouldShowMaxTicket && data != nullptr) text += "/" + std::to_string(data->GetMaxMiniGameTicket());
  return text;
}

MiniGameTicketChangeListener* MiniGameTicketChangeListener::Attach(engine::Text& label, bool shouldShowMaxTicket) {
  auto* counter = label.gameObject->AddComponent<MiniGameTicketChangeListener>();
  // Has to be set by hand, since kOwnText is false for tickets and Awake does not look for a text.
  counter->amountTxt = &label;
  counter->shouldShowMaxTicket = shouldShowMaxTicket;
  // Added to a label already on screen, it became active before it had its label.
  if (counter->isActiveAndEnabled()) {
    if (::DataManager* data = Data()) counter->SetValue(MiniGameTicketCount::Current(*data));
  }
  return counter;
}

// The template's larger methods are defined only in this file, so each counter needs its
// instantiation here. A new one without it fails at link time.
template class CountingLabel<PearlChangeListener, PearlCount>;
template class CountingLabel<GachaTokenChangeListener, GachaTokenCount>;
template class CountingLabel<SkipAdChangeListener, SkipAdCount>;
template class CountingLabel<MiniGameTicketChangeListener, MiniGameTicketCount>;

// ---------------------------------------------------------------- level

void LevelChangeListener::Awake() { _levelTxt = gameObject->GetComponent<engine::Text>(); }

void LevelChangeListener::OnEnable() {
  engine::Messenger::AddListener(UIEvent::EventLevelUpdated, this, &LevelChangeListener::OnLevelChange);
  // Shows the level straight away, since the message only comes with the next change.
  OnLevelChange();
}

void LevelChangeListener::OnDisable() {
  engine::Messenger::RemoveListener(UIEvent::EventLevelUpdated, this, &LevelChangeListener::OnLevelChange);
}

void LevelChangeListener::OnLevelChange() {
  ::DataManager* data = Data();
  // With no text component or no player data, the label keeps what it showed.
  if (_levelTxt && data != nullptr) _levelTxt->SetText(std::to_string(data->currentLevel));
}

}  // namespace Listener
