/*
 * Builds the widget trees of the start-journey, harvest-refresh and island-store views in code, on
 * a portrait canvas. RegisterWorldViews ties a builder function to a prefab name; a view's builder
 * stretches the root, adds the view component, creates the panels and widgets under it, stores
 * them in the view's fields and connects buttons to the view's methods. Texts, prices and badges
 * set here are starting values for the view to replace. Confirmation and message windows are added
 * to their panel last, so they lie over the widgets created before them. The store pages also read
 * the island layouts, which decide how many slot buttons get built.
 */
#include "world/WorldViews.h"

#include <string>
#include <utility>

#include "engine/Assets.h"
#include "engine/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/window/ToggleWindow.h"
#include "frame/Views/ViewBuilder.h"
#include "shops/ShopViewParts.h"
#include "shops/ShopViews.h"
#include "ads/SkipAdWindowController.h"
#include "world/HarvestRefreshView.h"
#include "world/IslandStore.h"
#include "world/StartJourneyView.h"
#include "world/WorldContent.h"

using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;
using namespace ViewBuilder;
using shopparts::CloseButton;

namespace {

// Canvas units, portrait (1080 x 1920 reference).
constexpr ButtonStyle kButton{.fontSize = 40.0f};
constexpr ButtonStyle kSmallButton{.fontSize = 30.0f, .inset = {16.0f, 16.0f}};
// An invisible button: its picture is a plain rectangle made transparent.
constexpr ButtonStyle kBare{.fontSize = 24.0f, .sprite = ""};
constexpr engine::Color kDim{0.0f, 0.0f, 0.0f, 0.45f};
constexpr engine::Color kWarning{0.95f, 0.35f, 0.3f, 1.0f};

// Shared first step of the three view builders. RectOf needs a RectTransform on the root, which
// the RectTransform type argument in RegisterWorldViews asks for. The returned view is what the
// builder fills in and what its button handlers capture.
template <class View>
View* Root(GameObject& root) {
  StretchRect(RectOf(&root));
  return AddView<View>(root);
}

// The dim full-screen picture behind a pop-up; it takes the taps.
engine::Image* Dim(GameObject& root) {
  engine::Image* dim = AddPicture(Stretch("Dim", root.transform), "", true);
  dim->SetColor(kDim);
  return dim;
}

// For texts that may carry markup or run over several lines: the confirmation questions and the
// slot prices. Markup in a string passed here is interpreted, not shown literally; use Label for
// plain text.
engine::Text* RichLabel(const char* name, engine::Transform* parent, Vector2 position, Vector2 size, float fontSize,
                        std::string text = {}, const TextStyle& style = {}) {
  engine::Text* label = Label(name, parent, position, size, fontSize, std::move(text), style);
  label->SetRichText(true);
  label->SetWordWrap(true);
  return label;
}

// A window that turns on and off inside a view, with its panel picture.
GameObject* WindowPanel(const char* name, engine::Transform* parent, Vector2 size, engine::ToggleWindow** window) {
  // The ToggleWindow goes out through the window parameter, which must not be null, while the
  // object is returned for adding children. The window is not closed here; BuildRefreshConfirm and
  // the purchase window do that themselves with SetOnInstantly(false) once their content exists.
  GameObject* go = Child(name, parent, {0, 0}, size);
  AddPicture(go, "popup_background");
  *window = go->AddComponent<engine::ToggleWindow>();
  (*window)->showDuration = 0.15f;
  (*window)->hideDuration = 0.15f;
  return go;
}

// The shops' message window on this folder's panel, which has no dim cover of its own.
engine::ToggleWindow* MessageWindow(const char* name, engine::Transform* parent, const char* message) {
  engine::ToggleWindow* window = nullptr;
  // The panel takes its size from the shop code because the shop code also lays out the content; a
  // size chosen here could stop matching it.
  GameObject* go = WindowPanel(name, parent, shopparts::kMessageWindowSize, &window);
  return shopparts::MessageWindow(go, window, message);
}

// The refresh confirmation both island views use.
RefreshConfirmWindow* BuildRefreshConfirm(engine::Transform* parent) {
  engine::ToggleWindow* window = nullptr;
  GameObject* go = WindowPanel("RefreshConfirm", parent, {820, 560}, &window);
  // The caller must still set the owner after this returns: BuildHarvestRefresh fills harvestView
  // and BuildIslandStore fills islandStoreView. Each view gets its own copy of the window, so one
  // copy has one owner.
  auto* confirm = go->AddComponent<RefreshConfirmWindow>();
  confirm->window = window;
  confirm->questionText = RichLabel("Question", go->transform, {0, 100}, {720, 240}, 40);
  // Yes sits in a holder of its own, and the window receives the holder, the button and the
  // button's rect. No handler is connected to Yes here, unlike the Close button below, because
  // what it confirms depends on which refresh was asked for.
  GameObject* yesHolder = Child("YesHolder", go->transform, {-190, -170}, {320, 130});
  confirm->parentOfYesButton = yesHolder;
  engine::Button* yes = MakeButton("BtnYes", yesHolder->transform, {0, 0}, {300, 120}, "Yes", kButton);
  confirm->yesButton = yes;
  confirm->yesButtonRect = RectOf(yes->gameObject);
  engine::Button* no = MakeButton("BtnNo", go->transform, {190, -170}, {300, 120}, "Close", kButton);
  OnClick(no, confirm, [confirm] { confirm->HideThisWindow(); });
  // Starts closed, without running the 0.15 second hide transition.
  window->SetOnInstantly(false);
  return confirm;
}

// A price button: its currency's icon and its price label.
engine::Button* PriceButton(const char* name, engine::Transform* parent, Vector2 position, Vector2 size,
                            const char* icon, engine::Text** price) {
  // The button's own caption stays empty because the icon and the price label take its place. The
  // price is handed back through a pointer so the view can overwrite the starting "0".
  engine::Button* button = MakeButton(name, parent, position, size, "", kSmallButton);
  // Both offsets follow the button width, so icon and label keep a gap of 5 at any width. With 380
  // the icon spans -165 to -95 and the label, 250 wide around 35, starts at -90; with 300 the icon
  // ends at -55 and the label starts at -50.
  Picture("Icon", button->transform, {-size.x / 2 + 60, 0}, {70, 70}, icon);
  *price = Label("Price", button->transform, {35, 0}, {size.x - 130, 70}, 38, "0");
  return button;
}

// The ad button's two looks: ready, and waiting while an ad plays.
engine::Button* AdButton(engine::Transform* parent, Vector2 position, Vector2 size,
                         engine::Ref<engine::GameObject>& can, engine::Ref<engine::GameObject>& cannot,
                         engine::Ref<engine::Text>& caption) {
  // The two looks are full-size children of one button, so switching between them leaves the
  // button and its handler in place. The view gets both objects through the reference parameters
  // and should keep exactly one active; the ready look is the one shown at first.
  engine::Button* button = MakeButton("BtnWatchAd", parent, position, size, "", kSmallButton);
  GameObject* ready = Stretch("CanWatchAd", button->transform);
  // Only the ready caption is handed back, so the view can reword it; the waiting text is fixed.
  caption = Label("Caption", ready->transform, {0, 0}, {size.x - 30, size.y - 20}, 34, "Watch ad");
  can = ready;
  GameObject* waiting = Stretch("CanNotWatchAd", button->transform);
  Label("Caption", waiting->transform, {0, 0}, {size.x - 30, size.y - 20}, 34, "Loading the ad...");
  waiting->SetActive(false);
  cannot = waiting;
  return button;
}

// ---------------------------------------------------------------- start journey

void BuildIngredientCell(GameObject& root) {
  Place(&root, {0, 0}, {160, 190}, {0, 0.5f}, {0.5f, 0.5f});
  auto* cell = root.AddComponent<GameView::IngredientStartJourneyCellView>();
  cell->rect = RectOf(&root);
  engine::Button* button = MakeButton("BtnIngredient", root.transform, {0, 30}, {120, 120}, "", kBare);
  // Alpha zero hides the button's own graphic while it remains the button's target. The ingredient
  // picture is a separate child graphic, so this colour is not set on it.
  button->targetGraphic->SetColor({1, 1, 1, 0.0f});
  cell->image = Picture("Image", button->transform, {0, 0}, {110, 110});
  OnClick(button, cell, [cell] { cell->Show_NamePopup(); });
  // The tag spans -94 to -30 vertically and the button starts at -30, so the name appears directly
  // under the picture without covering it. It stays hidden until a tap calls Show_NamePopup.
  GameObject* tag = Child("NameTag", root.transform, {0, -62}, {160, 64});
  AddPicture(tag, "name_tag", false);
  cell->nameText = Label("Name", tag->transform, {0, 0}, {150, 60}, 22);
  cell->nameText->SetWordWrap(true);
  cell->namePopup = tag;
  tag->SetActive(false);
}

// Pictures, texts and the start button are stored in the view, which fills them for the island
// being shown. The icon strings at the end are the set of sprite names it can choose from; they
// must match existing picture names, since nothing checks them here.
void BuildStartJourney(GameObject& root) {
  auto* view = Root<GameView::StartJourneyView>(root);
  Dim(root);
  constexpr Vector2 kPanel{940, 1320};
  GameObject* panel = Child("Panel", root.transform, {0, 0}, kPanel);
  AddPicture(panel, "popup_background");
  view->viewContainerGo = panel;
  view->islandNameText = Label("IslandName", panel->transform, {-40, 570}, {700, 90}, 52);
  engine::Button* close = CloseButton(panel->transform, kPanel);
  OnClick(close, view, [view] { view->OnClickCloseBtn(); });
  view->islandImage = Picture("IslandImage", panel->transform, {-60, 300}, {520, 400});
  view->harvestStoreImg = Picture("IslandKind", panel->transform, {320, 300}, {140, 140});
  view->islandDescText = Label("Description", panel->transform, {0, 10}, {840, 160}, 34);
  view->islandDescText->SetWordWrap(true);
  Label("IngredientsTitle", panel->transform, {0, -120}, {840, 60}, 34, "Found here");

  GameObject* list = Child("Ingredients", panel->transform, {0, -260}, {840, 200});
  // The list object is the viewport: its mask clips cells outside 840 x 200, and its background
  // spans the gaps between cells as well.
  AddPicture(list, "list_background", true);
  list->AddComponent<engine::RectMask2D>();
  auto* scroll = list->AddComponent<engine::ScrollRect>();
  scroll->horizontal = true;
  scroll->vertical = false;
  // Starts with zero width and is tied to the left middle of the list, so it extends to the right
  // as cells are added. The width has to be set when the cells are known; this builder creates
  // none.
  GameObject* content = Child("Content", list->transform, {0, 0}, {0, 200}, {0, 0.5f}, {0, 0.5f});
  scroll->content = RectOf(content);
  auto* scroller = list->AddComponent<GameView::Scroller_IngredientsAtStartJourneyView>();
  scroller->scroller = scroll;
  // The cells are created by prefab name, so this key has to be registered, which
  // RegisterWorldViews does. The pitch below is 170 for cells 160 wide, leaving 10 between
  // neighbours; the 840 wide list shows nearly five at once.
  scroller->cellPrefab = WorldViewPrefabs::IngredientCell;
  scroller->cellWidth = 170.0f;
  view->ingredientsScroller = scroller;

  view->messageText = Label("Message", panel->transform, {0, -420}, {840, 100}, 30, "", {.color = kWarning});
  view->messageText->SetWordWrap(true);
  engine::Button* start = MakeButton("BtnStart", panel->transform, {0, -560}, {480, 130}, "Set sail", kButton);
  view->startButton = start;
  // OnPress hands the handler the button's rect, which the view method takes as its argument;
  // OnClick, used for the close button, passes nothing.
  OnPress(start, view, [view](RectTransform* rect) { view->PressBtn_StartJourney(rect); });

  view->kavraIcon = "picture_kavra_fuji_san";
  view->benjiIcon = "picture_benji_ranch";
  view->caveIcon = "picture_cave_island";
  view->easterIcon = "picture_easter_nest";
  view->hanamiIcon = "picture_hanami_island";
  view->inconvenientStoreIcon = "picture_inconvenient_store";
  view->mapleIcon = "picture_maple_town";
  view->toyFareIcon = "picture_toy_fare";
  view->tropicalParadiseIcon = "picture_tropical_paradise";
  view->waterfallIcon = "picture_waterfall_boost";
  view->zeusIcon = "picture_zeus_creek";
  view->winterIcon = "picture_winter_wonderland";
  view->harvestIcon = "badge_harvest";
  view->fishingIcon = "badge_fishing";
  view->storeIcon = "badge_store";
}

// ---------------------------------------------------------------- harvest refresh

void BuildHarvestRefresh(GameObject& root) {
  // Backdrop and panel are siblings with a ToggleWindow each, so the dim and the panel can open
  // and close separately. Both start closed, so showing this view means turning on both window and
  // mainWindow. The backdrop is created first to stay behind the panel.
  auto* view = Root<HarvestRefreshView>(root);
  GameObject* backdrop = Stretch("Backdrop", root.transform);
  AddPicture(backdrop, "", true)->SetColor(kDim);
  view->window = backdrop->AddComponent<engine::ToggleWindow>();
  view->window->SetOnInstantly(false);

  constexpr Vector2 kPanel{900, 1180};
  GameObject* panel = Child("Panel", root.transform, {0, 0}, kPanel);
  AddPicture(panel, "popup_background");
  view->mainWindow = panel->AddComponent<engine::ToggleWindow>();
  view->mainWindow->showDuration = 0.12f;
  view->mainWindow->hideDuration = 0.12f;
  view->mainWindow->SetOnInstantly(false);
  view->islandLabelTypeTxt = Label("IslandType", panel->transform, {-40, 500}, {600, 80}, 52, "HARVEST");
  engine::Button* close = CloseButton(panel->transform, kPanel);
  OnPress(close, view, [view](RectTransform* rect) { view->Press_CloseHarvest(rect); });
  // The badge and the "HARVEST" title start in the harvest form; both icon names are given to the
  // view so it can switch to the fishing badge.
  view->harvestStoreImg = Picture("IslandKind", panel->transform, {0, 320}, {220, 220}, "badge_harvest");
  view->harvestIcon = "badge_harvest";
  view->fishingIcon = "badge_fishing";
  view->coolDownTimeTxt = Label("Countdown", panel->transform, {0, 110}, {760, 150}, 46);
  Label("Offer", panel->transform, {0, -20}, {760, 70}, 32, "Refresh now");

  // PriceButton writes to a plain Text pointer, so the result passes through a local and is stored
  // in the view's field after the call.
  engine::Text* pearlPrice = nullptr;
  view->btnRefreshByPearl =
      PriceButton("BtnRefreshByPearl", panel->transform, {-210, -150}, {380, 140}, "pearl_icon", &pearlPrice);
  view->pearlCostRefreshHarvestItem = pearlPrice;
  OnPress(view->btnRefreshByPearl.get(), view, [view](RectTransform* rect) { view->Press_Refresh_ByPearl(rect); });
  engine::Text* shellPrice = nullptr;
  view->btnRefreshByShell =
      PriceButton("BtnRefreshByShell", panel->transform, {210, -150}, {380, 140}, "shell_icon", &shellPrice);
  view->shellCostRefreshHarvestItem = shellPrice;
  OnPress(view->btnRefreshByShell.get(), view, [view](RectTransform* rect) { view->Press_Refresh_ByShells(rect); });
  engine::Button* ad = AdButton(panel->transform, {0, -340}, {620, 130}, view->canWatchAdPanel,
                                view->canNotWatchAdPanel, view->watchAdCaption);
  OnPress(ad, view, [view](RectTransform* rect) { view->Press_Refresh_ByWatchingAd(rect); });

  // The link is needed in both directions: the view opens the confirmation, and the confirmation
  // has to know which view asked. Leaving harvestView unset would leave the shared window without
  // its owner.
  RefreshConfirmWindow* confirm = BuildRefreshConfirm(panel->transform);
  confirm->harvestView = view;
  view->harvestViewConfirmWindow = confirm;
  view->skipAdWindowController = BuildSkipAdWindow(panel->transform);
}

// ---------------------------------------------------------------- island store

constexpr Vector2 kStorePanel{1000, 1760};
// Two columns at -235 and 235 leave 30 between slots of this width and 45 to each edge of the 1000
// wide panel. Changing the size means changing the offsets in StorePage too.
constexpr Vector2 kSlot{440, 300};

// The slot component sits on the button's own object and keeps a pointer back to the view. Name,
// picture, quantity and price are left empty or at defaults for the slot to fill. The sold-out
// picture is the last child, so it covers them, and starts hidden; the top and bottom groups are
// stored separately so they can be switched as blocks.
Island::IslandStoreBtn* SlotButton(Island::IslandStoreView* view, engine::Transform* parent, const std::string& name,
                                   Vector2 position) {
  engine::Button* button = MakeButton(name.c_str(), parent, position, kSlot, "", kSmallButton);
  auto* slot = button->gameObject->AddComponent<Island::IslandStoreBtn>();
  slot->islandStoreView = view;
  slot->button = button;
  GameObject* top = Child("Top", button->transform, {0, 100}, {400, 70});
  slot->nameText = Label("Name", top->transform, {0, 0}, {400, 70}, 34);
  slot->topObj = top;
  slot->itemImage = Picture("Image", button->transform, {-110, -5}, {130, 130});
  GameObject* bottom = Child("Bottom", button->transform, {70, -40}, {280, 210});
  slot->quantityText = Label("Quantity", bottom->transform, {0, 60}, {260, 60}, 36);
  slot->priceText = RichLabel("Price", bottom->transform, {0, -60}, {260, 60}, 36);
  slot->bottomObj = bottom;
  GameObject* soldOut = Child("SoldOut", button->transform, {0, 0}, {400, 120});
  AddPicture(soldOut, "sold_out", false);
  Label("Caption", soldOut->transform, {0, 0}, {380, 100}, 44, "Sold out");
  soldOut->SetActive(false);
  slot->soldOutImg = soldOut;
  OnClick(button, slot, [slot] { slot->OnClick(); });
  return slot;
}

// One store island's page: its backdrop and its slot buttons, specials on
// top, normals two to a row below them.
GameObject* StorePage(Island::IslandStoreView* view, GameObject* panel, Map::IslandId id,
                      std::vector<engine::Ref<Island::IslandStoreBtn>>& specials,
                      std::vector<engine::Ref<Island::IslandStoreBtn>>& normals) {
  const std::string name = "Page" + Map::ToString(id);
  GameObject* page = Child(name.c_str(), panel->transform, {0, 60}, {kStorePanel.x, 1280});
  const Island::IslandLayout* layout = Island::FindIslandLayout(id);
  // An island without a layout, or with a layout that has no store page, still gets a page with a
  // default backdrop and zero buttons. The view therefore always receives a page object, and the
  // two lists simply stay empty.
  const Island::StorePage storePage =
      layout != nullptr && layout->storePage ? *layout->storePage : Island::StorePage{"store_page", 0, 0};
  AddPicture(page, storePage.background, false);
  // A single button is centred; otherwise even indexes go left and odd ones right. All specials
  // share one row at height 470, so there is room for two: index 2 would land on top of index 0.
  const auto x = [](int index, int count) { return count == 1 ? 0.0f : (index % 2 == 0 ? -235.0f : 235.0f); };
  for (int i = 0; i < storePage.specialButtons; ++i) {
    specials.emplace_back(
        SlotButton(view, page->transform, "Special" + std::to_string(i), {x(i, storePage.specialButtons), 470}));
  }
  // Rows come from i / 2, with 320 between them for slots 300 high: indexes 0 and 1 sit at 130, 2
  // and 3 at -190, 4 and 5 at -510. A fourth row at -830 would run into the restock buttons.
  // Passing 2 as the count keeps a lone normal in the left column instead of centring it. List
  // order equals index order.
  for (int i = 0; i < storePage.normalButtons; ++i) {
    normals.emplace_back(SlotButton(view, page->transform, "Normal" + std::to_string(i),
                                    {x(i, 2), 130.0f - 320.0f * static_cast<float>(i / 2)}));
  }
  // The pages of all store islands lie at the same place, so they start hidden and the view has to
  // activate just the one it needs.
  page->SetActive(false);
  return page;
}

// Five pages are built up front, one per store island, each with its own pair of button lists in
// the view. A new store island needs its own fields in the view and another StorePage call here,
// besides its layout in the content.
void BuildIslandStore(GameObject& root) {
  auto* view = Root<Island::IslandStoreView>(root);
  Dim(root);
  GameObject* panel = Child("Panel", root.transform, {0, 0}, kStorePanel);
  AddPicture(panel, "popup_background");
  view->window = panel->AddComponent<engine::ToggleWindow>();
  view->window->showDuration = 0.15f;
  view->window->hideDuration = 0.15f;
  view->window->SetOnInstantly(false);
  Label("Title", panel->transform, {-40, 800}, {700, 90}, 52, "Island store");
  engine::Button* close = CloseButton(panel->transform, kStorePanel);
  OnPress(close, view, [view](RectTransform* rect) { view->CloseStoreView(rect); });
  view->refreshTimeText = Label("RefreshTime", panel->transform, {0, 720}, {800, 70}, 36, "Shop Refresh 00:00:00");

  using Map::IslandId;
  view->inconvenientStoreBg = StorePage(view, panel, IslandId::InconvenientStore, view->inconvenient_SpecialButtons,
                                        view->inconvenient_NormalButtons);
  view->winterBg =
      StorePage(view, panel, IslandId::WinterWonderland, view->winter_SpecialButtons, view->winter_NormalButtons);
  view->hanamiBg =
      StorePage(view, panel, IslandId::HanamiIsland, view->hanami_SpecialButtons, view->hanami_NormalButtons);
  view->toyFareBg =
      StorePage(view, panel, IslandId::ToyFare, view->toyFare_SpecialButtons, view->toyFare_NormalButtons);
  view->zeusBg = StorePage(view, panel, IslandId::ZeusCreek, view->zeus_SpecialButtons, view->zeus_NormalButtons);

  Label("RestockTitle", panel->transform, {0, -640}, {800, 60}, 32, "Restock now");
  engine::Text* pearlPrice = nullptr;
  // The three restock buttons are 300 wide at -330, 0 and 330, which leaves 30 between them.
  engine::Button* byPearl =
      PriceButton("BtnRefreshByPearl", panel->transform, {-330, -760}, {300, 130}, "pearl_icon", &pearlPrice);
  view->pearlCostRefreshHarvestItem = pearlPrice;
  OnClick(byPearl, view, [view] { view->Press_RefreshByPearls(); });
  engine::Text* shellPrice = nullptr;
  engine::Button* byShell =
      PriceButton("BtnRefreshByShell", panel->transform, {0, -760}, {300, 130}, "shell_icon", &shellPrice);
  view->shellCostRefreshHarvestItem = shellPrice;
  OnClick(byShell, view, [view] { view->Press_RefreshByShells(); });
  view->watchAdBtn = AdButton(panel->transform, {330, -760}, {300, 130}, view->canWatchAdPanel,
                              view->canNotWatchAdPanel, view->watchAdCaption);
  OnClick(view->watchAdBtn.get(), view, [view] { view->Press_WatchAd(); });

  engine::ToggleWindow* confirm = nullptr;
  GameObject* confirmGo = WindowPanel("PurchaseConfirm", panel->transform, {820, 560}, &confirm);
  view->confirmWindow = confirm;
  view->confirmPurchaseMsgTxt = RichLabel("Question", confirmGo->transform, {0, 100}, {720, 240}, 42);
  // Buy and Cancel get no handler here; they are stored in the view, which must connect them,
  // because the purchase they decide on depends on the slot tapped.
  view->yesButton = MakeButton("BtnYes", confirmGo->transform, {-190, -170}, {300, 120}, "Buy", kButton);
  view->noButton = MakeButton("BtnNo", confirmGo->transform, {190, -170}, {300, 120}, "Cancel", kButton);
  confirm->SetOnInstantly(false);
  view->soldOutWindow = MessageWindow("SoldOutWindow", panel->transform, "This item is sold out.");
  view->notEnoughShellWindow = MessageWindow("NotEnoughShellWindow", panel->transform, "Not enough shells!");
  // Same window as in the harvest view, but owned through islandStoreView; harvestView is left
  // untouched.
  RefreshConfirmWindow* refresh = BuildRefreshConfirm(panel->transform);
  refresh->islandStoreView = view;
  view->refreshConfirmWindow = refresh;
  view->skipAdWindowController = BuildSkipAdWindow(panel->transform);
}

}  // namespace

// Prefab names are the link between the two halves: a catalogue entry pairs a view id with the
// name its builder is registered under. The ingredient cell is registered but not catalogued,
// because the scroller creates it by name and it is not a view. The entries are appended without a
// check for duplicates, so a second call on the same assets would list the views twice.
void RegisterWorldViews(Utilities::UI_Manager_System::ViewAssets& assets) {
  using Prefabs = WorldViewPrefabs;
  engine::Assets::RegisterPrefabWith<RectTransform>(Prefabs::IngredientCell, BuildIngredientCell);
  engine::Assets::RegisterPrefabWith<RectTransform>(Prefabs::StartJourney, BuildStartJourney);
  engine::Assets::RegisterPrefabWith<RectTransform>(Prefabs::HarvestRefresh, BuildHarvestRefresh);
  engine::Assets::RegisterPrefabWith<RectTransform>(Prefabs::IslandStore, BuildIslandStore);
  assets.views.push_back({ViewId::StartJourneyView, Prefabs::StartJourney});
  assets.views.push_back({ViewId::HarvestRefreshView, Prefabs::HarvestRefresh});
  assets.views.push_back({ViewId::IslandStoreView, Prefabs::IslandStore});
}
