#pragma once
#include <vector>

#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {
class Button;
}  // namespace engine

class FurnitureShopView;

// The tab bar: one button per tab, a mark on the selected one.
class CategoryFilter : public engine::Component {
 public:
  engine::Ref<FurnitureShopView> view;
  std::vector<engine::Ref<engine::Button>> cateToggles;
  std::vector<engine::Ref<engine::GameObject>> cateUIEffects;  // greys an unselected tab

  void OnChangeCategory(int tabIndex);
  void InitFilter() { OnChangeCategory(0); }
  void TurnOnJustOneCate(int tabIndex);
  void InitAfterShowingDetail(int tabIndex);
  engine::Routine SetDefaultAtFurnitureClose();
  int selected() const { return selected_; }

 private:
  int selected_ = -1;
};
