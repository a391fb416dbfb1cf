#include "frame/Animation/ArrowAnimation.h"

#include <memory>

#include "engine/tween/Tween.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Graphic.h"

void ArrowAnimation::Start() {
  engine::Sequence sequence = engine::Tweens::CreateSequence();
  for (std::size_t i = 0; i < arrowImages.size(); ++i) {
    engine::Image* arrow = arrowImages[i].get();
    if (arrow == nullptr) continue;
    arrow->SetAlpha(0.0f);
    engine::Ref<engine::Image> ref = arrow;
    const float at = static_cast<float>(i) * INTERVAL;
    // With few arrows a round is shorter than a fade in and out, so an
    // arrow's fade-out may still run when its next fade-in starts; it would
    // win (made later) and keep the arrow dark, so each round stops it first.
    auto fadeOut = std::make_shared<engine::Tween>();
    sequence.InsertCallback(at, [fadeOut] {
      if (fadeOut->IsActive()) fadeOut->Kill();
    });
    sequence.Insert(at, engine::UiTweens::Fade(arrow, 1.0f, FADE_IN_DURATION).OnComplete([ref, fadeOut] {
      if (ref) *fadeOut = engine::UiTweens::Fade(ref.get(), 0.0f, FADE_OUT_DURATION);
    }));
  }
  sequence.SetLoops(-1, engine::LoopType::Restart).SetTarget(this);
}

void ArrowAnimation::OnDisable() { engine::Tweens::Kill(this); }
