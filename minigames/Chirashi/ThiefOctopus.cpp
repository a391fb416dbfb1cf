/*
 * Drives the tentacle with two tweens on one transform: out to the bowl and back to posStart.
 * Arrival calls OnReachTargetToSteal, during which the loot can be handed over through Take, and
 * then StopStealing starts the way back; a tap goes to StopStealing directly. isStopping marks the
 * way back, and both flags are cleared together with the punch and the loot once the tentacle is
 * home. The tween callbacks hold a Ref and test it, since the object may be gone when they run.
 */
#include "minigames/Chirashi/ThiefOctopus.h"

#include "engine/MessageBus.h"
#include "frame/Events.h"
#include "frame/Services.h"
#include "frame/Sound/AudioConstant.h"
#include "frame/Sound/SoundManager.h"
#include "minigames/Chirashi/IngredientItem.h"

namespace Chirashi {

namespace {
void Play(const char* sound) {
  if (Sound::SoundManager* sounds = Sounds()) sounds->Play(sound);
}
}  // namespace

void ThiefOctopusController::Awake() {
  UpdatePos();
  Reset();
}

// In the parent's space, so a canvas that scales with the screen keeps the
// resting place where it was laid out.
void ThiefOctopusController::UpdatePos() { posStart = transform->localPosition(); }

void ThiefOctopusController::Reset() {
  isStealing = false;
  isStopping = false;
  ResetAttackAnim();
  ClearStolenItem();
}

void ThiefOctopusController::StartStealing(bool forced) {
  const bool tutorial = IsChirashiTutorialRunning();
  // isStealing stays true until the way back is over, so a second call during a trip changes
  // nothing.
  if ((tutorial && !forced) || isStealing) return;
  if (!target) return;
  isStealing = true;
  engine::Tweens::Kill(transform);
  engine::Ref<ThiefOctopusController> self(this);
  // LocalMove works in the parent's space, so the target's world position is converted first;
  // without a parent the two spaces are the same.
  const engine::Vector3 to = transform->parent() != nullptr ? transform->parent()->InverseTransformPoint(target->position())
                                                           : target->position();
  engine::Tweens::LocalMove(transform, to, tutorial ? DURATION_MOVE_DOWN_TUTORIAL : DURATION_MOVE_DOWN)
      .OnComplete([self] {
        // In the tutorial it waits at the bowl for the tap.
        if (!self || IsChirashiTutorialRunning()) return;
        if (self->OnReachTargetToSteal) self->OnReachTargetToSteal();
        // The callback may have destroyed this object, hence the second test. If it already led to
        // StopStealing, as Take does for a null copy, isStopping turns this call into a no-op.
        if (self) self->StopStealing();
      });
}

void ThiefOctopusController::Take(engine::GameObject* copy) {
  if (copy == nullptr) {
    StopStealing();
    return;
  }
  Play(Sound::AudioConstant::Chirashi_SlipUp);
  // The tentacle owns the copy from here on: ClearStolenItem destroys it.
  _goStolenItem = copy;
  if (group) copy->transform->SetParent(group.get(), false);
  copy->transform->SetLocalPosition({0, 0, 0});
}

void ThiefOctopusController::StopStealing() {
  if (isStopping) return;
  isStopping = true;
  // An approach under way ends short of the bowl: nothing is taken.
  engine::Tweens::Kill(transform);
  engine::Ref<ThiefOctopusController> self(this);
  engine::Tweens::LocalMove(transform, posStart, DURATION_MOVE_UP).OnComplete([self] {
    if (!self) return;
    self->isStealing = false;
    self->isStopping = false;
    self->ResetAttackAnim();
    self->ClearStolenItem();
    if (IsChirashiTutorialRunning()) engine::Messenger::Broadcast(TutorialEvent::OnNextStep);
  });
}

void ThiefOctopusController::ResetAttackAnim() {
  punch_.Kill();
  if (attack) attack->transform->SetLocalScale({0, 0, 0});
  if (effect) effect->transform->SetLocalScale({0, 0, 0});
}

void ThiefOctopusController::ClearStolenItem() {
  if (_goStolenItem) engine::Object::Destroy(_goStolenItem.get());
  _goStolenItem.reset();
}

void ThiefOctopusController::OnPointerDown(engine::PointerEventData&) {
  if (isStopping) return;
  Play(Sound::AudioConstant::Chirashi_Punching);
  if (attack) {
    engine::Ref<ThiefOctopusController> self(this);
    punch_ = engine::Tweens::Scale(attack->transform, 1.0f, DURATION_SHOW_ATTACK).OnComplete([self] {
      if (self) self->ResetAttackAnim();
    });
  }
  if (effect) effect->transform->SetLocalScale({1, 1, 1});
  StopStealing();
}

}  // namespace Chirashi
