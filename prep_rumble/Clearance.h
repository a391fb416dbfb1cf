#pragma once
// The Clearance Sweep: the reward for a link of seven or more. It lies on the
// board until tapped; 0.4 s later its trigger area is live for 0.2 s and
// destroys every icon, hits every obstacle, frees every jelly and sets off
// every other sweep it touches. The icons it destroyed are scored 0.5 s after
// the blast began and refilled 0.5 s after that.
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/physics/Physics2D.h"
#include "engine/ui/PointerEvents.h"
#include "prep_rumble/RumbleTypes.h"

namespace engine {
class Animator;
class ObjectPool;
class Rigidbody2D;
}  // namespace engine

namespace PrepRumble {

class RumbleGameManager;
class ExplosionTrigger;

class ClearanceItem : public RumbleItem, public engine::IPointerDownHandler {
 public:
  static constexpr float kFuseSeconds = 0.4f;
  static constexpr float kBlastSeconds = 0.2f;

  engine::Ref<engine::GameObject> explodeCol;
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::Rigidbody2D> rigid;
  engine::Ref<ExplosionTrigger> explosionTrigger;
  bool explosionPlayed = false;
  engine::Ref<RumbleGameManager> gameManager;
  engine::Ref<engine::ObjectPool> pool;

  void Init(RumbleGameManager* manager, engine::ObjectPool* fromPool);
  void OnPointerDown(engine::PointerEventData& e) override;
  void Explode();
  void HideTrigger();
  void ShowTrigger();
  void SetRotationToZeroAndLockZRotation();
  void DestroyClearanceObject();

 private:
  engine::Routine PlayExplosionAndDeSpawn();
};

class ExplosionTrigger : public engine::Component, public engine::ITriggerEnter2DHandler {
 public:
  static constexpr float kScoreDelaySeconds = 0.5f;

  int destroyCount = 0;
  bool played = false;
  engine::Ref<RumbleGameManager> GameManager;

  void OnEnable() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;

 private:
  engine::Routine RefillItemCo();
};

}  // namespace PrepRumble
