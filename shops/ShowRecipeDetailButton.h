/*
 * Declares a grid cell component that ties one shop item to its widgets: icon, name, stars, price,
 * store count and rarity sticker. Status flags sit on the cell beside the item, and a button press
 * goes through a press step of its own that is separate from the handler taking the button's rect.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/Object.h"
#include "frame/Widgets/StateView.h"
#include "shops/RecipeShop.h"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine

struct ItemStarUpgrade;
class AllShopItemPanel;
class ShopView;

// One grid cell.
class ShowRecipeDetailButton : public engine::Component {
 public:
  static constexpr float ClickDelaySeconds = 0.2f;

  engine::Ref<ShopView> shopView;
  engine::Ref<AllShopItemPanel> allShopItemPanel;
  engine::Ref<engine::Image> _recipeIcon;
  engine::Ref<engine::GameObject> _lockEffect;
  engine::Ref<engine::Text> _recipeNameText;
  engine::Ref<engine::GameObject> _lockIcon, _upgradeIcon;
  std::vector<engine::Ref<engine::GameObject>> stars;
  engine::Ref<engine::GameObject> _showPriceTag;
  engine::Ref<engine::Text> _priceText;
  engine::Ref<engine::GameObject> _storeIcon;
  engine::Ref<engine::Text> _storeCountText;
  engine::Ref<engine::Image> _stickyRarityImage;
  // Held as strings on each cell, so one cell can be given other sprites without a change to the
  // class.
  std::string _uncommonSprite = "sticker_uncommon", _commonSprite = "sticker_common", _rareSprite = "sticker_rare";
  ShopItemRef currentItem;
  // Four independent flags, not one enum, so the type itself doesn't keep them from being true
  // together.
  bool isLocked = false, isUnlocked = false, isCanUpgrade = false, isCanUnlock = false;
  bool itemWasPurchased = false;
  engine::Ref<StateView> _btnStateView;

  void OnEnable() override;
  void OnDisable() override;

  void SetupForItem(const ShopItemRef& item);
  void PressButton_ShopItem(engine::RectTransform* rect);
  // The press after its feedback.
  void Press();
  void UnlockItem();
  void ShowStatus();
  void ShopDetailBtn_UpdateStarAfterItemUpgradeSuccess(const ItemStarUpgrade& upgrade);
  void ShowPrice(int price);
  void HidePrice();
  void SetQuantityText();

 private:
  void ReadStatus();
  void ApplyTabMarks();
  void ClickDelay();
  // False on a new cell and private, unlike the public flags above, so other classes can't switch
  // it.
  bool listening_ = false;
};
