#pragma once
// Moves the restaurant's camera between the dining room and the kitchen on a
// horizontal swipe over the restaurant (a press and a release on the swipe
// area behind everything else): a swipe to the left goes to the kitchen, to
// the right back to the dining room. Vertical or short swipes do nothing.
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/ui/PointerEvents.h"

namespace engine {
class Camera;
}

// Plays the camera's move to one room.
class CameraTransition : public engine::Component {
 public:
  engine::Ref<engine::Transform> cameraTransform;
  engine::Vector3 target;
  float duration = 0.45f;
  void Play();
};

class RestaurantCameraManager : public engine::Component,
                                public engine::IPointerDownHandler,
                                public engine::IPointerUpHandler {
 public:
  static constexpr float SWIPE_THRESHOLD = 50.0f;  // screen pixels

  engine::Ref<engine::Camera> mainCamera;
  engine::Ref<CameraTransition> moveToRestaurantTransition;
  engine::Ref<CameraTransition> moveToKitchenTransition;
  engine::Vector3 cameraRestaurantPos{7.2f, -9.05f, -10.0f};
  engine::Vector2 startTouchPosition;
  engine::Vector2 endTouchPosition;
  bool isSwipeDisable = true;

  void OnEnable() override;
  void OnPointerDown(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;

  // What a swipe from start to end asks for: -1 the dining room, 1 the kitchen, 0 nothing.
  static int SwipeDirection(engine::Vector2 start, engine::Vector2 end);
  void OnSwipe(engine::Vector2 start, engine::Vector2 end);
  void MoveToRestaurant();
  void MoveToKitchen();
  void Enable_CameraSliding() { isSwipeDisable = false; }
  void Disable_CameraSliding() { isSwipeDisable = true; }
};
