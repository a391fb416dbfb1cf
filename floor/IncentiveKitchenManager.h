#pragma once
// The kitchen's incentive shells: at a fixed interval, one floor shell worth
// the style's incentive falls at one owned kitchen piece whose style pays.
#include <vector>

#include "engine/Object.h"
#include "engine/Routine.h"

class KitchenFurnitureObject;

class IncentiveKitchenManager : public engine::Component {
 public:
  static constexpr float kFirstWait = 5.0f;

  // The kitchen pieces that may pay an incentive.
  std::vector<engine::Ref<KitchenFurnitureObject>> incentiveFurniture;

  void Start() override;
  void OnDestroy() override;

  // One active piece whose style pays shells, drawn with equal chances; null when none.
  KitchenFurnitureObject* GetRandomActiveFurnitureWithIncentive() const;
  void StopIncentiveCo() {}

 private:
  engine::Routine Incentive();
};

// A piece's incentive shell: made at its shell point and thrown to the same point.
void Incentive_CreateShellOnGround(KitchenFurnitureObject& piece);
