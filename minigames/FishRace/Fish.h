#pragma once
// The parts every fish of a race is made of: the move along its lane at
// base speed x speed ratio + 6 with the report of its arrival, the jump and
// duck arcs with their tilt, the dizzy and slow-down effects, the kind's
// swimming frames, and the contact with obstacles.
#include <functional>
#include <string>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/physics/Physics2D.h"
#include "frame/Animation/SpriteAnim.h"

namespace FishRace {

class FishSkinAsset;

class MoveOnXAxis : public engine::Component {
 public:
  static constexpr float speedOffset = 6.0f;

  // Invoked when the fish reaches its finish: once per arrival (a fish
  // standing at its finish that is unpaused again does not arrive again).
  std::function<void()> onReachedTarget;
  engine::Ref<engine::Transform> startPoint, endPoint;
  float baseSpeed = 2.0f;
  float speedRatio = 1.0f;

  void Start() override;
  void Update() override;

  // Moves the markers to the x and z of start and end (each keeps its y)
  // and puts the fish at the start.
  void SetEnv(engine::Transform* start, engine::Transform* end);
  void SetBaseSpeed(float speed);
  void SetSpeedRatio(float r) { speedRatio = r; }
  void ResetSpeedRatio() { speedRatio = 1.0f; }
  void Pause() { _isMoving = false; }
  void UnPause() { _isMoving = true; }
  bool isMoving() const { return _isMoving; }
  bool hasArrived() const { return _arrived; }
  // World units per second.
  float GetSpeed() const { return baseSpeed * speedRatio + speedOffset; }
  // How far along the lane, 0 to 100.
  float GetProgress() const;

 private:
  void ReadMarkers();
  float _startX = 0;
  float _endX = 0;
  float totalDistance = 0;
  bool _isMoving = false;
  bool _arrived = false;
};

// The jump (up by jumpHeight) and duck (down by bowDistance) arcs: out and
// back as _progress runs 0 to 1 at actionSpeed per second, tilted up to 15
// degrees. Frozen while paused.
class CharacterActions : public engine::Component {
 public:
  float jumpHeight = 2.0f;
  float bowDistance = 0.5f;
  float actionSpeed = 3.0f;

  void Start() override;
  void Update() override;

  // Each is ignored while an arc runs.
  void Jump();
  void Bow();
  void Pause() { _isStart = false; }
  void UnPause() { _isStart = true; }
  // Back to the rest height and no tilt (a running arc goes on).
  void Reset();
  float GetSpeed() const { return actionSpeed; }
  bool isJumping() const { return _isJumping; }
  bool isBowing() const { return _isBowing; }
  float restY() const { return _originalPosY; }

 private:
  void StartAction(bool& flag);
  engine::Vector3 _originalPosition{};
  engine::Vector3 _jumpPosition{};
  engine::Vector3 _bowPosition{};
  bool _isJumping = false;
  bool _isBowing = false;
  float _progress = 0;
  float _originalPosY = 0;
  bool _isStart = false;
  bool started_ = false;
};

// The dizzy and slow-down effects over the fish.
class CharacterAnim : public engine::Component {
 public:
  engine::Ref<SpriteAnim> _dizzyAnim;
  engine::Ref<SpriteAnim> _redbarAnim;

  void Dizzy();
  void HideDizzy();
  void SlowDown();
  void HideSlowDown();
  void StopAll();
};

// The kind's swimming frames on the fish's body.
class CharacterSkin : public engine::Component {
 public:
  const FishSkinAsset* _skinAsset = nullptr;
  int _skinName = 0;
  engine::Ref<SpriteAnim> _anim;

  void SetId(int id);
  void Refresh();
};

// Reports contact with an object on one of the target layers.
class LayerCollisionTrigger : public engine::Component,
                              public engine::ITriggerEnter2DHandler,
                              public engine::ICollisionEnter2DHandler {
 public:
  int targetLayer = 0;  // a layer mask
  std::function<void(engine::GameObject*)> OnLayerCollision;

  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;

 private:
  void Test(engine::GameObject* other);
};

}  // namespace FishRace
