/*
 * Declares a panel that shows one owned ingredient with its recipes and sources, and lets the
 * player choose an amount to buy. InitPanel takes the item's data. The amount, the item and the
 * canBuy flag are the state that the amount and purchase methods share, and the price to pay
 * follows from the first two.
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

class RecipeInvolvedScroller;
class IngredientSourceScroller;
class AllShopItemPanel;
class ShopView;

// An owned ingredient: stock, recipes that use it, sources, and buying.
class IngredientDetailPanel : public ShopPanel {
 public:
  engine::Ref<ShopView> shopView;
  engine::Ref<AllShopItemPanel> allShopItemPanel;
  engine::Ref<engine::Text> _ingredientNameText, description, quantity;
  engine::Ref<engine::Image> ingredientIcon, rarityIcon, rarityStickerIcon;
  engine::Ref<RecipeInvolvedScroller> recipeInvolvedScroller;
  engine::Ref<IngredientSourceScroller> ingredientSourceScroller;
  engine::Ref<engine::GameObject> purchaseGroup;
  engine::Ref<engine::Button> buyIngredientBtn, plusButton, minusButton, backButton;
  engine::Ref<engine::Text> buyIngredientPriceTxt, amountTxt;
  int currentAmount = 1;
  // Starts false, so buying is not allowed by default before a price check has run.
  bool canBuy = false;
  DetailOfShopItemData currentItem;

  void Awake() override;
  void InitPanel(const DetailOfShopItemData& data);
  void DoIncreaseAmount(engine::RectTransform* rect);
  void DoDecreaseAmount(engine::RectTransform* rect);
  void DoBuyIngredientWithCurrentAmount(engine::RectTransform* rect);
  void IncreaseAmount();
  void BuyQuestion();
  void Purchase();
  void InitAmountToOne();
  void CheckIfCanBuyAndShowPrice(long long total);
  void PressBackBtn(engine::RectTransform* rect);

 private:
  void SetAmountText();
  void UpdatePriceText(long long price);
  // The cast comes before the multiplication so that the product is computed in long long: a price
  // of 50000 times 50000 is 2500000000, more than a 32-bit int can hold.
  long long Total() const { return static_cast<long long>(currentItem.price) * currentAmount; }
};
