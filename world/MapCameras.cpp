/*
 * Pans cameras by finger, clamps one kind to a sprite, follows the ship and drifts clouds. In the
 * drag step, finger movement becomes a local offset that is added to remainingDelta, part of that
 * is applied each frame, and AfterMove gives the bounded camera its chance to clamp.
 * MapCameraInIsland only forwards the ship to DragTargetForCamera, whose Update does the
 * following. The static flag cameraIsMovingToShipPosition links the two halves: MapDragCamera
 * holds still until the short follow clears it.
 */
#include "world/MapCameras.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Engine.h"
#include "engine/Routine.h"
#include "frame/Services.h"
#include "server/DataManager.h"

// ---------------------------------------------------------------- bounds

void CameraBoundsClamp::Start() {
  // Read once: ReCalculateBound follows later camera changes but not a sprite that moves or is
  // resized.
  if (boundSprite) _bounds = boundSprite->bounds();
}

// The camera's centre must stay half a view away from each edge. With a sprite from x -10 to 10,
// an orthographic size of 5 and an aspect of 0.5, w is 2.5 and x may run from -7.5 to 7.5. Padding
// is added with its sign, so a positive value shifts any limit towards larger x or y.
void CameraBoundsClamp::ReCalculateBound() {
  const float h = mainCamera ? mainCamera->orthographicSize : 0.0f;
  const float w = mainCamera ? h * mainCamera->aspect() : 0.0f;
  const engine::Vector3 min = _bounds.center - _bounds.extents;
  const engine::Vector3 max = _bounds.center + _bounds.extents;
  _maxX = max.x - w + paddingRight;
  _maxY = max.y - h + paddingTop;
  _minX = min.x + w + paddingLeft;
  _minY = min.y + h + paddingBottom;
}

namespace {
// Equal within the float tolerance: 1e-6 of the larger magnitude, at least 8 float steps.
bool Same(float a, float b) {
  // Near 100 the tolerance is about 0.0001; for values near zero the fixed floor applies, as a
  // purely relative tolerance would shrink to nothing.
  const float tolerance =
      std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), std::numeric_limits<float>::epsilon() * 8.0f);
  return std::fabs(a - b) < tolerance;
}
}  // namespace

void CameraBoundsClamp::LimitXAndYAxis() {
  // Recomputed on each call because zoom and aspect can change between frames.
  ReCalculateBound();
  const engine::Vector3 p = transform->position();
  // The upper limit is applied last and wins when the limits cross: a half width of 12 in a sprite
  // from -10 to 10 gives _minX 2 and _maxX -2, so x becomes -2.
  const float x = std::min(_maxX, std::max(p.x, _minX));
  const float y = std::min(_maxY, std::max(p.y, _minY));
  if (!Same(x, p.x) || !Same(y, p.y)) transform->SetPosition({x, y, p.z});
}

// ---------------------------------------------------------------- drag cameras

void DragCameraBase::LateUpdate() {
  if (!MayMove()) return;
  const std::vector<engine::GestureFinger> fingers = use.UpdateAndGetFingers();
  // Without fingers the delta is zero, but the rest still runs so that a released camera can glide
  // on.
  const engine::Vector3 worldDelta =
      fingers.empty() ? engine::Vector3{}
                      : screenDepth.ConvertDelta(engine::LastScreenCenter(fingers), engine::ScreenCenter(fingers));

  const engine::Vector3 oldLocal = transform->localPosition();
  transform->SetPosition(transform->position() - worldDelta * sensitivity);
  // Reading the local position back turns the world movement into the parent's space, the space in
  // which remainingDelta is applied.
  const engine::Vector3 moved = transform->localPosition() - oldLocal;
  remainingDelta += moved;

  if (remainingDelta.Magnitude() < Threshold()) {
    // The finger's movement stands as it is; it is not applied a second
    // time when the rest grows past the threshold.
    remainingDelta -= moved;
    AfterMove();
    return;
  }
  const float dt = engine::Time::deltaTime();
  // Exponential damping keeps the glide independent of the frame rate. With damping 10 and dt 0.02
  // the factor is about 0.18, so a remainder of 1 moves the camera 0.18 and leaves 0.82. Negative
  // damping gives 1 and applies everything at once.
  const float factor = damping < 0 ? 1.0f : engine::math::Clamp01(1.0f - std::exp(-damping * dt));
  engine::Vector3 next = remainingDelta + (engine::Vector3{} - remainingDelta) * factor;
  // Starts again from oldLocal, replacing the undamped position written above; otherwise the
  // finger's movement would count twice.
  transform->SetLocalPosition(oldLocal + remainingDelta - next);
  AfterMove();
  if (fingers.empty() && inertia > 0 && damping > 0) {
    // Gives back part of what was just travelled, which lengthens the glide: in the example above,
    // inertia 0.5 raises the remainder from 0.82 to about 0.91.
    next = next + (remainingDelta - next) * engine::math::Clamp01(inertia);
  }
  remainingDelta = next;
}

// Moves nothing itself: the distance replaces any remainder, and later LateUpdate calls work it
// off if it reaches Threshold().
void DragCameraBase::ResetRotation() { remainingDelta = defaultPosition - transform->position(); }

void DragCameraBase::MoveToSelection() {
  engine::Vector3 sum{};
  int count = 0;
  for (const auto& selected : selectedObjects) {
    if (!selected) continue;
    sum += selected->position();
    ++count;
  }
  // With no live selection there is no centre, and the division below would be by zero.
  if (count == 0) return;
  const engine::Vector3 centre = sum / static_cast<float>(count);
  const engine::Vector3 oldLocal = transform->localPosition();
  const engine::Vector3 here = transform->position();
  // The object is moved only to measure the offset in local space; it is put back below, and
  // LateUpdate glides there. Its own z is kept so the camera's depth does not change.
  transform->SetPosition({centre.x, centre.y, here.z});
  remainingDelta += transform->localPosition() - oldLocal;
  transform->SetLocalPosition(oldLocal);
}

bool MapDragCamera::MayMove() const {
  DataManager* data = Data();
  return !(data != nullptr && data->isShowingUI) && !DataManager::cameraIsMovingToShipPosition;
}

void BoundedDragCamera::AfterMove() {
  if (cameraBoundsClamp) cameraBoundsClamp->LimitXAndYAxis();
}

namespace Map {

// ---------------------------------------------------------------- drag target

void DragTargetForCamera::Update() {
  DataManager* data = Data();
  if ((data != nullptr && data->isShowingUI) || !ShouldFollowShip || !ShipTransform) return;
  transform->SetPosition({engine::math::Clamp(ShipTransform->position().x, minX, maxX), 0, 0});
}

void DragTargetForCamera::SetPositionAndFollow(engine::Transform* ship) {
  ShipTransform = ship;
  ShouldFollowShip = true;
}

namespace {
engine::Routine FollowOneFrame(engine::Ref<DragTargetForCamera> target) {
  // The wait leaves time for an Update with following still on, so the target can reach the ship
  // before it is released.
  co_await engine::NextFrame{};
  if (!target) co_return;
  target->ShouldFollowShip = false;
  DataManager::cameraIsMovingToShipPosition = false;
}

engine::Routine OnlyWait(float seconds) { co_await engine::WaitForSeconds{seconds}; }
}  // namespace

void DragTargetForCamera::SetCameraGoesToShipAndFollowInShort(engine::Transform* ship) {
  ShouldFollowShip = true;
  ShipTransform = ship;
  engine::Routines::Run(FollowOneFrame(this), this);
}

void DragTargetForCamera::SetMoving(float seconds) { engine::Routines::Run(OnlyWait(seconds), this); }

// ---------------------------------------------------------------- island camera switches

void MapCameraInIsland::Start() {
  _isMoveCameraToShip = false;
  if (_cloud1meshRenderer) _cloud1meshRenderer->sortingOrder = 10;
  if (_cloud2MeshRender) _cloud2MeshRender->sortingOrder = 10;
  if (_cloud1) _cloud1->scrollSpeed = 0.075f;
  if (_cloud2) _cloud2->scrollSpeed = 0.075f;
}

void MapCameraInIsland::MoveCameraToShipWhileShipIsMoving() {
  _isMoveCameraToShip = true;
  SetCameraGoesToShipAndFollow();
}

void MapCameraInIsland::SetCameraGoesToShipAndFollow() {
  if (dragTargetForCamera) dragTargetForCamera->SetPositionAndFollow(shipTransform.get());
}

void MapCameraInIsland::SetCameraGoesToShipAndFollowInShort() {
  if (dragTargetForCamera) dragTargetForCamera->SetCameraGoesToShipAndFollowInShort(shipTransform.get());
  _isMoveCameraToShip = false;
}

void MapCameraInIsland::OnDoneMoveShipToIsland() {
  if (dragTargetForCamera) dragTargetForCamera->ShouldFollowShip = false;
  _isMoveCameraToShip = false;
}

// ---------------------------------------------------------------- clouds

void CloudMovement::Update() {
  if (!cloudRectTransform) return;
  engine::Vector2 p = cloudRectTransform->anchoredPosition();
  p.x -= cloudSpeed * engine::Time::deltaTime();
  // Wraps to exactly maxX, dropping any overshoot.
  if (p.x < minX) p.x = maxX;
  cloudRectTransform->SetAnchoredPosition(p);
}

void Zuq_TextureOffset::Awake() { thisGameObj = gameObject; }

void Zuq_TextureOffset::Start() { textureMaterial = std::make_shared<engine::Material>("cloud_layer"); }

void Zuq_TextureOffset::Update() {
  const float t = engine::Time::realtimeSinceStartup() * scrollSpeed;
  // Keeps the fraction of the cycles run so far: 12.3 s at speed 0.2 is 2.46 cycles, so the offset
  // is 0.46. Deriving it from the clock avoids accumulated error.
  offset = engine::math::Clamp01(t - std::floor(t));
  if (!textureMaterial) return;
  if (isHorizontalScroll) {
    textureMaterial->SetFloat(OffsetX, leftToRight ? -offset : offset);
    textureMaterial->SetFloat(OffsetY, 0);
  }
  // If both directions are on, this block runs last and sets X back to 0, so the vertical scroll
  // wins.
  if (isVerticalScroll) {
    textureMaterial->SetFloat(OffsetX, 0);
    textureMaterial->SetFloat(OffsetY, topToBottom ? offset : -offset);
  }
}

}  // namespace Map
