#pragma once
// Press feedback of a button: it shrinks while pressed and grows back on
// release. With a blockTime the button locks after each click for that many
// seconds of game time; a press on the locked button runs onActionBlock
// instead of zooming.
#include <functional>

#include "engine/Object.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/Selectable.h"

class ButtonZoomEffect : public engine::Component,
                         public engine::IPointerDownHandler,
                         public engine::IPointerUpHandler {
 public:
  float zoomScale = 0.9f;
  float zoomDuration = 0.1f;
  float blockTime = 0.0f;  // 0: never locks
  engine::Ref<engine::Button> btn;
  std::function<void()> onActionBlock;
  bool isCooldown = false;
  engine::Vector3 originalScale{1, 1, 1};
  float currentTime = 0.0f;  // lock time left

  void Start() override;
  void Update() override;
  void OnPointerDown(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;

 private:
  void Lock();
};
