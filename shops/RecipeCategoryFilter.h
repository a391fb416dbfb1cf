#pragma once
#include "engine/Object.h"

namespace engine {
class Toggle;
}  // namespace engine

class ShopView;

// The three tab toggles.
class RecipeCategoryFilter : public engine::Component {
 public:
  engine::Ref<ShopView> shopView;
  engine::Ref<engine::Toggle> _category1Toggle, _category2Toggle, _category3Toggle;
  // Dims a tab's toggle while it is not selected.
  engine::Ref<engine::GameObject> _notClickCategory1Effect, _notClickCategory2Effect, _notClickCategory3Effect;

  void Awake() override;
  // Tab 1 on, 2 and 3 off, without notification.
  void InitFilter();
  void OnChangeCategory();
};
