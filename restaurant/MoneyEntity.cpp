/*
 * Converts the HUD's screen point to a world point, tweens the coin there and returns it through
 * its controller.
 */
#include "restaurant/MoneyEntity.h"

#include <exception>
#include <string>

#include "engine/CrashReporter.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Camera.h"
#include "frame/Services.h"
#include "restaurant/CustomerControllerNormal.h"
#include "server/DataManager.h"

void MoneyEntity::InitMoney(engine::Camera* thisCamera) {
  theCamera = thisCamera;
  try {
    const DataManager* data = Data();
    // Without camera or data the coin stays put, but the tween still runs and returns it.
    engine::Vector3 target = transform->position();
    if (thisCamera != nullptr && data != nullptr) {
      const engine::Vector3 screen = data->pointToMoveMoney;
      // Depth is the distance from the camera to z = 0: a camera at z = -10 gives 10.
      target = thisCamera->ScreenToWorldPoint({screen.x, screen.y, -thisCamera->transform->position().z});
      target.z = transform->position().z;
    }
    engine::Ref<MoneyEntity> self(this);
    engine::Tweens::Move(transform, target, kFlySeconds).SetDelay(kDelaySeconds).OnComplete([self] {
      if (self && self->customerController) self->customerController->DeSpawnAnItem(self->gameObject);
    });
  } catch (const std::exception& e) {
    engine::CrashReporter::Log(std::string("MoneyEntity.InitMoney: ") + e.what());
  }
}
