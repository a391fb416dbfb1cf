#pragma once
// The recipe shop (40005): recipes to unlock and upgrade, ingredients to buy
// and sauces to look at, paid in shells. Three tabs (recipes 1, ingredients
// 2, sauces 3); the first two are split into the server's sub-categories,
// shown as a row of toggles above a paged grid of eight cells. A cell opens
// a detail panel (shops/RecipeShopPanels.h), an unlock confirmation or the
// reason it is locked, all in the shop's one pop-up window.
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
#include <memory>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/window/ToggleWindow.h"
#include "frame/Views/BaseView.h"
#include "frame/Widgets/StateView.h"
#include "server/Catalogues/AssetCatalogues.h"
#include "server/Records/ShopRecords.h"

namespace engine {
class Button;
class CanvasGroup;
class Image;
class RectTransform;
class Text;
class Toggle;
}  // namespace engine

struct ItemStarUpgrade;
class AllShopItemPanel;
class IngredientDetailPanel;
class SauceDetailPanel;
class ShopRecipeDetailPanel;
class ShopSubCategoryFilter;
class ShopView;
class ShopWindowController;

using ShopItemRef = std::shared_ptr<ItemsInShop>;

// A sub-category of the recipes or ingredients tab with its items.
struct ShopSubCategory {
  CategoryInShop category;
  std::vector<ShopItemRef> items;
};

// What a tab showed when the player left it.
struct ShopViewStateData {
  int currentSubCateId = 0;
  int currentPage = 0;
  int itemIdDetail = -1;
  std::shared_ptr<DetailOfShopItemData> data;  // the open detail, or none
};

namespace recipeshop {
inline constexpr const char* kShellSprite = "<sprite name=\"shell\">";
inline constexpr const char* kNotEnoughShells = "Not enough shells!";
// Shown instead of a price when the game's configuration has none for it.
inline constexpr const char* kNoPrice = "This item has no price yet. Please try again later.";

// A requirement's description with every "{?}" replaced.
std::string FillPlaceholder(const std::string& description, const std::string& value);
// "shells" in a text becomes the shell icon.
std::string ReplaceTextOfShell(const std::string& text);
// The message that says why a locked item cannot be unlocked, and the player
// level it needs (0 for none).
struct LockedReason {
  std::string message;
  int level = 0;
};
LockedReason WhyLocked(const DetailOfShopItemData& data);

// The shop's parts may be missing (a prefab without them): these do nothing then.
void SetText(engine::Text* text, std::string value);
void SetShown(engine::GameObject* go, bool on);
void SetSprite(engine::Image* image, const std::string& sprite);  // preserved aspect, white tint
// The shell icon and the short form of the price.
std::string ShellPrice(long long price);
}  // namespace recipeshop

// A part of the shop shown and hidden by its canvas group.
class ShopPanel : public engine::Component {
 public:
  engine::Ref<engine::CanvasGroup> panelCg;
  void ShowPanel();
  void HidePanel();
  bool shown() const;
};

// The three tab toggles.
class RecipeCategoryFilter : public engine::Component {
 public:
  engine::Ref<ShopView> shopView;
  engine::Ref<engine::Toggle> _category1Toggle, _category2Toggle, _category3Toggle;
  // Dims a tab's toggle while it is not selected.
  engine::Ref<engine::GameObject> _notClickCategory1Effect, _notClickCategory2Effect, _notClickCategory3Effect;

  void Awake() override;
  // Tab 1 on, 2 and 3 off, without notification.
  void InitFilter();
  void OnChangeCategory();
};

// One toggle of the sub-category row.
class ToogleSubcategory : public engine::Component {
 public:
  engine::Ref<engine::GameObject> cgParent;
  engine::Ref<engine::Toggle> toggle;
  engine::Ref<engine::Image> imgIcon;
  engine::Ref<engine::Text> tmpName;
  engine::Ref<engine::GameObject> goGroupOn, goGroupOff;

  void SetUp(int subCategoryId, const std::string& name);
  // The icon sprite of a known sub-category (4 to 15), or empty.
  static std::string GetIconSprite(int subCategoryId);
  void Refresh();
  void Hide();
  bool shown() const;
};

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

class ShowRecipeDetailButton;

// The paged grid of eight cells; its arrows walk on into the neighbouring
// sub-categories at either end.
class AllShopItemPanel : public ShopPanel {
 public:
  static constexpr int PageSize = 8;
  static constexpr int LastSubCategoryPosition = 5;

  engine::Ref<ShopView> shopView;
  std::vector<engine::Ref<ShowRecipeDetailButton>> showRecipeDetailButtons;
  std::vector<ShopItemRef> items;
  engine::Ref<engine::Text> cateName, subCateName;
  int totalPage = 0;
  int currentPage = 0;
  bool lastPageShowed = false;
  bool isFirstPageCanGoPrevSub = false;
  engine::Ref<engine::GameObject> backPageBtn, nextPageBtn;
  engine::Ref<ShowRecipeDetailButton> currentSelectItem;
  int temp = 0;
  bool isNestPage = false;

  void ShowAllItemBelongToCategory();
  void ShowItems(bool fromLast);
  void SetCurrentPage(int page);
  void SplitPageByCurrentPageIndex();
  void GoToNextPage(engine::RectTransform* rect);
  void GoToPreviousPage(engine::RectTransform* rect);
  void ConfirmUnlockItem();
  void HideAllItemButtons();
  void PreviousPageBtnChecking();
  void NextPageBtnChecking();

  // The two moves without the press feedback.
  void NextMove();
  void PreviousMove();

 private:
  static int PagesOf(std::size_t count) { return static_cast<int>((count + PageSize - 1) / PageSize); }
  void ShowSubCategory(const std::vector<ShopSubCategory>& list, bool fromLast, bool ingredients);
};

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
  std::string _uncommonSprite = "sticker_uncommon", _commonSprite = "sticker_common", _rareSprite = "sticker_rare";
  ShopItemRef currentItem;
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
  bool listening_ = false;
};

// The shop's one pop-up: confirmations (unlock, upgrade, buy) and messages.
class ShopWindowController : public engine::Component {
 public:
  static constexpr const char* ShellOrigin = "shells";

  engine::Ref<ShopView> shopView;
  engine::Ref<engine::ToggleWindow> window;
  engine::Ref<engine::Image> itemImage;
  engine::Ref<engine::Text> questionText;
  engine::Ref<engine::Text> levelRequireTxt;
  engine::Ref<engine::GameObject> unlockUpgradeBtnParent;
  engine::Ref<engine::GameObject> levelRequireContainer;
  engine::Ref<engine::Button> unlockUpgradeBtn;

  void ShowConfirmUnlockWithInfos(const std::string& name, int price, int itemId);
  void ShowWindow_ConfirmUpgrade(const std::string& name, int price, int itemId);
  void ShowWindow_ConfirmBuying(const std::string& text, int itemId, std::function<void()> confirm);
  void ShowWindow_NotEnoughShellBuyingIngredient(int itemId);
  void ShowWindow_CanNotUpgrade(const std::string& text, int itemId);
  void NotEnoughConditionToUnlockItemHasLevelRequired(const std::string& text, int level, int itemId);
  void NotEnoughConditionToUnlockItem(const std::string& text, int itemId);
  // A plain message with no confirm button (a refused call, a missing price).
  void ShowMessage(const std::string& text, int itemId);
  void Hide();
  void OpenInteract_BtnUnlockUpgrade();
  void LockInteract_BtnUnlockUpgrade();

  bool isOpen() const;
  bool confirmShown() const;
  std::string text() const;

 private:
  void Open(bool levelBox, int itemId, const std::string& text, bool confirm);
  void SetConfirm(std::function<void()> action);
};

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
