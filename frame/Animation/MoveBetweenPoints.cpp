/*
 * Two methods start each other from their tween's completion callback, so the motion alternates
 * until a point is missing.
 */
#include "frame/Animation/MoveBetweenPoints.h"

#include "engine/tween/Tween.h"

void MoveBetweenPoints::Start() { MoveToPointB(); }

void MoveBetweenPoints::MoveToPointA() {
  if (!pointA) return;
  // The callback checks this reference because the component may be gone when the tween completes.
  engine::Ref<MoveBetweenPoints> self = this;
  engine::Tweens::Move(transform, pointA->position(), duration).OnComplete([self] {
    if (self) self->MoveToPointB();
  });
}

void MoveBetweenPoints::MoveToPointB() {
  if (!pointB) return;
  engine::Ref<MoveBetweenPoints> self = this;
  engine::Tweens::Move(transform, pointB->position(), duration).OnComplete([self] {
    if (self) self->MoveToPointA();
  });
}
