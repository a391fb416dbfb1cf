#pragma once
#include <vector>

#include "engine/Object.h"
#include "engine/Routine.h"

class ShopView;
class ToogleSubcategory;

// The row of up to six sub-category toggles.
class ShopSubCategoryFilter : public engine::Component {
 public:
  engine::Ref<ShopView> shopView;
  std::vector<engine::Ref<ToogleSubcategory>> toggles;

  void Start() override;
  void SetUpSubcategories(int tab);
  // Selects a sub-category position and shows its grid.
  void SelectSubCategory(int position);
  // Shows the toggle at the position selected, without notification.
  void SelectSubcategoryUI(int position);
  void HideSubcategory(int position);
  // After 0.3 s the first toggle shows selected.
  engine::Routine SetDefaultAtShopClose();

 private:
  bool listening_ = false;
};
