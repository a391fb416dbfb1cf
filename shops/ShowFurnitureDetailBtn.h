/*
 * Declares a grid cell component that keeps the furniture item it shows beside the widgets that
 * draw it. One call sets the cell up for an item, and separate handlers take a purchase, an
 * upgrade and a style change.
 */
#pragma once
#include <vector>

#include "engine/Object.h"
#include "shops/FurnitureShop.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

// Used here by reference only, so these declarations are enough; code that reads the fields of
// either needs its full definition.
struct FurnitureBought;
struct FurnitureStyleChange;
class FurnitureShopView;

// One grid cell (both shops).
class ShowFurnitureDetailBtn : public engine::Component {
 public:
  engine::Ref<FurnitureShopView> view;
  engine::Ref<engine::Image> _furnitureIcon;
  engine::Ref<engine::GameObject> _lockEffect, _lockIcon, _canUpgradeIcon, _priceGroup, _starGroup;
  engine::Ref<engine::Text> _furniturePriceText, _furnitureNameText;
  std::vector<engine::Ref<engine::GameObject>> _furnitureStarList;
  FurnitureItemRef data;

  void Awake() override;
  void OnDestroy() override;
  void SetupForItem(const FurnitureItemRef& item);
  void SetUp_ItemWasPurchased();
  void UpdateStatAfter_UpgradeAtDetailPanel(const FurnitureItemRef& item);
  void ShowFurnitureItemAfterBuy(const FurnitureBought& bought);
  void OnChangeFurnitureStyle(const FurnitureStyleChange& change);
  void OnPressShowFurnitureDetail();

 private:
  void ShowLocked();
  void LoadPicture();
};
