#include "frame/Animation/AutoMove.h"

void AutoMove::OnEnable() {
  posStar = transform->position();
  gameObject->SetActive(true);
  engine::Ref<AutoMove> self = this;
  hop_ = engine::Tweens::LocalMoveY(transform, posY, 0.5f).OnComplete([self] {
    if (!self) return;
    self->hop_ = {};
    self->gameObject->SetActive(false);
    self->transform->SetPosition(self->posStar);
  });
}

void AutoMove::OnDisable() {
  // A hop cut short by deactivation must not go on moving the object
  // afterwards: it would leave it away from posStar for the next hop.
  if (hop_.IsActive()) hop_.Kill();
  hop_ = {};
  transform->SetPosition(posStar);
}
