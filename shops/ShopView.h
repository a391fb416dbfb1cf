#pragma once
// The recipe shop (40005): recipes to unlock and upgrade, ingredients to buy
// and sauces to look at, paid in shells. Three tabs (recipes 1, ingredients
// 2, sauces 3); the first two are split into the server's sub-categories,
// shown as a row of toggles above a paged grid of eight cells. A cell opens
// a detail panel (shops/ShopRecipeDetailPanel.h and its siblings), an unlock
// confirmation or the reason it is locked, all in the shop's one pop-up
// window.
//
// Every opening reads the shop from the server; the view keeps that copy
// while it is open and drops it when it closes. Item records are shared
// between the view's lists, the grid and its cells (a cell that unlocks an
// item changes the record the lists hold).
//
// Two busy flags guard the server calls: the shops' app-wide one
// (FurnitureView::IsInProcessing) around loads and payments, and the shop's
// own PressingButton_ShopItem, which keeps a second cell press from starting
// a second detail load or confirmation. Every answer, refused or not,
// lowers the flags it raised.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Routine.h"
#include "frame/Views/BaseView.h"
#include "server/Catalogues/AssetCatalogues.h"
#include "shops/RecipeShop.h"

namespace engine {
class Button;
class Image;
class RectTransform;
}  // namespace engine

class AllShopItemPanel;
class IngredientDetailPanel;
class RecipeCategoryFilter;
class SauceDetailPanel;
class ShopRecipeDetailPanel;
class ShopSubCategoryFilter;
class ShopWindowController;
class ShowRecipeDetailButton;

class ShopView : public Utilities::UI_Manager_System::BaseView {
 public:
  static constexpr const char* StrShouldBeReplace = "{?}";
  static constexpr const char* LevelReq = "Level";
  static constexpr float DELAY_UPDATE_SHOP = 0.1f;

  AllRecipeAssetsHandler allRecipeAssetsHandler;
  AllIngredientAssetsHandler allIngredientAssetsHandler;
  AllSauceAssetsHandler allSauceAssetsHandler;
  engine::Ref<ShopWindowController> shopWindowController;
  engine::Ref<RecipeCategoryFilter> cateFilter;
  engine::Ref<ShopSubCategoryFilter> subCateFilter;
  engine::Ref<engine::GameObject> subCateGroup;
  engine::Ref<AllShopItemPanel> allShopItemPanel;
  engine::Ref<ShopRecipeDetailPanel> recipeDetailPanel;
  engine::Ref<IngredientDetailPanel> ingredientDetailPanel;
  engine::Ref<SauceDetailPanel> sauceDetailPanel;
  engine::Ref<engine::GameObject> blueLabel, greenLabel;
  engine::Ref<engine::Button> closeButton;

  std::vector<ShopSubCategory> listSubCategoryOfRecipe;
  std::vector<ShopSubCategory> listSubCategoryOfIngredient;
  std::vector<ShopItemRef> allRecipeList, allIngredientList, allSauceList;
  engine::Ref<ShowRecipeDetailButton> ShowRecipeDetailButton_;
  int currentCateId = 0;
  int currentSubCateId = 0;
  bool PressingButton_ShopItem = false;
  std::map<int, ShopViewStateData> _historyState;
  int _itemIdDetail = -1;

  ViewId Id() const override { return ViewId::ShopRecipeView; }
  float WalkInTime() const override { return 0.2f; }
  float WalkOutTime() const override { return 0.2f; }
  void Awake() override;
  void Initialize(const ViewParams& params_) override;
  void OnStartShowing() override;
  void OnEndHiding() override;

  void OnPressCloseViewBtn(engine::RectTransform* rect);
  void LoadShopData_FromApi();
  // A tab change; the sound plays unless told otherwise.
  void ChangeCategory(int cateId, bool playSound = true);
  bool IsAtTabRecipe() const { return currentCateId == 1; }
  bool IsAtTabIngredient() const { return currentCateId == 2; }
  bool IsAtTabSauce() const { return currentCateId == 3; }
  void IncreaseSubCateId();
  void DecreaseSubCateId();
  void ShowItemsByModeAll();
  void HideAllPanels();
  void HideTheSubCateHasNoItem(int cateId);
  void CallApiToLoadDetailOfItemWithId(int itemId);
  void ShowDetailOfShopItem(const DetailOfShopItemData& data);
  void ShowAllItems();
  void GetRequirementWhyItemIsLocked(int itemId);
  void ShowRequirementToUnlockItem(const DetailOfShopItemData& data);
  void UpdateQuantityById(int itemId, int quantity);
  void LoadShopData_FromApiOnly();
  void OnRecipeDetailUpdate(const DetailOfShopItemData& data);
  void HideWindow();
  // A refused or failed call: the server's message (or the fallback) as a toast.
  void ShowServerMessage(const std::string& message, const std::string& fallback);

  // The sub-category list of the current tab (empty on the sauces tab).
  const std::vector<ShopSubCategory>& CurrentSubCategories() const;
  bool IsRecipeSubCategory(int catId) const;
  bool IsIngredientSubCategory(int catId) const;

  static void ShowStarUtil(const std::vector<engine::Ref<engine::GameObject>>& stars, int number);
  void LoadRecipeIconFromAsset(int itemId, engine::Image* image) const;
  void LoadIngredientIconFromAsset(int itemId, engine::Image* image) const;
  void LoadSauceIconFromAsset(int itemId, engine::Image* image) const;
  void LoadSprite_ForWindowConfirm(int itemId, engine::Image* image) const;

  // Clears PressingButton_ShopItem after the wait, when it is set at the start.
  engine::Routine ClickDelay(float seconds);

  // Tests count the clicks of an opening.
  int clickSounds = 0;

 private:
  void ClearDataWhenClose();
  void HandleShopDataFromApi(const ShopData& data);
  // Reads the shop; the latest answer is sorted in and handed to shown. A
  // failure shows failureText, unless it is empty.
  void RequestShopData(std::function<void(ShopView&)> shown, std::string failureText);
  engine::Routine WaitThenShow();
  void ShowBlueLabel();
  void ShowRedLabel();
  void ShowGreenLabel();
  void ChangeIconsOfSubCate(int tab);
  void HideSubCateGroup();
  ShopViewStateData& Memory(int tab) { return _historyState[tab]; }

  engine::RoutineHandle closeRoutine_;
  engine::RoutineHandle waitRoutine_;
  int loads_ = 0;  // counts the shop loads, so that only the latest answer is shown
};
