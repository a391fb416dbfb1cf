/*
 * Moves a fish along its lane, bends that path into jump and duck arcs, and passes on contacts.
 * MoveOnXAxis writes only x and CharacterActions only y and the tilt, so both can work on one
 * transform in the same frame. Each starts paused and stands still until its UnPause. A lane set
 * with SetEnv also clears the arrival, so a new race can report its finish again.
 */
#include "minigames/FishRace/Fish.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "minigames/FishRace/FishData.h"
#include "minigames/FishRace/RaceSupport.h"

namespace FishRace {

// ---------------------------------------------------------------- along the lane

void MoveOnXAxis::ReadMarkers() {
  // A missing marker leaves its last x in place. With neither marker both stay 0, the distance is
  // 0 and the fish is put at x 0.
  if (startPoint) _startX = startPoint->position().x;
  if (endPoint) _endX = endPoint->position().x;
  totalDistance = std::abs(_endX - _startX);
  engine::Vector3 p = transform->position();
  p.x = _startX;
  transform->SetPosition(p);
}

void MoveOnXAxis::Start() { ReadMarkers(); }

void MoveOnXAxis::SetEnv(engine::Transform* start, engine::Transform* end) {
  MoveMarkerTo(startPoint.get(), start);
  MoveMarkerTo(endPoint.get(), end);
  _arrived = false;
  ReadMarkers();
}

void MoveOnXAxis::SetBaseSpeed(float speed) {
  baseSpeed = speed;
  engine::Log::Info(fmt::format("[SetBaseSpeed] {}", speed));
}

float MoveOnXAxis::GetProgress() const {
  if (totalDistance <= 0.0f) return 0.0f;
  const float x = transform->position().x;
  // From -10 to 30 the lane is 40 long, so a fish at x 0 has done 10 / 40, or 25.
  return std::clamp(std::abs(x - _startX) / totalDistance * 100.0f, 0.0f, 100.0f);
}

void MoveOnXAxis::Update() {
  if (!_isMoving || baseSpeed <= 0.0f || _arrived) return;
  const float step = engine::Time::deltaTime() * GetSpeed();
  engine::Vector3 p = transform->position();
  const float remaining = _endX - p.x;
  // The last step lands on the finish instead of passing it: at speed 8 a frame of 0.02 s moves
  // 0.16, so a fish 0.1 short is set to _endX.
  p.x = std::abs(remaining) <= step ? _endX : p.x + (remaining > 0 ? step : -step);
  transform->SetPosition(p);
  const float tolerance = std::max(1e-6f * std::max(std::abs(_endX), std::abs(p.x)),
                                   8.0f * std::numeric_limits<float>::denorm_min());
  if (std::abs(p.x - _endX) < tolerance || p.x == _endX) {
    engine::Log::Info("MoveOnXAxis: reached the finish");
    // Both flags change before the callback, so a listener that calls SetEnv or UnPause is not
    // overruled afterwards.
    _isMoving = false;
    _arrived = true;
    if (onReachedTarget) onReachedTarget();
  }
}

// ---------------------------------------------------------------- jump and duck

void CharacterActions::Start() {
  // Jump, Bow and Reset may get here before the engine does. The rest height is taken once, or a
  // later call in mid-arc would record a raised fish as resting.
  if (started_) return;
  started_ = true;
  _originalPosition = transform->position();
  _originalPosY = _originalPosition.y;
  _jumpPosition = _originalPosition + engine::Vector3{0, jumpHeight, 0};
  _bowPosition = _originalPosition - engine::Vector3{0, bowDistance, 0};
}

void CharacterActions::StartAction(bool& flag) {
  Start();
  flag = true;
  _progress = 0.0f;
}

void CharacterActions::Jump() {
  if (_isJumping || _isBowing) return;
  StartAction(_isJumping);
}

void CharacterActions::Bow() {
  if (_isJumping || _isBowing) return;
  StartAction(_isBowing);
}

void CharacterActions::Reset() {
  Start();
  engine::Vector3 p = transform->position();
  p.y = _originalPosY;
  transform->SetPosition(p);
  transform->SetEulerZ(0.0f);
}

void CharacterActions::Update() {
  if (!_isStart || (!_isJumping && !_isBowing)) return;
  const float restY = _originalPosY;
  const float targetY = _isJumping ? _jumpPosition.y : _bowPosition.y;
  _progress += actionSpeed * engine::Time::deltaTime();
  float y;
  // The first half goes out and the second comes back: for a jump of 2, progress 0.25 and 0.75
  // both give 1 above rest.
  const bool firstHalf = _progress <= 0.5f;
  if (firstHalf) {
    y = restY + (targetY - restY) * std::clamp(_progress * 2.0f, 0.0f, 1.0f);
  } else {
    y = targetY + (restY - targetY) * std::clamp((_progress - 0.5f) * 2.0f, 0.0f, 1.0f);
  }
  engine::Vector3 p = transform->position();
  p.y = y;
  transform->SetPosition(p);
  // A duck is measured against jumpHeight too, so 0.5 / 2 tilts it by at most 3.75 degrees.
  const float angle = jumpHeight > 0.0f ? std::clamp(std::abs(y - restY) / jumpHeight, 0.0f, 1.0f) * 15.0f : 0.0f;
  // Positive while the fish moves up (a jump rising, a duck returning), negative while it moves
  // down.
  const float sign = _isJumping == firstHalf ? 1.0f : -1.0f;
  transform->SetEulerZ(sign * angle);
  if (_progress >= 1.0f) {
    transform->SetEulerZ(0.0f);
    _isJumping = false;
    _isBowing = false;
  }
}

// ---------------------------------------------------------------- effects, skin, contact

void CharacterAnim::Dizzy() {
  if (_dizzyAnim) _dizzyAnim->Play();
}
void CharacterAnim::HideDizzy() {
  if (_dizzyAnim) _dizzyAnim->Stop();
}
void CharacterAnim::SlowDown() {
  if (_redbarAnim) _redbarAnim->Play();
}
void CharacterAnim::HideSlowDown() {
  if (_redbarAnim) _redbarAnim->Stop();
}
void CharacterAnim::StopAll() {
  HideDizzy();
  HideSlowDown();
}

void CharacterSkin::SetId(int id) {
  _skinName = id;
  Refresh();
}

void CharacterSkin::Refresh() {
  if (_anim && _skinAsset != nullptr) _anim->SetSprite(_skinAsset->GetFishSpriteArrayById(_skinName));
}

void LayerCollisionTrigger::Test(engine::GameObject* other) {
  // The shift below needs a layer from 0 to 31.
  if (other == nullptr || other->layer < 0 || other->layer > 31) return;
  if ((targetLayer & (1 << other->layer)) != 0 && OnLayerCollision) OnLayerCollision(other);
}

void LayerCollisionTrigger::OnTriggerEnter2D(engine::Collider2D* other) {
  if (other != nullptr) Test(other->gameObject);
}

void LayerCollisionTrigger::OnCollisionEnter2D(const engine::Collision2D& collision) { Test(collision.gameObject); }

}  // namespace FishRace
