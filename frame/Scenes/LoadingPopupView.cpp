/*
 * Shows and hides a pop-up by scaling its content: both stop the running tween first, Show
 * activates the object before it scales, and an animated Hide deactivates it only when its tween
 * completes.
 */
#include "frame/Scenes/LoadingPopupView.h"

void LoadingPopupView::StopScaling() {
  if (scaleTween_.IsActive()) scaleTween_.Kill();
  scaleTween_ = {};
}

void LoadingPopupView::Show(bool force) {
  gameObject->SetActive(true);
  StopScaling();
  if (!_content) return;
  if (force) {
    _content->SetLocalScale(engine::Vector3::one());
    return;
  }
  _content->SetLocalScale(engine::Vector3::zero());
  scaleTween_ = engine::Tweens::Scale(_content.get(), 1.0f, _animDuration);
}

void LoadingPopupView::Hide(bool force) {
  StopScaling();
  // A stopped Show may have left the content at 0.4, say; the shrink starts from full size.
  if (_content) _content->SetLocalScale(engine::Vector3::one());
  if (force || !_content) {
    gameObject->SetActive(false);
    return;
  }
  engine::Ref<LoadingPopupView> self = this;
  scaleTween_ = engine::Tweens::Scale(_content.get(), 0.0f, _animDuration).OnComplete([self] {
    if (self) self->gameObject->SetActive(false);
  });
}
