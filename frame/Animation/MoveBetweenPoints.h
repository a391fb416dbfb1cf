#pragma once
// A back-and-forth move between two scene objects, from the first frame on:
// to pointB in `duration` seconds, to pointA, to pointB again, for ever.
// Each leg aims at the point's position when the leg starts.
#include "engine/Object.h"

class MoveBetweenPoints : public engine::Component {
 public:
  engine::Ref<engine::Transform> pointA;
  engine::Ref<engine::Transform> pointB;
  float duration = 2.0f;

  void Start() override;
  void MoveToPointA();
  void MoveToPointB();
};
