#pragma once
// A sprite stretched to cover the camera's view.
#include "engine/Object.h"

namespace engine {
class Camera;
class SpriteRenderer;
}  // namespace engine

namespace PrepRumble {

class SpriteFitViewport : public engine::Component {
 public:
  engine::Ref<engine::Camera> mainCamera;
  engine::Ref<engine::SpriteRenderer> spriteRenderer;

  void Start() override;
  void Fit();
};

}  // namespace PrepRumble
