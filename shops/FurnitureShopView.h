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
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Routine.h"
#include "frame/Views/BaseView.h"
#include "frame/Views/ViewAssets.h"
#include "shops/FurniturePlace.h"
#include "shops/FurnitureShop.h"

namespace engine {
class CanvasGroup;
}  // namespace engine

class AllFurniturePanel;
class CategoryFilter;
class FurnitureDecorateShop;
class FurnitureInfoWindow;
class FurnitureShowInfoFilter;
class RFurnitureDetail;
class ShowFurnitureDetailBtn;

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

void RegisterFurnitureShopViews(Utilities::UI_Manager_System::ViewAssets& assets);
