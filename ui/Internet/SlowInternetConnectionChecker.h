#pragma once
// The blinking icon that shows while a request has waited too long: every
// INTERVAL_CHECK_INTERNET seconds (game time) the checker shows the icon when
// any in-flight request of the pipeline has waited more than MAX_WAIT_TIME
// milliseconds, and hides it otherwise. The icon blinks while it is shown.
#include <cstdint>

#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/ui/Graphic.h"

namespace Internet {

class SlowInternetConnectionChecker : public engine::Component {
 public:
  static constexpr std::int64_t MAX_WAIT_TIME = 3000;
  static constexpr float INTERVAL_CHECK_INTERNET = 5;

  engine::Ref<engine::GameObject> iconSlowConnection;  // set in the prefab
  engine::RoutineHandle coCheckInternetSlow;

  void OnEnable() override;

  // One check: whether any in-flight request waited more than MAX_WAIT_TIME.
  static bool AnyRequestIsSlow();

 private:
  engine::Routine CO_CheckInternetSlow();
  bool started_ = false;
};

// On the icon: fades its image between _alphaBase and 1 while it is active.
class SlowInternetConnectionAnim : public engine::Component {
 public:
  engine::Ref<engine::Image> _imgIcon;  // set in the prefab
  float _alphaBase = 0.2f;
  float _animTime = 0.5f;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace Internet
