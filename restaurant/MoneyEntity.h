#pragma once
// The money effect of a collected shell: a coin that flies from the shell to
// the HUD's shell counter and goes back to its pool.
#include "engine/Object.h"

namespace engine {
class Camera;
}
class CustomerControllerNormal;

class MoneyEntity : public engine::Component {
 public:
  static constexpr float kFlySeconds = 1.0f;
  static constexpr float kDelaySeconds = 0.15f;

  engine::Ref<CustomerControllerNormal> customerController;
  engine::Ref<engine::Camera> theCamera;

  void InitMoney(engine::Camera* thisCamera);
};
