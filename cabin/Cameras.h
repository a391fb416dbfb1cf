#pragma once
// The cabin's cameras. The two rooms lie side by side and the camera pans
// between them: in the normal view the player drags it sideways between two
// bounds and it glides towards the dragged target; which room it shows is
// room 1 or 2 by its side of a dividing point. In the editor dragging is off
// and it goes to the pivot of the room being edited. CameraFixSize keeps the
// left edge of the view where it is on a 1920 x 1080 screen whatever the
// screen's shape; DragMoveCamera is a simpler drag camera with numeric bounds.
#include <limits>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "minigames/EventDispatcher.h"

namespace engine {
class Camera;
}

namespace Cabin {

class CameraHorizontalController : public engine::Component {
 public:
  float DRAG_SPEED = 0.5f;
  float DRAG_SMOOTH = 10.0f;
  engine::Ref<engine::Camera> camera;
  engine::Vector3 pointMin;
  engine::Vector3 pointMax;
  engine::Vector3 pointBetweenRooms;
  std::vector<engine::Vector3> roomPivots;
  engine::Vector3 touchLastWorld;
  float currentTargetX = std::numeric_limits<float>::quiet_NaN();
  bool isDraggable = true;
  bool _isCameraLock = false;

  // roomIdx counts from 1; outside the pivots it means the room shown now.
  void MoveToRoom(int roomIdx, bool withAnimation);
  int GetCurrentRoomIdx() const;
  int GetCurrentRoom() const { return GetCurrentRoomIdx(); }
  void UpdateTargetX(engine::Vector2 screenPoint);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void OnEditorModeOpen(const MiniGame::Payload& args);
  void OnEditorModeClose(const MiniGame::Payload& args);
  void OnCameraLock(const MiniGame::Payload& args);
  void OnCameraUnlock(const MiniGame::Payload& args);
  engine::Vector3 WorldOf(engine::Vector2 screen) const;
  float X() const;
};

class CameraFixSize : public engine::Component {
 public:
  engine::Vector2 targetResolution{1920, 1080};
  engine::Vector3 targetPos{-3.4f, 0, -10};
  float targetCameraOrthographicSize = 3.8f;
  float widthSize = 13.511111f;
  engine::Ref<engine::Transform> trRoom1;
  engine::Ref<engine::Camera> mainCamera;
  float lastScreenWidth = 0;

  void UpdateCamera();
  // Authoring: the view width at the target resolution.
  void UpdateWidthSize();
  void Start() override;
};

class DragMoveCamera : public engine::Component {
 public:
  engine::Ref<engine::Camera> mainCamera;
  float dragSpeed = 0.5f;
  float minX = -10;
  float maxX = 10;
  float lerpSpeed = 10;
  float sizeMax = 1024;
  engine::Vector3 _dragOrigin;
  float _targetX = 0;
  bool isStar = true;
  bool interaction = true;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void OnEditorModeOpen(const MiniGame::Payload& args);
  void OnEditorModeClose(const MiniGame::Payload& args);
  void Drag(engine::Vector2 screen);
};

}  // namespace Cabin
