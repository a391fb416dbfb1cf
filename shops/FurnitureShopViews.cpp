// The furniture shops' prefabs (40003 the restaurant's, 40004 the
// kitchen's), one layout for both. Canvas units on the 1080 x 1920 portrait
// reference: the title and close button on top, the five tabs below them,
// the left column of page and slot toggles, and beside it the grid, the
// detail or the decoration slots in the same place; the info window over all.
#include <string>
#include <type_traits>

#include "engine/Assets.h"
#include "engine/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/window/ToggleWindow.h"
#include "frame/TutorialTargetRegistration.h"
#include "frame/Views/ViewBuilder.h"
#include "server/Internet/InternetChecker.h"
#include "shops/AllFurniturePanel.h"
#include "shops/CategoryFilter.h"
#include "shops/DecorateStyleScroller.h"
#include "shops/FurnitureAttributeCellView.h"
#include "shops/FurnitureDecorateShop.h"
#include "shops/FurnitureDecorateStyleCellView.h"
#include "shops/FurnitureInfoWindow.h"
#include "shops/FurniturePlace.h"
#include "shops/FurnitureShop.h"
#include "shops/FurnitureShopView.h"
#include "shops/FurnitureShowInfoFilter.h"
#include "shops/FurnitureStyleCellView.h"
#include "shops/FurnitureView.h"
#include "shops/KitchenFurnitureView.h"
#include "shops/RFurnitureDetail.h"
#include "shops/RestaurantFurnitureView.h"
#include "shops/ShopViewParts.h"
#include "shops/ShopViews.h"
#include "shops/ShowFurnitureDetailBtn.h"
#include "shops/StyleComponentInLeftSide.h"

using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;
using namespace ViewBuilder;
using namespace shopparts;

namespace {

// Builds both shops in code from one template, so a layout change here reaches the restaurant and
// the kitchen alike. The template creates the view first; each part builder then makes its
// objects, gives its component a pointer to that view and stores the component back in the view,
// so the two can reach each other. Click handlers hold an engine::Ref and test it before calling.
// The tutorial targets come last, because they read buttons through the view that the builders
// have just filled. The registration at the end ties each prefab name to its builder and its view
// id.
constexpr const char* kRestaurantPrefab = "RestaurantFurnitureView";
constexpr const char* kKitchenPrefab = "KitchenFurnitureView";
constexpr Vector2 kShopSize{1020, 1760};
constexpr Vector2 kBodySize{800, 1300};
// With kBodySize this spans x -300 to 500 and y -800 to 500 around the shop's centre. The left
// column ends at x -340, so 40 units stay free between them; widening the body or moving it left
// eats into that gap.
constexpr Vector2 kBodyAt{100, -150};
constexpr Vector2 kCellSize{380, 300};
// Two columns of four rows. Across, 2 * 380 plus a 16 gap is 776 of the body's 800; down, 4 * 300
// plus three gaps of 20 is 1260 of 1300. A fifth row would not fit.
constexpr int kGridCells = 8;
// Used both to build the row prefab and to tell the scroller how many styles one row takes. The
// two must agree, since a row holds exactly this many cell views. Four cells of 185 with gaps of 5
// take 755 of the row's 760 units.
constexpr int kStyleCellsPerRow = 4;
constexpr int kLeftToggles = 6;
constexpr Vector2 kStyleCellSize{185, 340};
constexpr ButtonStyle kButton{.fontSize = 38.0f};

// Adds a canvas group that starts invisible and deaf to input while the object itself stays
// active. The grid, the detail and the decoration slots lie on the same rectangle, so
// blocksRaycasts matters as much as alpha: a panel that was merely transparent could still catch
// taps meant for the one on show.
engine::CanvasGroup* Panel(GameObject* go) {
  auto* cg = go->AddComponent<engine::CanvasGroup>();
  cg->alpha = 0;
  cg->blocksRaycasts = false;
  cg->interactable = false;
  return cg;
}

// A row: the description on the left, then the value now and, apart from
// it, the change at the next star.
FurnitureAttributeCellView* AttributeRow(engine::Transform* parent, Vector2 at, Vector2 anchor = kCentre) {
  // The height comes from RFurnitureDetail, which also places the rows, so its spacing and the
  // rows' real height share one constant. The anchor is passed twice, and the given position
  // counts from that point of the parent.
  GameObject* go = Child("AttributeRow", parent, at, {560, RFurnitureDetail::AttributeRowHeight}, anchor, anchor);
  AddPicture(go, "list_background", false);
  auto* row = go->AddComponent<FurnitureAttributeCellView>();
  // The three labels share the row's 560 units without touching: the description spans -270 to 60,
  // the current value 65 to 175 and the next one 184 to 280. Widening one means moving its
  // neighbours.
  row->descriptionTxt = Label("Description", go->transform, {-105, 0}, {330, 80}, 28);
  row->descriptionTxt->SetWordWrap(true);
  row->currentTxt = Label("Current", go->transform, {120, 0}, {110, 80}, 34);
  row->nextTxt = Label("Next", go->transform, {232, 0}, {96, 80}, 34, {}, {.color = engine::Color{0.4f, 1, 0.4f, 1}});
  return row;
}

// ---------------------------------------------------------------- the style list

// The panel's own picture and description preview a style that is not owned, with a lock over it.
StyleComponentInLeftSide* Preview(engine::Image* picture, engine::Text* description) {
  // The component goes on the picture's own object and makes no second picture or text. A
  // previewed style therefore replaces what the panel was showing, and the panel's own picture and
  // description must be set again to undo it.
  GameObject* go = picture->gameObject;
  auto* preview = go->AddComponent<StyleComponentInLeftSide>();
  preview->furniture = picture;
  preview->descriptionTxt = description;
  preview->lockObj = Picture("PreviewLock", go->transform, {0, 0}, {90, 90}, "lock")->gameObject;
  preview->lockObj->SetActive(false);
  return preview;
}

// Builds one row of the style list as a prefab of its own, with a fixed set of cells. Both shops'
// lists use this row, so nothing here refers to a particular shop or view.
void BuildStyleRow(GameObject& root) {
  Place(&root, {0, 0}, {kStyleCellSize.x * kStyleCellsPerRow + 20, DecorateStyleScroller::RowHeight});
  auto* row = root.AddComponent<FurnitureDecorateStyleCellView>();
  for (int i = 0; i < kStyleCellsPerRow; ++i) {
    const std::string name = "StyleCell" + std::to_string(i + 1);
    // Centres the cells on the row: with four cells the offsets from the middle are -1.5, -0.5,
    // 0.5 and 1.5, times a pitch of 190, which gives x = -285, -95, 95 and 285. The 2.0f keeps the
    // half; integer division would shift the whole row.
    GameObject* go = Child(name.c_str(), root.transform,
                           {(i - (kStyleCellsPerRow - 1) / 2.0f) * (kStyleCellSize.x + 5), 0}, kStyleCellSize);
    AddPicture(go, "shop_cell_open", false);
    auto* cell = go->AddComponent<FurnitureStyleCellView>();
    engine::Button* select = MakeButton("BtnSelect", go->transform, {0, 60}, {170, 200}, "", {.sprite = "shop_cell"});
    cell->selectButton = select;
    // The icon is a child of the select button, so it moves and hides with it. The name, the lock
    // and the buy button hang from the cell instead.
    cell->_styleIcon = Picture("Icon", select->gameObject->transform, {0, 0}, {150, 150});
    cell->_nameText = Label("Name", go->transform, {0, -60}, {180, 44}, 28);
    cell->lockIcon = Picture("Lock", go->transform, {60, 130}, {44, 44}, "lock")->gameObject;
    engine::Button* buy = MakeButton("BtnBuy", go->transform, {0, -130}, {175, 70}, "", {.fontSize = 28.0f});
    cell->buyButton = buy;
    // The buy group is the button itself, so hiding it also hides the price inside and stops
    // purchases. It covers the same rectangle as the equip group below, so a cell should show one
    // or the other; both are left active here.
    cell->_buyGroup = buy->gameObject;
    cell->_priceText = RichLabel("Price", buy->gameObject->transform, {0, 0}, {160, 60}, 28);
    GameObject* equip = Child("Equip", go->transform, {0, -130}, {175, 70});
    cell->_equipGroup = equip;
    Label("Owned", equip->transform, {-20, 0}, {120, 60}, 28, "Owned");
    cell->_equippedMark = Picture("Equipped", equip->transform, {65, 0}, {50, 50}, "check")->gameObject;
    engine::Ref<FurnitureStyleCellView> c(cell);
    OnClick(select, cell, [c] { if (c) c->Press_SelectStyle(); });
    OnClick(buy, cell, [c] { if (c) c->Press_BuyStyle(); });
    // Cells are added from left to right, so a cell's index in the row matches its place on
    // screen.
    row->_rowCellViews.emplace_back(cell);
  }
}

// Builds the scrolling style list that the detail and the decoration panel each have one of. The
// preview passed in belongs to the calling panel, so picking a style in this list changes that
// panel's picture and not the other's.
DecorateStyleScroller* StyleList(engine::Transform* parent, Vector2 at, Vector2 size, FurnitureShopView* view,
                                 StyleComponentInLeftSide* preview) {
  GameObject* go = Child("StyleList", parent, at, size);
  AddPicture(go, "list_background");
  auto* cg = go->AddComponent<engine::CanvasGroup>();
  auto* scroll = go->AddComponent<engine::ScrollRect>();
  // The content is pinned to the top of the list and starts at the list's own size. The scroll
  // rect and the recycling list must both be given this same object, as one moves it and the other
  // fills it.
  GameObject* content = Child("Content", go->transform, {0, 0}, {size.x, size.y}, kTop, kTop);
  scroll->content = RectOf(content);
  scroll->horizontal = false;
  scroll->vertical = true;
  auto* list = go->AddComponent<engine::RecyclingListView>();
  list->scrollRect = scroll;
  list->content = RectOf(content);
  list->horizontal = false;
  auto* scroller = go->AddComponent<DecorateStyleScroller>();
  scroller->view = view;
  scroller->styleComponentInLeftSide = preview;
  scroller->_scroller = list;
  scroller->listCg = cg;
  scroller->_numberOfCellPerRow = kStyleCellsPerRow;
  return scroller;
}

// ---------------------------------------------------------------- parts

void BuildTabs(GameObject& root, FurnitureShopView* view) {
  GameObject* tabs = Child("Tabs", root.transform, {0, 650}, {980, 110});
  auto* filter = tabs->AddComponent<CategoryFilter>();
  filter->view = view;
  // Five tabs, one for each top-level category. With a pitch of 196 and a width of 186 they sit at
  // x = -392, -196, 0, 196 and 392, 10 units apart.
  for (int i = 0; i < 5; ++i) {
    const std::string name = "Tab" + std::to_string(i + 1);
    engine::Button* tab =
        MakeButton(name.c_str(), tabs->transform, {-392.0f + 196.0f * i, 0}, {186, 104}, "", {.fontSize = 26.0f,
                                                                                             .sprite = "shop_tab"});
    if (auto* caption = tab->gameObject->GetComponentInChildren<engine::Text>()) caption->SetWordWrap(true);
    filter->cateToggles.emplace_back(tab);
    // The button and its dimming overlay are added in the same pass, so index i means the same tab
    // in both lists. That index is also what the click handler passes on.
    filter->cateUIEffects.emplace_back(Dim("NotSelected", tab->gameObject->transform));
    engine::Ref<CategoryFilter> f(filter);
    // i is captured by value, so each tab keeps its own number after the loop has moved on.
    OnClick(tab, filter, [f, i] { if (f) f->OnChangeCategory(i); });
  }
  view->cateFilter = filter;
}

// Builds a fixed pool of toggles that serves pages on some tabs and slots on others. They are made
// without captions and hidden, so a toggle must be given its text and switched on before it can be
// used.
void BuildLeftColumn(GameObject& root, FurnitureShopView* view) {
  GameObject* column = Child("LeftColumn", root.transform, {-420, -150}, {160, 1300});
  auto* filter = column->AddComponent<FurnitureShowInfoFilter>();
  filter->view = view;
  for (int i = 0; i < kLeftToggles; ++i) {
    const std::string name = "Left" + std::to_string(i + 1);
    engine::Button* toggle = MakeButton(name.c_str(), column->transform, {0, 560.0f - 150.0f * i}, {156, 140}, "",
                                        {.fontSize = 26.0f, .sprite = "shop_sub_category"});
    auto* caption = toggle->gameObject->GetComponentInChildren<engine::Text>();
    if (caption != nullptr) caption->SetWordWrap(true);
    filter->toggles.emplace_back(toggle);
    // Added even when it is null, so that toggles, captions and check marks keep the same indexes.
    // Skipping a missing caption would shift every later one onto the wrong toggle.
    filter->captions.emplace_back(caption);
    filter->checkMarks.emplace_back(Picture("Check", toggle->gameObject->transform, {56, 48}, {40, 40}, "check")->gameObject);
    engine::Ref<FurnitureShowInfoFilter> f(filter);
    OnClick(toggle, filter, [f, i] { if (f) f->SelectJustOneToggle(i); });
    toggle->gameObject->SetActive(false);
  }
  view->leftFilter = filter;
}

// Builds a fixed set of item cells rather than a scrolling list. All of them start inactive, so a
// cell without an item leaves an empty place instead of a blank button.
void BuildGrid(GameObject& root, FurnitureShopView* view) {
  GameObject* go = Child("Grid", root.transform, kBodyAt, kBodySize);
  auto* grid = go->AddComponent<AllFurniturePanel>();
  grid->view = view;
  grid->panelCg = Panel(go);
  for (int i = 0; i < kGridCells; ++i) {
    const std::string name = "Cell" + std::to_string(i + 1);
    // Even indexes go left and odd ones right, and the integer division i / 2 gives the row. Cell
    // 5, for example, is in the right column of row 2: x = 190 + 8 = 198 and y = 480 - 320 * 2 =
    // -160.
    const Vector2 at{(i % 2 == 0 ? -1.0f : 1.0f) * (kCellSize.x / 2 + 8), 480.0f - (kCellSize.y + 20) * (i / 2)};
    engine::Button* button = MakeButton(name.c_str(), go->transform, at, kCellSize, "", {.sprite = "shop_cell_open"});
    auto* cell = button->gameObject->AddComponent<ShowFurnitureDetailBtn>();
    cell->view = view;
    engine::Transform* t = button->gameObject->transform;
    cell->_furnitureIcon = Picture("Icon", t, {0, 30}, {200, 170});
    cell->_furnitureNameText = Label("Name", t, {0, -90}, {360, 50}, 32);
    cell->_starGroup = Child("Stars", t, {0, 120}, {250, 40});
    cell->_furnitureStarList = Stars(cell->_starGroup->transform, {-100, 0}, 40, 50);
    cell->_lockEffect = Dim("LockEffect", t);
    cell->_lockIcon = Picture("Lock", t, {150, 110}, {56, 56}, "lock")->gameObject;
    // Shares its place and size with the lock icon, so the two should not be shown together.
    cell->_canUpgradeIcon = Picture("CanUpgrade", t, {150, 110}, {56, 56}, "upgrade_arrow")->gameObject;
    // The price sits in a group of its own, so it can be hidden as a whole, as the stars can.
    cell->_priceGroup = Child("Price", t, {0, -130}, {300, 50});
    cell->_furniturePriceText = RichLabel("PriceText", cell->_priceGroup->transform, {0, 0}, {300, 50}, 34);
    engine::Ref<ShowFurnitureDetailBtn> c(cell);
    OnClick(button, cell, [c] { if (c) c->OnPressShowFurnitureDetail(); });
    grid->_showFurnitureDetailBtnList.emplace_back(cell);
    button->gameObject->SetActive(false);
  }
  view->allFurniturePanel = grid;
}

// Builds the detail of one item. The picture, name, stars and description belong to the panel and
// stay on view, while the upgrade page and the style page share the space below them. Both pages
// start inactive, so one has to be switched on before anything shows there.
void BuildDetail(GameObject& root, FurnitureShopView* view) {
  GameObject* go = Child("Detail", root.transform, kBodyAt, kBodySize);
  auto* detail = go->AddComponent<RFurnitureDetail>();
  detail->view = view;
  detail->panelCg = Panel(go);
  detail->_furnitureImage = Picture("Picture", go->transform, {-200, 460}, {300, 300});
  detail->_lockEffect = Dim("LockEffect", detail->_furnitureImage->gameObject->transform);
  detail->_lockIcon = Picture("Lock", go->transform, {-80, 580}, {60, 60}, "lock")->gameObject;
  detail->_nameText = Label("Name", go->transform, {180, 560}, {420, 70}, 42);
  detail->stars = Stars(go->transform, {80, 490}, 40, 50);
  detail->_descriptionText = Label("Description", go->transform, {180, 400}, {420, 110}, 30);
  detail->_descriptionText->SetWordWrap(true);

  GameObject* upgrade = Child("UpgradePage", go->transform, {0, -150}, {780, 900});
  detail->upgradePage = upgrade;
  detail->_starGroup = Child("NextStar", upgrade->transform, {0, 380}, {500, 60});
  Label("NextStarText", detail->_starGroup->transform, {0, 0}, {500, 60}, 30, "Next star");
  GameObject* attributes = Child("Attributes", upgrade->transform, {0, 180}, {600, 270});
  AddPicture(attributes, "list_background", false);
  // The panel is kept twice: as a rect, through which it can be resized, and as the parent for the
  // rows made from the template.
  detail->attributePanel = RectOf(attributes);
  detail->parentOfAttributeCells = attributes->transform;
  // Rows hang from the panel's top; the detail puts each in its place.
  detail->attributeTemplate = [](engine::Transform* parent) -> GameObject* {
    return AttributeRow(parent, {0, 0}, kTop)->gameObject;
  };
  engine::Button* buy = MakeButton("BtnBuyOrUpgrade", upgrade->transform, {0, -250}, {460, 130}, "", kButton);
  detail->buyOrUpgradeButton = buy;
  detail->upgradeOrUnlockTxt = buy->gameObject->GetComponentInChildren<engine::Text>();
  detail->upgradeOrUnlockTxt->transform->SetParent(buy->gameObject->transform);
  // Lifts the caption to make room for the price in the same button: the caption's centre goes to
  // 22 and the price's to -30, both within the button's half height of 65.
  RectOf(detail->upgradeOrUnlockTxt->gameObject)->SetAnchoredPosition({0, 22});
  detail->_priceText = RichLabel("Price", buy->gameObject->transform, {0, -30}, {400, 50}, 32);
  engine::Ref<RFurnitureDetail> d(detail);
  OnClick(buy, detail, [d] { if (d) d->Press_BuyOrUpgrade(); });

  GameObject* styles = Child("StylePage", go->transform, {0, -170}, {780, 900});
  detail->stylePage = styles;
  // The preview is built from this panel's own picture and description, so both must exist by this
  // point.
  detail->styleScroller = StyleList(styles->transform, {0, -20}, {780, 720}, view, Preview(detail->_furnitureImage.get(),
                                                                                        detail->_descriptionText.get()));
  detail->styleLock = Picture("StyleLock", styles->transform, {0, 380}, {60, 60}, "lock")->gameObject;
  // Lies over the middle of the style list, as a message to show in place of the list while styles
  // are locked.
  detail->lockTxtInStyle = Label("LockText", styles->transform, {0, 0}, {700, 200}, 36);
  detail->lockTxtInStyle->SetWordWrap(true);
  upgrade->SetActive(false);
  styles->SetActive(false);
  view->detailPanel = detail;
}

// Builds the panel for a slot that holds a single item. It needs no separate pages: the item, its
// unlock button, its one attribute and its styles are all laid out at once.
void BuildDecoration(GameObject& root, FurnitureShopView* view) {
  GameObject* go = Child("Decoration", root.transform, kBodyAt, kBodySize);
  auto* shop = go->AddComponent<FurnitureDecorateShop>();
  shop->view = view;
  shop->panelCg = Panel(go);
  shop->_furnitureIconImage = Picture("Picture", go->transform, {-200, 460}, {300, 300});
  shop->_lockPanel = Dim("LockPanel", shop->_furnitureIconImage->gameObject->transform);
  shop->_furnitureNameText = Label("Name", go->transform, {180, 560}, {420, 70}, 42);
  shop->_furnitureDescriptionText = Label("Description", go->transform, {180, 440}, {420, 140}, 30);
  shop->_furnitureDescriptionText->SetWordWrap(true);
  engine::Button* buy = MakeButton("BtnUnlock", go->transform, {180, 330}, {400, 110}, "", kButton);
  shop->_buyButton = buy;
  shop->furniturePriceText = RichLabel("Price", buy->gameObject->transform, {0, 0}, {360, 60}, 34);
  engine::Ref<FurnitureDecorateShop> s(shop);
  OnClick(buy, shop, [s] { if (s) s->Buy_DecorateItem(); });
  GameObject* attribute = Child("Attribute", go->transform, {0, 230}, {600, 100});
  // The row's wrapper is what gets shown or hidden, so the background and all three labels go
  // together.
  shop->requirementAndAttribute = attribute;
  // There is just one row here, so it keeps the default centre anchor and needs no placing later,
  // unlike the detail's rows, which hang from the top.
  shop->_attributeCell = AttributeRow(attribute->transform, {0, 0});
  shop->styleScroller = StyleList(go->transform, {0, -250}, {780, 720}, view,
                                  Preview(shop->_furnitureIconImage.get(), shop->_furnitureDescriptionText.get()));
  // Centred on the same point as the style list, so it covers the list's middle when shown.
  shop->_styleLockText = Label("StyleLockText", go->transform, {0, -250}, {700, 200}, 36);
  shop->_styleLockText->SetWordWrap(true);
  view->decoratePanel = shop;
}

void BuildInfoWindow(GameObject& root, FurnitureShopView* view) {
  view->infoWindow = BuildFurnitureInfoWindow("InfoWindow", root.transform);
}

// Lays out a whole shop under root. V must derive from FurnitureShopView, since the part builders
// and the click handlers use it through that base.
template <class V>
void BuildShop(GameObject& root, const char* title) {
  Place(&root, {0, 0}, kShopSize);
  AddPicture(&root, "popup_background");
  auto* view = AddView<V>(root);
  GameObject* content = Stretch("Content", root.transform);
  // The tabs, column, panels and back button go under this group, while the title, the close
  // button and the info window hang from root. Fading or blocking the group therefore leaves the
  // shop closable and a message readable.
  view->_viewCg = content->AddComponent<engine::CanvasGroup>();
  Label("Title", root.transform, {0, kShopSize.y / 2 - 70}, {600, 90}, 56, title);
  engine::Button* close = CloseButton(root.transform, kShopSize);
  engine::Ref<FurnitureShopView> v(view);
  OnClick(close, view, [v] { if (v) v->PressButton_Close(); });
  BuildTabs(*content, view);
  BuildLeftColumn(*content, view);
  BuildGrid(*content, view);
  BuildDetail(*content, view);
  BuildDecoration(*content, view);
  engine::Button* back = MakeButton("BtnBack", content->transform, {-420, 560}, {150, 100}, "Back", kButton);
  view->backButton = back->gameObject;
  OnClick(back, view, [v] { if (v) v->BackToShowFirstCate(); });
  // Hidden at first, because a newly opened shop has nothing to go back from.
  back->gameObject->SetActive(false);
  BuildInfoWindow(root, view);
  // Any V other than the kitchen view takes the restaurant's tutorial names, so a third shop would
  // need names of its own here.
  const bool kitchen = std::is_same_v<V, KitchenFurnitureView>;
  // front() needs at least one grid cell, so kGridCells must not drop to 0. The target is the
  // first place in the grid, whatever item is shown there.
  RegisterTutorialTarget(view->allFurniturePanel->_showFurnitureDetailBtnList.front()->gameObject,
                         kitchen ? "[tutorial-view] [button] Item Kitchen Furniture 1"
                                 : "[tutorial-view] [button] Item Restaurant Furniture 1");
  RegisterTutorialTarget(view->detailPanel->buyOrUpgradeButton->gameObject,
                         kitchen ? "[tutorial-view] [button] Buy / Upgrade Furniture Kitchen"
                                 : "[tutorial-view] [button] Buy / Upgrade Furniture Restaurant");
  RegisterTutorialTarget(view->infoWindow->yesButton->gameObject,
                         kitchen ? "[tutorial-view] [button] Confirm purchase Furniture Kitchen"
                                 : "[tutorial-view] [button] Confirm purchase Furniture Restaurant");
}

}  // namespace

// Builds a confirm and message window under any parent. Only the close button is wired here; the
// yes button is handed to the info component, because what it does depends on the question asked.
FurnitureInfoWindow* BuildFurnitureInfoWindow(const char* name, engine::Transform* parent) {
  engine::ToggleWindow* window = nullptr;
  // WindowPanel fills in window through its last argument, so this call has to come before
  // anything that uses the pointer.
  GameObject* go = WindowPanel(name, parent, {820, 560}, &window);
  auto* info = go->AddComponent<FurnitureInfoWindow>();
  info->window = window;
  info->messageTxt = RichLabel("Message", go->transform, {0, 90}, {740, 260}, 40);
  info->messageTxt->SetWordWrap(true);
  info->yesButton = MakeButton("BtnYes", go->transform, {-170, -170}, {300, 120}, "Yes", kButton);
  engine::Button* close = MakeButton("BtnNo", go->transform, {170, -170}, {300, 120}, "Close", kButton);
  engine::Ref<engine::ToggleWindow> w(window);
  OnClick(close, window, [w] { if (w) w->TurnOff(); });
  // Switches the window off at once, without a closing transition, so it does not flash up when
  // the shop is created.
  window->SetOnInstantly(false);
  return info;
}

// Connects the shops to the rest of the app and must run before either of them is opened. The
// popup handler is assigned, so it takes the place of one set earlier.
void RegisterFurnitureShopViews(Utilities::UI_Manager_System::ViewAssets& assets) {
  // The no-network dialog releases the shops' busy flag when it pops up.
  Utilities::InternetChecker::onPopupShow = [] { FurnitureView::OpenTouching(); };
  // One registration serves the lists of both shops. The name is the scroller's own constant, so
  // the prefab it asks for and the one registered here cannot drift apart.
  engine::Assets::RegisterPrefabWith<RectTransform>(DecorateStyleScroller::RowPrefab, BuildStyleRow);
  engine::Assets::RegisterPrefabWith<RectTransform>(
      kRestaurantPrefab, [](GameObject& root) { BuildShop<RestaurantFurnitureView>(root, "Restaurant Furniture"); });
  engine::Assets::RegisterPrefabWith<RectTransform>(
      kKitchenPrefab, [](GameObject& root) { BuildShop<KitchenFurnitureView>(root, "Kitchen Furniture"); });
  // The name listed for a view id must be one registered above; using the same constants keeps the
  // two in step.
  assets.views.push_back({ViewId::RestaurantFurnitureView, kRestaurantPrefab});
  assets.views.push_back({ViewId::KitchenFurnitureView, kKitchenPrefab});
}
