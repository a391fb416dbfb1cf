/*
 * Presents one owned recipe and takes its upgrade from button press to server call. A detail
 * record enters through SetDataFromApiThenInitPanel, and the record after an upgrade through
 * UpdateDetailAfterUpgrading. Prices are worked out by static functions from a record or price and
 * a ratio.
 */
#pragma once
#include <functional>
#include <string>
#include <vector>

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
class ShopView;

// An owned recipe: picture, texts, needed ingredients, stars, prices, upgrade.
class ShopRecipeDetailPanel : public ShopPanel {
 public:
  static constexpr const char* StrShouldBeReplace = "{?}";

  // Empty until assigned; calling an empty std::function throws std::bad_function_call, so test it
  // first.
  std::function<void(const DetailOfShopItemData&)> OnRecipeDetailUpdate;
  engine::Ref<ShopView> shopView;
  engine::Ref<engine::Text> _recipeNameText, _descriptionText;
  engine::Ref<engine::Text> upgradePriceText, priceForCurrentStar, increaseShellValue;
  std::vector<engine::Ref<engine::GameObject>> stars;
  engine::Ref<engine::Image> _recipeIcon;
  engine::Ref<engine::Text> currentStarInUpgrade, nextUpgradeStar;
  std::vector<engine::Ref<engine::GameObject>> listGoShouldHideWhenMaxLevel;
  engine::Ref<IngredientScrollerInShopItem> ingredientsScroller;
  engine::Ref<engine::Button> upgradeButton, backButton;
  DetailOfShopItemData currentData;

  void Awake() override;
  void SetDataFromApiThenInitPanel(const DetailOfShopItemData& data);
  // Takes no record, so it depends on what the panel already holds.
  void SetStarAndUpgradeInfos();
  void PressButton_Upgrade(engine::RectTransform* rect);
  void Upgrade();  // the press after its feedback
  void CallApiToUpgradeCurrentRecipe(int price);
  void UpdateDetailAfterUpgrading(const DetailOfShopItemData& detail);
  void PressBackBtn(engine::RectTransform* rect);
  static std::string RemoveEndingAnd(std::string text);

  // The prices of the shown detail; -1 where the configuration has no ratio.
  static int UpgradePrice(const DetailOfShopItemData& data, float ratioNextStar);
  // The -1 result is a marker, not an amount: test for it before displaying or charging a price.
  static int PriceAt(int price, float ratio);

 private:
  void ApplyUpgrade(const DetailOfShopItemData& detail);
};
