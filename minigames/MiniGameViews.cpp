// The mini-game frame's prefabs. Canvas units on the 1080 x 1920 portrait
// reference: each pop-up is one centred panel over a dimmed screen; its
// parts never overlap and every text fits its box.
#include "minigames/MiniGameViews.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/Assets.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/window/ToggleWindow.h"
#include "frame/Views/ViewAssets.h"
#include "frame/Views/ViewBuilder.h"
#include "frame/Widgets/CommonViews.h"
#include "frame/Widgets/RewardWindow.h"
#include "frame/Widgets/StateView.h"
#include "minigames/LevelSelect.h"
#include "minigames/ListMiniGameView.h"
#include "minigames/ResultPopups.h"
#include "minigames/UIGameManager.h"
#include "shops/ShopViews.h"
#include "ads/SkipAdWindowController.h"
#include "ui/Counters/ChangeListeners.h"

namespace MiniGame {

using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;
using namespace ViewBuilder;

namespace {

constexpr ButtonStyle kButton{.fontSize = 42.0f};
constexpr ButtonStyle kSmall{.fontSize = 32.0f, .inset = {16.0f, 16.0f}};
constexpr ButtonStyle kListButton{.fontSize = 42.0f, .inset = {24.0f, 24.0f}};
// The alpha of 0.55 lets the screen behind a pop-up show through.
constexpr engine::Color kDim{0.0f, 0.0f, 0.0f, 0.55f};
constexpr engine::Color kGold{1.0f, 0.85f, 0.25f, 1.0f};
// The index is the number of stars earned: entry 2 has two filled stars and one hollow one.
// BuildLevelCell turns the entries into states in this order, so reordering them would show wrong
// counts.
constexpr const char* kStars[] = {"\u2606\u2606\u2606", "\u2605\u2606\u2606", "\u2605\u2605\u2606",
                                  "\u2605\u2605\u2605"};

// Returns the pop-up component of type P and hands its content panel back through the last
// argument; the builders below hang their parts on that panel, not on the dimmed root.
template <class P>
P* PopupRoot(engine::Transform* canvas, const char* name, Vector2 panelSize, GameObject** panel) {
  return BuildPopupRoot<P>(canvas, name, panelSize, panel);
}

// Call it after the state's children have been added, since FinishStates collects them. The
// default index 0 means a locked level or no stars in the level cell.
StateView* Finish(StateView* state, int index = 0) { return FinishStates(state, index); }

// ---------------------------------------------------------------- cells

void BuildLevelCell(GameObject& root) {
  // The root takes the full 300 units the list reserves for a cell, while the button is 270 wide.
  // That leaves 15 units on each side, so neighbouring cards stand 30 apart.
  Place(&root, {0, 0}, {UILevelSelectView::kCellWidth, 620});
  auto* cell = root.AddComponent<UILevelSelectItemView>();
  engine::Button* select =
      MakeButton("BtnSelect", root.transform, {0, 0}, {UILevelSelectView::kCellWidth - 30, 600}, "",
                 {.fontSize = 30.0f, .sprite = "minigame_level_cell"});
  cell->_btnSelect = select;
  // The level background is the button's own graphic, not a separate picture. The unchecked cast
  // holds only while MakeButton gives the button an Image as its target graphic.
  cell->_imgBackground = static_cast<engine::Image*>(select->targetGraphic.get());
  cell->_tmpName = Label("Name", root.transform, {0, 220}, {240, 80}, 40);
  StateView* stars = StateObject("Stars", root.transform, {0, -200}, {240, 80});
  // The four star labels lie on top of each other in the same box, because the state view is meant
  // to show one of them at a time.
  for (const char* text : kStars) Label(text, stars->transform, {0, 0}, {240, 80}, 48, text, {.color = kGold});
  cell->_stateStar = Finish(stars);
  // Child order is the state number: Locked is added first and becomes 0, Open second and becomes
  // 1. A new state has to go after these two or the numbers used by the cell shift.
  StateView* state = StateObject("State", root.transform, {0, 0}, {200, 200});
  GameObject* locked = Child("Locked", state->transform, {0, 0}, {200, 200});
  Picture("LockIcon", locked->transform, {0, 20}, {140, 140}, "lock_icon");
  Label("Text", locked->transform, {0, -80}, {200, 50}, 32, "Locked");
  // An open level needs no extra drawing, but the empty object must exist so that state 1 has a
  // child to select.
  Child("Open", state->transform, {0, 0}, {200, 200});
  cell->_state = Finish(state);
}

void BuildStarRewardRow(GameObject& root) {
  Place(&root, {0, 0}, {900, UIPopupStarRewards::kRowHeight});
  auto* cell = root.AddComponent<StarRewardCellView>();
  // The claim button is the whole row, 150 high in a row of 170, which leaves a gap of 20 between
  // rows. The other parts are laid over it from left to right.
  cell->dummyButton = MakeButton("BtnClaim", root.transform, {0, 0}, {880, UIPopupStarRewards::kRowHeight - 20}, "",
                                 {.sprite = "star_reward_row"});
  cell->fillStar = Picture("FilledStar", root.transform, {-370, 0}, {90, 90}, "star_filled")->gameObject;
  cell->starNumberTxt = Label("Stars", root.transform, {-250, 0}, {130, 80}, 44);
  // No sprite is given here because the icon depends on the reward the row is bound to.
  cell->rewardIcon = Picture("Icon", root.transform, {-60, 0}, {100, 100});
  cell->rewardQuantityTxt = Label("Quantity", root.transform, {130, 0}, {240, 80}, 40);
  // The claimed mark is a text label, but the cell keeps only its object, since it needs to be
  // switched on and off and never rewritten.
  cell->tickIcon = Label("Claimed", root.transform, {340, 0}, {160, 80}, 32, "Claimed")->gameObject;
  cell->redDot = Picture("RedDot", root.transform, {420, 40}, {36, 36}, "red_dot")->gameObject;
  cell->redDot->GetComponent<engine::Image>()->SetColor({0.9f, 0.1f, 0.1f, 1.0f});
}

// ---------------------------------------------------------------- the mini-game list

void BuildListMiniGames(GameObject& root) {
  Place(&root, {0, 0}, {900, 1160});
  AddPicture(&root, "popup_background");
  auto* view = AddView<GameView::ListMiniGameView>(root);
  Label("Title", root.transform, {0, 480}, {640, 100}, 56, "Mini-games");
  engine::Button* close = MakeButton("BtnClose", root.transform, {380, 510}, {100, 100}, "X", {.fontSize = 48.0f});
  // The handler keeps a plain pointer to the view. The button sits under the view's own root, so
  // the two are destroyed together.
  OnPress(close, view, [view](RectTransform* rect) { view->OnClickCloseButton(rect); });
  GameObject* list = Child("ListMiniGames", root.transform, {0, -60}, {760, 860});
  view->vListMinigames = list;
  // One row per game: the member pointers tell the loop which handler the button calls and which
  // field of the view receives it. A further game needs a row here plus its handler and field.
  struct Entry {
    const char* name;
    const char* caption;
    const char* icon;
    void (GameView::ListMiniGameView::*press)(RectTransform*);
    engine::Ref<engine::Button> GameView::ListMiniGameView::*field;
  };
  const Entry entries[] = {
      {"BtnPrepRumble", "Prep Rumble", "minigame_icon_prep_rumble", &GameView::ListMiniGameView::PressPrepRumble,
       &GameView::ListMiniGameView::btnPrepRumble},
      {"BtnFishRace", "Fish Race", "minigame_icon_fish_race", &GameView::ListMiniGameView::PressFishRace,
       &GameView::ListMiniGameView::btnFishRace},
      {"BtnVedovereZizozi", "Vedovere Zizozi", "minigame_icon_chirashi", &GameView::ListMiniGameView::PressVedovereZizozi,
       &GameView::ListMiniGameView::btnVedovereZizozi},
  };
  // The three buttons land at 270, 0 and -270. Each is 200 high, so 70 units remain between them,
  // and the outer edges at 370 and -370 stay inside the list's half height of 430.
  float y = 270.0f;
  for (const Entry& e : entries) {
    engine::Button* button =
        MakeButton(e.name, list->transform, {0, y}, {640, 200}, e.caption, WithIcon(kListButton, e.icon));
    // The handler pointer is copied out because the table is local to this function; a lambda that
    // captured e by reference would dangle once the prefab is built.
    auto press = e.press;
    OnPress(button, view, [view, press](RectTransform* rect) { (view->*press)(rect); });
    view->*(e.field) = button;
    y -= 270.0f;
  }
  // The list starts hidden, and the view's Initialize shows it when the server has answered.
  list->SetActive(false);
}

}  // namespace

// A scroll view with a masked viewport; the list lays its cells in the content.
engine::RecyclingListView* BuildScrollList(const char* name, engine::Transform* parent, Vector2 position,
                                           Vector2 size, bool horizontal) {
  return RecyclingList(name, parent, position, size, horizontal);
}

// ---------------------------------------------------------------- shared parts

StateView* StateObject(const char* name, engine::Transform* parent, Vector2 position, Vector2 size) {
  // The object has no states yet: add one child per state in index order, then call FinishStates.
  return Child(name, parent, position, size)->AddComponent<StateView>();
}

// The index counts the children in the order they were added, so a state view with four children
// takes 0 to 3.
StateView* FinishStates(StateView* state, int index) {
  state->currentStateIndex = index;
  state->AutoReferenceChildren();
  return state;
}

// A pop-up starts closed in three ways: fully transparent, letting pointer input through, and
// inactive. Opening it has to undo all three. The root fills the canvas, so the dimming covers the
// whole screen whatever the panel's size.
GameObject* PopupRootObject(engine::Transform* canvas, const char* name) {
  GameObject* root = Stretch(name, canvas);
  AddPicture(root, "", true)->SetColor(kDim);
  auto* group = root->AddComponent<engine::CanvasGroup>();
  group->alpha = 0.0f;
  group->blocksRaycasts = false;
  root->SetActive(false);
  return root;
}

// Expects a root from PopupRootObject, because the canvas group is looked up here and not created.
// It also sets the two fields of the base pop-up, so it has to run before the pop-up is shown.
GameObject* PopupPanel(GameObject& root, UIPopupBase& popup, Vector2 panelSize) {
  popup.canvasGroup = root.GetComponent<engine::CanvasGroup>();
  GameObject* panel = Child("Content", root.transform, {0, 0}, panelSize);
  AddPicture(panel, "popup_background");
  popup.content = panel->transform;
  return panel;
}

// ---------------------------------------------------------------- registration

void RegisterMiniGameCells() {
  // The prefabs are registered under the constants held by the classes that use them, so both
  // sides keep the same name. Registration has to come before a list asks for its first cell.
  engine::Assets::RegisterPrefabWith<RectTransform>(UILevelSelectView::kCellPrefab, BuildLevelCell);
  engine::Assets::RegisterPrefabWith<RectTransform>(UIPopupStarRewards::kRowPrefab, BuildStarRewardRow);
}

// Includes the cells, so a caller of this function need not register them as well. The list view
// needs both steps below: the prefab under its name, and the entry that ties the view id to that
// same name.
void RegisterMiniGameViews(Utilities::UI_Manager_System::ViewAssets& assets) {
  RegisterMiniGameCells();
  engine::Assets::RegisterPrefabWith<RectTransform>(MiniGamePrefabs::ListMiniGames, BuildListMiniGames);
  assets.views.push_back({ViewId::ListMiniGames, MiniGamePrefabs::ListMiniGames});
}

GameObject* BuildSceneCanvas(const char* name) {
  GameObject* go = GameObject::CreateWith<RectTransform>(name);
  auto* canvas = go->AddComponent<engine::Canvas>();
  // Below the app's views (loading views, the premium shop, toasts).
  canvas->sortingOrder = -1;
  auto* scaler = go->AddComponent<engine::CanvasScaler>();
  scaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {1080.0f, 1920.0f};
  // A match of 0.5 gives width and height equal weight, so neither a tall nor a wide screen is
  // scaled by one side alone.
  scaler->matchWidthOrHeight = 0.5f;
  go->AddComponent<engine::GraphicRaycaster>();
  return go;
}

// ---------------------------------------------------------------- the level select

UILevelSelectView* BuildLevelSelect(engine::Transform* canvas, int gameId) {
  // Each game's board and level cards in its own colours.
  const std::string board = gameId == 2 ? "fishrace" : gameId == 3 ? "chirashi" : "minigame";
  GameObject* root = Stretch("LevelSelect", canvas);
  // Sprite names are put together from the board name: game 3 gets
  // chirashi_level_select_background, and an id other than 2 or 3 falls back to the minigame set.
  AddPicture(root, board + "_level_select_background");
  auto* view = root->AddComponent<UILevelSelectView>();
  view->gameId = gameId;
  // The ids 0 to 2 are those BackgroundIdForLevel yields. For game 2, level 41 has background id 1
  // and so finds fishrace_level_1.
  for (int band = 0; band < 3; ++band) view->assetBackground.datas.push_back({band, board + "_level_" + std::to_string(band)});
  view->textTitle = Label("Title", root->transform, {0, -120}, {600, 110}, 64, "", {});
  // The label was made without anchors, so it is tied to the top edge afterwards; its -120 is
  // meant as a distance from there, not from the screen's centre.
  RectOf(view->textTitle->gameObject)->SetAnchors(kTop, kTop);
  // The back and star buttons are tied to the top corners, so they keep their distance from the
  // edges when the canvas is wider or narrower than the reference.
  view->_btnClose = MakeButton("BtnClose", root->transform, {40, -60}, {200, 110}, "Back", kButton, kTopLeft, kTopLeft);
  engine::Button* star = MakeButton("BtnStar", root->transform, {-40, -60}, {240, 110}, "", kSmall, kTopRight, kTopRight);
  view->btnStar = star;
  view->_tmpStar = Label("TotalStars", star->transform, {20, 0}, {140, 80}, 40, "0");
  Picture("StarIcon", star->transform, {-70, 0}, {70, 70}, "star");
  view->indicatorHasStarReward = Picture("RedDot", star->transform, {-10, -10}, {36, 36}, "red_dot", kTopRight, kTopRight)
                                     ->gameObject;
  view->indicatorHasStarReward->GetComponent<engine::Image>()->SetColor({0.9f, 0.1f, 0.1f, 1.0f});
  // The tickets a round is paid with, out of the most one can hold.
  GameObject* tickets = Child("Tickets", root->transform, {0, -260}, {320, 90}, kTop, kTop);
  Picture("Background", tickets->transform, {0, 0}, {320, 90}, "counter_background");
  Picture("Icon", tickets->transform, {-100, 0}, {80, 70}, "minigame_ticket_icon");
  // The view keeps no pointer to this label; the attached listener is what gives it its text.
  Listener::MiniGameTicketChangeListener::Attach(*Label("Amount", tickets->transform, {40, 0}, {180, 80}, 40), true);
  // At 300 units a cell, the 1080 wide viewport shows 3.6 cells, so a cut-off card hints that the
  // row scrolls. The height of 660 leaves 40 units to spare around cells of 620.
  view->scrollerLevels = BuildScrollList("Levels", root->transform, {0, -40}, {1080, 660}, true);
  // Taken from the constant the cell prefab is built with, so the list's spacing and the drawn
  // card cannot drift apart.
  view->cellItemLevelWidth = UILevelSelectView::kCellWidth;
  // For the other games the window, its title, picture and two buttons stay null in the view, so
  // code that uses them has to test for that.
  if (gameId == 3) {
    // The confirmation window a Vedovere Zizozi round asks for.
    GameObject* window = Child("ConfirmPlay", root->transform, {0, 0}, {820, 900});
    AddPicture(window, "popup_background");
    auto* toggle = window->AddComponent<engine::ToggleWindow>();
    view->_windowMinusTicketToPlay = toggle;
    view->textMinusTitle = Label("Title", window->transform, {0, 360}, {700, 90}, 52);
    view->_background = Picture("Picture", window->transform, {0, 60}, {600, 420});
    view->_btnPlay = MakeButton("BtnPlay", window->transform, {160, -320}, {300, 130}, "Play", kButton);
    view->_btnMinusClose = MakeButton("BtnCancel", window->transform, {-160, -320}, {300, 130}, "Cancel", kButton);
    // The window is set to closed at once while the screen is being built, so it is not open when
    // the level select first appears.
    toggle->SetOnInstantly(false);
  }
  root->SetActive(false);
  return view;
}

UIPopupStarRewards* BuildStarRewards(engine::Transform* canvas, int gameId) {
  GameObject* panel = nullptr;
  auto* popup = PopupRoot<UIPopupStarRewards>(canvas, "PopupStarRewards", {980, 1500}, &panel);
  popup->gameId = gameId;
  Label("Title", panel->transform, {0, 660}, {700, 100}, 56, "Star rewards");
  popup->_btnClose = MakeButton("BtnClose", panel->transform, {420, 680}, {100, 100}, "X", {.fontSize = 48.0f});
  // The viewport of 1240 holds a little over seven rows of 170. The row height below comes from
  // the same constant as the row prefab.
  popup->scroller = BuildScrollList("Rewards", panel->transform, {0, -60}, {920, 1240}, false);
  popup->cellHeight = UIPopupStarRewards::kRowHeight;
  // The reward window hangs on this panel, so it is shown and hidden along with the pop-up.
  popup->rewardWindow = BuildRewardWindow(panel->transform);
  return popup;
}

// ---------------------------------------------------------------- results and tickets

UIPopupWinGame* BuildWinPopup(engine::Transform* canvas, int gameId) {
  GameObject* panel = nullptr;
  auto* popup = PopupRoot<UIPopupWinGame>(canvas, "PopupWin", {900, 1100}, &panel);
  popup->gameId = gameId;
  Picture("Badge", panel->transform, {0, 590}, {230, 230}, "minigame_win_badge");
  Label("Title", panel->transform, {0, 390}, {700, 110}, 64, "Well done!");
  // The three arrays run in parallel from left to right. They hold the addresses of the pop-up's
  // fields, which lets the loop fill left, middle and right without repeating itself.
  const float xs[] = {-220, 0, 220};
  engine::Ref<GameObject>* stars[] = {&popup->leftStar, &popup->middleStar, &popup->rightStar};
  engine::Ref<engine::TransitionPlayer>* transitions[] = {&popup->leftStarTransition, &popup->middleStarTransition,
                                                          &popup->rightStarTransition};
  GameObject* slots = Child("Stars", panel->transform, {0, 230}, {700, 200});
  for (int i = 0; i < 3; ++i) {
    // The hollow star stays visible in each slot. The filled one lies exactly over it and starts
    // hidden, so a star that was not earned reads as an empty outline.
    Label("Empty", slots->transform, {xs[i], 0}, {200, 200}, 150, "\u2606", {.color = kGold});
    engine::Text* star = Label("Star", slots->transform, {xs[i], 0}, {200, 200}, 150, "\u2605", {.color = kGold});
    *stars[i] = star->gameObject;
    *transitions[i] = star->gameObject->AddComponent<engine::TransitionPlayer>();
    star->gameObject->SetActive(false);
  }
  GameObject* rewards = Child("Rewards", panel->transform, {0, -110}, {840, 340});
  for (int i = 0; i < 3; ++i) {
    // The slots are centred at -280, 0 and 280. At 260 wide they leave gaps of 20 and span 820 of
    // the 840 available.
    GameObject* slot = Child("Reward", rewards->transform, {-280.0f + 280.0f * static_cast<float>(i), 0}, {260, 340});
    auto* item = slot->AddComponent<RewardItem>();
    item->rewardImage = Picture("Icon", slot->transform, {0, 70}, {160, 160});
    item->rewardQuantityTxt = Label("Quantity", slot->transform, {0, -100}, {260, 120}, 34);
    item->rewardQuantityTxt->SetWordWrap(true);
    // The items are stored from left to right, so item 0 is the left slot. Each slot starts
    // hidden, which keeps unused ones from showing an empty icon.
    popup->rewardUIItems.emplace_back(item);
    slot->SetActive(false);
  }
  // The field is called _btnReplay, but the player sees it as Continue.
  popup->_btnReplay = MakeButton("BtnContinue", panel->transform, {0, -430}, {420, 140}, "Continue", kButton);
  return popup;
}

UIPopupLoseGame* BuildLosePopup(engine::Transform* canvas) {
  GameObject* panel = nullptr;
  auto* popup = PopupRoot<UIPopupLoseGame>(canvas, "PopupLose", {820, 640}, &panel);
  // The panel is 640 high, so 320 is its top edge and the badge stands half above it. Changing the
  // panel's height means moving the badge too.
  Picture("Badge", panel->transform, {0, 320}, {180, 180}, "minigame_lose_badge");
  Label("Title", panel->transform, {0, 160}, {700, 110}, 60, "Out of the running");
  Label("Text", panel->transform, {0, 40}, {700, 120}, 38, "No stars this time. Try again!");
  popup->btnBack = MakeButton("BtnBack", panel->transform, {0, -200}, {380, 140}, "Back", kButton);
  return popup;
}

UIPopupPause* BuildPausePopup(engine::Transform* canvas) {
  GameObject* panel = nullptr;
  auto* popup = PopupRoot<UIPopupPause>(canvas, "PopupPause", {820, 760}, &panel);
  Label("Title", panel->transform, {0, 270}, {700, 110}, 64, "Paused");
  popup->_btnContinue = MakeButton("BtnContinue", panel->transform, {0, 60}, {460, 140}, "Continue", kButton);
  popup->btnQuit = MakeButton("BtnQuit", panel->transform, {0, -140}, {460, 140}, "Quit", kButton);
  // The question has the same size and background as the panel and is added after the two buttons,
  // so it covers them completely while it is shown. It starts hidden, and the pop-up keeps it to
  // switch it on.
  GameObject* confirm = Child("ConfirmQuit", panel->transform, {0, 0}, {820, 760});
  AddPicture(confirm, "popup_background");
  Label("Question", confirm->transform, {0, 200}, {700, 160}, 46, "Quit the race?\nThe ticket is spent.");
  popup->_btnYes = MakeButton("BtnYes", confirm->transform, {-190, -180}, {320, 140}, "Quit", kButton);
  popup->_btnReturn = MakeButton("BtnReturn", confirm->transform, {190, -180}, {320, 140}, "Stay", kButton);
  popup->popupConfirmQuit = confirm;
  confirm->SetActive(false);
  return popup;
}

UIPopupBuyTicket* BuildBuyTicketPopup(engine::Transform* canvas) {
  GameObject* panel = nullptr;
  auto* popup = PopupRoot<UIPopupBuyTicket>(canvas, "PopupBuyTicket", {880, 1000}, &panel);
  Picture("Badge", panel->transform, {0, 535}, {150, 150}, "minigame_ticket_badge");
  Label("Title", panel->transform, {0, 405}, {760, 100}, 56, "Out of tickets");
  popup->dailyLimitWatchAdTxt = Label("DailyLimit", panel->transform, {0, 320}, {760, 70}, 38, "Daily Limit: 0/1");
  GameObject* tickets = Child("Tickets", panel->transform, {0, 245}, {400, 70});
  Label("Caption", tickets->transform, {-70, 0}, {200, 70}, 34, "Tickets:");
  Listener::MiniGameTicketChangeListener::Attach(*Label("Amount", tickets->transform, {100, 0}, {140, 70}, 38), true);

  // The ad offer and the shop offer below take the same box, so just one may be active at a time.
  // The pop-up starts with the ad offer.
  GameObject* adOffer = Child("AdOffer", panel->transform, {0, 40}, {760, 360});
  Label("Text", adOffer->transform, {0, 110}, {740, 120}, 38, "Watch an ad to race without a ticket.");
  GameObject* canWatch = Child("CanWatch", adOffer->transform, {0, -80}, {520, 150});
  popup->_btnUseTicket = MakeButton("BtnWatchAd", canWatch->transform, {0, 0}, {520, 150}, "Watch ad", kButton);
  popup->canWatchAdPanel = canWatch;
  // The loading text takes the same place as the watch button, and one replaces the other. The
  // button is the part that starts visible.
  popup->canNotWatchAdPanel = Label("Loading", adOffer->transform, {0, -80}, {520, 150}, 40, "Loading the ad...")
                                  ->gameObject;
  popup->canNotWatchAdPanel->SetActive(false);
  // The pop-up holds each offer as a list of objects to switch together, so a part added outside
  // this parent has to be put in the list as well.
  popup->listObjectsOfGetTicketByAd.emplace_back(adOffer);

  GameObject* shopOffer = Child("ShopOffer", panel->transform, {0, 40}, {760, 360});
  Label("Text", shopOffer->transform, {0, 110}, {740, 120}, 38, "No more ads today. Get tickets in the shop.");
  popup->_btnBuyTicket = MakeButton("BtnBuyTicket", shopOffer->transform, {0, -80}, {520, 150}, "Get tickets", kButton);
  popup->listObjectsOfBuyTicketByIAP.emplace_back(shopOffer);
  shopOffer->SetActive(false);

  // This button belongs to neither offer, so the player can decline whichever one is showing.
  popup->_btnNoThank = MakeButton("BtnNoThanks", panel->transform, {0, -380}, {420, 130}, "No thanks", kButton);
  popup->skipAdWindowController = BuildSkipAdWindow(panel->transform);
  return popup;
}

UIPopupNoti* BuildNoticePopup(engine::Transform* canvas) {
  GameObject* panel = nullptr;
  auto* popup = PopupRoot<UIPopupNoti>(canvas, "PopupNotice", {820, 560}, &panel);
  // The message is left empty for whoever shows the notice. It wraps within 740 units, and the 260
  // high box limits how many lines fit.
  popup->text = Label("Message", panel->transform, {0, 80}, {740, 260}, 42);
  popup->text->SetWordWrap(true);
  popup->_btnClose = MakeButton("BtnOk", panel->transform, {0, -180}, {320, 130}, "OK", kButton);
  // Both fields point to the one OK button, so a listener added through either of them runs on the
  // same press.
  popup->_btnNoti = popup->_btnClose;
  return popup;
}

// Builds and enters the five pop-ups shared by the games; the notice is not among them and has to
// be added separately. Each call appends without looking for existing entries, so call it once per
// frame object, or types and objects are doubled.
void AddCommonPopups(UIGameManager& frame, engine::Transform* canvas, int gameId) {
  frame._popupMappings.push_back({PopupType::POPUP_PAUSE, BuildPausePopup(canvas)});
  // The win and star reward pop-ups are given the game id; the other three are built the same for
  // each game.
  frame._popupMappings.push_back({PopupType::POPUP_WINGAME, BuildWinPopup(canvas, gameId)});
  frame._popupMappings.push_back({PopupType::POPUP_LOSEGAME, BuildLosePopup(canvas)});
  frame._popupMappings.push_back({PopupType::POPUP_BUYTICKET, BuildBuyTicketPopup(canvas)});
  frame._popupMappings.push_back({PopupType::POPUP_STAR_REWARDS, BuildStarRewards(canvas, gameId)});
}

}  // namespace MiniGame
