#pragma once
// A canvas image kept over a moving board object (the link timer).
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class Camera;
class Canvas;
class Image;
}  // namespace engine

namespace PrepRumble {

class CanvasPosition : public engine::Component {
 public:
  engine::Vector2 offset{};
  engine::Ref<engine::Image> canvasImage;
  engine::Ref<engine::Camera> mainCamera;
  engine::Ref<engine::Canvas> canvas;
  engine::Ref<engine::GameObject> SelectedObj;

  void LateUpdate() override;
  void Follow();
};

}  // namespace PrepRumble
