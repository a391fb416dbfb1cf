/*
 * Presents one sauce inside a panel that ShopPanel shows and hides. The record comes in through
 * InitPanel, and the widgets and two scrollers are references held beside it.
 */
#pragma once
#include "engine/Object.h"
#include "shops/RecipeShop.h"
#include "shops/ShopPanel.h"

namespace engine {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine

class IngredientScrollerInShopItem;
class RecipeInvolvedScroller;
class ShopView;

// An owned sauce, read only.
class SauceDetailPanel : public ShopPanel {
 public:
  engine::Ref<ShopView> shopView;
  engine::Ref<engine::Text> sauceNameTxt, descriptionTxt;
  engine::Ref<engine::Image> sauceIcon, rarityIcon;
  engine::Ref<IngredientScrollerInShopItem> ingredientsScroller;
  engine::Ref<RecipeInvolvedScroller> recipeInvolvedScroller;
  engine::Ref<engine::Button> backButton;
  // Held by value, so it exists before the first InitPanel; its presence does not mean a sauce was
  // given.
  DetailOfShopItemData currentData;

  void Awake() override;
  void InitPanel(const DetailOfShopItemData& data);
  void PressBackBtn(engine::RectTransform* rect);
};
