/*
 * Runs a cooldown ring: Start fetches the material, StartCooldown resets the clock and shows the
 * view, and Update advances the arc until the view is hidden.
 */
#include "frame/Widgets/CooldownView.h"

#include "engine/Engine.h"

void CooldownView::Start() {
  // Every ring draws its own arc, so each takes a private copy of the material.
  if (!_rdFillAmount) return;
  material_ = _rdFillAmount->GetComponent<Widgets::RendererMaterial>();
  if (!material_) material_ = _rdFillAmount->gameObject->AddComponent<Widgets::RendererMaterial>();
  _matFill = material_->material();
}

void CooldownView::StartCooldown(float seconds) {
  _cooldownTime = seconds;
  _timeCurrent = 0.0f;
  if (_view) _view->SetActive(true);
}

void CooldownView::Update() {
  // Both times begin at 0, so nothing runs before StartCooldown; past this test the divisor below
  // is above 0.
  if (!(_timeCurrent < _cooldownTime)) return;
  _timeCurrent += engine::Time::deltaTime();
  _fillAmount = _timeCurrent / _cooldownTime;
  if (material_ && _matFill != nullptr) {
    // One second into a four-second cooldown gives 360 - 0.25 * 360 = 270; fractions of a degree
    // are cut off.
    _matFill->SetFloat(kArcProperty, static_cast<float>(static_cast<int>(360.0f - _fillAmount * 360.0f)));
  }
  if (_fillAmount >= 1.0f && _view) _view->SetActive(false);
}
