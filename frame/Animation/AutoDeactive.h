#pragma once
// Deactivates its object _timeDuration seconds (game time) after each
// activation, then runs onComplete.
#include <functional>

#include "engine/Object.h"

class AutoDeactive : public engine::Component {
 public:
  std::function<void()> onComplete;
  float _timeDuration = 0.0f;
  float _timeCurrent = 0.0f;
  bool isDeactive = false;

  void OnEnable() override;
  void Update() override;
};
