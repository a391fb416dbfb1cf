// The wiki's prefabs (see WikiViews.h).
#include "wiki/WikiViews.h"

#include <string>

#include "engine/Assets.h"
#include "engine/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/window/ToggleWindow.h"
#include "frame/Views/ViewBuilder.h"
#include "frame/Widgets/StateView.h"
#include "shops/FurnitureInfoWindow.h"
#include "shops/FurnitureShop.h"
#include "shops/ShopViewParts.h"
#include "wiki/CustomerWiki.h"
#include "wiki/WikiPanels.h"
#include "wiki/WikiView.h"

using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;
using namespace ViewBuilder;
using namespace shopparts;

namespace Wiki {
namespace {

// Positions count from the centre. The view reaches 880 up and down; the title covers 765 to 855,
// the tabs 635 to 745, the member bar 530 to 630 and the body 530 down to -810. Moving one of them
// means checking its neighbours.
constexpr Vector2 kViewSize{1020, 1760};
constexpr Vector2 kBodyAt{0, -140};
constexpr Vector2 kBodySize{960, 1340};
// Two columns with a gap of 20 take 2 * 440 + 20 = 900 of the body's 960. Four rows with the same
// gap take 4 * 290 + 3 * 20 = 1220 of its 1340, which leaves the foot to the arrows.
constexpr Vector2 kCellSize{440, 290};
// With kSlotStep at 230, neighbouring slots stand 30 apart.
constexpr Vector2 kSlotSize{200, 200};
constexpr ButtonStyle kButton{.fontSize = 38.0f};
constexpr engine::Color kGain{1.0f, 0.92f, 0.3f, 1};  // the next star's values

// The panels lie on top of one another in the body, so each starts invisible and deaf to taps
// until the tab switch shows it. The object itself stays active.
engine::CanvasGroup* HiddenGroup(GameObject* go) {
  auto* cg = go->AddComponent<engine::CanvasGroup>();
  StaffBaseView::CgUtil(cg, false);
  return cg;
}

// A tab's toggle; the tab switch keeps one tab on (the shown panel's), so the tabs need no group.
engine::Toggle* MakeTab(const char* name, engine::Transform* parent, Vector2 at, Vector2 size, const char* caption) {
  GameObject* go = Child(name, parent, at, size);
  engine::Image* face = AddPicture(go, "shop_tab");
  auto* toggle = go->AddComponent<engine::Toggle>();
  toggle->targetGraphic = face;
  // The mark of the selected tab lies just above the lower edge: a tab 300 by 104 gets a bar 270
  // wide at y -52 + 8 = -44.
  toggle->graphic = Picture("On", go->transform, {0, -size.y / 2 + 8}, {size.x - 30, 10}, "sub_category_on");
  Label("Caption", go->transform, {0, 4}, {size.x - 16, size.y - 24}, 34, caption);
  return toggle;
}

// A state view whose children are made here: state i shows child i.
StateView* States(GameObject* go, std::initializer_list<GameObject*> children) {
  auto* state = go->AddComponent<StateView>();
  // The order of the list is the meaning of the state numbers, so callers must pass the children
  // in state order.
  for (GameObject* child : children) state->stateChildren.emplace_back(child);
  return state;
}

// ---------------------------------------------------------------- the grids

template <class Cell>
Cell* MakeCell(engine::Transform* parent, int index, AccessoriesDetailPanel* accessories) {
  const std::string name = "Cell" + std::to_string(index + 1);
  // Even indexes go left and odd ones right, and the whole-number index / 2 is the row. Index 5 is
  // the right cell of the third row: x = 220 + 10 = 230, y = 500 - 310 * 2 = -120, under the name
  // "Cell6".
  const Vector2 at{(index % 2 == 0 ? -1.0f : 1.0f) * (kCellSize.x / 2 + 10), 500.0f - (kCellSize.y + 20) * (index / 2)};
  engine::Button* button = MakeButton(name.c_str(), parent, at, kCellSize, "", {.sprite = "shop_cell_open"});
  auto* cell = button->gameObject->AddComponent<Cell>();
  engine::Transform* t = button->gameObject->transform;
  cell->_btn = button;
  // Null for the customer grids, which have no accessories.
  cell->accessoriesPanel = accessories;
  cell->bearImage = Picture("Picture", t, {0, 25}, {220, 200});
  cell->bearImage->preserveAspect = true;
  cell->lockIcon = Picture("Lock", t, {0, 25}, {100, 100}, "lock")->gameObject;
  GameObject* stars = Child("Stars", t, {0, -112}, {330, 44});
  cell->starListGroup = Stars(stars->transform, {-128, 0}, 44, 64);
  // Cells start inactive, so a grid shows no empty frames before it has entries.
  button->gameObject->SetActive(false);
  return cell;
}

// The eight cells and the two arrows of a paged grid.
template <class Cell>
void MakeGrid(GameObject* go, AllPagePanel* panel, AccessoriesDetailPanel* accessories, std::vector<Cell*>* cells) {
  for (int i = 0; i < AllPagePanel::PageSize; ++i) {
    Cell* cell = MakeCell<Cell>(go->transform, i, accessories);
    // Added in reading order, left to right and then down, so a position in detailButtons is also
    // a place on the page.
    panel->detailButtons.emplace_back(cell);
    // detailButtons knows the cells only by their base type; this list hands the caller the
    // concrete type, for fields the base lacks. Callers that need none pass null.
    if (cells != nullptr) cells->push_back(cell);
  }
  engine::Button* back = MakeButton("BtnPrevPage", go->transform, {-300, -630}, {220, 100}, "Prev", kButton);
  engine::Button* next = MakeButton("BtnNextPage", go->transform, {300, -630}, {220, 100}, "Next", kButton);
  engine::Ref<AllPagePanel> p(panel);
  OnClick(back, panel, [p] { if (p) p->GoToPreviousPage(); });
  OnClick(next, panel, [p] { if (p) p->GoToNextPage(); });
  panel->backPageBtn = back->gameObject;
  panel->nextPageBtn = next->gameObject;
  // Both arrows start hidden, since there are no pages yet to turn to.
  back->gameObject->SetActive(false);
  next->gameObject->SetActive(false);
}

CustomerPopup MakePopup(const char* name, engine::Transform* parent, Vector2 size) {
  CustomerPopup popup;
  engine::ToggleWindow* window = nullptr;
  GameObject* go = WindowPanel(name, parent, size, &window);
  popup.window = window;
  // Heights are measured from the top edge so that popups of different sizes share one layout. At
  // 900 high the title is at 370, the picture at 160 and the description at -90; at 1100 they are
  // at 470, 260 and 10, and the extra room falls below the description.
  popup._popupTitle = Label("Title", go->transform, {-40, size.y / 2 - 80}, {size.x - 220, 80}, 44);
  popup._popupImage = Picture("Picture", go->transform, {0, size.y / 2 - 290}, {300, 300});
  popup._popupImage->preserveAspect = true;
  popup._popupDescription = Label("Description", go->transform, {0, size.y / 2 - 540}, {size.x - 80, 160}, 32);
  popup._popupDescription->SetWordWrap(true);
  engine::Button* close = CloseButton(go->transform, size);
  engine::Ref<engine::ToggleWindow> w(window);
  OnClick(close, window, [w] { if (w) w->TurnOff(); });
  // Closed without an animation, so the popup is not seen when the wiki first opens.
  window->SetOnInstantly(false);
  return popup;
}

// ---------------------------------------------------------------- panels

AllStaffPanel* BuildStaffList(GameObject* body, WikiView* view, AccessoriesDetailPanel* accessories) {
  GameObject* go = Child("StaffList", body->transform, {0, 0}, kBodySize);
  auto* panel = go->AddComponent<AllStaffPanel>();
  panel->cg = HiddenGroup(go);
  panel->staffView = view;
  std::vector<ShowStaffDetail_Button*> cells;
  // The cell type is deduced from cells, which gives this grid staff cells in place of the plain
  // ones.
  MakeGrid(go, panel, accessories, &cells);
  for (ShowStaffDetail_Button* cell : cells) {
    // Each cell needs the list it belongs to and a badge of its own. The badge sits in the upper
    // right corner: its edges at 205 and 140 stay inside the cell's 220 and 145.
    cell->allStaffPanel = panel;
    cell->restAttributeGo =
        Picture("RestBadge", cell->gameObject->transform, {165, 100}, {80, 80}, "rest_badge")->gameObject;
    cell->restAttributeGo->SetActive(false);
  }
  return panel;
}

StaffAttributeCell* AttributeRow(engine::Transform* parent, int index) {
  const std::string name = "Attribute" + std::to_string(index + 1);
  // Hung from the top of the container, 150 apart: row 0 covers -10 to -150 and row 1 covers -160
  // to -300, so the gap is 10.
  GameObject* go = Child(name.c_str(), parent, {0, -80.0f - 150.0f * index}, {880, 140}, kTop);
  AddPicture(go, "list_background", false);
  auto* row = go->AddComponent<StaffAttributeCell>();
  row->attributeImage = Picture("Icon", go->transform, {-380, 0}, {90, 90});
  row->attDescTxt = Label("Description", go->transform, {-150, 0}, {340, 130}, 28);
  row->attDescTxt->SetWordWrap(true);
  row->attValueCurrentToNewTxt = RichLabel("Value", go->transform, {150, 0}, {250, 80}, 32);
  row->changeOfAttValueTxt = RichLabel("Change", go->transform, {355, 0}, {140, 80}, 32, {}, {.color = kGain});
  // A row stays hidden until it has an attribute to show.
  go->SetActive(false);
  return row;
}

// Gives back two things: the group, through the pointer, to switch the whole display on and off,
// and the countdown, as the result, to run the time in it. The group starts inactive.
RestTimeCountdown* RestGroup(engine::Transform* parent, Vector2 at, engine::Ref<GameObject>* group) {
  GameObject* go = Child("RestGroup", parent, at, {420, 80});
  AddPicture(go, "list_background", false);
  GameObject* countdownGo = Child("Countdown", go->transform, {0, 0}, {400, 70});
  auto* countdown = countdownGo->AddComponent<RestTimeCountdown>();
  countdown->countdownText = Label("CountdownText", countdownGo->transform, {0, 0}, {400, 70}, 36);
  *group = go;
  go->SetActive(false);
  return countdown;
}

// The list and the accessories panel must be built before this, since the detail keeps references
// to both.
StaffDetailPanel* BuildDetail(GameObject* body, WikiView* view, AllStaffPanel* list,
                              AccessoriesDetailPanel* accessories) {
  GameObject* go = Child("StaffDetail", body->transform, {0, 0}, kBodySize);
  auto* panel = go->AddComponent<StaffDetailPanel>();
  panel->cg = HiddenGroup(go);
  panel->staffView = view;
  panel->allStaffPanel = list;
  // Copied from the list now, so the list must already have its canvas group.
  panel->allStaffCg = list->cg;
  panel->accessoriesPanel = accessories;
  engine::Transform* t = go->transform;
  panel->bearImage = Picture("Picture", t, {-260, 430}, {340, 340});
  panel->bearImage->preserveAspect = true;
  panel->staffNameText = Label("Name", t, {210, 580}, {520, 80}, 46);
  GameObject* stars = Child("Stars", t, {210, 500}, {330, 50});
  panel->starListGroup = Stars(stars->transform, {-128, 0}, 50, 64);
  panel->descriptionText = Label("Description", t, {210, 360}, {520, 200}, 30);
  panel->descriptionText->SetWordWrap(true);
  panel->restTimeCountdown = RestGroup(t, {-260, 210}, &panel->restIconGroup);
  // Fits between the rest display, which ends at 170, and the upgrade group, which starts at -205:
  // the area covers 160 to -190.
  GameObject* area = Child("AttributeArea", t, {0, -15}, {900, 350});
  // Hung from the top of the area and of the same height, so its centre lies 175 below the top
  // edge and the two cover each other exactly.
  GameObject* box = Child("Attributes", area->transform, {0, -175}, {900, 350}, kTop);
  panel->attRectContainer = RectOf(box);
  // Two rows reach down to -300 in a box 350 high; a third would end at -450 and run into the
  // upgrade group.
  for (int i = 0; i < 2; ++i) panel->attributeCells.emplace_back(AttributeRow(box->transform, i));
  GameObject* upgrade = Child("Upgrade", t, {0, -340}, {900, 270});
  panel->upgradeGroup = upgrade;
  // The captions, the stars, the price and the raise button are all children of this group, so
  // hiding it takes the whole offer away at once.
  panel->hideObjectsWhenMaxLevel.emplace_back(upgrade);
  Label("StarsCaption", upgrade->transform, {-300, 80}, {200, 60}, 30, "Stars");
  panel->currentStarTxtInUpgrade = Label("CurrentStar", upgrade->transform, {-160, 80}, {80, 70}, 40);
  Label("Arrow", upgrade->transform, {-90, 80}, {60, 70}, 40, "->");
  panel->nextStarTxtInUpgrade = Label("NextStar", upgrade->transform, {-20, 80}, {80, 70}, 40, {}, {.color = kGain});
  panel->priceTxtInUpgrade = RichLabel("Price", upgrade->transform, {230, 80}, {300, 70}, 40);
  engine::Button* raise = MakeButton("BtnRaiseWages", upgrade->transform, {0, -60}, {460, 120}, "Raise wages", kButton);
  panel->raiseWagesButton = raise;
  OnPress(raise, panel, [panel](RectTransform* rect) { panel->Press_ButtonRaiseWages(rect); });
  engine::Button* replay = MakeButton("BtnReplayIntro", t, {0, -570}, {460, 110}, "Replay intro", kButton);
  panel->replayIntroButton = replay;
  OnPress(replay, panel, [panel](RectTransform* rect) { panel->Press_ButtonReplayIntro(rect); });
  return panel;
}

// Builds the slot on the root it is given, as a prefab: the accessories panel's slots are copies
// of it, so nothing here may belong to one member or one index.
void BuildAccessorySlot(GameObject& root) {
  Place(&root, {0, 0}, kSlotSize);
  engine::Image* face = AddPicture(&root, "shop_cell");
  auto* button = root.AddComponent<engine::Button>();
  button->targetGraphic = face;
  auto* slot = root.AddComponent<AccessoriesDetailItem>();
  slot->_btnEquip = button;
  slot->_imgIcon = Picture("Icon", root.transform, {0, 0}, {160, 160});
  slot->_imgIcon->preserveAspect = true;
  GameObject* none = Child("NoneState", root.transform, {0, 0}, {180, 80});
  // State 0 shows an empty child, in effect nothing, and state 1 the word "None". The empty child
  // must stay, or the word would move to state 0.
  slot->noneState = States(none, {Child("Accessory", none->transform, {0, 0}, {10, 10}),
                                  Label("None", none->transform, {0, 0}, {180, 80}, 40, "None")->gameObject});
  // Made after the icon and before the lock, so that in child order the dimming lies over the
  // picture but under the lock sign.
  slot->_uiEffect = Dim("LockEffect", root.transform);
  GameObject* lock = Child("LockState", root.transform, {60, 60}, {64, 64});
  // The same pattern as above: state 0 is the empty child for an open slot, state 1 the lock
  // picture.
  slot->lockState = States(lock, {Child("Open", lock->transform, {0, 0}, {10, 10}),
                                  Picture("Lock", lock->transform, {0, 0}, {64, 64}, "lock")->gameObject});
  slot->_uiEffect->SetActive(false);
}

AccessoriesDetailPanel* BuildAccessories(GameObject* body, WikiView* view) {
  GameObject* go = Child("Accessories", body->transform, {0, 0}, kBodySize);
  auto* panel = go->AddComponent<AccessoriesDetailPanel>();
  panel->cg = HiddenGroup(go);
  panel->staffView = view;
  // The panel takes its own copy of the records, so a change to _datas does not reach the shared
  // ones.
  panel->_datas = DefaultAccessoryRecords();
  engine::Transform* t = go->transform;
  panel->staffNameText = Label("Name", t, {0, 610}, {800, 80}, 46);
  GameObject* stars = Child("Stars", t, {0, 540}, {330, 50});
  panel->starListGroup = Stars(stars->transform, {-128, 0}, 50, 64);
  panel->bearImage = Picture("Picture", t, {0, 320}, {340, 340});
  panel->bearImage->preserveAspect = true;
  panel->descriptionText = Label("Description", t, {0, 80}, {860, 110}, 30);
  panel->descriptionText->SetWordWrap(true);
  panel->restTimeCountdown = RestGroup(t, {0, -30}, &panel->restIconGroup);
  // Left empty here, as the number of slots depends on the member's record. Four slots take 3 *
  // 230 + 200 = 890 of the 940; a fifth would need 1120.
  GameObject* slots = Child("Slots", t, {0, -230}, {940, 220});
  panel->_trContent = slots->transform;
  engine::Button* replay = MakeButton("BtnReplayIntro", t, {0, -570}, {460, 110}, "Replay intro", kButton);
  panel->replayIntroButton = replay;
  OnPress(replay, panel, [panel](RectTransform* rect) { panel->Press_ButtonReplayIntro(rect); });
  return panel;
}

AllWikiNormalCustomer* BuildNormalCustomers(GameObject* body, GameObject& root) {
  GameObject* go = Child("NormalCustomers", body->transform, {0, 0}, kBodySize);
  auto* panel = go->AddComponent<AllWikiNormalCustomer>();
  panel->cg = HiddenGroup(go);
  // The cell type has to be written out, because it cannot be deduced from a null list.
  MakeGrid<AllPagePanel_Button>(go, panel, nullptr, nullptr);
  // The popup hangs from the root and not from the panel, so the panel's canvas group does not
  // hide it or stop its taps.
  panel->popup = MakePopup("CustomerPopup", root.transform, {820, 900});
  return panel;
}

AllWikiSpecialCustomer* BuildSpecialCustomers(GameObject* body, GameObject& root, AllWikiNormalCustomer* normal) {
  GameObject* go = Child("SpecialCustomers", body->transform, {0, 0}, kBodySize);
  auto* panel = go->AddComponent<AllWikiSpecialCustomer>();
  panel->cg = HiddenGroup(go);
  panel->allWikiNormalCustomer = normal;
  // The two customer panels know each other. The normal one is built first, so its side of the
  // link can only be set here.
  normal->allWikiSpecialCustomer = panel;
  MakeGrid<AllPagePanel_Button>(go, panel, nullptr, nullptr);
  const Vector2 size{820, 1100};
  panel->popup = MakePopup("SpecialPopup", root.transform, size);
  // MakePopup returns the window and its widgets but not the panel they lie on, so the panel is
  // looked up by name. The name has to stay the one WindowPanel gives it.
  GameObject* popup = panel->popup.window->gameObject->transform->Find("Panel")->gameObject;
  panel->_popupEffectDescription =
      Label("Effect", popup->transform, {0, -170}, {740, 120}, 30, {}, {.color = kGain});
  panel->_popupEffectDescription->SetWordWrap(true);
  GameObject* state = Child("IntroState", popup->transform, {0, -390}, {460, 110});
  GameObject* locked = Label("Locked", state->transform, {0, 0}, {460, 110}, 34, "Not met yet")->gameObject;
  engine::Button* intro = MakeButton("BtnIntro", state->transform, {0, 0}, {460, 110}, "Replay intro", kButton);
  panel->_btnIntro = intro;
  // State 0 is the "Not met yet" text and state 1 the intro button. Both have the same place and
  // size, so one simply replaces the other.
  panel->_stateView = States(state, {locked, intro->gameObject});
  return panel;
}

// ---------------------------------------------------------------- windows

engine::ToggleWindow* BuildNotMetWindow(GameObject& root, WikiView* view) {
  engine::ToggleWindow* window = nullptr;
  GameObject* go = WindowPanel("NotMetWindow", root.transform, {760, 460}, &window);
  Label("Message", go->transform, {0, 130}, {680, 80}, 38, "You have not met this bear yet");
  // Kept on the view, because ShowWindow_NotMetBear writes the bear's name into it each time
  // before the window opens.
  view->tmpStaffName = Label("StaffName", go->transform, {0, 40}, {680, 80}, 44);
  engine::Button* ok = MakeButton("BtnOk", go->transform, {0, -130}, {300, 110}, "OK", kButton);
  engine::Ref<engine::ToggleWindow> w(window);
  OnClick(ok, window, [w] { if (w) w->TurnOff(); });
  window->SetOnInstantly(false);
  return window;
}

// ---------------------------------------------------------------- the view

void BuildWiki(GameObject& root) {
  Place(&root, {0, 0}, kViewSize);
  AddPicture(&root, "popup_background");
  auto* view = AddView<WikiView>(root);
  Label("Title", root.transform, {0, kViewSize.y / 2 - 70}, {600, 90}, 56, "Wiki");

  GameObject* host = Stretch("Panels", root.transform);
  auto* v2 = host->AddComponent<StaffViewV2>();
  // The host has a canvas group of its own, so its fade covers the tabs and panels but not the
  // title, the close button or the windows, which hang from the root.
  v2->canvasGroup = host->AddComponent<engine::CanvasGroup>();
  // Lets the host's close button hide the wiki itself and not just the host.
  v2->StaffView = view;
  view->_StaffViewV2 = v2;
  v2->_btnClose = CloseButton(root.transform, kViewSize);

  // Three tabs 300 wide at steps of 320 leave gaps of 20 and take 940 of the 960.
  GameObject* tabs = Child("Tabs", host->transform, {0, 690}, {960, 110});
  engine::Toggle* tabStaff = MakeTab("TabStaff", tabs->transform, {-320, 0}, {300, 104}, "Staff");
  engine::Toggle* tabCustomers = MakeTab("TabCustomers", tabs->transform, {0, 0}, {300, 104}, "Customers");
  engine::Toggle* tabSpecials = MakeTab("TabSpecials", tabs->transform, {320, 0}, {300, 104}, "Specials");

  // The bar of a staff member's pages, shown with the detail and the accessories.
  GameObject* bar = Child("MemberBar", host->transform, {0, 580}, {960, 100});
  engine::Button* back = MakeButton("BtnBack", bar->transform, {-370, 0}, {200, 96}, "Back", kButton);
  v2->_btnBackFromDetailToHome = back;
  engine::Toggle* tabDetail = MakeTab("TabDetail", bar->transform, {-20, 0}, {280, 96}, "Detail");
  engine::Toggle* tabAccessories = MakeTab("TabAccessories", bar->transform, {300, 0}, {320, 96}, "Accessories");
  // Hidden at the start; the switch shows it with the two panels that name it below.
  bar->SetActive(false);

  GameObject* body = Child("Body", host->transform, kBodyAt, kBodySize);
  // The order follows the references: the list's cells and the detail need the accessories panel,
  // and the detail needs the list as well. The accessories panel's own link to the detail closes
  // the circle afterwards.
  AccessoriesDetailPanel* accessories = BuildAccessories(body, view);
  AllStaffPanel* list = BuildStaffList(body, view, accessories);
  StaffDetailPanel* detail = BuildDetail(body, view, list, accessories);
  accessories->staffDetailView = detail;
  AllWikiNormalCustomer* normal = BuildNormalCustomers(body, root);
  AllWikiSpecialCustomer* special = BuildSpecialCustomers(body, root, normal);
  view->allStaffPanel = list;
  view->staffDetailPanel = detail;

  auto mapping = [](StaffViewType type, std::vector<engine::Toggle*> toggles, StaffBaseView* panel,
                    GameObject* filter) {
    StaffViewMapping m;
    m.type = type;
    for (engine::Toggle* t : toggles) m._toggles.emplace_back(t);
    m._view = panel;
    m._subCategoryFilter = filter;
    return m;
  };
  auto& views = v2->_listMapping.views;
  // Each panel gets one toggle, so its Init runs once each time the switch is initialised; with no
  // toggle it would not run at all. Each type appears once, because Find returns the first match.
  views.push_back(mapping(StaffViewType::Staff_All, {tabStaff}, list, nullptr));
  // The detail and the accessories share the bar, which also holds their own tabs and the Back
  // button, so a member's two pages are reached from each other without going through the list.
  views.push_back(mapping(StaffViewType::Staff_Detail, {tabDetail}, detail, bar));
  views.push_back(mapping(StaffViewType::Staff_Accessory, {tabAccessories}, accessories, bar));
  views.push_back(mapping(StaffViewType::Wiki_Normal_Customer, {tabCustomers}, normal, nullptr));
  views.push_back(mapping(StaffViewType::Wiki_Special_Customer, {tabSpecials}, special, nullptr));

  view->notMetBearWindow = BuildNotMetWindow(root, view);
  view->notEnoughShellWindow = MessageWindow("NotEnoughShellWindow", root.transform, furnitureshop::kNotEnoughShells);
  view->confirmWindow = BuildFurnitureInfoWindow("ConfirmWindow", root.transform);
  // A second window from the same builder, so that a refusal does not overwrite the text or the
  // yes action of the confirm window.
  view->messageWindow = BuildFurnitureInfoWindow("MessageWindow", root.transform);
}

}  // namespace
}  // namespace Wiki

void RegisterWikiViews(Utilities::UI_Manager_System::ViewAssets& assets) {
  engine::Assets::RegisterPrefabWith<RectTransform>(WikiViewPrefabs::Wiki, Wiki::BuildWiki);
  // Registered under the name the header gives the slot, but not added to the views below, since
  // it is a part to be copied and not a view to be opened.
  engine::Assets::RegisterPrefabWith<RectTransform>(Wiki::kAccessorySlotPrefab, Wiki::BuildAccessorySlot);
  // Ties the view's id to the prefab, so the name here must be the one registered above.
  assets.views.push_back({ViewId::WikiView, WikiViewPrefabs::Wiki});
}
