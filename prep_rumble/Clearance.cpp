/*
 * Carries a sweep from its spawn out of a pool to its return there. A tap or a hit by another
 * blast leads to Explode, which starts one timed routine: the trigger area goes live and off
 * again, the order and combo checks run, and the object is despawned. While the area is live,
 * ExplosionTrigger sorts what it touches by tag and counts the icons, and a delayed routine of its
 * own hands the count to the game manager. Init has to run before each reuse, since a finished
 * blast leaves explosionPlayed set, the animator off and the rotation locked.
 */
#include "prep_rumble/Clearance.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/pool/ObjectPool.h"
#include "frame/Sound/AudioConstant.h"
#include "prep_rumble/BoardItems.h"
#include "prep_rumble/Jelly.h"
#include "prep_rumble/Obstacles.h"
#include "prep_rumble/Orders.h"
#include "prep_rumble/RumbleGameManager.h"
#include "prep_rumble/RumbleSound.h"

namespace PrepRumble {

using Audio = Sound::AudioConstant;

void ClearanceItem::Init(RumbleGameManager* manager, engine::ObjectPool* fromPool) {
  HideTrigger();
  gameManager = manager;
  pool = fromPool;
  if (explosionTrigger) explosionTrigger->GameManager = manager;
  explosionPlayed = false;
  if (animator) {
    animator->SetEnabled(true);
    animator->Play("Idle", 0.0f);
  }
  if (rigid) rigid->SetFreezeRotation(false);
}

void ClearanceItem::OnPointerDown(engine::PointerEventData&) {
  if (gameManager && (gameManager->isTimeUp || gameManager->IsPausing)) return;
  Explode();
}

// The flag allows one blast per Init, so two sweeps lying in each other's area cannot keep setting
// each other off.
void ClearanceItem::Explode() {
  if (explosionPlayed) return;
  SetRotationToZeroAndLockZRotation();
  // Not tied to the sweep: the blast goes on when the sweep is back in its pool.
  engine::Routines::Run(PlayExplosionAndDeSpawn());
  explosionPlayed = true;
}

// The sweep may be destroyed during either wait, hence the check of self after each. Counted from
// the start, the area opens at 0.4 s and closes at 0.6 s; the checks and the despawn follow at
// once.
engine::Routine ClearanceItem::PlayExplosionAndDeSpawn() {
  engine::Ref<ClearanceItem> self(this);
  PlaySound(Audio::PrepRumble_Clearance_Sweep_Explode);
  if (animator) animator->Play("Explode", 0.0f);
  co_await engine::WaitForSeconds{kFuseSeconds};
  if (!self) co_return;
  self->ShowTrigger();
  co_await engine::WaitForSeconds{kBlastSeconds};
  if (!self) co_return;
  self->HideTrigger();
  if (self->animator) {
    self->animator->Play("Idle", 0.0f);
    self->animator->SetEnabled(false);
  }
  engine::Ref<RumbleGameManager> manager = self->gameManager;
  if (manager && manager->orderManager) manager->orderManager->CheckOrderTypeOfClearance(self->transform->position());
  if (manager) manager->CheckCombo(true);
  if (self) self->DestroyClearanceObject();
}

void ClearanceItem::HideTrigger() {
  if (explodeCol) explodeCol->SetActive(false);
}

void ClearanceItem::ShowTrigger() {
  if (explodeCol) explodeCol->SetActive(true);
}

void ClearanceItem::SetRotationToZeroAndLockZRotation() {
  transform->SetEulerZ(0);
  if (rigid) {
    rigid->SetAngularVelocity(0);
    rigid->SetFreezeRotation(true);
  }
}

void ClearanceItem::DestroyClearanceObject() {
  // A sweep that is no longer spawned is left alone, so a second call does nothing.
  if (pool && pool->IsSpawned(gameObject)) pool->Despawn(gameObject);
}

// ---------------------------------------------------------------- the blast area

void ExplosionTrigger::OnEnable() { played = false; }

void ExplosionTrigger::OnTriggerEnter2D(engine::Collider2D* other) {
  if (other == nullptr) return;
  if (GameManager && GameManager->isTimeUp) return;
  engine::GameObject* go = other->gameObject;
  if (go->CompareTag(RumbleTags::Item)) {
    if (auto* icon = go->GetComponent<IngredientItem>()) {
      ++destroyCount;
      icon->DestroyByExplosion();
    }
    engine::Routines::Run(RefillItemCo());
  } else if (go->CompareTag(RumbleTags::Obstacle)) {
    // An icon covered by jelly is also met under this tag. It has no ObstacleItem, so the jelly
    // goes and the icon is not added to destroyCount.
    if (auto* obstacle = go->GetComponent<ObstacleItem>()) {
      obstacle->Explode();
    } else if (auto* icon = go->GetComponent<IngredientItem>(); icon != nullptr && icon->becameJelly && icon->jelly) {
      icon->jelly->DestroyJelly();
    }
  } else if (go->CompareTag(RumbleTags::Clearance)) {
    if (engine::Application::isDebugBuild()) engine::Log::Warning("Hit clearance by other clearance");
    if (auto* sweep = go->GetComponent<ClearanceItem>()) sweep->Explode();
  }
}

// Each icon hit starts this routine, but played lets only the first call through until OnEnable
// clears it. The 0.5 s wait outlasts the 0.2 s blast, so the count is complete when read: with
// five icons hit, four calls return at once and the first passes on 5.
engine::Routine ExplosionTrigger::RefillItemCo() {
  if (played) co_return;
  played = true;
  engine::Ref<ExplosionTrigger> self(this);
  co_await engine::WaitForSeconds{kScoreDelaySeconds};
  if (!self) co_return;
  engine::Ref<RumbleGameManager> manager = self->GameManager;
  const int count = self->destroyCount;
  if (manager) {
    manager->AddScore(count);
    manager->RefillItemWasDestroyByExplosion(count);
  }
  self->destroyCount = 0;
}

}  // namespace PrepRumble
