#pragma once
// A short hop: each time the object becomes active it moves to local height
// posY in 0.5 s, then deactivates and goes back to where it was.
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/tween/Tween.h"

class AutoMove : public engine::Component {
 public:
  float posY = 0.0f;         // target local height
  engine::Vector3 posStar;   // world position when it became active

  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Tween hop_;
};
