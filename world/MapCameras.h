#pragma once
// Moving the maps with the fingers, and the clouds that drift over them.
//
// MapDragCamera pans its object by the fingers' movement with damping and
// inertia; BoundedDragCamera does the same without the map's "a view is
// open" gate and keeps the view inside a sprite (CameraBoundsClamp).
// DragTargetForCamera follows the ship's x for a moment, MapCameraInIsland
// holds the switches scene events use, CloudMovement slides a UI cloud left
// and wraps it, and Zuq_TextureOffset scrolls a cloud layer's texture.
#include <memory>
#include <vector>

#include "engine/Object.h"
#include "engine/input/Fingers.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Camera.h"
#include "engine/ui/RectTransform.h"

// Keeps an orthographic camera's view inside a sprite.
class CameraBoundsClamp : public engine::Component {
 public:
  engine::Ref<engine::Camera> mainCamera;
  engine::Ref<engine::SpriteRenderer> boundSprite;
  float paddingLeft = 0, paddingRight = 0, paddingTop = 0, paddingBottom = 0;
  engine::SpriteRenderer::Bounds _bounds;
  float _maxX = 0, _maxY = 0, _minX = 0, _minY = 0;

  void Start() override;
  void ReCalculateBound();
  // Clamps this object's world x and y to the limits (z kept); writes only
  // when a value changes beyond the float tolerance. A view wider or taller
  // than the sprite ends at the upper limit.
  void LimitXAndYAxis();
};

// The drag step both drag cameras share.
class DragCameraBase : public engine::Component {
 public:
  engine::FingerFilter use;
  engine::ScreenDepth screenDepth;
  float sensitivity = 1.0f;
  float damping = -1.0f;  // negative: no damping, the camera follows the fingers exactly
  float inertia = 0.0f;  // 0..1
  engine::Vector3 defaultPosition;
  engine::Vector3 remainingDelta;
  // What MoveToSelection moves to: the objects the player has picked.
  std::vector<engine::Ref<engine::Transform>> selectedObjects;

  void LateUpdate() override;

  void ResetRotation();
  void MoveToSelection();
  void AddFinger(int id) { use.AddFinger(id); }
  void RemoveFinger(int id) { use.RemoveFinger(id); }
  void RemoveAllFingers() { use.RemoveAllFingers(); }

 protected:
  // Below this length of remainingDelta a frame's movement stands undamped.
  virtual float Threshold() const = 0;
  // False when the camera must hold still this frame.
  virtual bool MayMove() const { return true; }
  // After the position is written (the bounded camera clamps here).
  virtual void AfterMove() {}
};

class MapDragCamera : public DragCameraBase {
 public:
  void ResetRemainingDelta() { remainingDelta = {}; }
  static void SetCameraMoving(bool /*value*/) {}

 protected:
  float Threshold() const override { return 0.1f; }
  // Still while a view covers the map or the camera is being taken to the ship.
  bool MayMove() const override;
};

class BoundedDragCamera : public DragCameraBase {
 public:
  engine::Ref<CameraBoundsClamp> cameraBoundsClamp;

 protected:
  float Threshold() const override { return 0.05f; }
  void AfterMove() override;
};

namespace Map {

class DragTargetForCamera : public engine::Component {
 public:
  float minX = -5.0f;
  float maxX = 5.0f;
  bool ShouldFollowShip = false;
  engine::Ref<engine::Transform> ShipTransform;

  void Update() override;
  void SetPositionAndFollow(engine::Transform* ship);
  // Follows the ship for one frame, then lets go and ends the camera's trip to the ship.
  void SetCameraGoesToShipAndFollowInShort(engine::Transform* ship);
  void SetMoving(float seconds);
};

class Zuq_TextureOffset;

// The switches scene events may use on an island's camera rig.
class MapCameraInIsland : public engine::Component {
 public:
  engine::Ref<engine::Transform> shipTransform;
  engine::Ref<engine::SpriteRenderer> _cloud1meshRenderer, _cloud2MeshRender;
  engine::Ref<Zuq_TextureOffset> _cloud1, _cloud2;
  engine::Ref<DragTargetForCamera> dragTargetForCamera;
  bool _isMoveCameraToShip = false;

  void Start() override;
  void MoveCameraToShipWhileShipIsMoving();
  void SetCameraGoesToShipAndFollow();
  void SetCameraGoesToShipAndFollowInShort();
  void OnDoneMoveShipToIsland();
};

class CloudMovement : public engine::Component {
 public:
  engine::Ref<engine::RectTransform> cloudRectTransform;
  float cloudSpeed = 50.0f;  // canvas units a second
  float minX = -900.0f;
  float maxX = 900.0f;

  void Update() override;
};

// Scrolls the "_MainTex" offset of its own copy of a material.
class Zuq_TextureOffset : public engine::Component {
 public:
  static constexpr const char* OffsetX = "_MainTex_OffsetX";
  static constexpr const char* OffsetY = "_MainTex_OffsetY";

  float scrollSpeed = 0.2f;  // texture cycles a second
  bool isHorizontalScroll = true;
  bool isVerticalScroll = false;
  bool leftToRight = true;
  bool topToBottom = true;
  float offset = 0;
  std::shared_ptr<engine::Material> textureMaterial;
  engine::Ref<engine::GameObject> thisGameObj;

  void Awake() override;
  void Start() override;
  void Update() override;
};

}  // namespace Map
