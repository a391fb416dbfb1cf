/*
 * Runs a loading animation off one clock. Start measures the strip width and hides the images;
 * Update then adds up the frame time in elapsedTime, which decides when the next image pops in and
 * when the bear turns. The strips move by frame time alone, but wrap by the width that Start
 * measured.
 */
#include "cabin/LoadingCabin.h"

#include "engine/Engine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"

namespace Cabin {

void LoadingCabin::Start() {
  if (bg1 && bg2) {
    bgWidth = bg1->rect().width;
    const engine::Vector2 p = bg1->anchoredPosition();
    bg2->SetAnchoredPosition({p.x + bgWidth, p.y});
  }
  for (auto& image : loadingImages) {
    if (image) image->SetActive(false);
  }
}

void LoadingCabin::PopIn(engine::GameObject* image) {
  if (image == nullptr) return;
  image->SetActive(true);
  engine::Transform* t = image->transform;
  // A tween still running on this image would overwrite the reset scale and angle below.
  engine::Tweens::Kill(t);
  t->SetLocalScale({0, 0, 0});
  t->SetLocalEulerZ(0);
  engine::Tweens::Scale(t, engine::Vector3{1, 1, 1}, 0.5f).SetEase(engine::Ease::OutBack);
  engine::Tweens::LocalRotateZ(t, 360.0f, 0.5f, engine::RotateMode::FullTurns).SetEase(engine::Ease::Linear);
}

void LoadingCabin::Update() {
  const float dt = engine::Time::deltaTime();
  elapsedTime += dt;
  if (bg1 && bg2) {
    const auto move = [&](engine::RectTransform* rt) {
      const engine::Vector2 p = rt->anchoredPosition();
      rt->SetAnchoredPosition({p.x - bgSpeed * dt, p.y});
    };
    move(bg1.get());
    move(bg2.get());
    // The strip goes one width right of the other, not of a fixed point, so overshoot opens no
    // gap: with width 1000, strips at -1003 and -3 become 997 and -3.
    if (bg1->anchoredPosition().x <= -bgWidth) {
      bg1->SetAnchoredPosition({bg2->anchoredPosition().x + bgWidth, bg1->anchoredPosition().y});
    }
    if (bg2->anchoredPosition().x <= -bgWidth) {
      bg2->SetAnchoredPosition({bg1->anchoredPosition().x + bgWidth, bg2->anchoredPosition().y});
    }
  }
  // Image k pops in at k / n of the loading time, the first at once, each once.
  const int n = static_cast<int>(loadingImages.size());
  if (shown_ < n && elapsedTime >= timeLoadingDuration / static_cast<float>(n) * static_cast<float>(shown_)) {
    currentImageIndex = shown_++;
    PopIn(loadingImages[static_cast<std::size_t>(currentImageIndex)].get());
  }
  // flipMax sets the spacing of the turns, not their number: 5 seconds and 3 give turns at about
  // 2.67, 5.33 and 8 seconds.
  if (bear && flipMax > 0 &&
      elapsedTime >= (timeLoadingDuration / static_cast<float>(flipMax) + 1.0f) * static_cast<float>(flipCount)) {
    ++flipCount;
    flipBear = !flipBear;
    engine::Tweens::Scale(bear.get(), flipBear ? engine::Vector3{-1, 1, 1} : engine::Vector3{1, 1, 1}, 0.5f);
  }
}

}  // namespace Cabin
