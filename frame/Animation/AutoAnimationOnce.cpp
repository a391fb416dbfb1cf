#include "frame/Animation/AutoAnimationOnce.h"

#include "engine/render/SpriteRenderer.h"

namespace Utilities {

void AutoAnimationOnce::Awake() {
  if (auto* own = GetComponent<engine::SpriteRenderer>()) spriteRenderer = own;
}

void AutoAnimationOnce::OnEnable() {
  // Without frames there is nothing to play; the object is left as it is.
  if (spriteArray.empty()) return;
  _animCo = StartCoroutine(Animate());
}

void AutoAnimationOnce::OnDisable() {
  if (_animCo.IsRunning()) _animCo.Stop();
}

void AutoAnimationOnce::Show(int index) {
  if (spriteRenderer) spriteRenderer->sprite = spriteArray[static_cast<std::size_t>(index)];
}

engine::Routine AutoAnimationOnce::Animate() {
  _currentSprite = 0;
  Show(0);
  co_await engine::WaitForSeconds{timeForAFrame};
  while (true) {
    Show(_currentSprite);
    ++_currentSprite;
    if (_currentSprite >= static_cast<int>(spriteArray.size())) {
      // Deactivating stops this routine (OnDisable); nothing may run after it.
      gameObject->SetActive(false);
      co_return;
    }
    co_await engine::WaitForSeconds{timeForAFrame};
  }
}

}  // namespace Utilities
