#pragma once
// Labels that keep the player's currencies and level on screen (ship HUD,
// shops, mini-game views). Each shows its value from the player data when it
// becomes active and follows the app-wide change message afterwards; a
// currency label counts from the number it showed last (the player data's
// previous value) to the new one.
#include <cstdint>
#include <functional>

#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "frame/ChangeActions.h"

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

class PearlChangeListener : public engine::Component {
 public:
  static constexpr float Duration = 1.f;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  void SetValue(int value);
  void OnPearlChanged(PearlChangeAction action);
  void PlayAnimationPearlValueChange(int oldValue, int newValue, bool shouldSkipAnimation, PearlChangeAction action,
                                     std::function<void()> onEndAnimation);

 private:
  engine::Ref<engine::Text> _pearlAmountTxt;
  engine::Tween _count;
};

class GachaTokenChangeListener : public engine::Component {
 public:
  static constexpr float Duration = 1.f;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  void SetValue(int value);
  void OnGachaTokenChanged(GachaponChangeAction action);
  void PlayAnimationGachaponValueChange(int oldValue, int newValue, bool shouldSkipAnimation,
                                        GachaponChangeAction action, std::function<void()> onEndAnimation);

 private:
  engine::Ref<engine::Text> _gachaponAmountTxt;
  engine::Tween _count;
};

class SkipAdChangeListener : public engine::Component {
 public:
  static constexpr float Duration = 1.f;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  void SetValue(int value);
  void OnValueChanged();
  void PlayAnimationPearlValueChange(int oldValue, int newValue, bool shouldSkipAnimation,
                                     std::function<void()> onEndAnimation);

 private:
  engine::Ref<engine::Text> _amountTxt;
  engine::Tween _count;
};

class MiniGameTicketChangeListener : public engine::Component {
 public:
  static constexpr float Duration = 0.5f;

  engine::Ref<engine::Text> amountTxt;  // set in the scene
  bool shouldShowMaxTicket = false;     // "3/5" instead of "3"

  void OnEnable() override;
  void OnDisable() override;

  void SetValue(int value);
  void OnValueChanged();
  void PlayAnimationMinigameTicketValueChange(int oldValue, int newValue, bool shouldSkipAnimation,
                                              std::function<void()> onEndAnimation);

 private:
  engine::Tween _count;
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
