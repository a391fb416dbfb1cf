// The recipe shop's prefab. Canvas units on the 1080 x 1920 portrait
// reference: one centred panel with the title and close button on top, the
// three tab toggles, the sub-category row, and below them the grid or one
// of the three detail panels in the same place; the pop-up window over all.
#include <string>

#include "engine/Assets.h"
#include "engine/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/window/ToggleWindow.h"
#include "frame/TutorialTargetRegistration.h"
#include "frame/Views/ViewBuilder.h"
#include "frame/Widgets/StateView.h"
#include "server/Catalogues/StandardCatalogues.h"
#include "shops/AllShopItemPanel.h"
#include "shops/IngredientDetailPanel.h"
#include "shops/IngredientForShopItemCell.h"
#include "shops/IngredientScrollerInShopItem.h"
#include "shops/IngredientSourceCellView.h"
#include "shops/IngredientSourceScroller.h"
#include "shops/InvolvedRecipeCellView.h"
#include "shops/RecipeCategoryFilter.h"
#include "shops/RecipeInvolvedScroller.h"
#include "shops/RecipeShop.h"
#include "shops/SauceDetailPanel.h"
#include "shops/ShopPanel.h"
#include "shops/ShopRecipeDetailPanel.h"
#include "shops/ShopSubCategoryFilter.h"
#include "shops/ShopView.h"
#include "shops/ShopViewParts.h"
#include "shops/ShopViews.h"
#include "shops/ShopWindowController.h"
#include "shops/ShowRecipeDetailButton.h"
#include "shops/ToogleSubcategory.h"

using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;
using namespace ViewBuilder;
using namespace shopparts;

namespace {

// Leaves 30 units free on the left and right of the 1080 wide reference and 80 above and below.
// Positions are measured from the parent's centre with y upwards, so the shop reaches from -880 to
// 880.
constexpr Vector2 kShopSize{1020, 1760};
// Shared by the grid and the detail panels, which lie on the same spot and take turns. At y -210
// the body covers 370 down to -790, below the sub-category row, whose lower edge is at 455.
constexpr Vector2 kBodySize{1000, 1160};
constexpr Vector2 kBodyAt{0, -210};
// Must fit the steps used in BuildCell: 485 across leaves a gap of 15 between cells, 240 down a
// gap of 10.
constexpr Vector2 kCellSize{470, 230};
constexpr ButtonStyle kButton{.fontSize = 40.0f};
constexpr TextStyle kLeft{.alignment = engine::TextAnchor::MiddleLeft};

// The catalogues every part of the shop looks pictures up in.
const AllRecipeAssetsHandler& Recipes() {
  // Built on the first call and kept until the program ends. The detail lists store the address of
  // the ingredient, sauce and recipe catalogues, so these must not become temporaries or locals.
  static const AllRecipeAssetsHandler all = StandardCatalogues::Recipes();
  return all;
}
const AllIngredientAssetsHandler& Ingredients() {
  static const AllIngredientAssetsHandler all = StandardCatalogues::Ingredients();
  return all;
}
const AllSauceAssetsHandler& Sauces() {
  static const AllSauceAssetsHandler all = StandardCatalogues::Sauces();
  return all;
}

// Makes a tab with its picture and caption. It joins no toggle group; RecipeCategoryFilter turns
// the other tabs off itself.
engine::Toggle* MakeToggle(const char* name, engine::Transform* parent, Vector2 at, Vector2 size, const char* caption,
                           float fontSize) {
  GameObject* go = Child(name, parent, at, size);
  engine::Image* face = AddPicture(go, "shop_tab");
  auto* toggle = go->AddComponent<engine::Toggle>();
  toggle->targetGraphic = face;
  // The caption keeps 8 units clear on each side: a 300 by 100 tab gets a text box of 284 by 84.
  engine::Text* label = Label("Caption", go->transform, {0, 0}, {size.x - 16, size.y - 16}, fontSize, caption);
  label->SetWordWrap(true);
  return toggle;
}

// A detail list: a recycling list on the list background, its rows from the prefab.
engine::RecyclingListView* List(const char* name, engine::Transform* parent, Vector2 at, Vector2 size) {
  engine::RecyclingListView* list = RecyclingList(name, parent, at, size, false);
  AddPicture(list->gameObject, "list_background", false);
  return list;
}

// ---------------------------------------------------------------- the tabs and the row

void BuildTabs(GameObject& root, ShopView* view) {
  GameObject* tabs = Child("Tabs", root.transform, {0, 650}, {960, 110});
  auto* filter = tabs->AddComponent<RecipeCategoryFilter>();
  filter->shopView = view;
  const char* const names[] = {"TabRecipes", "TabIngredients", "TabSauces"};
  const char* const captions[] = {"Recipes", "Ingredients", "Sauces"};
  // Pointers to the filter's fields, so that one loop can fill the numbered members.
  engine::Ref<engine::Toggle>* toggles[] = {&filter->_category1Toggle, &filter->_category2Toggle,
                                            &filter->_category3Toggle};
  engine::Ref<GameObject>* effects[] = {&filter->_notClickCategory1Effect, &filter->_notClickCategory2Effect,
                                        &filter->_notClickCategory3Effect};
  for (int i = 0; i < 3; ++i) {
    // The centres are at -320, 0 and 320. With a width of 300 that leaves gaps of 20 and outer
    // edges at 470, inside the 960 wide row.
    engine::Toggle* toggle = MakeToggle(names[i], tabs->transform, {-320.0f + 320.0f * i, 0}, {300, 100}, captions[i], 36);
    *toggles[i] = toggle;
    *effects[i] = Dim("NotSelected", toggle->gameObject->transform);
  }
  view->cateFilter = filter;
}

// Builds six places for sub-categories. They start without names and icons, because their content
// depends on the tab and is set by ShopSubCategoryFilter when ShopView changes category.
void BuildSubCategories(GameObject& root, ShopView* view) {
  GameObject* row = Child("SubCategories", root.transform, {0, 520}, {990, 130});
  auto* filter = row->AddComponent<ShopSubCategoryFilter>();
  filter->shopView = view;
  for (int i = 0; i < 6; ++i) {
    const std::string name = "SubCategory" + std::to_string(i + 1);
    // The centres run from -412.5 to 412.5 in steps of 165. At 155 wide the gaps are 10 and the
    // outer edges lie at 490, just inside the row's half width of 495.
    GameObject* go = Child(name.c_str(), row->transform, {-412.5f + 165.0f * i, 0}, {155, 124});
    auto* t = go->AddComponent<ToogleSubcategory>();
    t->cgParent = go;
    engine::Image* face = AddPicture(go, "shop_sub_category");
    auto* toggle = go->AddComponent<engine::Toggle>();
    toggle->targetGraphic = face;
    t->toggle = toggle;
    // The bar lies along the lower edge, from -60 to -44, in a place whose own lower edge is at
    // -62.
    t->goGroupOn = Picture("On", go->transform, {0, -52}, {140, 16}, "sub_category_on")->gameObject;
    t->goGroupOff = Stretch("Off", go->transform);
    t->imgIcon = Picture("Icon", go->transform, {0, 26}, {56, 56});
    // Small enough for the longest names in two lines ("Vegetables, Fruits & Drinks").
    t->tmpName = Label("Name", go->transform, {0, -28}, {150, 56}, 18);
    t->tmpName->SetWordWrap(true);
    // Added from left to right, so the index here is the position ShopView uses when it selects or
    // hides a sub-category.
    filter->toggles.emplace_back(t);
  }
  view->subCateFilter = filter;
  // The whole row is kept as well, since ShopView switches it off as one object on the sauces tab.
  view->subCateGroup = row;
}

// ---------------------------------------------------------------- the grid

void BuildCell(engine::Transform* parent, int index, ShopView* view, AllShopItemPanel* grid) {
  const int column = index % 2;
  const int line = index / 2;
  const std::string name = "Cell" + std::to_string(index + 1);
  GameObject* go = Child(name.c_str(), parent, {-242.5f + 485.0f * column, 360.0f - 240.0f * line}, kCellSize);
  engine::Image* face = AddPicture(go, "shop_cell");
  auto* button = go->AddComponent<engine::Button>();
  button->targetGraphic = face;
  auto* cell = go->AddComponent<ShowRecipeDetailButton>();
  cell->shopView = view;
  cell->allShopItemPanel = grid;
  // The cell may be captured as a plain pointer because it sits on the same object as the button
  // that calls it.
  OnPress(button, cell, [cell](RectTransform* rect) { cell->PressButton_ShopItem(rect); });

  GameObject* background = Child("Background", go->transform, {0, 0}, {kCellSize.x - 8, kCellSize.y - 8});
  // The two pictures below are the background's states, an open and a locked look of the same
  // size.
  auto* state = background->AddComponent<StateView>();
  Picture("Open", background->transform, {0, 0}, {kCellSize.x - 8, kCellSize.y - 8}, "shop_cell_open");
  Picture("Locked", background->transform, {0, 0}, {kCellSize.x - 8, kCellSize.y - 8}, "shop_cell_locked");
  cell->_btnStateView = state;
  cell->_stickyRarityImage = Picture("Rarity", go->transform, {-205, 85}, {46, 46}, "sticker_common");
  cell->_recipeIcon = Picture("Icon", go->transform, {-130, -10}, {135, 135});
  cell->_recipeNameText = Label("Name", go->transform, {85, 75}, {280, 60}, 30, "", kLeft);
  cell->stars = Stars(go->transform, {-40, 20}, 34, 40);
  cell->_lockIcon = Picture("Lock", go->transform, {200, 85}, {44, 44}, "lock")->gameObject;
  cell->_upgradeIcon = Picture("CanUpgrade", go->transform, {200, -85}, {44, 44}, "upgrade_arrow")->gameObject;
  // The price tag and the stock badge have the same place and size, so with both on, one would
  // cover the other.
  GameObject* tag = Child("PriceTag", go->transform, {85, -65}, {280, 60});
  AddPicture(tag, "price_tag", false);
  cell->_showPriceTag = tag;
  cell->_priceText = RichLabel("Price", tag->transform, {0, 0}, {260, 56}, 32);
  GameObject* store = Child("Stock", go->transform, {85, -65}, {280, 60});
  AddPicture(store, "stock_badge", false);
  cell->_storeIcon = store;
  cell->_storeCountText = Label("Count", store->transform, {0, 0}, {260, 56}, 32);
  cell->_lockEffect = Dim("LockedDim", go->transform);
  // An empty place stays out of sight until it is given an item; a page with fewer items than
  // places must not show blank cells.
  go->SetActive(false);
  grid->showRecipeDetailButtons.emplace_back(cell);
}

// Builds the item grid with its titles and page buttons. It has to run before
// BuildIngredientPanel, which copies the grid reference from the view.
void BuildGrid(GameObject& root, ShopView* view) {
  GameObject* go = Child("Grid", root.transform, kBodyAt, kBodySize);
  auto* grid = go->AddComponent<AllShopItemPanel>();
  grid->shopView = view;
  grid->panelCg = go->AddComponent<engine::CanvasGroup>();
  grid->cateName = Label("TabTitle", go->transform, {-250, 540}, {460, 60}, 40, "", kLeft);
  grid->subCateName = Label("SubCategoryTitle", go->transform, {250, 540}, {460, 60}, 34);
  // Four lines of cells fit: the fourth is centred at -360 and ends at -475, and the page buttons
  // begin at -485. A larger page size would need a new layout.
  for (int i = 0; i < AllShopItemPanel::PageSize; ++i) BuildCell(go->transform, i, view, grid);
  engine::Button* back = MakeButton("BtnPreviousPage", go->transform, {-300, -530}, {200, 90}, "<", kButton);
  OnPress(back, grid, [grid](RectTransform* rect) { grid->GoToPreviousPage(rect); });
  engine::Button* next = MakeButton("BtnNextPage", go->transform, {300, -530}, {200, 90}, ">", kButton);
  OnPress(next, grid, [grid](RectTransform* rect) { grid->GoToNextPage(rect); });
  // Stored as objects, not as buttons, so the grid can show or hide a page button as a whole.
  grid->backPageBtn = back->gameObject;
  grid->nextPageBtn = next->gameObject;
  view->allShopItemPanel = grid;
}

// ---------------------------------------------------------------- the detail lists' rows

constexpr const char* kIngredientRow = "ShopIngredientRow";
// These names tie a list to its row: the list's cellPrefab and the registration in
// RegisterRecipeShopView use the same constant, and without that match a list would ask for a
// prefab nobody registered.
constexpr const char* kInvolvedRow = "ShopInvolvedRecipeRow";
constexpr const char* kSourceRow = "ShopIngredientSourceRow";

// Row prefab with two ingredient slots. The icons and texts are at most 48 high and sit on the
// middle line, so they fit the short rows of 52 as well as the tall ones of 82.
void IngredientRow(GameObject& go) {
  RectOf(&go)->SetSizeDelta({900, 82});
  auto* cell = go.AddComponent<IngredientForShopItemCell>();
  for (int slot = 0; slot < 2; ++slot) {
    // Each slot is one half of the 900 wide row, centred 225 from the middle. The icon of the
    // second slot is therefore at 225 - 150 = 75 and its amount at 225 + 120 = 345.
    const float x = slot == 0 ? -225.0f : 225.0f;
    engine::Image* icon = Picture(slot == 0 ? "Icon1" : "Icon2", go.transform, {x - 150, 0}, {48, 48});
    engine::Text* amount = Label(slot == 0 ? "Amount1" : "Amount2", go.transform, {x + 120, 0}, {180, 46}, 28);
    engine::Text* name = Label(slot == 0 ? "Name1" : "Name2", go.transform, {x - 30, 0}, {190, 46}, 24, "", kLeft);
    (slot == 0 ? cell->recipe1Img : cell->recipe2Img) = icon;
    (slot == 0 ? cell->recipe1Txt : cell->recipe2Txt) = amount;
    (slot == 0 ? cell->name1Txt : cell->name2Txt) = name;
  }
}

void InvolvedRow(GameObject& go) {
  // The height equals cellWidth in RecipeInvolvedScroller, which reports it as the row's length
  // along the list. Change the two together.
  RectOf(&go)->SetSizeDelta({440, 70});
  auto* cell = go.AddComponent<InvolvedRecipeCellView>();
  cell->recipeImg = Picture("Icon", go.transform, {-180, 0}, {56, 56});
  cell->stickyRarityImage = Picture("Rarity", go.transform, {180, 0}, {40, 40}, "sticker_common");
  cell->recipeNameTxt = Label("Name", go.transform, {0, 0}, {280, 56}, 26, "", kLeft);
}

void SourceRow(GameObject& go) {
  // The height equals cellHeight in IngredientSourceScroller; if only one changes, rows overlap or
  // leave gaps.
  RectOf(&go)->SetSizeDelta({440, 60});
  auto* cell = go.AddComponent<IngredientSourceCellView>();
  cell->titleText = Label("Title", go.transform, {0, 0}, {420, 56}, 26, "", kLeft);
}

// Used by both the recipe and the sauce panel. Two tall rows need 164 units, which fits the
// recipe's list of 340 and the sauce's list of 260, so up to four ingredients can stand still
// without scrolling.
IngredientScrollerInShopItem* NeededIngredients(engine::Transform* parent, Vector2 at, Vector2 size) {
  engine::RecyclingListView* list = List("Ingredients", parent, at, size);
  auto* scroller = list->gameObject->AddComponent<IngredientScrollerInShopItem>();
  scroller->_scroller = list;
  // The scroller gets the inner scroll area too, because it locks the scrolling when the list is
  // short.
  scroller->scrollRect = list->scrollRect;
  scroller->cellPrefab = kIngredientRow;
  // The bar along the right edge that tells a list of five or more scrolls.
  engine::Image* bar = Picture("Scrollbar", list->transform, {-6, 0}, {8, size.y - 12}, "", kRight, kRight);
  bar->SetColor({0.55f, 0.45f, 0.35f, 0.8f});
  scroller->scrollbar = bar->gameObject;
  // Starts hidden; IngredientScrollerInShopItem decides by the number of ingredients whether it
  // shows.
  bar->gameObject->SetActive(false);
  // Only the address is stored, which is why the catalogue functions return references to static
  // objects.
  scroller->ingredients = &Ingredients();
  scroller->sauces = &Sauces();
  return scroller;
}

// Builds the list of recipes that use an item, for the ingredient and the sauce panel. It takes
// the sauce catalogue too, since a sauce can also be made from an ingredient.
RecipeInvolvedScroller* InvolvedRecipes(engine::Transform* parent, Vector2 at, Vector2 size) {
  engine::RecyclingListView* list = List("RecipesInvolved", parent, at, size);
  auto* scroller = list->gameObject->AddComponent<RecipeInvolvedScroller>();
  scroller->_scroller = list;
  scroller->cellPrefab = kInvolvedRow;
  scroller->recipes = &Recipes();
  scroller->sauces = &Sauces();
  return scroller;
}

// ---------------------------------------------------------------- the detail panels

GameObject* Body(const char* name, GameObject& root, engine::CanvasGroup** group) {
  // The frame of a detail panel, in the same place as the grid. The canvas group comes back
  // through the pointer, so the caller can hand it to its panel and set the starting alpha.
  GameObject* go = Child(name, root.transform, kBodyAt, kBodySize);
  AddPicture(go, "detail_background");
  *group = go->AddComponent<engine::CanvasGroup>();
  return go;
}

// Builds the recipe detail from top to bottom: picture and texts, stars, the price now beside the
// gain of the next star, the needed ingredients, and a bottom line with back, price and upgrade.
void BuildRecipePanel(GameObject& root, ShopView* view) {
  engine::CanvasGroup* group = nullptr;
  GameObject* go = Body("RecipeDetail", root, &group);
  auto* panel = go->AddComponent<ShopRecipeDetailPanel>();
  panel->shopView = view;
  panel->panelCg = group;
  panel->_recipeIcon = Picture("Icon", go->transform, {-320, 400}, {220, 220});
  panel->_recipeNameText = Label("Name", go->transform, {130, 470}, {640, 70}, 44, "", kLeft);
  panel->_descriptionText = Label("Description", go->transform, {130, 380}, {640, 100}, 28, "", kLeft);
  panel->_descriptionText->SetWordWrap(true);
  panel->stars = Stars(go->transform, {-30, 290}, 48, 56);
  Label("PriceCaption", go->transform, {-250, 190}, {420, 50}, 28, "Dish price");
  panel->priceForCurrentStar = RichLabel("PriceNow", go->transform, {-250, 130}, {420, 60}, 38);
  Label("IncreaseCaption", go->transform, {250, 190}, {420, 50}, 28, "Next star");
  panel->increaseShellValue = Label("PriceIncrease", go->transform, {250, 130}, {420, 60}, 38);
  panel->currentStarInUpgrade = Label("StarNow", go->transform, {-250, 50}, {200, 60}, 38);
  // The arrow and the next star share a parent, so one entry in listGoShouldHideWhenMaxLevel hides
  // both.
  GameObject* nextGroup = Child("NextStar", go->transform, {150, 50}, {400, 60});
  Picture("Arrow", nextGroup->transform, {-100, 0}, {60, 40}, "arrow_right");
  panel->nextUpgradeStar = Label("StarNext", nextGroup->transform, {60, 0}, {200, 60}, 38);
  panel->listGoShouldHideWhenMaxLevel.emplace_back(nextGroup);
  // Set here and used again at the end of BuildRecipeShop, which hangs a tutorial target on this
  // list.
  panel->ingredientsScroller = NeededIngredients(go->transform, {0, -210}, {940, 340});
  // The bottom line has no room to spare on the left: the back button ends at x -280, exactly
  // where this text box begins. The text ends at 40 and the upgrade button starts at 80.
  panel->upgradePriceText = RichLabel("UpgradePrice", go->transform, {-120, -470}, {320, 70}, 38);
  panel->upgradeButton = MakeButton("BtnUpgrade", go->transform, {250, -470}, {340, 110}, "Upgrade", kButton);
  // At the top level there is nothing left to buy, so the button and its price go away together
  // with the next star; the back button stays.
  panel->listGoShouldHideWhenMaxLevel.emplace_back(panel->upgradeButton->gameObject);
  panel->listGoShouldHideWhenMaxLevel.emplace_back(panel->upgradePriceText->gameObject);
  panel->backButton = MakeButton("BtnBack", go->transform, {-380, -470}, {200, 110}, "Back", kButton);
  // Starts invisible but active. ShowPanel and HidePanel work through the canvas group, so the
  // object itself is not switched off.
  group->alpha = 0;
  view->recipeDetailPanel = panel;
}

// Builds the ingredient detail: stock at the top, the recipes that use it and the places it comes
// from side by side, and the purchase line below.
void BuildIngredientPanel(GameObject& root, ShopView* view) {
  engine::CanvasGroup* group = nullptr;
  GameObject* go = Body("IngredientDetail", root, &group);
  auto* panel = go->AddComponent<IngredientDetailPanel>();
  panel->shopView = view;
  // Copied now, not looked up later, so the grid must already have been built or the panel would
  // keep an empty reference.
  panel->allShopItemPanel = view->allShopItemPanel;
  panel->panelCg = group;
  panel->ingredientIcon = Picture("Icon", go->transform, {-320, 400}, {220, 220});
  // Sits on the upper left corner of the icon, whose corner is at -430 and 510.
  panel->rarityStickerIcon = Picture("Rarity", go->transform, {-420, 500}, {50, 50}, "sticker_common");
  panel->rarityIcon = Picture("RarityBadge", go->transform, {420, 500}, {80, 50}, "badge_common");
  panel->_ingredientNameText = Label("Name", go->transform, {100, 470}, {560, 70}, 44, "", kLeft);
  panel->description = Label("Description", go->transform, {130, 380}, {640, 100}, 28, "", kLeft);
  panel->description->SetWordWrap(true);
  Label("StockCaption", go->transform, {0, 270}, {200, 50}, 28, "In stock");
  panel->quantity = Label("Stock", go->transform, {200, 270}, {200, 60}, 38);
  Label("RecipesCaption", go->transform, {-240, 190}, {440, 50}, 28, "Used in");
  // The two lists are 460 wide and centred at -240 and 240, which leaves a gap of 20 between them.
  panel->recipeInvolvedScroller = InvolvedRecipes(go->transform, {-240, -50}, {460, 420});
  Label("SourcesCaption", go->transform, {240, 190}, {440, 50}, 28, "Found on");
  engine::RecyclingListView* sources = List("Sources", go->transform, {240, -50}, {460, 420});
  auto* sourceScroller = sources->gameObject->AddComponent<IngredientSourceScroller>();
  // Wired by hand, as this is the one place with a source list; it needs no catalogue because its
  // rows hold just a title.
  sourceScroller->_scroller = sources;
  sourceScroller->cellPrefab = kSourceRow;
  panel->ingredientSourceScroller = sourceScroller;

  // Everything for buying hangs on one object, so the panel can take it away as a whole. It ends
  // at y -460, above the back button, whose upper edge is at -475.
  GameObject* buy = Child("Purchase", go->transform, {60, -400}, {860, 120});
  panel->purchaseGroup = buy;
  panel->minusButton = MakeButton("BtnMinus", buy->transform, {-370, 0}, {100, 100}, "-", kButton);
  // Starts at "1" to agree with currentAmount, which also starts at 1.
  panel->amountTxt = Label("Amount", buy->transform, {-250, 0}, {120, 80}, 40, "1");
  panel->plusButton = MakeButton("BtnPlus", buy->transform, {-130, 0}, {100, 100}, "+", kButton);
  panel->buyIngredientPriceTxt = RichLabel("Price", buy->transform, {70, 0}, {260, 80}, 38);
  panel->buyIngredientBtn = MakeButton("BtnBuy", buy->transform, {320, 0}, {200, 100}, "Buy", kButton);
  panel->backButton = MakeButton("BtnBack", go->transform, {-380, -520}, {200, 90}, "Back", kButton);
  group->alpha = 0;
  view->ingredientDetailPanel = panel;
}

// Builds the sauce detail. It is read only: the back button is its one control, and there is no
// price, stock or stepper.
void BuildSaucePanel(GameObject& root, ShopView* view) {
  engine::CanvasGroup* group = nullptr;
  GameObject* go = Body("SauceDetail", root, &group);
  auto* panel = go->AddComponent<SauceDetailPanel>();
  panel->shopView = view;
  panel->panelCg = group;
  panel->sauceIcon = Picture("Icon", go->transform, {-320, 400}, {220, 220});
  panel->rarityIcon = Picture("RarityBadge", go->transform, {420, 500}, {80, 50}, "badge_common");
  panel->sauceNameTxt = Label("Name", go->transform, {100, 470}, {560, 70}, 44, "", kLeft);
  panel->descriptionTxt = Label("Description", go->transform, {130, 380}, {640, 100}, 28, "", kLeft);
  panel->descriptionTxt->SetWordWrap(true);
  panel->ingredientsScroller = NeededIngredients(go->transform, {0, 120}, {940, 260});
  Label("RecipesCaption", go->transform, {0, -60}, {440, 50}, 28, "Used in");
  // The list reaches down to -480, slightly below the back button's upper edge at -475. They do
  // not meet, because the list's left edge is at -230 and the button ends at -280.
  panel->recipeInvolvedScroller = InvolvedRecipes(go->transform, {0, -290}, {460, 380});
  panel->backButton = MakeButton("BtnBack", go->transform, {-380, -520}, {200, 90}, "Back", kButton);
  group->alpha = 0;
  view->sauceDetailPanel = panel;
}

// ---------------------------------------------------------------- the pop-up

void BuildWindow(GameObject& root, ShopView* view) {
  engine::ToggleWindow* window = nullptr;
  // Kept in one constant because the window and its close button must agree on the size for the
  // button to land on the corner.
  constexpr Vector2 kSize{820, 640};
  GameObject* go = WindowPanel("ShopWindow", root.transform, kSize, &window);
  auto* controller = go->AddComponent<ShopWindowController>();
  controller->shopView = view;
  controller->window = window;
  controller->itemImage = Picture("ItemImage", go->transform, {0, 190}, {170, 170});
  controller->questionText = RichLabel("Question", go->transform, {0, 10}, {740, 160}, 38);
  controller->questionText->SetWordWrap(true);
  // The caption and the number share a container, so a message without a level can hide both at
  // once.
  GameObject* level = Child("LevelRequired", go->transform, {-280, 190}, {160, 120});
  Label("LevelCaption", level->transform, {0, 30}, {160, 50}, 26, "Level");
  controller->levelRequireTxt = Label("Level", level->transform, {0, -25}, {160, 60}, 44);
  controller->levelRequireContainer = level;
  GameObject* confirm = Child("Confirm", go->transform, {0, -200}, {420, 130});
  controller->unlockUpgradeBtnParent = confirm;
  controller->unlockUpgradeBtn = MakeButton("BtnConfirm", confirm->transform, {0, 0}, {380, 120}, "Confirm", kButton);
  engine::Button* close = CloseButton(go->transform, kSize);
  // The close button turns off just this window and leaves the shop open. The reference is tested
  // when the button is clicked, in case the window is gone by then.
  engine::Ref<engine::ToggleWindow> w(window);
  OnClick(close, controller, [w] {
    if (w) w->TurnOff();
  });
  // Closed from the start and without a transition, so it does not flash up when the shop is first
  // made.
  window->SetOnInstantly(false);
  view->shopWindowController = controller;
}

// Puts the whole prefab together. The order matters: the grid comes before the ingredient panel
// that refers to it, and the tutorial targets come last because they follow the view's references
// without testing them.
void BuildRecipeShop(GameObject& root) {
  Place(&root, {0, 0}, kShopSize);
  AddPicture(&root, "popup_background");
  auto* view = AddView<ShopView>(root);
  // The view gets its own copies for looking up icons, whereas the detail lists point at the
  // shared catalogues.
  view->allRecipeAssetsHandler = Recipes();
  view->allIngredientAssetsHandler = Ingredients();
  view->allSauceAssetsHandler = Sauces();
  Label("Title", root.transform, {0, kShopSize.y / 2 - 70}, {600, 90}, 56, "Recipe Shop");
  // Both labels are in the same place, level with the title; ShopView turns on one of them or
  // neither, depending on the tab.
  view->blueLabel = Picture("BlueLabel", root.transform, {-380, kShopSize.y / 2 - 70}, {120, 60}, "label_blue")->gameObject;
  view->greenLabel =
      Picture("GreenLabel", root.transform, {-380, kShopSize.y / 2 - 70}, {120, 60}, "label_green")->gameObject;
  view->closeButton = CloseButton(root.transform, kShopSize);
  BuildTabs(root, view);
  BuildSubCategories(root, view);
  BuildGrid(root, view);
  BuildRecipePanel(root, view);
  BuildIngredientPanel(root, view);
  BuildSaucePanel(root, view);
  BuildWindow(root, view);
  // The first-day tutorial's targets: the first two cells, the ingredients tab,
  // the recipe's needed ingredients, the ingredient's buy and the confirmation.
  RegisterTutorialTarget(view->allShopItemPanel->showRecipeDetailButtons[0]->gameObject,
                         "[tutorial-view] [button] Item Recipe Shop 1");
  // Reads the cell at index 1, so a grid page must have at least two places.
  RegisterTutorialTarget(view->allShopItemPanel->showRecipeDetailButtons[1]->gameObject,
                         "[tutorial-view] [button] Item Recipe Shop 2");
  RegisterTutorialTarget(view->cateFilter->_category2Toggle->gameObject, "[tutorial-view] [toggle] Ingredient");
  // The recipe's second needed ingredient, where the list's first row shows it.
  GameObject* second = Child("SecondIngredient", view->recipeDetailPanel->ingredientsScroller->transform, {0, 0},
                             {450, 82}, kTop, kTopLeft);
  // The target hangs from the middle of the list's top edge and reaches 450 to the right and 82
  // down. That is the second half of a 900 wide tall row, so it covers slot two of the first row.
  // It is a separate object because the rows themselves are re-used and may not exist yet.
  RegisterTutorialTarget(second, "[tutorial-view] [dummy] item 2");
  RegisterTutorialTarget(view->ingredientDetailPanel->buyIngredientBtn->gameObject,
                         "[tutorial-view] [button] Buy Ingredient");
  RegisterTutorialTarget(view->shopWindowController->unlockUpgradeBtn->gameObject,
                         "[tutorial-view] [button] Confirm Buy In Shop Recipe");
}

}  // namespace

// Makes the shop known to the program: the three row prefabs its lists ask for by name, the shop's
// own prefab, and the entry that leads from the view id to that prefab. Until this has run, the
// view id has no shop prefab to open.
void RegisterRecipeShopView(Utilities::UI_Manager_System::ViewAssets& assets) {
  engine::Assets::RegisterPrefabWith<RectTransform>(kIngredientRow, IngredientRow);
  engine::Assets::RegisterPrefabWith<RectTransform>(kInvolvedRow, InvolvedRow);
  engine::Assets::RegisterPrefabWith<RectTransform>(kSourceRow, SourceRow);
  engine::Assets::RegisterPrefabWith<RectTransform>(ShopViewPrefabs::RecipeShop, BuildRecipeShop);
  assets.views.push_back({ViewId::ShopRecipeView, ShopViewPrefabs::RecipeShop});
}
