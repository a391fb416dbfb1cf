#include "hud/HudView.h"

#include <functional>
#include <string>
#include <utility>

#include "engine/Assets.h"
#include "engine/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "frame/Views/ViewBuilder.h"
#include "frame/Widgets/StateView.h"
#include "ui/Counters/ChangeListeners.h"
#include "frame/TutorialTargetRegistration.h"
#include "hud/PromoteButton.h"
#include "hud/RightMenuCheckers.h"
#include "hud/RightMenuItem.h"
#include "hud/ShipMenuView.h"

using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;
using namespace ViewBuilder;
using GameView::PromoteBar::PromoteHeart;

namespace {

// Canvas units, portrait. Every part is anchored to the edge it sits on, so
// wider or taller screens keep the edges filled and the middle free for the
// restaurant. Siblings never overlap; the labels fit inside their buttons.

constexpr float kMargin = 20.0f;
constexpr ButtonStyle kHudButton{.fontSize = 34.0f, .inset = {16.0f, 16.0f}};
// The menus' entries: an icon and a caption beside it.
constexpr ButtonStyle kHudEntry{.fontSize = 28.0f, .inset = {16.0f, 16.0f}};
// Numbers on the white counters read in dark ink.
constexpr TextStyle kCounterText{.color = engine::Color{0.12f, 0.31f, 0.42f, 1.0f}};
// Hearts in flight per state before the oldest are taken back, and the top
// of their flight over the pool (the button is 288 below it).
constexpr int kHeartsPerPool = 5;
constexpr float kHeartTopY = 240.0f;

// A red dot in the top-right corner of its button: state 0 nothing, 1 the dot.
StateView* RedDot(engine::Transform* button) {
  GameObject* go = Child("RedDot", button, {-4, -4}, {36, 36}, kTopRight, kTopRight);
  auto* state = go->AddComponent<StateView>();
  Stretch("Off", go->transform);
  Picture("On", go->transform, {0, 0}, {36, 36}, "red_dot");
  return state;
}

// Top: the player information (level), the shell and pearl counters, the settings.
void BuildTop(GameObject& root, ShipMenuView* view) {
  GameObject* up = Stretch("Up", root.transform);
  view->_upGo = up;

  GameObject* info = Child("PlayerInfo", up->transform, {kMargin, -kMargin}, {280, 110}, kTopLeft, kTopLeft);
  view->_playerInfoGroup = info;
  // The player's level on a counter's pill: a star, a caption and the number, which follows every level change.
  ButtonStyle pill = kHudButton;
  pill.sprite = "counter_background";
  engine::Button* level = MakeButton("BtnShipInfo", info->transform, {0, 0}, {280, 110}, std::string(), pill);
  OnClick(level, view, [view] { view->OnPressShowShipInfoBtn(); });
  Picture("Icon", level->transform, {-92, 0}, {76, 76}, "hud_level_star");
  Label("Caption", level->transform, {-2, 0}, {104, 80}, 34, "Level", kCounterText);
  Label("Amount", level->transform, {88, 0}, {72, 80}, 34, std::string(), kCounterText)
      ->gameObject->AddComponent<Listener::LevelChangeListener>();

  GameObject* shell = Child("Shell", up->transform, {320, -kMargin}, {250, 110}, kTopLeft, kTopLeft);
  view->shellRect = RectOf(shell);
  RegisterTutorialTarget(shell, "[tutorial-view] Shell counter");
  Picture("Background", shell->transform, {0, 0}, {250, 110}, "counter_background");
  Picture("Icon", shell->transform, {-80, 0}, {70, 70}, "shell_icon");
  Label("Amount", shell->transform, {35, 0}, {150, 80}, 34, std::string(), kCounterText)
      ->gameObject->AddComponent<Listener::ShellChangeListener>();

  GameObject* pearl = Child("Pearl", up->transform, {590, -kMargin}, {230, 110}, kTopLeft, kTopLeft);
  Picture("Background", pearl->transform, {0, 0}, {230, 110}, "counter_background");
  Picture("Icon", pearl->transform, {-70, 0}, {70, 70}, "pearl_icon");
  Label("Amount", pearl->transform, {35, 0}, {130, 80}, 34, std::string(), kCounterText)
      ->gameObject->AddComponent<Listener::PearlChangeListener>();

  engine::Button* settings = MakeButton("BtnSetting", up->transform, {-kMargin, -kMargin}, {110, 110}, std::string(),
                                        WithIcon(kHudButton, "hud_icon_settings"), kTopRight, kTopRight);
  OnPress(settings, view, [view](RectTransform* rect) { view->PressBtn_Setting(rect); });
}

// Left: the menu button and the sliding group of shops, games, wiki and travel.
void BuildLeft(GameObject& root, ShipMenuView* view) {
  GameObject* left = Stretch("Left", root.transform);
  view->_leftGo = left;
  engine::Button* menu = MakeButton("BtnLeftMenu", left->transform, {kMargin, -170}, {140, 140}, std::string(),
                                    WithIcon(kHudButton, "hud_icon_left_menu"), kTopLeft, kTopLeft);
  OnClick(menu, view, [view] { view->PressButton_LeftMenu(); });
  RegisterTutorialTarget(menu->gameObject, "[tutorial-view] [button] Open Left Menu");

  // 6 slots of 100 with 12 between them.
  GameObject* group = Child("MenuGroup", left->transform, {kMargin, -340}, {260, 660}, kTopLeft, kTopLeft);
  view->_menuGroupGo = group;
  auto entry = [group, view](const char* name, int slot, const char* caption, void (ShipMenuView::*handler)()) {
    // Each entry's icon is named after the button: "hud_icon_BtnRecipeShop".
    const std::string icon = std::string("hud_icon_") + name;
    engine::Button* button = MakeButton(name, group->transform, {0.0f, -static_cast<float>(slot) * 112.0f}, {260, 100},
                                        caption, WithIcon(kHudEntry, icon), kTopLeft, kTopLeft);
    OnClick(button, view, [view, handler] { (view->*handler)(); });
    return button;
  };
  // The two furniture shops share the first slot; one of them shows.
  engine::Button* restaurantShop =
      entry("BtnRestaurantFurniture", 0, "Furniture", &ShipMenuView::PressButton_RestaurantFurnitureShop);
  engine::Button* kitchenShop =
      entry("BtnKitchenFurniture", 0, "Kitchen", &ShipMenuView::PressButton_KitchenFurnitureShop);
  view->_gotoRestaurantFurnitureShopBtn = restaurantShop->gameObject;
  view->_gotoKitchenFurnitureShopBtn = kitchenShop->gameObject;
  kitchenShop->gameObject->SetActive(false);
  RegisterTutorialTarget(restaurantShop->gameObject, "[tutorial-view] [button] Restaurant Shop View");
  RegisterTutorialTarget(kitchenShop->gameObject, "[tutorial-view] [button] Kitchen Shop View");
  RegisterTutorialTarget(entry("BtnRecipeShop", 1, "Recipes", &ShipMenuView::PressButton_RecipeShop)->gameObject,
                         "[tutorial-view] [button] Recipe shop");
  entry("BtnMiniGames", 2, "Mini-games", &ShipMenuView::PressButton_MiniGames);
  entry("BtnGachapon", 3, "Gachapon", &ShipMenuView::PressButton_Gachapon);
  entry("BtnWiki", 4, "Wiki", &ShipMenuView::PressButton_Wiki);
  entry("BtnTravel", 5, "Travel", &ShipMenuView::PressButton_Travel);
}

struct RightEntry {
  const char* name;
  const char* caption;
  ViewId view;
  // The entry's own red dot.
  RightMenuItem* (*add)(GameObject* go);
};

template <class Item>
RightMenuItem* AddItem(GameObject* go) {
  return go->AddComponent<Item>();
}

// Right: the menu button with its summary dot, the sliding daily features
// (clipped, so a closed group draws nothing), and the promote bar.
void BuildRight(GameObject& root, ShipMenuView* view) {
  GameObject* right = Stretch("Right", root.transform);
  view->_rightGo = right;
  engine::Button* menu = MakeButton("BtnRightMenu", right->transform, {-kMargin, -170}, {140, 140}, std::string(),
                                    WithIcon(kHudButton, "hud_icon_right_menu"), kTopRight, kTopRight);
  OnClick(menu, view, [view] { view->PressButton_RightMenu(); });
  view->svRedDotSum = RedDot(menu->transform);

  // The group hangs from the mask's top by its bottom edge: at y -80 it is
  // above the mask, at y -767 it fills it; its lowest 80 units stay empty.
  GameObject* mask = Child("RightMenuMask", right->transform, {-kMargin, -330}, {260, 767}, kTopRight, kTopRight);
  mask->AddComponent<engine::RectMask2D>();
  GameObject* group =
      Child("RightMenuGroup", mask->transform, {0, ShipMenuView::RightMenuInitPosY}, {260, 767}, kTop, kBottom);
  view->_rightMenuGroupGo = RectOf(group);
  const RightEntry entries[] = {{"ItemMissions", "Missions", ViewId::MissionView, AddItem<MissionChecker>},
                                {"ItemDailyReward", "Daily", ViewId::DailySignReward, AddItem<DailySignInChecker>},
                                {"ItemGoldenShells", "Golden", ViewId::GoldenShellsView, AddItem<RightMenuItem>},
                                {"ItemPremiumShop", "Shop", ViewId::PremiumShop, AddItem<PremiumShopChecker>},
                                {"ItemGachapon", "Gachapon", ViewId::None, AddItem<GachaponChecker>}};
  float top = -15.0f;
  for (const RightEntry& entry : entries) {
    const std::string icon = std::string("hud_icon_") + entry.name;
    engine::Button* button = MakeButton(entry.name, group->transform, {0, top}, {240, 110}, entry.caption,
                                        WithIcon(kHudEntry, icon), kTop, kTop);
    // The dot exists before the entry wakes, so its first check can set it.
    StateView* dot = RedDot(button->transform);
    RightMenuItem* item = entry.add(button->gameObject);
    item->svRedDot = dot;
    item->shipMenuView = view;
    item->viewToShow = entry.view;
    button->onClick.AddListener(item, [item] { item->Press(); });
    view->itemsInRightMenu.emplace_back(item);
    top -= 122.0f;
  }
  // The gachapon entry loads its own scene.
  OnClick(view->itemsInRightMenu.back()->gameObject->GetComponent<engine::Button>(), view,
          [view] { view->PressButton_Gachapon(); });

  GameObject* promote =
      Child("PromoteButton", right->transform, {-kMargin, 40}, {620, 120}, kBottomRight, kBottomRight);
  auto* promoteButton = promote->AddComponent<GameView::PromoteBar::PromoteButton>();
  Picture("BarBackground", promote->transform, {0, 0}, {420, 60}, "promote_bar_background", kLeft, kLeft);
  auto* fill = Picture("BarFill", promote->transform, {0, 0}, {420, 60}, "promote_bar_fill", kLeft, kLeft);
  fill->type = engine::ImageType::Filled;
  fill->fillMethod = engine::FillMethod::Horizontal;
  fill->SetFillAmount(0.0f);
  promoteButton->_promoteBar = fill;
  engine::Button* press =
      MakeButton("BtnPromote", promote->transform, {0, 0}, {180, 110}, "Promote", kHudButton, kRight, kRight);
  promoteButton->_promoteBarBtn = press;
  RegisterTutorialTarget(press->gameObject, "[tutorial-view] [button] Promote");
  OnPress(press, promoteButton, [promoteButton](RectTransform* rect) { promoteButton->Press_PromoteBtn(rect); });
  // The hearts start at the button (y -288 below the pool) and rise above the bar.
  auto pool = [promote](const char* name, const char* prefab) {
    GameObject* go = Child(name, promote->transform, {-90, -PromoteHeart::YPosition}, {10, 10}, kRight, kCentre);
    auto* p = go->AddComponent<ObjectPool>();
    p->prefab = prefab;
    p->capacity = kHeartsPerPool;
    return p;
  };
  promoteButton->heartPool = pool("HeartPool", HudViewPrefabs::PromoteHeart);
  promoteButton->heartPoolDiva = pool("HeartPoolDiva", HudViewPrefabs::PromoteHeartDiva);
  promoteButton->heartPoolMain = promoteButton->heartPool;
  view->promoteButton = promoteButton;
}

// A heart of the promote bar: it rises from the button and fades out.
void BuildHeart(GameObject& root, const char* sprite) {
  auto* rect = Place(&root, {0, 0}, {56, 56});
  engine::Image* image = AddPicture(&root, sprite, false);
  auto* heart = root.AddComponent<PromoteHeart>();
  heart->thisRect = rect;
  heart->thisImage = image;
  heart->endPointY = kHeartTopY;
}

// The map controls sit outside the columns, which stay off-screen away from
// the restaurant: the world map's on the bottom right, the island's on the
// bottom left.
void BuildMaps(GameObject& root, ShipMenuView* view) {
  GameObject* map = Child("MapControls", root.transform, {-kMargin, 40}, {420, 130}, kBottomRight, kBottomRight);
  view->mapGo = map;
  engine::Button* recenter =
      MakeButton("BtnReCenter", map->transform, {0, 0}, {200, 130}, "Ship", WithIcon(kHudButton, "hud_icon_ship"), kRight, kRight);
  OnPress(recenter, view, [view](RectTransform* rect) { view->PressBtn_ReCenterMapToShip(rect); });
  engine::Button* refill =
      MakeButton("BtnRefill", map->transform, {0, 0}, {200, 130}, "Refill", WithIcon(kHudButton, "hud_icon_refill"), kLeft, kLeft);
  OnClick(refill, view, [view] { view->OnPressRefillBtn(); });
  map->SetActive(false);

  GameObject* mini = Child("MiniMap", root.transform, {kMargin, 40}, {420, 130}, kBottomLeft, kBottomLeft);
  view->miniMapGo = mini;
  engine::Button* worldMap =
      MakeButton("BtnWorldMap", mini->transform, {0, 0}, {200, 130}, "Map", WithIcon(kHudButton, "hud_icon_map"), kLeft, kLeft);
  OnPress(worldMap, view, [view](RectTransform* rect) { view->PressBtn_GoToWorldMap(rect); });
  engine::Button* back =
      MakeButton("BtnBackToRestaurant", mini->transform, {0, 0}, {200, 130}, "Back", WithIcon(kHudButton, "hud_icon_back"),
                 kRight, kRight);
  OnPress(back, view, [view](RectTransform* rect) { view->Press_BackToRestaurant(rect); });
  mini->SetActive(false);
}

void BuildShipMenu(GameObject& root) {
  StretchRect(RectOf(&root));
  // No picture on the root: taps between the HUD's parts reach the world.
  auto* view = AddView<ShipMenuView>(root);
  BuildTop(root, view);
  BuildLeft(root, view);
  BuildRight(root, view);
  BuildMaps(root, view);
}

}  // namespace

void RegisterHudView(Utilities::UI_Manager_System::ViewAssets& assets) {
  engine::Assets::RegisterPrefabWith<RectTransform>(HudViewPrefabs::ShipMenu, BuildShipMenu);
  engine::Assets::RegisterPrefabWith<RectTransform>(HudViewPrefabs::PromoteHeart,
                                                    [](GameObject& root) { BuildHeart(root, "heart"); });
  engine::Assets::RegisterPrefabWith<RectTransform>(HudViewPrefabs::PromoteHeartDiva,
                                                    [](GameObject& root) { BuildHeart(root, "heart_diva"); });
  assets.views.push_back({ViewId::ShipMenuView, HudViewPrefabs::ShipMenu});
}
