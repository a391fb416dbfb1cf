/*
 * Turns a press and its release into a camera move: the two positions pick a room, and
 * DataManager's isAtKitchen flag decides whether the tween and the broadcast are still needed.
 */
#include "restaurant/RestaurantCameraManager.h"

#include <cmath>

#include "engine/MessageBus.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Camera.h"
#include "frame/Events.h"
#include "frame/Services.h"
#include "server/DataManager.h"

void CameraTransition::Play() {
  if (!cameraTransform) return;
  // Drops a move still under way, so two tweens don't pull the camera at once; the new one starts
  // from wherever it stands.
  engine::Tweens::Kill(cameraTransform.get());
  engine::Tweens::Move(cameraTransform.get(), target, duration).SetEase(engine::Ease::InOutQuad);
}

void RestaurantCameraManager::OnEnable() {
  if (DataManager* data = Data()) data->isAtKitchen = false;
  if (mainCamera) mainCamera->transform->SetPosition(cameraRestaurantPos);
}

void RestaurantCameraManager::OnPointerDown(engine::PointerEventData& e) { startTouchPosition = e.position; }

void RestaurantCameraManager::OnPointerUp(engine::PointerEventData& e) { OnSwipe(startTouchPosition, e.position); }

int RestaurantCameraManager::SwipeDirection(engine::Vector2 start, engine::Vector2 end) {
  const float dx = std::fabs(start.x - end.x);
  const float dy = std::fabs(start.y - end.y);
  // From x 300 to 200 with dy 20, dx is 100 and the result is 1, the kitchen; a dx of exactly 50,
  // or equal to dy, gives 0.
  if (!(dx > dy && dx > SWIPE_THRESHOLD)) return 0;
  return end.x > start.x ? -1 : 1;
}

void RestaurantCameraManager::OnSwipe(engine::Vector2 start, engine::Vector2 end) {
  if (isSwipeDisable) return;
  startTouchPosition = start;
  endTouchPosition = end;
  const int direction = SwipeDirection(start, end);
  if (direction < 0) MoveToRestaurant();
  else if (direction > 0) MoveToKitchen();
}

void RestaurantCameraManager::MoveToRestaurant() {
  DataManager* data = Data();
  if (data == nullptr || !data->isAtKitchen) return;
  data->isAtKitchen = false;
  if (moveToRestaurantTransition) moveToRestaurantTransition->Play();
  engine::Messenger::Broadcast(UIEvent::MoveToRestaurant);
}

void RestaurantCameraManager::MoveToKitchen() {
  DataManager* data = Data();
  if (data == nullptr || data->isAtKitchen) return;
  // Set before the broadcast, so a listener that reads the flag sees the new room; a repeated call
  // stops at the check above.
  data->isAtKitchen = true;
  if (moveToKitchenTransition) moveToKitchenTransition->Play();
  engine::Messenger::Broadcast(UIEvent::MoveToKitchen);
}
