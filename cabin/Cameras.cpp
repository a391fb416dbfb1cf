/*
 * Turns pointer drags and editor events into camera positions. In the two drag cameras, handlers
 * and input change only flags and a target x, and Update then covers part of the remaining
 * distance each frame. Both read the pointer as a world point, so a drag is measured in world
 * units, not pixels. The fit-size camera takes no input and is placed once, in Start, from the
 * screen's shape.
 */
#include "cabin/Cameras.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Input.h"
#include "engine/ui/Screen.h"

namespace Cabin {

using engine::Input;
using engine::Vector2;
using engine::Vector3;
using MiniGame::EventDispatcher;
using MiniGame::EventId;
using MiniGame::EventListener;

namespace {

// The depth passed on is the camera's z negated, which is its distance to the plane z = 0: 10 for
// a camera at z = -10. Without a camera the screen coordinates come back unchanged.
Vector3 WorldAtDepth(const engine::Camera* camera, Vector2 screen) {
  if (camera == nullptr) return {screen.x, screen.y, 0};
  return camera->ScreenToWorldPoint({screen.x, screen.y, -camera->transform->position().z});
}

Vector2 Pointer() {
  const Vector3 p = Input::mousePosition();
  return {p.x, p.y};
}

}  // namespace

// ---------------------------------------------------------------- the pan camera

void CameraHorizontalController::Awake() {
  if (!camera) camera = engine::Camera::main();
  // NaN means no target yet, so Update leaves the camera where the scene put it. A zero here would
  // be a real target and pull the camera to x = 0.
  currentTargetX = std::numeric_limits<float>::quiet_NaN();
}

void CameraHorizontalController::OnEnable() {
  EventDispatcher::Subscribe(EventId::EDITOR_MODE_OPEN, EventListener::Of(this, &CameraHorizontalController::OnEditorModeOpen));
  EventDispatcher::Subscribe(EventId::EDITOR_MODE_CLOSE, EventListener::Of(this, &CameraHorizontalController::OnEditorModeClose));
  EventDispatcher::Subscribe(EventId::CAMERA_LOCK, EventListener::Of(this, &CameraHorizontalController::OnCameraLock));
  EventDispatcher::Subscribe(EventId::CAMERA_UNLOCK, EventListener::Of(this, &CameraHorizontalController::OnCameraUnlock));
}

void CameraHorizontalController::OnDisable() {
  // Must mirror OnEnable entry by entry. The listeners are built anew, so removal depends on their
  // matching by object and method.
  EventDispatcher::Unsubscribe(EventId::EDITOR_MODE_OPEN, EventListener::Of(this, &CameraHorizontalController::OnEditorModeOpen));
  EventDispatcher::Unsubscribe(EventId::EDITOR_MODE_CLOSE, EventListener::Of(this, &CameraHorizontalController::OnEditorModeClose));
  EventDispatcher::Unsubscribe(EventId::CAMERA_LOCK, EventListener::Of(this, &CameraHorizontalController::OnCameraLock));
  EventDispatcher::Unsubscribe(EventId::CAMERA_UNLOCK, EventListener::Of(this, &CameraHorizontalController::OnCameraUnlock));
}

void CameraHorizontalController::OnEditorModeOpen(const MiniGame::Payload& args) {
  // A payload without a room gives -1, which MoveToRoom takes as the room now shown. Turning
  // dragging off afterwards does not stop the glide, since Update checks isDraggable only around
  // the input.
  MoveToRoom(MiniGame::PayloadAt<int>(args, 0, -1), true);
  isDraggable = false;
}

void CameraHorizontalController::OnEditorModeClose(const MiniGame::Payload&) { isDraggable = true; }
// A flag, not a counter: one unlock ends any number of locks. The target survives the lock, so an
// unfinished glide resumes afterwards.
void CameraHorizontalController::OnCameraLock(const MiniGame::Payload&) { _isCameraLock = true; }
void CameraHorizontalController::OnCameraUnlock(const MiniGame::Payload&) { _isCameraLock = false; }

float CameraHorizontalController::X() const { return camera ? camera->transform->position().x : 0.0f; }

Vector3 CameraHorizontalController::WorldOf(Vector2 screen) const { return WorldAtDepth(camera.get(), screen); }

void CameraHorizontalController::MoveToRoom(int roomIdx, bool withAnimation) {
  if (roomIdx < 1 || roomIdx > static_cast<int>(roomPivots.size())) roomIdx = GetCurrentRoomIdx();
  // The second check is needed because GetCurrentRoomIdx answers 1 or 2 however many pivots exist;
  // with an empty list, both would index past its end.
  if (roomIdx < 1 || roomIdx > static_cast<int>(roomPivots.size())) return;
  const Vector3 pivot = roomPivots[static_cast<std::size_t>(roomIdx - 1)];
  // A jump takes the pivot's y and z as well, while a glide changes only x, so pivots need a z
  // that suits the camera.
  if (!withAnimation && camera) camera->transform->SetPosition(pivot);
  // Set after a jump too; otherwise an older target would draw the camera away again.
  currentTargetX = pivot.x;
}

// A camera exactly on the dividing x counts as room 2.
int CameraHorizontalController::GetCurrentRoomIdx() const { return X() < pointBetweenRooms.x ? 1 : 2; }

void CameraHorizontalController::UpdateTargetX(Vector2 screenPoint) {
  const Vector3 w = WorldOf(screenPoint);
  // The camera moves against the pointer: at x = 2, grabbed at 5 and now at 3 with speed 0.5, the
  // target is 2 + 2 * 0.5 = 3. A held mouse repeats this each frame from the moved camera, which
  // closes in until the grabbed point is under the pointer or a bound is reached.
  const float target = X() + (touchLastWorld.x - w.x) * DRAG_SPEED;
  // std::clamp is undefined when its upper bound is below the lower, so reversed bounds collapse
  // to pointMin.x.
  currentTargetX = std::clamp(target, pointMin.x, std::max(pointMin.x, pointMax.x));
}

void CameraHorizontalController::Update() {
  if (_isCameraLock || !camera) return;
  if (isDraggable) {
    if (Input::touchCount() == 1) {
      const engine::Touch touch = Input::GetTouch(0);
      if (touch.phase == engine::TouchPhase::Began) touchLastWorld = WorldOf(touch.position);
      if (touch.phase == engine::TouchPhase::Moved) UpdateTargetX(touch.position);
    }
    // The frame of the press only records the grab point; the target changes from the next held
    // frame.
    if (Input::GetMouseButtonDown(0)) {
      touchLastWorld = WorldOf(Pointer());
    } else if (Input::GetMouseButton(0)) {
      UpdateTargetX(Pointer());
    }
  }
  const float x = X();
  // NaN compares unequal to everything, so without its own test it would pass the equality check
  // and end up in the position.
  if (std::isnan(currentTargetX) || currentTargetX == x) return;
  // At speed 10 a 0.02 second frame covers a fifth of the remaining distance. The upper limit
  // makes frames longer than 0.1 seconds land on the target instead of overshooting.
  const float t = std::clamp(DRAG_SMOOTH * engine::Time::deltaTime(), 0.0f, 1.0f);
  Vector3 p = camera->transform->position();
  p.x = x + (currentTargetX - x) * t;
  camera->transform->SetPosition(p);
}

// ---------------------------------------------------------------- the fit-size camera

void CameraFixSize::UpdateWidthSize() {
  // With the defaults, 1920 / 1080 * 3.8 * 2 is about 13.51, the value widthSize starts with.
  widthSize = targetResolution.x / targetResolution.y * targetCameraOrthographicSize * 2.0f;
}

void CameraFixSize::UpdateCamera() {
  const float width = static_cast<float>(engine::Screen::width());
  const float height = static_cast<float>(std::max(1, engine::Screen::height()));
  const float viewWidth = targetCameraOrthographicSize * 2.0f * width / height;
  Vector3 position = targetPos;
  // Moving right by half the extra width holds the left edge still. At 2160 x 1080 the view is
  // 15.2 wide, so x goes from -3.4 to about -2.56 and the edge stays near -10.16. This assumes the
  // camera really uses targetCameraOrthographicSize, which is not applied here.
  position.x += (viewWidth - widthSize) * 0.5f;
  transform->SetPosition(position);
  if (trRoom1) trRoom1->SetPosition(position);
}

void CameraFixSize::Start() {
  mainCamera = engine::Camera::main();
  if (!mainCamera) {
    engine::Log::Info("No Main Camera found in the scene!");
    SetEnabled(false);
    return;
  }
  lastScreenWidth = static_cast<float>(engine::Screen::width());
  // Runs once, so a later change of resolution needs another call to UpdateCamera.
  UpdateCamera();
}

// ---------------------------------------------------------------- the simple drag camera

void DragMoveCamera::Awake() {
  if (!mainCamera) mainCamera = engine::Camera::main();
  if (!mainCamera) return;
  // Starting from the camera's own x keeps the first Update from moving it.
  _targetX = mainCamera->transform->position().x;
  // Subtracts the full view width, so a wider screen gets a smaller range: size 3.8 at 16:9 gives
  // 21.7 - 13.51, about 8.19. This replaces the default maxX.
  maxX = 21.7f - 2.0f * (mainCamera->orthographicSize * mainCamera->aspect());
}

void DragMoveCamera::OnEnable() {
  EventDispatcher::Subscribe(EventId::EDITOR_MODE_OPEN, EventListener::Of(this, &DragMoveCamera::OnEditorModeOpen));
  EventDispatcher::Subscribe(EventId::EDITOR_MODE_CLOSE, EventListener::Of(this, &DragMoveCamera::OnEditorModeClose));
}

void DragMoveCamera::OnDisable() {
  EventDispatcher::Unsubscribe(EventId::EDITOR_MODE_OPEN, EventListener::Of(this, &DragMoveCamera::OnEditorModeOpen));
  EventDispatcher::Unsubscribe(EventId::EDITOR_MODE_CLOSE, EventListener::Of(this, &DragMoveCamera::OnEditorModeClose));
}

// isStar gates the whole of Update, so opening the editor also freezes a glide in progress, unlike
// in CameraHorizontalController.
void DragMoveCamera::OnEditorModeOpen(const MiniGame::Payload&) { isStar = false; }
void DragMoveCamera::OnEditorModeClose(const MiniGame::Payload&) { isStar = true; }

// Uses mainCamera without a test, so call it only after a check such as the one at the top of
// Update.
void DragMoveCamera::Drag(Vector2 screen) {
  const Vector3 w = WorldAtDepth(mainCamera.get(), screen);
  _targetX = std::clamp(mainCamera->transform->position().x + (_dragOrigin.x - w.x) * dragSpeed, minX,
                        std::max(minX, maxX));
}

void DragMoveCamera::Update() {
  if (!isStar || !mainCamera) return;
  if (Input::touchCount() == 1) {
    const engine::Touch touch = Input::GetTouch(0);
    if (touch.phase == engine::TouchPhase::Began) _dragOrigin = WorldAtDepth(mainCamera.get(), touch.position);
    if (touch.phase == engine::TouchPhase::Moved) Drag(touch.position);
  }
  if (Input::GetMouseButtonDown(0)) {
    _dragOrigin = WorldAtDepth(mainCamera.get(), Pointer());
  } else if (Input::GetMouseButton(0)) {
    Drag(Pointer());
  }
  Vector3 p = mainCamera->transform->position();
  p.x += (_targetX - p.x) * std::clamp(lerpSpeed * engine::Time::deltaTime(), 0.0f, 1.0f);
  mainCamera->transform->SetPosition(p);
}

}  // namespace Cabin
