#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "shops/FurnitureShop.h"
#include "shops/ShopPanel.h"

namespace engine {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine

struct FurnitureStyleChange;
class DecorateStyleScroller;
class FurnitureAttributeCellView;
class FurnitureShopView;
class ShowFurnitureDetailBtn;

// The detail of a grid item with its upgrade and style pages (both shops).
class RFurnitureDetail : public ShopPanel {
 public:
  static constexpr float HideAfterPurchase = 1.5f;
  // The attribute rows in the panel: from its top, one a pitch below the
  // other (the panel is 70 + 100 per row high).
  static constexpr float AttributeRowHeight = 90;
  static constexpr float AttributeRowTop = 40;
  static constexpr float AttributeRowPitch = 100;
  engine::Ref<FurnitureShopView> view;
  engine::Ref<engine::Image> _furnitureImage;
  engine::Ref<engine::Text> _nameText, _descriptionText, _priceText, upgradeOrUnlockTxt, lockTxtInStyle;
  engine::Ref<engine::GameObject> _lockIcon, _lockEffect, _starGroup, upgradePage, stylePage, styleLock;
  engine::Ref<engine::Button> buyOrUpgradeButton;
  std::vector<engine::Ref<engine::GameObject>> stars;
  engine::Ref<engine::Transform> parentOfAttributeCells;
  std::function<engine::GameObject*(engine::Transform*)> attributeTemplate;
  engine::Ref<engine::RectTransform> attributePanel;
  engine::Ref<DecorateStyleScroller> styleScroller;
  FurnitureItemRef detail;
  engine::Ref<ShowFurnitureDetailBtn> showFurnitureDetailBtn;
  std::vector<engine::Ref<FurnitureAttributeCellView>> spawnedObjects;

  void CallApiToGet_ItemDetail(int furnitureId);
  void GetDetailSuccess(GameData::Furniture::FurnitureItem item);
  void InitPanel_Core();
  void ShowUpgrade();
  void ShowStyles();
  void ShowAttribute_Items();
  void Press_BuyOrUpgrade();
  // The panel off with both its pages.
  void Hide();
  // The shown upgrade price, or -1 when it has none.
  int upgradePrice() const;

  void Awake() override;
  void OnDestroy() override;
  void OnChangeFurnitureStyle(const FurnitureStyleChange& change);

 private:
  void CallApiTo_UnlockItem(int price);
  void CallApiTo_UpgradeItem(int price);
  void UnlockSuccess();
  void Failed(int code, const std::string& message);
  std::vector<engine::Ref<FurnitureAttributeCellView>> pool_;
  int loads_ = 0;
};
