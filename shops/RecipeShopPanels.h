#pragma once
// The recipe shop's detail panels and their lists: a recipe with its stars,
// prices and upgrade; an ingredient with its stock, sources and a quantity
// stepper to buy it; a sauce, read only. The lists show what a recipe or
// sauce needs (two ingredients a row), which recipes use an item, and where
// an ingredient comes from; each is a recycling list that keeps only the rows
// in view and fills a re-used row with the entry it now shows.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/window/ToggleWindow.h"
#include "frame/Views/BaseView.h"
#include "frame/Widgets/StateView.h"
#include "server/Catalogues/AssetCatalogues.h"
#include "server/Records/ShopRecords.h"
#include "shops/RecipeShop.h"
#include "shops/ShopPanel.h"

namespace engine {
class Button;
class CanvasGroup;
class Image;
class RectTransform;
class ScrollRect;
class Text;
}  // namespace engine

class AllShopItemPanel;
class ShopView;

// One row of the needed-ingredient list: two slots.
class IngredientForShopItemCell : public engine::Component {
 public:
  engine::Ref<engine::Image> recipe1Img, recipe2Img;
  engine::Ref<engine::Text> recipe1Txt, recipe2Txt;
  engine::Ref<engine::Text> name1Txt, name2Txt;  // the names a press-and-hold shows
  bool slot1Locked = false, slot2Locked = false;
  const AllIngredientAssetsHandler* ingredients = nullptr;
  const AllSauceAssetsHandler* sauces = nullptr;

  void SetData(const IngredientOfShopItem* first, const IngredientOfShopItem* second);
  void HideAllTextAndImages();
};

// What a recipe or sauce needs, two ingredients a row. Up to four make at
// most two tall rows that stay put, without a scrollbar; five or more make
// short rows that scroll, with the scrollbar always on.
class IngredientScrollerInShopItem : public engine::Component, public engine::IRecyclingListDelegate {
 public:
  static constexpr int PageSize = 2;
  engine::Ref<engine::ScrollRect> scrollRect;
  engine::Ref<engine::RecyclingListView> _scroller;
  std::string cellPrefab;  // the prefab of an IngredientForShopItemCell row
  engine::Ref<engine::GameObject> scrollbar;
  int totalPage = 0;
  float smallCellViewHeight = 52;
  float bigCellViewHeight = 82;
  std::vector<IngredientOfShopItem> _ingredients;
  const AllIngredientAssetsHandler* ingredients = nullptr;
  const AllSauceAssetsHandler* sauces = nullptr;

  void InitScroller(const std::vector<IngredientOfShopItem>& list);
  int GetNumberOfCells(engine::RecyclingListView& list) override;
  float GetCellViewSize(engine::RecyclingListView& list, int row) override;
  engine::GameObject* GetCellView(engine::RecyclingListView& list, int row, int cellIndex) override;
  // After one frame: the list no longer scrolls and hides its scrollbar.
  engine::Routine LockScroller();

 private:
  int Rows() const;
  engine::RoutineHandle lock_;
};

class InvolvedRecipeCellView : public engine::Component {
 public:
  engine::Ref<engine::Image> recipeImg, stickyRarityImage;
  engine::Ref<engine::Text> recipeNameTxt;
  const AllRecipeAssetsHandler* recipes = nullptr;
  const AllSauceAssetsHandler* sauces = nullptr;

  void SetData(const std::string& name, int recipeId, const std::string& rarity);
};

// The recipes (and sauces) that use an item, one a row.
class RecipeInvolvedScroller : public engine::Component, public engine::IRecyclingListDelegate {
 public:
  engine::Ref<engine::RecyclingListView> _scroller;
  std::string cellPrefab;  // the prefab of an InvolvedRecipeCellView row
  float cellWidth = 70;  // the row's length along the list
  std::vector<RecipeInvolved> _recipes;
  const AllRecipeAssetsHandler* recipes = nullptr;
  const AllSauceAssetsHandler* sauces = nullptr;

  void InitScroller(const std::vector<RecipeInvolved>& list);
  int GetNumberOfCells(engine::RecyclingListView& list) override;
  float GetCellViewSize(engine::RecyclingListView& list, int dataIndex) override;
  engine::GameObject* GetCellView(engine::RecyclingListView& list, int dataIndex, int cellIndex) override;
};

class IngredientSourceCellView : public engine::Component {
 public:
  engine::Ref<engine::Text> titleText;
  void SetData(const std::string& title);
};

// Where an ingredient comes from, one place a row.
class IngredientSourceScroller : public engine::Component, public engine::IRecyclingListDelegate {
 public:
  engine::Ref<engine::RecyclingListView> _scroller;
  std::string cellPrefab;  // the prefab of an IngredientSourceCellView row
  float cellHeight = 60;
  std::vector<IngredientSource> _sources;

  void InitScroller(const std::vector<IngredientSource>& list);
  int GetNumberOfCells(engine::RecyclingListView& list) override;
  float GetCellViewSize(engine::RecyclingListView& list, int dataIndex) override;
  engine::GameObject* GetCellView(engine::RecyclingListView& list, int dataIndex, int cellIndex) override;
};

// The rarity sticker sprites every panel and cell shares.
std::string RaritySprite(const std::string& rarity, const char* common, const char* rare, const char* uncommon);

// An owned recipe: picture, texts, needed ingredients, stars, prices, upgrade.
class ShopRecipeDetailPanel : public ShopPanel {
 public:
  static constexpr const char* StrShouldBeReplace = "{?}";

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
  void SetStarAndUpgradeInfos();
  void PressButton_Upgrade(engine::RectTransform* rect);
  void Upgrade();  // the press after its feedback
  void CallApiToUpgradeCurrentRecipe(int price);
  void UpdateDetailAfterUpgrading(const DetailOfShopItemData& detail);
  void PressBackBtn(engine::RectTransform* rect);
  static std::string RemoveEndingAnd(std::string text);

  // The prices of the shown detail; -1 where the configuration has no ratio.
  static int UpgradePrice(const DetailOfShopItemData& data, float ratioNextStar);
  static int PriceAt(int price, float ratio);

 private:
  void ApplyUpgrade(const DetailOfShopItemData& detail);
};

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
  long long Total() const { return static_cast<long long>(currentItem.price) * currentAmount; }
};

// An owned sauce, read only.
class SauceDetailPanel : public ShopPanel {
 public:
  engine::Ref<ShopView> shopView;
  engine::Ref<engine::Text> sauceNameTxt, descriptionTxt;
  engine::Ref<engine::Image> sauceIcon, rarityIcon;
  engine::Ref<IngredientScrollerInShopItem> ingredientsScroller;
  engine::Ref<RecipeInvolvedScroller> recipeInvolvedScroller;
  engine::Ref<engine::Button> backButton;
  DetailOfShopItemData currentData;

  void Awake() override;
  void InitPanel(const DetailOfShopItemData& data);
  void PressBackBtn(engine::RectTransform* rect);
};
