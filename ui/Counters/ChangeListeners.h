#pragma once
// Labels that keep the player's currencies and level on screen (ship HUD,
// shops, mini-game views). Each shows its value from the player data when it
// becomes active and follows the app-wide change message afterwards; a
// currency label counts from the number it showed last (the player data's
// previous value) to the new one.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "frame/ChangeActions.h"
#include "frame/Events.h"

class DataManager;

namespace Listener {

class ShellChangeListener : public engine::Component {
 public:
  static constexpr float Duration = 1.f;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  void SetValue(std::int64_t value);
  void OnShellChanged(ShellChangeAction action);
  void PlayAnimationShellValueChange(std::int64_t oldValue, std::int64_t newValue, ShellChangeAction action,
                                     bool shouldSkipAnimation, std::function<void()> onEndAnimation);

 private:
  engine::Ref<engine::Text> _shellAmountTxt;
  engine::RoutineHandle _count;
};

// The integer counters: a label that shows one number of the player data and
// counts from the number it showed last to the new one when its message
// comes. `Counted` says which number (its current and previous value in the
// player data), the message and its action type (NoAction for a message
// without arguments), the count time, whether earning and spending play the
// earn sound, and whether the label is the object's own text; `Derived` may
// hide TextOf to show the number otherwise.
struct NoAction {};

template <class Derived, class Counted>
class CountingLabel : public engine::Component {
 public:
  using Action = typename Counted::Action;
  static constexpr float Duration = Counted::Duration;

  void Awake() override {
    if constexpr (Counted::kOwnText) amountTxt = gameObject->GetComponent<engine::Text>();
  }
  void OnEnable() override;
  void OnDisable() override;

  void SetValue(int value);

 protected:
  // A message: shows the current value, counting there when it changed.
  void OnChanged(Action action);
  // Counts (or, skipping, jumps) from oldValue to newValue; onEnd runs at the end.
  void PlayAnimation(int oldValue, int newValue, bool shouldSkipAnimation, Action action,
                     std::function<void()> onEndAnimation);
  std::string TextOf(int value, const ::DataManager* data) const;

  engine::Ref<engine::Text> amountTxt;

 private:
  void OnMessage(Action action) { OnChanged(action); }
  void OnBareMessage() { OnChanged(Action{}); }
  engine::Tween _count;
};

struct PearlCount {
  using Action = PearlChangeAction;
  static constexpr auto Message = BuyItemEvent::PearlChanged;
  static constexpr float Duration = 1.f;
  static constexpr bool kAudible = true;
  static constexpr bool kOwnText = true;
  static int& Current(::DataManager& data);
  static int& Previous(::DataManager& data);
};

struct GachaTokenCount {
  using Action = GachaponChangeAction;
  static constexpr auto Message = BuyItemEvent::GachaTokenChanged;
  static constexpr float Duration = 1.f;
  static constexpr bool kAudible = true;
  static constexpr bool kOwnText = true;
  static int& Current(::DataManager& data);
  static int& Previous(::DataManager& data);
};

struct SkipAdCount {
  using Action = NoAction;
  static constexpr auto Message = BuyItemEvent::SkipAdTicketChanged;
  static constexpr float Duration = 1.f;
  static constexpr bool kAudible = false;
  static constexpr bool kOwnText = true;
  static int& Current(::DataManager& data);
  static int& Previous(::DataManager& data);
};

struct MiniGameTicketCount {
  using Action = NoAction;
  static constexpr auto Message = BuyItemEvent::MiniGameTicketChanged;
  static constexpr float Duration = 0.5f;
  static constexpr bool kAudible = false;
  static constexpr bool kOwnText = false;
  static int& Current(::DataManager& data);
  static int& Previous(::DataManager& data);
};

class PearlChangeListener : public CountingLabel<PearlChangeListener, PearlCount> {
 public:
  void OnPearlChanged(PearlChangeAction action) { OnChanged(action); }
  void PlayAnimationPearlValueChange(int oldValue, int newValue, bool shouldSkipAnimation, PearlChangeAction action,
                                     std::function<void()> onEndAnimation) {
    PlayAnimation(oldValue, newValue, shouldSkipAnimation, action, std::move(onEndAnimation));
  }
};

class GachaTokenChangeListener : public CountingLabel<GachaTokenChangeListener, GachaTokenCount> {
 public:
  void OnGachaTokenChanged(GachaponChangeAction action) { OnChanged(action); }
  void PlayAnimationGachaponValueChange(int oldValue, int newValue, bool shouldSkipAnimation,
                                        GachaponChangeAction action, std::function<void()> onEndAnimation) {
    PlayAnimation(oldValue, newValue, shouldSkipAnimation, action, std::move(onEndAnimation));
  }
};

class SkipAdChangeListener : public CountingLabel<SkipAdChangeListener, SkipAdCount> {
 public:
  void OnValueChanged() { OnChanged({}); }
  void PlayAnimationPearlValueChange(int oldValue, int newValue, bool shouldSkipAnimation,
                                     std::function<void()> onEndAnimation) {
    PlayAnimation(oldValue, newValue, shouldSkipAnimation, {}, std::move(onEndAnimation));
  }
};

class MiniGameTicketChangeListener : public CountingLabel<MiniGameTicketChangeListener, MiniGameTicketCount> {
 public:
  using CountingLabel::amountTxt;  // set in the scene
  bool shouldShowMaxTicket = false;  // "3/5" instead of "3"

  // Puts a ticket counter on the label: it shows the tickets at once when the
  // label is on screen, again whenever it comes back, and follows every change.
  static MiniGameTicketChangeListener* Attach(engine::Text& label, bool shouldShowMaxTicket);

  void OnValueChanged() { OnChanged({}); }
  void PlayAnimationMinigameTicketValueChange(int oldValue, int newValue, bool shouldSkipAnimation,
                                              std::function<void()> onEndAnimation) {
    PlayAnimation(oldValue, newValue, shouldSkipAnimation, {}, std::move(onEndAnimation));
  }

 private:
  friend class CountingLabel;
  std::string TextOf(int value, const ::DataManager* data) const;
};

class LevelChangeListener : public engine::Component {
 public:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  void OnLevelChange();

 private:
  engine::Ref<engine::Text> _levelTxt;
};

}  // namespace Listener
