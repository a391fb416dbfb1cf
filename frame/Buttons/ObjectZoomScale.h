#pragma once
// Press feedback of a world object with a collider: it shrinks to
// targetScale while pressed and springs back (out-back) on release, which
// also runs OnClick at once.
#include <functional>

#include "engine/Object.h"
#include "engine/input/EventSystem.h"

class ObjectZoomScale : public engine::Component, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
 public:
  engine::Vector3 targetScale{0.8f, 0.8f, 0.8f};
  float scaleDuration = 0.3f;
  bool interactable = true;
  std::function<void()> OnClick;

  void SetInteractable(bool value) { interactable = value; }

  void OnPointerDown(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;
};
