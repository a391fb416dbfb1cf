#include "frame/Animation/AutoDeactive.h"

#include "engine/Engine.h"

void AutoDeactive::OnEnable() {
  _timeCurrent = _timeDuration;
  isDeactive = false;
}

void AutoDeactive::Update() {
  if (isDeactive) return;
  _timeCurrent -= engine::Time::deltaTime();
  if (_timeCurrent >= 0.0f) return;
  // Marked done first: an onComplete that activates the object again starts a new countdown.
  isDeactive = true;
  gameObject->SetActive(false);
  if (onComplete) onComplete();
}
