#pragma once
// Two drag components: one drags its own object, one drags a clone made
// from a template and reports where it was let go.
#include <functional>
#include <string>

#include "engine/Object.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/Camera.h"

// Pointer positions are screen pixels, which is the world of an overlay
// canvas; both components put the dragged object there (z 0).
class DragObject : public engine::Component,
                   public engine::IPointerDownHandler,
                   public engine::IDragHandler,
                   public engine::IPointerUpHandler {
 public:
  std::function<void()> OnStartAction;
  std::function<void()> OnEndAction;
  std::function<void()> OnDragAction;

  void OnPointerDown(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;
};

class DragAndCloneObject : public engine::Component,
                           public engine::IPointerDownHandler,
                           public engine::IDragHandler,
                           public engine::IPointerUpHandler {
 public:
  static constexpr int kCloneSortingOrder = 2;

  std::function<void()> OnStart;
  std::function<void(engine::Vector3)> OnRelease;
  bool interactable = true;
  std::string clonePrefab;  // prefab key of the template
  engine::Ref<engine::GameObject> _clone;
  engine::Ref<engine::Camera> _mainCamera;

  void Awake() override;
  void OnPointerDown(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;

 private:
  void DestroyClone();
};
