/*
 * Resizes the panel as the e-mail field gains and loses focus. Start connects both events, and
 * connects nothing when there is no field.
 */
#include "signin/LoginView.h"

#include "engine/tween/Ease.h"
#include "engine/tween/UiTweens.h"

namespace {

void TweenHeight(engine::RectTransform* rect, float height) {
  // The tween sets both axes, so the current width is passed back: 300 by 22.5 opens to 300 by
  // 250.
  const engine::Vector2 size = rect->sizeDelta();
  engine::UiTweens::SizeDelta(rect, {size.x, height}, LoginView::Duration).SetEase(engine::Ease::OutSine);
}

}  // namespace

void LoginView::Start() {
  if (!_loginEmailInputField) return;
  _loginEmailInputField->onSelect.AddListener(this, [this](std::string) { OnInputFieldSelected(); });
  _loginEmailInputField->onDeselect.AddListener(this, [this](std::string) { OnInputFieldDeselected(); });
}

void LoginView::OnInputFieldSelected() {
  if (_loginErrorText) _loginErrorText->gameObject->SetActive(false);
  if (_upGo) TweenHeight(_upGo.get(), OpenHeight);
}

void LoginView::OnInputFieldDeselected() {
  if (_upGo) TweenHeight(_upGo.get(), ClosedHeight);
}
