#pragma once
// The two furniture shops: the restaurant's (40003) and the kitchen's
// (40004), one design over two furniture lists. A shop reads its list from
// the server and shows the server's five top-level categories as tabs:
// tabs 0 and 1 are a grid of items whose cell opens the item's detail
// (unlock, star upgrade, attributes, styles), tabs 2 to 4 are decoration
// slots with one item each (wall, floor, wall decor, window, door, rug,
// decor 1-5). Styles are bought and activated from a list of style cells.
//
// Every purchase and style change is a server call; the restaurant scene
// hears of its success through "ShowFurnitureItemAfterBuy" and
// "ChangeFurnitureStyle" and only then shows the piece or its new look.
// Item records are shared: after a detail load the detail panel, its
// originating grid cell and the style list hold the same object, so a
// confirmed style change reaches all of them.
//
// The app-wide busy flag (FurnitureView::IsInProcessing) drops tab taps
// while a call is in flight. Every answer, refused or not, ends with
// OpenTouching, so a refused call never leaves the tabs dead.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/window/ToggleWindow.h"
#include "frame/Views/BaseView.h"
#include "frame/Views/ViewAssets.h"
#include "server/Catalogues/AssetCatalogues.h"
#include "server/Records/FurnitureRecords.h"
#include "shops/RecipeShop.h"

namespace engine {
class Button;
class CanvasGroup;
class Image;
class RectTransform;
class Text;
}  // namespace engine

struct DecorateStyleChoice;
struct FurnitureBought;
struct FurnitureStyleChange;
class FurnitureShopView;
class FurnitureStyleCellView;
class StyleComponentInLeftSide;

using FurnitureItemRef = std::shared_ptr<GameData::Furniture::FurnitureItem>;

namespace furnitureshop {
inline constexpr const char* kWooden = "Wooden";
using recipeshop::kNotEnoughShells;
using recipeshop::ShellPrice;
// Shown instead of an upgrade price when the game's configuration has no ratio for it.
inline constexpr const char* kNoPrice = "This upgrade has no price yet. Please try again later.";
// Shown for a refused call whose answer carries no message.
inline constexpr const char* kCallFailed = "That did not work. Please try again.";

// Which catalogues a picture lookup searches, and how.
struct PictureSearch {
  bool restaurant = true;
  bool kitchen = true;           // only when the restaurant search found nothing (or is off)
  bool emptyIsWooden = false;    // an empty style name is taken as "Wooden"
  bool onlyWithSprite = false;   // style entries without a sprite are skipped
};
// The furniture catalogues of the art.
const RestaurantFurnitureAssetsHandler& RestaurantCatalogue();
const KitchenFurnitureAssetsHandler& KitchenCatalogue();
// The sprite of a furniture id in a style name: every entry with that id and
// exactly that style name matches and the last match wins; empty for none.
std::string FindPicture(int furnitureId, const std::string& styleName, const PictureSearch& search);
// Sets the image's sprite when there is a match (kept aspect, opaque white);
// without one the image keeps its sprite. True when it matched.
bool LookUpPicture(engine::Image* image, int furnitureId, const std::string& styleName, const PictureSearch& search);

// The upgrade price at a star: the base price times the ratio of the next
// star, truncated; -1 when that ratio is not configured (0 or missing).
int UpgradePrice(const GameData::Furniture::FurnitureItem& item, float ratioNextStar);

// The texts of one attribute row.
struct AttributeTexts {
  std::string current;
  std::string next;
};
// The upgrade page's row (the detail panel).
AttributeTexts FunctionalTexts(float incentiveCurrent, float incentiveNext, const std::string& name, float current,
                               float next);
// The decoration panels' row.
AttributeTexts DecorateTexts(const std::string& name, float current, float next);
// The next value's text from the change.
std::string NextAttributeText(const std::string& name, float change);
}  // namespace furnitureshop

// The place a shop sells for: its view, its category ids and its slots, as
// content/client/furniture_places.json gives them.
struct FurnitureSlot {
  int tab = 0;          // 2, 3 or 4
  int toggle = 0;       // left toggle of the slot
  int categoryId = 0;   // the child category whose first item the slot holds
  bool attribute = false;
  std::string caption;
};
struct FurniturePlace {
  bool restaurant = true;
  int tableTab = 16;    // tab 0's category: its detail's back button returns to tab 0
  int firstTabId = 16;  // tabs 0 and 1 are grids
  int secondTabId = 17;
  int wallId = 189;     // the wall and floor pieces, whose style changes are shown at once
  int floorId = 190;
  std::vector<FurnitureSlot> slots;
  static const FurniturePlace& Restaurant();
  static const FurniturePlace& Kitchen();
  // The place `which` ("restaurant" or "kitchen") from the text of the places
  // file; a malformed text throws std::runtime_error saying what is wrong.
  static FurniturePlace Read(std::string_view text, std::string_view which);
};

// The message and confirm window of a shop.
class FurnitureInfoWindow : public engine::Component {
 public:
  engine::Ref<engine::ToggleWindow> window;
  engine::Ref<engine::Text> messageTxt;
  engine::Ref<engine::Button> yesButton;

  void ShowMessage(const std::string& text);
  void ShowConfirm_BuyOrUpgrade(const std::string& text, std::function<void()> yesAction);
  void TurnOff();
  bool isOpen() const;
  bool confirmShown() const;
  std::string text() const;

 private:
  std::function<void()> yes_;
  bool listening_ = false;
};

// A message-and-confirm window under parent, its window named name (built in
// shops/FurnitureShopViews.cpp; the shops and the wiki share it).
FurnitureInfoWindow* BuildFurnitureInfoWindow(const char* name, engine::Transform* parent);

// The tab bar: one button per tab, a mark on the selected one.
class CategoryFilter : public engine::Component {
 public:
  engine::Ref<FurnitureShopView> view;
  std::vector<engine::Ref<engine::Button>> cateToggles;
  std::vector<engine::Ref<engine::GameObject>> cateUIEffects;  // greys an unselected tab

  void OnChangeCategory(int tabIndex);
  void InitFilter() { OnChangeCategory(0); }
  void TurnOnJustOneCate(int tabIndex);
  void InitAfterShowingDetail(int tabIndex);
  engine::Routine SetDefaultAtFurnitureClose();
  int selected() const { return selected_; }

 private:
  int selected_ = -1;
};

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

// The left column: the detail's upgrade and style pages, or a group's slots.
class FurnitureShowInfoFilter : public engine::Component {
 public:
  static constexpr float ShowDelay = 0.1f;
  engine::Ref<FurnitureShopView> view;
  std::vector<engine::Ref<engine::Button>> toggles;
  std::vector<engine::Ref<engine::Text>> captions;
  std::vector<engine::Ref<engine::GameObject>> checkMarks;

  void HideAllToggles();
  void ShowUpgradeAndStyle();
  void ShowSlotsOf(int tab);
  void SelectJustOneToggle(int subID);
  void ShowCateCo(int tab, int subID);
};

// One attribute row.
class FurnitureAttributeCellView : public engine::Component {
 public:
  engine::Ref<engine::Text> descriptionTxt, currentTxt, nextTxt;
  void SetTexts(const std::string& desc, const furnitureshop::AttributeTexts& texts);
};

// The style list: rows of a few style cells, recycled as they scroll.
class DecorateStyleScroller : public engine::Component, public engine::IRecyclingListDelegate {
 public:
  static constexpr float RowHeight = 355;
  static constexpr const char* RowPrefab = "FurnitureStyleRow";
  engine::Ref<FurnitureShopView> view;
  engine::Ref<StyleComponentInLeftSide> styleComponentInLeftSide;
  engine::Ref<engine::RecyclingListView> _scroller;
  engine::Ref<engine::CanvasGroup> listCg;
  int _numberOfCellPerRow = 4;
  int _currentFurnitureId = 0;
  FurnitureItemRef item;

  void InitScroller(const FurnitureItemRef& item);
  int GetNumberOfCells(engine::RecyclingListView& list) override;
  float GetCellViewSize(engine::RecyclingListView& list, int dataIndex) override;
  engine::GameObject* GetCellView(engine::RecyclingListView& list, int dataIndex, int cellIndex) override;
  void ShowClear();
  void ShowBlurred();
};

// A row of style cells.
class FurnitureDecorateStyleCellView : public engine::Component {
 public:
  std::vector<engine::Ref<FurnitureStyleCellView>> _rowCellViews;
  void SetData(const FurnitureItemRef& item, int startingIndex, DecorateStyleScroller* list);
};

// One style cell: select (activate an owned style, preview another) and buy.
class FurnitureStyleCellView : public engine::Component {
 public:
  static constexpr float ButtonLock = 0.15f;
  engine::Ref<FurnitureShopView> view;
  engine::Ref<StyleComponentInLeftSide> styleComponentInLeftSide;
  engine::Ref<engine::Image> _styleIcon;
  engine::Ref<engine::GameObject> _buyGroup, _equipGroup, lockIcon, _equippedMark;
  engine::Ref<engine::Text> _priceText, _nameText;
  engine::Ref<engine::Button> selectButton, buyButton;
  FurnitureItemRef item;
  int styleIndex = -1;
  int furnitureId = 0;

  void Awake() override;
  void OnDestroy() override;
  void InitCellView(DecorateStyleScroller* list, const FurnitureItemRef& item, int styleIndex);
  void Init_Core();
  void Press_SelectStyle();
  void Press_BuyStyle();
  void ActiveStyleOfFurniture(bool justBought);
  void OnChangeDecorateStyleButtonView(const DecorateStyleChoice& choice);
  void HideLockIcon_InStyleCell();
  StyleData* style() const;

 private:
  void LockButton(engine::Button* button);
  void CallApiTo_Unlock(int price);
};

// The preview beside a style list.
class StyleComponentInLeftSide : public engine::Component {
 public:
  engine::Ref<engine::Image> furniture;
  engine::Ref<engine::Text> descriptionTxt;
  engine::Ref<engine::GameObject> lockObj;
  std::string currentStyleName;

  void Hide_LockIcon(const std::string& styleName);
  void Show_LockIcon();
  void ShowLockedStyleInfos(const std::string& styleName, const std::string& desc, int furnitureID);
  void ShowActive(const std::string& styleName, const std::string& desc, int furnitureID);
};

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

// The decoration slots of tabs 2 to 4 (both shops).
class FurnitureDecorateShop : public ShopPanel {
 public:
  engine::Ref<FurnitureShopView> view;
  engine::Ref<engine::Text> _furnitureNameText, _furnitureDescriptionText, furniturePriceText, _styleLockText;
  engine::Ref<engine::Image> _furnitureIconImage;
  engine::Ref<engine::Button> _buyButton;
  engine::Ref<engine::GameObject> _lockPanel, requirementAndAttribute;
  engine::Ref<FurnitureAttributeCellView> _attributeCell;
  engine::Ref<DecorateStyleScroller> styleScroller;
  // The last loaded item of every slot, by slot index of the place.
  std::vector<FurnitureItemRef> slotItems;
  FurnitureItemRef selectingFurnitureData;
  int selectedSlot = -1;
  int shownTab = -1;

  void Awake() override;
  void OnDestroy() override;
  void ShowGroup(int tab);
  void ShowSlot(int tab, int toggle);
  void ShowDecorateItemBySwitching();
  void ShowTheAttribute();
  void Buy_DecorateItem();
  void OnChangeFurnitureStyle(const FurnitureStyleChange& change);
  void OnChangeDecorateStyleButtonView(const DecorateStyleChoice& choice);

 private:
  void SlotAnswer(int slot, int load, GameData::Furniture::FurnitureItem item);
  void CallToUnlockItem(int price);
  void UnlockSuccess();
  int SlotIndex(int tab, int toggle) const;
  int load_ = 0;
};

// A furniture shop view; RestaurantFurnitureView and KitchenFurnitureView
// name the place.
class FurnitureShopView : public Utilities::UI_Manager_System::BaseView {
 public:
  engine::Ref<AllFurniturePanel> allFurniturePanel;
  engine::Ref<RFurnitureDetail> detailPanel;
  engine::Ref<FurnitureDecorateShop> decoratePanel;
  engine::Ref<CategoryFilter> cateFilter;
  engine::Ref<FurnitureShowInfoFilter> leftFilter;
  engine::Ref<FurnitureInfoWindow> infoWindow;
  engine::Ref<engine::CanvasGroup> _viewCg;
  engine::Ref<engine::GameObject> backButton;

  std::vector<FurnitureItemRef> items;  // the last list from the server
  std::vector<F_ParentCategory> parentCategories;
  F_ParentCategory currParentCate;
  int currentSubCateID = 0;
  bool isActiveWallPaper = false;

  virtual const FurniturePlace& place() const = 0;
  bool isRestaurant() const { return place().restaurant; }

  float WalkInTime() const override { return 0.2f; }
  void Awake() override;
  void OnDestroy() override;
  void Initialize(const ViewParams& params_) override;
  void OnStartShowing() override;
  void OnEndHiding() override;

  void Init();
  void LoadFurnitureDataFromApi();
  void GetParentCategoriesAndInitCateFilter(const std::vector<FurnitureCategory>& categories);
  void SetCurrentParenCategoryTo(int index);
  int tabIndex() const;
  void HideAllPanels();
  std::vector<FurnitureItemRef> GetItemsByParentCateHasNoSub() const;
  // The items of a child category of the current tab, by its id.
  std::vector<FurnitureItemRef> GetItemsOfCategory(int categoryId) const;
  void ShowFurnitureDetail(ShowFurnitureDetailBtn* cell, int furnitureID, const std::string& styleName);
  void BackToShowFirstCate();
  void PressButton_Close();
  void ShowMessageNotEnoughMoney();
  void ShowMessage(const std::string& text);
  void ShowingConfirm_WithAction(const std::string& text, std::function<void()> yesAction);
  // A refused call: "Not enough shells!" when the server says so, else its message.
  void ShowRefusal(int code, const std::string& message);
  void AfterItemUpgraded_UpdateStarOfItHere(int furnitureID, int newStar);
  // Hides the whole shop, then brings it back and clears the busy flag.
  void TemporaryHideThenShow(float seconds);
  // Adds a bought piece to the player's furniture list of this place, once.
  void AddToPlayerList(const GameData::Furniture::FurnitureItem& item);

  int clickSounds = 0;

 private:
  engine::Routine ShowNextFrame();
  engine::RoutineHandle resetRoutine_;
  int loads_ = 0;
};

class RestaurantFurnitureView : public FurnitureShopView {
 public:
  ViewId Id() const override { return ViewId::RestaurantFurnitureView; }
  const FurniturePlace& place() const override { return FurniturePlace::Restaurant(); }
};

class KitchenFurnitureView : public FurnitureShopView {
 public:
  ViewId Id() const override { return ViewId::KitchenFurnitureView; }
  const FurniturePlace& place() const override { return FurniturePlace::Kitchen(); }
};

void RegisterFurnitureShopViews(Utilities::UI_Manager_System::ViewAssets& assets);
