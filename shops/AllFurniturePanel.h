#pragma once
#include <vector>

#include "engine/Object.h"
#include "shops/FurnitureShop.h"
#include "shops/ShopPanel.h"

class FurnitureShopView;
class ShowFurnitureDetailBtn;

// The grid of tabs 0 and 1: one cell per id, the first in server order.
class AllFurniturePanel : public ShopPanel {
 public:
  engine::Ref<FurnitureShopView> view;
  std::vector<engine::Ref<ShowFurnitureDetailBtn>> _showFurnitureDetailBtnList;
  std::vector<FurnitureItemRef> uniqueItems;

  void ShowAllItems();
  void SplitPage(const std::vector<FurnitureItemRef>& items);
  void HideAllItemButtons();
  void AfterAnItemBuy_UpdateUnlockAt(int furnitureId);
};
