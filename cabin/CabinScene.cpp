// The "Cabin" scene. The world is in world units, one grid cell each: room 1
// spans x -4..4 and room 2 x 6..14, each with a floor grid of 8 x 5 cells
// below a wall grid of 8 x 4 cells; between them a wall with a door that
// stays shut (carved out of the walkable area) until room 2 is bought. The
// canvas is in canvas units on the 1080 x 1920 portrait reference, its
// parts never overlapping and every text fitting its box.
#include "cabin/CabinScene.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <string>
#include <utility>

#include "cabin/Bear.h"
#include "cabin/CabinApi.h"
#include "cabin/CabinContent.h"
#include "cabin/CabinGameManager.h"
#include "cabin/CabinServices.h"
#include "cabin/CabinViews.h"
#include "cabin/Cameras.h"
#include "cabin/Catalogue.h"
#include "cabin/Decoration.h"
#include "cabin/LoadingCabin.h"
#include "cabin/PlayerData.h"
#include "cabin/StaffParts.h"
#include "engine/Assets.h"
#include "engine/Layers.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/input/EventSystem.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "frame/Buttons/Clickable.h"
#include "frame/Scenes/LoadSceneUtil.h"
#include "frame/Views/ViewBuilder.h"
#include "frame/Widgets/StateView.h"
#include "minigames/MiniGameViews.h"
#include "minigames/ResultPopups.h"

namespace Cabin {

using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;
using namespace ViewBuilder;

namespace {

// Captions sit at 40 with the style's default inset; kSmall, used for the storage bar's 96 x 70
// arrow buttons, trims both the font and the inset so the glyph still fits.
constexpr ButtonStyle kButton{.fontSize = 40.0f};
constexpr ButtonStyle kSmall{.fontSize = 30.0f, .inset = {14.0f, 14.0f}};
constexpr engine::Color kGold{1.0f, 0.85f, 0.25f, 1.0f};
// The order here is the order of the state children that BuildStyles creates, and each name also
// completes a sprite name, so "scifi" with the kind "floor" gives cabin_floor_scifi. Adding or
// moving an entry shifts the state indices of both wall and floor styles.
constexpr const char* kThemes[] = {"basic", "scifi", "fruits", "spooky"};
// How long each frame of the roaming bear's walk and idle cycles shows.
constexpr float kBearFrameSeconds = 0.2f;

using MiniGame::FinishStates;
using MiniGame::StateObject;

// A state object anchored at a corner of its parent.
StateView* CornerStates(const char* name, engine::Transform* parent, Vector2 position, Vector2 size, Vector2 corner) {
  // The corner serves as both anchor and pivot, which makes the position an inset from that
  // corner: {40, -40} at the top left means 40 units in and 40 down.
  return Child(name, parent, position, size, corner, corner)->AddComponent<StateView>();
}

// ---------------------------------------------------------------- the world

engine::SpriteRenderer* Sprite(const std::string& name, engine::Transform* parent, Vector3 at, Vector2 size,
                               std::string sprite, int order, engine::Color color = {}) {
  // Draw order in the world rests on the numbers passed in here: room styles 0, dividing wall and
  // door 5, grid cells 50, bear shadow 390, furniture and bear 400, selection border 700, star
  // 800, room lock 900 and its buy sign 950. A new sprite has to pick its number with these in
  // mind.
  GameObject* go = GameObject::Create(name, parent);
  go->transform->SetLocalPosition(at);
  auto* renderer = go->AddComponent<engine::SpriteRenderer>();
  renderer->sprite = std::move(sprite);
  renderer->size = size;
  renderer->sortingOrder = order;
  renderer->color = color;
  return renderer;
}

// Builds one furniture piece; floor and wall items are both registered with this builder. The root
// stands at the lower left corner of a cell, which is why the picture, border and tap area are
// shifted by 0.5 to centre them on a one-cell piece. The picture and collider here are just the
// starting shape of a single cell.
void BuildItem(GameObject& root) {
  auto* item = root.AddComponent<DecorationObject>();
  item->_mainRenderer = Sprite("Picture", root.transform, {0.5f, 0.5f, 0}, {1, 1}, "", 400);
  engine::SpriteRenderer* border = Sprite("Border", root.transform, {0.5f, 0.5f, 0}, {1, 1}, "cabin_border", 700);
  // The border starts hidden, since its order of 700 would otherwise draw it over every piece at
  // order 400.
  border->gameObject->SetActive(false);
  item->_border = border;
  // The collider and the Clickable share one child object, so the tap area can be resized or
  // switched without touching the picture or the obstacle.
  GameObject* tap = GameObject::Create("TapArea", root.transform);
  tap->transform->SetLocalPosition({0.5f, 0.5f, 0});
  item->_tapCollider = tap->AddComponent<engine::BoxCollider2D>();
  item->_clickable = tap->AddComponent<HExtension::Clickable>();
  GameObject* mark = GameObject::Create("NavMark", root.transform);
  // The obstacle has its own child, and the item keeps that child's transform rather than the
  // component, so the blocked ground is handled apart from the picture. Unlike its siblings it
  // starts at the root's corner, not at the cell's centre.
  mark->AddComponent<engine::NavMeshObstacle2D>();
  item->_navigationModifier = mark->transform;
  GameObject* special = GameObject::Create("Special", root.transform);
  auto* star = special->AddComponent<StateView>();
  // The empty "None" child is the first state, the star the second. As everywhere in this scene,
  // FinishStates is called after the children exist, and their order of creation is the order of
  // the states.
  GameObject::Create("None", special->transform);
  Sprite("Star", special->transform, {0, 0.3f, 0}, {0.6f, 0.6f}, "cabin_star", 800, kGold);
  item->_specialStateView = FinishStates(star);
  item->_specialStartPos = special->transform;
}

// Makes the collider that stands for one decorable surface of a room. Its object sits at the
// area's lower left corner, so the box is offset by half its size: a floor of 8 x 5 at (-4, -3.5)
// gets offset (4, 2.5) and covers x -4..4 and y -3.5..1.5.
DecorableGroupObject* BuildArea(const char* name, engine::Transform* parent, const CabinLayout::Area& area, int roomIdx,
                                DecorMask mask) {
  GameObject* go = GameObject::Create(name, parent);
  // This layer keeps the big area boxes apart from furniture and buttons: BuildCabinScene takes it
  // out of the camera's event mask and the bear's tap mask, and hands it alone to the manager. On
  // another layer the box would lie in the way of taps meant for items.
  go->layer = kCabinAreaLayer;
  go->transform->SetPosition({area.x, area.y, 0});
  // Wall areas carry the director's invalid tag, floors do not, so the director can tell a wall
  // from ground the bear may be sent to.
  if (mask == DecorMask::Wall) go->tag = Cabin_ActionToDirectBear::TAG_INVALID;
  auto* box = go->AddComponent<engine::BoxCollider2D>();
  box->size = {static_cast<float>(area.w), static_cast<float>(area.h)};
  box->offset = {static_cast<float>(area.w) * 0.5f, static_cast<float>(area.h) * 0.5f};
  auto* group = go->AddComponent<DecorableGroupObject>();
  group->roomIdx = roomIdx;
  group->_decorMask = mask;
  return group;
}

// Stacks one full-size sprite for each theme at the centre of the area and makes them the states
// of one StateView, so changing the wallpaper or floor is a change of state rather than of sprite.
StateView* BuildStyles(const char* name, engine::Transform* parent, const CabinLayout::Area& area, const char* kind) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform->SetPosition({area.x + static_cast<float>(area.w) * 0.5f, area.y + static_cast<float>(area.h) * 0.5f, 0});
  auto* state = go->AddComponent<StateView>();
  for (const char* theme : kThemes) {
    Sprite(theme, go->transform, {0, 0, 0}, {static_cast<float>(area.w), static_cast<float>(area.h)},
           fmt::format("cabin_{}_{}", kind, theme), 0);
  }
  return FinishStates(state);
}

// Lays one translucent cell sprite on each square of the floor and the wall, 8 x 5 + 8 x 4 = 72
// for a room of the usual size. The 0.5 moves each sprite to the middle of its square, and the
// size of 0.92 leaves a gap of 0.08 as the grid line.
GameObject* BuildGrid(const std::string& name, engine::Transform* parent, const CabinLayout::Room& room) {
  GameObject* grid = GameObject::Create(name, parent);
  for (const CabinLayout::Area* area : {&room.floor, &room.wall}) {
    for (int y = 0; y < area->h; ++y) {
      for (int x = 0; x < area->w; ++x) {
        Sprite("Cell", grid->transform, {area->x + static_cast<float>(x) + 0.5f, area->y + static_cast<float>(y) + 0.5f, 0},
               {0.92f, 0.92f}, "cabin_grid_cell", 50, {0.35f, 0.6f, 1.0f, 0.35f});
      }
    }
  }
  // The grid is hidden by itself as well as sitting under the "Editor" state, so both have to be
  // on before it shows. That lets the grid of one room appear without the other's.
  grid->SetActive(false);
  return grid;
}

// The floors of both rooms and the doorway between them, as one outline.
engine::NavArea WalkableArea(const CabinLayout& layout) {
  engine::NavArea area;
  // With a single room the outline is just its floor rectangle; with none the loop does not run
  // and the outline stays empty.
  if (layout.rooms.size() < 2) {
    for (const CabinLayout::Room& room : layout.rooms) {
      const auto& f = room.floor;
      area.outline = {{f.x, f.y}, {f.x + f.w, f.y}, {f.x + f.w, f.y + f.h}, {f.x, f.y + f.h}};
    }
    return area;
  }
  const auto& a = layout.rooms[0].floor;
  const auto& b = layout.rooms[1].floor;
  const auto& d = layout.door;
  // Eight corners, counterclockwise from the lower left. With floors at x -4..4 and 6..14 and y
  // -3.5..1.5 the path runs (-4, -3.5), (14, -3.5), (14, 1.5), (6, 1.5), down to the door's top at
  // x 6, across to x 4, up to (4, 1.5) and back to (-4, 1.5). This relies on room 1 being on the
  // left and on the door standing on the floors' lower edge, as the passage starts there and takes
  // just its top from the door.
  area.outline = {{a.x, a.y},
                  {b.x + static_cast<float>(b.w), b.y},
                  {b.x + static_cast<float>(b.w), b.y + static_cast<float>(b.h)},
                  {b.x, b.y + static_cast<float>(b.h)},
                  {b.x, d.y + d.h},
                  {a.x + static_cast<float>(a.w), d.y + d.h},
                  {a.x + static_cast<float>(a.w), a.y + static_cast<float>(a.h)},
                  {a.x, a.y + static_cast<float>(a.h)}};
  return area;
}

// Builds one costume of the bear with its own animation: two idle frames and four walking ones, a
// cycle of 0.4 and 0.8 seconds at 0.2 a frame. The role is part of each sprite name, so a new role
// needs six sprites named in the same pattern.
AccessoriesSkin* BuildSkin(const char* role, engine::Transform* bear) {
  GameObject* go = GameObject::Create(fmt::format("Skin {}", role), bear);
  auto* skin = go->AddComponent<AccessoriesSkin>();
  auto* anim = go->AddComponent<Staff_AutoAnim>();
  anim->spriteRenderer =
      Sprite("Look", go->transform, {0, 0.7f, 0}, {1.0f, 1.4f}, fmt::format("bear_{}_idle_0", role), 400);
  anim->frameTime = kBearFrameSeconds;
  for (int i = 0; i < 2; ++i) anim->idleSpriteList.push_back(fmt::format("bear_{}_idle_{}", role, i));
  for (int i = 0; i < 4; ++i) anim->walkingSpriteList.push_back(fmt::format("bear_{}_walk_{}", role, i));
  skin->anim = anim;
  // Each costume starts hidden, so until one of the six is switched on the bear is no more than
  // its shadow.
  go->SetActive(false);
  return skin;
}

// Builds the bear and, as a separate object, the director that steers it. The two hold pointers to
// each other and so have to live and go together. The director is what the caller gets, since the
// manager talks to the bear through it.
Cabin_ActionToDirectBear* BuildBear(const CabinLayout& layout, int tapMask) {
  GameObject* bearGo = GameObject::Create("Bear");
  AddTutorialTarget(bearGo, CABIN_BEAR);
  bearGo->transform->SetPosition({layout.bearStart.x, layout.bearStart.y, 0});
  auto* bear = bearGo->AddComponent<Cabin_BearNavigation>();
  auto* agent = bearGo->AddComponent<engine::NavMeshAgent>();
  agent->speed = layout.bearSpeed;
  // The same radius goes to the navigation surface in BuildCabinScene. If the two differed, the
  // baked floor would keep a different distance from walls and furniture than the agent expects.
  agent->radius = layout.bearRadius;
  agent->stoppingDistance = 0.05f;
  bear->agent = agent;
  // The field named bearSprite holds the shadow; the bear's visible body is in the skins. Order
  // 390 keeps the shadow just below them at 400.
  bear->bearSprite = Sprite("Shadow", bearGo->transform, {0, 0, 0}, {0.9f, 0.25f}, "bear_shadow", 390,
                            {0, 0, 0, 0.3f});
  bear->_chefSkin = BuildSkin(Cabin_BearNavigation::ChefRole, bearGo->transform);
  bear->_sweeperSkin = BuildSkin(Cabin_BearNavigation::SweeperRole, bearGo->transform);
  bear->_cashierSkin = BuildSkin(Cabin_BearNavigation::CashierRole, bearGo->transform);
  bear->_influencerSkin = BuildSkin(Cabin_BearNavigation::InfluencerRole, bearGo->transform);
  bear->_serverSkin = BuildSkin(Cabin_BearNavigation::ServerRole, bearGo->transform);
  bear->_sailorSkin = BuildSkin(Cabin_BearNavigation::SailorRole, bearGo->transform);

  GameObject* directorGo = GameObject::Create("BearDirector");
  auto* director = directorGo->AddComponent<Cabin_ActionToDirectBear>();
  director->bearNavigation = bear;
  director->PointsGroup = layout.groups;
  director->_useTapMove = layout.useTapMove;
  director->tapRayMask = tapMask;
  bear->director = director;
  return director;
}

// ---------------------------------------------------------------- the canvas

UIShopTabView* Tab(engine::Transform* parent, TabType type, const char* caption, Vector2 position, Vector2 size) {
  // A tab is two layers: a state with the off and on pictures below, and a button of the same size
  // above that carries the caption and takes the tap. The state is created first so that the
  // caption draws over it.
  GameObject* go = Child(fmt::format("Tab {}", caption).c_str(), parent, position, size);
  auto* tab = go->AddComponent<UIShopTabView>();
  tab->_tabType = type;
  StateView* state = StateObject("State", go->transform, {0, 0}, size);
  AddPicture(Stretch("Off", state->transform), "cabin_tab", false);
  AddPicture(Stretch("On", state->transform), "cabin_tab_selected", false);
  tab->_tabState = FinishStates(state);
  tab->_btnTab = MakeButton("BtnTab", go->transform, {0, 0}, size, caption, {.fontSize = 30.0f, .inset = {10, 10},
                                                                             .sprite = ""});
  // The button's own image is made fully transparent so the off or on picture shows through while
  // the image stays in place as the button's target. The cast holds as long as MakeButton gives
  // the button an Image as its target graphic.
  static_cast<engine::Image*>(tab->_btnTab->targetGraphic.get())->SetColor({1, 1, 1, 0});
  return tab;
}

// Builds the screen controls as three independent state groups, so the view changes mode by
// picking states rather than by toggling buttons. Across the 1080 units, margin 40, left group
// 300, right group 640 and margin 40 leave a gap of 60 between the groups.
UIGameView* BuildGameView(engine::Transform* canvas) {
  GameObject* root = Stretch("CabinView", canvas);
  auto* view = root->AddComponent<UIGameView>();

  StateView* left = CornerStates("LeftTop", root->transform, {40, -40}, {300, 130}, kTopLeft);
  GameObject* back = Stretch("Back", left->transform);
  view->_btnBackToRestaurant = MakeButton("BtnBack", back->transform, {0, 0}, {300, 130}, "Back", kButton);
  GameObject* exit = Stretch("Exit", left->transform);
  view->_btnExitEditorMode = MakeButton("BtnDone", exit->transform, {0, 0}, {300, 130}, "Done", kButton);
  view->_restaurantAndExitState = FinishStates(left);
  AddTutorialTarget(left->gameObject, CABIN_BUTTON_PANEL_LEFT_V2);
  AddTutorialTarget(view->_btnExitEditorMode->gameObject, CABIN_BUTTON_EXIT_EDIT_MODE);

  StateView* actions = CornerStates("Actions", root->transform, {-40, -40}, {640, 130}, kTopRight);
  GameObject* normal = Stretch("Normal", actions->transform);
  // Two buttons of 300 at -165 and 165 span -315..315 with 30 between them, which fits the group's
  // 640. The selection row below uses the same pair of positions.
  view->_btnFurnitureShop = MakeButton("BtnShop", normal->transform, {-165, 0}, {300, 130}, "Shop", kButton);
  view->_btnStorage = MakeButton("BtnStorage", normal->transform, {165, 0}, {300, 130}, "Storage", kButton);
  AddTutorialTarget(view->_btnFurnitureShop->gameObject, CABIN_BUTTON_FURNITURE);
  AddTutorialTarget(view->_btnStorage->gameObject, CABIN_OPEN_STORAGE);
  GameObject* editing = Stretch("Editor", actions->transform);
  // The editor state has its own storage button at the very place of the normal one, because a
  // state shows its own children; both buttons need their handlers wired.
  view->_btnStorageInEditorMode = MakeButton("BtnStorageEdit", editing->transform, {165, 0}, {300, 130}, "Storage", kButton);
  GameObject* unavailable = Stretch("NotLoaded", actions->transform);
  Label("Text", unavailable->transform, {0, 0}, {640, 130}, 32, "The cabin could not be loaded.");
  view->_storeAndInventoryState = FinishStates(actions);

  // The group above ends at 40 + 130 = 170 from the top, so starting at 200 leaves 30 between the
  // rows.
  StateView* selection = CornerStates("Selection", root->transform, {-40, -200}, {640, 130}, kTopRight);
  // An empty first state, so that nothing needs to show when the selection row is not in use.
  Stretch("None", selection->transform);
  GameObject* selected = Stretch("Selected", selection->transform);
  view->_btnRotation = MakeButton("BtnRotate", selected->transform, {-165, 0}, {300, 130}, "Rotate", kButton);
  view->_btnDelete = MakeButton("BtnStore", selected->transform, {165, 0}, {300, 130}, "Store", kButton);
  AddTutorialTarget(view->_btnRotation->gameObject, CABIN_BUTTON_ROTATION);
  AddTutorialTarget(view->_btnDelete->gameObject, CABIN_BUTTON_DELETE);
  GameObject* hint = Stretch("Hint", selection->transform);
  Label("Text", hint->transform, {0, 0}, {640, 130}, 32, "Tap a piece of furniture to move it.");
  view->_rotateAndDeleteState = FinishStates(selection);
  // The view is built inactive; the frame it is registered with in BuildCabinScene decides when it
  // shows.
  root->SetActive(false);
  return view;
}

// Fills a prefab root that the caller has already made, hence Place rather than Child. At 170 x
// 170 the slot fits the 190-high item row of the storage bar.
void BuildStorageButton(GameObject& root) {
  Place(&root, {0, 0}, {170, 170});
  auto* button = root.AddComponent<DragDropButton>();
  AddPicture(&root, "cabin_storage_slot", true);
  button->_imgIcon = Picture("Icon", root.transform, {0, -10}, {130, 130});
  GameObject* badge = Child("Badge", root.transform, {-8, -8}, {76, 44}, kTopRight, kTopRight);
  AddPicture(badge, "cabin_count_badge", false);
  button->_tmpQuatity = Label("Count", badge->transform, {0, 0}, {72, 40}, 26, "0");
}

// Builds the storage bar, hung from the bottom edge of the screen, with a scrolling row of slots
// and a row of theme tabs. The slots themselves are not built here: the popup gets the empty
// content object and fills it from the button prefab registered in RegisterCabinScene.
UIPopupStorage* BuildStorage(engine::Transform* canvas, CabinSceneAssets& assets) {
  GameObject* root = Stretch("PopupStorage", canvas);
  auto* popup = root->AddComponent<UIPopupStorage>();
  auto* group = root->AddComponent<engine::CanvasGroup>();
  // It starts transparent and lets the pointer through, so that becoming active alone does not
  // block the room behind it before the popup has faded in.
  group->alpha = 0.0f;
  group->blocksRaycasts = false;
  popup->canvasGroup = group;
  popup->_playerData = assets.player;
  // Plain pointers into the shared assets. The CabinSceneAssets component on the manager's object
  // owns them and has to outlive the popup's use of them.
  popup->_imgAsset = assets.images.get();
  popup->_infoAsset = assets.info.get();
  // The holder has no height and sits on the bottom edge, which makes the bar's y a distance from
  // the bottom of the screen whatever the canvas height.
  GameObject* holder = Child("BarHolder", root->transform, {0, 0}, {1080, 0}, kBottom, kBottom);
  popup->content = holder->transform;
  GameObject* bar = Child("ToolBar", holder->transform, {0, UIPopupStorage::POS_Y_OPEN_POPUP}, {1080, 320});
  popup->_toolBarContent = bar->transform;
  StateView* look = StateObject("Background", bar->transform, {0, 0}, {1080, 320});
  AddPicture(Stretch("Open", look->transform), "cabin_storage_bar", true);
  AddPicture(Stretch("Minimised", look->transform), "cabin_storage_bar_minimised", true);
  popup->backgroundState = FinishStates(look);
  // The items along the top, the tabs along the bottom: the minimised bar
  // (175 lower) still shows every item whole, its tabs below the screen.
  GameObject* tabs = Child("Tabs", bar->transform, {0, 0}, {1060, 80}, kBottom, kBottom);
  const std::pair<TabType, const char*> kTabs[] = {{TabType::ALL, "All"},         {TabType::BASIC, "Wooden"},
                                                   {TabType::FRUITS, "Fruits"},   {TabType::SCI_FI, "SciFi"},
                                                   {TabType::SPOOKY, "Spooky"},   {TabType::SPECIAL, "Special"}};
  // Centres run from -445 to 445 in steps of 178. Tabs of 168 leave gaps of 10 and end at 529,
  // just inside the row's half width of 530, so a seventh tab needs new sizes. The count must
  // match the table above.
  for (int i = 0; i < 6; ++i) {
    popup->_btnTab.emplace_back(Tab(tabs->transform, kTabs[i].first, kTabs[i].second,
                                    {-445.0f + 178.0f * static_cast<float>(i), 0}, {168, 76}));
  }
  AddTutorialTarget(tabs, CABIN_STORAGE_ALL_THEMES);
  popup->_tabsRow = tabs;
  GameObject* scroll = Child("Items", bar->transform, {0, -10}, {1040, 190}, kTop, kTop);
  auto* rect = scroll->AddComponent<engine::ScrollRect>();
  rect->horizontal = true;
  rect->vertical = false;
  rect->movementType = engine::ScrollRect::MovementType::Clamped;
  GameObject* viewport = Stretch("Viewport", scroll->transform);
  viewport->AddComponent<engine::RectMask2D>();
  // An invisible picture over the whole viewport, so that a drag beginning in the 14-unit gap
  // between two slots also has something to land on.
  AddPicture(viewport, "", true)->SetColor({0, 0, 0, 0});
  // Anchored and pivoted on the left, so the row grows to the right as slots are added and its
  // first slot stays at the left end.
  GameObject* content = Child("Content", viewport->transform, {0, 0}, {1040, 190}, kLeft, kLeft);
  auto* row = content->AddComponent<engine::HorizontalLayoutGroup>();
  row->spacing = 14;
  rect->viewport = RectOf(viewport);
  rect->content = RectOf(content);
  popup->scrollRect = rect;
  popup->contentScroll = content->transform;
  // Just above the bar's top right corner, riding with it.
  GameObject* slide = Child("Slide", bar->transform, {-20, 6}, {200, 70}, kTopRight, kBottomRight);
  popup->_btnShow = MakeButton("BtnShow", slide->transform, {-52, 0}, {96, 70}, "\u25B2", kSmall);
  AddTutorialTarget(popup->_btnShow->gameObject, CABIN_BUTTON_STORAGE_SHOW);
  popup->_btnHide = MakeButton("BtnHide", slide->transform, {52, 0}, {96, 70}, "\u25BC", kSmall);
  root->SetActive(false);
  return popup;
}

// Builds the shop in layers from back to front: a background that closes it, the tabs, the page of
// tiles with its arrows, the item details, and the purchase notice. Later children draw over
// earlier ones, so the order of these blocks matters.
UIShopView* BuildShop(engine::Transform* canvas, CabinSceneAssets& assets, int tilesPerPage) {
  GameObject* panel = nullptr;
  auto* shop = MiniGame::BuildPopupRoot<UIShopView>(canvas, "PopupShop", {1000, 1560}, &panel);
  shop->imageAsset = assets.images.get();
  shop->itemInfoAsset = assets.info.get();
  shop->playerDataAsset = assets.player;
  shop->_data = assets.shop.get();
  // The popup's root becomes a button of its own, which makes a tap outside the panel close the
  // shop. It uses the Image already on the root as its target, so BuildPopupRoot has to have put
  // one there.
  shop->_btnCloseBackground = shop->gameObject->AddComponent<engine::Button>();
  shop->_btnCloseBackground->targetGraphic = shop->gameObject->GetComponent<engine::Image>();
  Label("Title", panel->transform, {0, 700}, {700, 90}, 54, "Cabin shop");
  shop->_btnClose = MakeButton("BtnClose", panel->transform, {-30, -30}, {120, 110}, "X", kButton, kTopRight, kTopRight);
  AddTutorialTarget(shop->_btnClose->gameObject, CABIN_BUTTON_SHOP_CLOSE);
  GameObject* tabs = Child("Tabs", panel->transform, {0, 580}, {940, 90});
  const std::pair<TabType, const char*> kTabs[] = {
      {TabType::BASIC, "Wooden"}, {TabType::FRUITS, "Fruits"}, {TabType::SCI_FI, "SciFi"}, {TabType::SPOOKY, "Spooky"}};
  // Centres at -354, -118, 118 and 354; tabs of 224 leave gaps of 12 and end at 466, inside the
  // row's half width of 470.
  for (int i = 0; i < 4; ++i) {
    shop->_btnTab.emplace_back(Tab(tabs->transform, kTabs[i].first, kTabs[i].second,
                                   {-354.0f + 236.0f * static_cast<float>(i), 0}, {224, 86}));
  }
  AddTutorialTarget(tabs, CABIN_SHOP_ALL_THEMES);
  // Tiles in rows of three; the page arrows at the panel's sides, clear of them.
  GameObject* grid = Child("Tiles", panel->transform, {0, 40}, {790, 980});
  const int columns = 3;
  // The remainder picks the column and the whole-number division the row: with i = 4 that is
  // column 1 and row 1, so x = 0 and y = -245. Two rows of 470 at 245 and -245 span 960 of the
  // grid's 980, so the box is sized for pages of up to six tiles.
  for (int i = 0; i < tilesPerPage; ++i) {
    const float x = -265.0f + 265.0f * static_cast<float>(i % columns);
    const float y = 245.0f - 490.0f * static_cast<float>(i / columns);
    GameObject* tileGo = Child(fmt::format("Item {}", i + 1).c_str(), grid->transform, {x, y}, {250, 470});
    auto* tile = tileGo->AddComponent<UIShopItemView>();
    tile->itemImageAsset = assets.images.get();
    // The button comes first and covers the tile, so the icon, name and price that follow are
    // drawn over it.
    tile->_btnItem = MakeButton("BtnItem", tileGo->transform, {0, 0}, {250, 470}, "", {.sprite = "cabin_shop_tile"});
    tile->_img = Picture("Icon", tileGo->transform, {0, 80}, {200, 200});
    tile->_tmpName = Label("Name", tileGo->transform, {0, -90}, {236, 110}, 30);
    tile->_tmpName->SetWordWrap(true);
    tile->_tmpPrice = Label("Price", tileGo->transform, {0, -185}, {236, 60}, 34, "", {.color = kGold});
    tile->_tmpPrice->SetRichText(true);
    shop->_itemViews.emplace_back(tile);
  }
  // The arrows cover 407..487 on each side: clear of the tiles' box, which ends at 395, and inside
  // the panel's edge at 500.
  shop->_btnLeft = MakeButton("BtnLeft", panel->transform, {-447, 40}, {80, 160}, "<", kButton);
  shop->_btnRight = MakeButton("BtnRight", panel->transform, {447, 40}, {80, 160}, ">", kButton);

  // Two levels on purpose: the outer object stays active and is the handle for the details as a
  // whole, while the inner panel is what is shown and hidden. Being created after the tiles and
  // arrows, the panel covers them when open.
  GameObject* info = Child("Info", panel->transform, {0, 0}, {900, 1180});
  shop->contentInfo = info->transform;
  GameObject* main = Stretch("InfoMain", info->transform);
  AddPicture(main, "cabin_info_panel", true);
  shop->contentMainInfo = main;
  shop->_imgInfo = Picture("Icon", main->transform, {0, 330}, {360, 360});
  shop->_tmpItemName = Label("Name", main->transform, {0, 100}, {820, 80}, 48);
  shop->_tmpItemDescription = Label("Description", main->transform, {0, -20}, {820, 140}, 34);
  shop->_tmpItemDescription->SetWordWrap(true);
  Label("PriceCaption", main->transform, {-200, -120}, {380, 50}, 30, "Price");
  shop->_tmpShell = Label("Price", main->transform, {-200, -180}, {380, 70}, 42, "", {.color = kGold});
  shop->_tmpShell->SetRichText(true);
  Label("OwnedCaption", main->transform, {200, -120}, {380, 50}, 30, "Owned");
  shop->_tmpQuatity = Label("Owned", main->transform, {200, -180}, {380, 70}, 42);
  shop->_btnBuy = MakeButton("BtnBuy", main->transform, {-200, -420}, {340, 140}, "Buy", kButton);
  shop->_btnInfoClose = MakeButton("BtnInfoClose", main->transform, {200, -420}, {340, 140}, "Close", kButton);
  AddTutorialTarget(shop->_btnBuy->gameObject, CABIN_BUTTON_SHOP_BUY);
  AddTutorialTarget(main, CABIN_SHOP_INFO);
  main->SetActive(false);

  // Below the info panel, rising 120 units at most.
  GameObject* start = Child("NoticeStart", panel->transform, {0, -720}, {10, 10});
  shop->_trStartPurchange = start->transform;
  GameObject* notice = Child("PurchaseNotice", panel->transform, {0, -720}, {800, 90});
  Label("Text", notice->transform, {0, 0}, {800, 90}, 40, "Bought! It waits in your storage.", {.color = kGold});
  shop->goTextPurchange = notice->AddComponent<engine::CanvasGroup>();
  // Hidden by transparency rather than switched off, and it lets the pointer through, so it never
  // takes a tap from what lies beneath.
  shop->goTextPurchange->alpha = 0.0f;
  shop->goTextPurchange->blocksRaycasts = false;
  return shop;
}

UIPopupBuyRoom* BuildBuyRoom(engine::Transform* canvas) {
  GameObject* panel = nullptr;
  auto* popup = MiniGame::BuildPopupRoot<UIPopupBuyRoom>(canvas, "PopupBuyRoom", {860, 640}, &panel);
  // The price below is fixed text, not read from the layout or the content, so it has to be
  // changed by hand whenever the room's price does. Rich text is needed for the shell sprite tag
  // in it.
  Label("Title", panel->transform, {0, 220}, {780, 90}, 50, "Open the second room?");
  Label("Price", panel->transform, {0, 70}, {780, 110}, 56, "150,000 <sprite name=\"shell\">", {.color = kGold})
      ->SetRichText(true);
  popup->_btnYes = MakeButton("BtnYes", panel->transform, {-190, -200}, {320, 130}, "Buy", kButton);
  popup->_btnClose = MakeButton("BtnNo", panel->transform, {190, -200}, {320, 130}, "Not now", kButton);
  return popup;
}

// Shows a special item as a large picture. The picture is left without a sprite here; the popup
// gets the image asset to look one up. The picture ends at -330 and the button begins at -375, so
// they stay 45 apart.
UIPopupShowSpecialItem* BuildPostcard(engine::Transform* canvas, const CabinItemsImageAsset* images) {
  GameObject* panel = nullptr;
  auto* popup = MiniGame::BuildPopupRoot<UIPopupShowSpecialItem>(canvas, "PopupPostcard", {860, 1100}, &panel);
  popup->_cabinItemsImageAsset = images;
  popup->_imgItem = Picture("Postcard", panel->transform, {0, 80}, {740, 820});
  popup->_btnClose = MakeButton("BtnOk", panel->transform, {0, -440}, {320, 130}, "Lovely!", kButton);
  return popup;
}

// Adapts BuildCabinScene to the signature that RegisterScene expects; the scene argument is not
// needed because objects are created without naming a scene.
void BuildScene(engine::Scene&) { BuildCabinScene(); }

}  // namespace

// ---------------------------------------------------------------- the scene

void BuildCabinScene() {
  // Builds the whole scene from the layout data. The order follows the dependencies: the shared
  // assets come first because the manager and pop-ups point into them, then the camera, which the
  // manager refers to, then rooms, navigation, bear and finally the canvas.
  const CabinLayout& layout = CabinLayout::Shipped();
  engine::LayerMask::SetLayerName(kCabinAreaLayer, kCabinAreaLayerName);
  const int areaMask = 1 << kCabinAreaLayer;

  GameObject* holder = GameObject::Create("CabinManager");
  // This component holds the shared pointers that own the scene's data. Everything that takes a
  // .get() below borrows from it, so it has to stay on the manager's object as long as the scene
  // lives.
  auto* assets = holder->AddComponent<CabinSceneAssets>();
  const CabinContent& content = CabinContent::Shipped();
  // The scene works on its own copies of the shipped content. The item info copy alone is not
  // const, while images and shop data cannot be changed through these pointers.
  assets->info = std::make_shared<CabinItemInfoAsset>(content.info);
  assets->images = std::make_shared<const CabinItemsImageAsset>(content.images);
  assets->shop = std::make_shared<const UIShopData>(content.shop);
  assets->player = std::make_shared<PlayerDataAsset>();
  assets->player->infoAsset = assets->info.get();

  GameObject* cameraGo = GameObject::Create("Main Camera");
  cameraGo->tag = "MainCamera";
  // The view starts on the first room, or at x 0 when the layout lists no camera positions. The z
  // of -10 stands the camera back from the world, which lies at z 0.
  cameraGo->transform->SetPosition({layout.roomX.empty() ? 0.0f : layout.roomX.front(), layout.cameraY, -10});
  auto* camera = cameraGo->AddComponent<engine::Camera>();
  camera->orthographicSize = layout.cameraSize;
  // Item tap areas and the buy button take the pointer; the grids do not.
  cameraGo->AddComponent<engine::PhysicsRaycaster2D>()->eventMask = ~areaMask;
  auto* pan = cameraGo->AddComponent<CameraHorizontalController>();
  pan->camera = camera;
  pan->DRAG_SPEED = layout.dragSpeed;
  pan->DRAG_SMOOTH = layout.dragSmooth;
  // Each camera stop shares the same y and z, so panning between them moves the view sideways and
  // nothing else.
  pan->pointMin = {layout.minX, layout.cameraY, -10};
  pan->pointMax = {layout.maxX, layout.cameraY, -10};
  pan->pointBetweenRooms = {layout.dividerX, layout.cameraY, -10};
  for (float x : layout.roomX) pan->roomPivots.push_back({x, layout.cameraY, -10});

  GameObject* world = GameObject::Create("CabinWorld");
  GameObject* items = GameObject::Create("Items", world->transform);
  GameObject* editorLook = GameObject::Create("EditorLook", world->transform);
  auto* editorState = editorLook->AddComponent<StateView>();
  GameObject::Create("Normal", editorLook->transform);
  // The room loop below adds its grids under this object, which is why FinishStates for the editor
  // look waits until the loop is done.
  GameObject* editorGrids = GameObject::Create("Editor", editorLook->transform);

  auto* manager = holder->AddComponent<CabinGameManager>();
  auto* mapping = holder->AddComponent<ApiMapping>();
  mapping->_playerDataAsset = assets->player;
  mapping->_infoAsset = assets->info.get();
  manager->_itemImgAsset = assets->images.get();
  manager->_itemInfoAssset = assets->info.get();
  manager->_playerData = assets->player;
  // These are keys of prefabs, not objects; RegisterCabinScene must have run before the manager
  // creates an item from them.
  manager->_prefabFloor = CabinPrefabs::FloorItem;
  manager->_prefabWall = CabinPrefabs::WallItem;
  manager->_itemParent = items->transform;
  // The area layer alone, the exact opposite of the camera's event mask: the manager's own queries
  // find floors and walls, while pointer events find items and buttons.
  manager->LayerMask = areaMask;
  manager->cameraController = pan;

  for (std::size_t i = 0; i < layout.rooms.size(); ++i) {
    const CabinLayout::Room& r = layout.rooms[i];
    // Rooms are numbered from 1 for the game data and the object names, while the lists stay
    // indexed from 0.
    const int number = static_cast<int>(i) + 1;
    GameObject* roomGo = GameObject::Create(fmt::format("Room {}", number), world->transform);
    RoomInfo room;
    room.roomIdx = number;
    room._wallpaperStyleState = BuildStyles("WallStyle", roomGo->transform, r.wall, "wallpaper");
    room._floorStyleState = BuildStyles("FloorStyle", roomGo->transform, r.floor, "floor");
    room.groupWallLv = BuildArea("WallArea", roomGo->transform, r.wall, number, DecorMask::Wall);
    room.groupFloorLv = BuildArea("FloorArea", roomGo->transform, r.floor, number, DecorMask::Floor);
    // No room is owned until the server says so.
    room.groupWallLv->gameObject->SetActive(false);
    room.groupFloorLv->gameObject->SetActive(false);
    room.gridRooms = BuildGrid(fmt::format("Grid Room {}", number), editorGrids->transform, r);
    // The list gets a copy of the room, so each field has to be filled before this line.
    manager->_rooms.rooms.push_back(room);
    if (i == 0) {
      // The first room has no lock, but an empty entry keeps this list in step with the rooms:
      // index 1 is room 2 in both.
      manager->_lockRoomUis.emplace_back(nullptr);
      continue;
    }
    GameObject* lock = GameObject::Create(fmt::format("Room {} Lock", number), world->transform);
    const float cx = r.floor.x + static_cast<float>(r.floor.w) * 0.5f;
    const float top = r.wall.y + static_cast<float>(r.wall.h);
    // The shade covers floor and wall together. For room 2 with floor y -3.5, wall top 5.5 and x
    // 6..14 it is centred at (10, 1) and measures 8 x 9. Order 900 puts it above furniture, bear
    // and stars.
    Sprite("Shade", lock->transform, {cx, (r.floor.y + top) * 0.5f, 0},
           {static_cast<float>(r.floor.w), top - r.floor.y}, "cabin_room_locked", 900, {0.1f, 0.1f, 0.15f, 0.75f});
    GameObject* buy = GameObject::Create("BtnBuyRoom", lock->transform);
    // One unit above the middle of the floor: -3.5 + 2.5 + 1 = 0 for room 2. The collider has the
    // same 3.2 x 1.4 as the sign, and its object stays off the area layer so the camera's
    // raycaster can reach it.
    buy->transform->SetPosition({cx, r.floor.y + static_cast<float>(r.floor.h) * 0.5f + 1.0f, 0});
    Sprite("Look", buy->transform, {0, 0, 0}, {3.2f, 1.4f}, "cabin_buy_room", 950, kGold);
    buy->AddComponent<engine::BoxCollider2D>()->size = {3.2f, 1.4f};
    auto* clickable = buy->AddComponent<HExtension::Clickable>();
    buy->AddComponent<HExtension::ClickableZoomEffect>();
    manager->_btnBuyRoom2 = clickable;
    manager->_lockRoomUis.emplace_back(lock);
  }
  FinishStates(editorState);
  manager->_editorModeState = editorState;

  // Between the rooms: a wall, and a door carved out of the walkable area until room 2 is bought.
  GameObject* border = GameObject::Create("RoomBorder", world->transform);
  const auto& door = layout.door;
  // The dividing wall fills the height from the door's top to the top of room 1's wall. Without
  // rooms its top equals the door's, and the wall has no height.
  const float wallTop = layout.rooms.empty() ? door.y + door.h : layout.rooms[0].wall.y + layout.rooms[0].wall.h;
  Sprite("Wall", border->transform, {door.x + door.w * 0.5f, (door.y + door.h + wallTop) * 0.5f, 0},
         {door.w, wallTop - (door.y + door.h)}, "cabin_wall_between", 5);
  GameObject* doorGo = GameObject::Create("Door", border->transform);
  auto* doorState = doorGo->AddComponent<StateView>();
  GameObject* shut = GameObject::Create("Closed", doorGo->transform);
  Sprite("Look", shut->transform, {door.x + door.w * 0.5f, door.y + door.h * 0.5f, 0}, {door.w, door.h},
         "cabin_door_closed", 5);
  // The obstacle belongs to the "Closed" child, so the way through opens together with the change
  // of picture. Its size is 0.2 larger than the door on each side, so no thin strip of walkable
  // floor is left along its edges. World coordinates serve as its centre because the parents stay
  // at the origin.
  auto* block = shut->AddComponent<engine::NavMeshObstacle2D>();
  block->center = {door.x + door.w * 0.5f, door.y + door.h * 0.5f};
  block->size = {door.w + 0.4f, door.h + 0.4f};
  GameObject* open = GameObject::Create("Open", doorGo->transform);
  Sprite("Look", open->transform, {door.x + door.w * 0.5f, door.y + door.h * 0.5f, 0}, {door.w, door.h},
         "cabin_door_open", 5);
  manager->_RoomBorderState = FinishStates(doorState);

  GameObject* walkable = GameObject::Create("Walkable", world->transform);
  auto* surface = walkable->AddComponent<engine::NavMeshSurface2D>();
  surface->areas.push_back(WalkableArea(layout));
  surface->agentRadius = layout.bearRadius;
  // In tiles, so a piece placed, moved, turned or stored re-bakes only the floor about it.
  surface->tileSize = 32;
  // Nothing is baked on enabling; the manager receives the surface and has to start the build,
  // once the items and the door are in the state that the floor should reflect.
  surface->buildOnEnable = false;
  manager->_navMeshSurface = surface;

  // Without the area layer a tap ray for the bear is not stopped by the floor and wall boxes,
  // which cover nearly the whole room.
  manager->_directBear = BuildBear(layout, engine::Physics2D::kDefaultRaycastLayers & ~areaMask);

  GameObject* canvas = MiniGame::BuildSceneCanvas("CabinCanvas");
  auto* frame = canvas->AddComponent<UIGameManager>();
  frame->_viewMappings = {{MiniGame::ViewType::GamePlay, BuildGameView(canvas->transform)}};
  // The builders in this braced list run from left to right, a guarantee of C++ for braced lists,
  // and each adds its root to the canvas. So the order of the entries is the drawing order, with
  // the game view, built above, beneath them all. Moving an entry changes what covers what.
  frame->_popupMappings = {
      {MiniGame::PopupType::POPUP_STORAGE, BuildStorage(canvas->transform, *assets)},
      {MiniGame::PopupType::POPUP_SHOP_CABIN, BuildShop(canvas->transform, *assets, layout.shopTilesPerPage)},
      {MiniGame::PopupType::POPUP_BUY_ROOM, BuildBuyRoom(canvas->transform)},
      {MiniGame::PopupType::POPUP_SPECIAL_POSTCARD, BuildPostcard(canvas->transform, assets->images.get())},
      // The notice comes last so it shows over every other pop-up.
      {MiniGame::PopupType::POPUP_NOTI, MiniGame::BuildNoticePopup(canvas->transform)},
  };
}

// Builds the loading screen under a canvas the caller supplies and returns its root, still active.
// From top to bottom the strips take y 0..600, the bear -380..-20 and the images -640..-480, so
// none overlap.
engine::GameObject* BuildLoadingCabin(engine::Transform* canvas) {
  GameObject* root = Stretch("LoadingCabin", canvas);
  AddPicture(root, "cabin_loading_background");
  auto* view = root->AddComponent<LoadingCabin>();
  GameObject* strips = Child("Strips", root->transform, {0, 300}, {1080, 600});
  view->bg1 = RectOf(Child("Strip 1", strips->transform, {0, 0}, {1080, 600}));
  AddPicture(view->bg1->gameObject, "cabin_loading_strip", false);
  // The second strip starts exactly one strip width, 1080, to the right, so the pair joins without
  // a seam as the view slides them.
  view->bg2 = RectOf(Child("Strip 2", strips->transform, {1080, 0}, {1080, 600}));
  AddPicture(view->bg2->gameObject, "cabin_loading_strip", false);
  view->bear = RectOf(Child("Bear", root->transform, {0, -200}, {300, 360}));
  AddPicture(view->bear->gameObject, "bear_sailor_idle_0", false);
  GameObject* row = Child("Images", root->transform, {0, -560}, {1000, 160});
  // Centres run from -400 to 400 in steps of 200; at 150 wide the last ends at 475 of the row's
  // 500. The objects are named from 1, their sprites numbered from 0.
  for (int i = 0; i < 5; ++i) {
    GameObject* image = Child(fmt::format("Image {}", i + 1).c_str(), row->transform,
                              {-400.0f + 200.0f * static_cast<float>(i), 0}, {150, 150});
    AddPicture(image, fmt::format("cabin_loading_{}", i), false);
    view->loadingImages.emplace_back(image);
  }
  return root;
}

// ---------------------------------------------------------------- the layout data

CabinLayout CabinLayout::FromText(std::string_view text) {
  // Reads the layout or throws: a syntax error, a missing key read through at() or a value of the
  // wrong type ends in an exception, so no half-filled layout is returned. Keys read through
  // value() may be left out and then take the default given.
  const auto doc = nlohmann::json::parse(text);
  CabinLayout l;
  const auto& cam = doc.at("camera");
  l.cameraSize = cam.at("size").get<float>();
  l.cameraY = cam.at("y").get<float>();
  l.roomX = cam.at("room_x").get<std::vector<float>>();
  l.minX = cam.at("min_x").get<float>();
  l.maxX = cam.at("max_x").get<float>();
  l.dividerX = cam.at("divider_x").get<float>();
  l.dragSpeed = cam.value("drag_speed", 0.5f);
  l.dragSmooth = cam.value("drag_smooth", 10.0f);
  // Width and height are whole cells, which the grid loops count through, while the corner may lie
  // at a fraction such as -3.5.
  const auto area = [](const nlohmann::json& a) {
    return Area{a.at("x").get<float>(), a.at("y").get<float>(), a.at("w").get<int>(), a.at("h").get<int>()};
  };
  // The order in the file counts: the first room is room 1, the one without a lock, and
  // WalkableArea takes it as the left one.
  for (const auto& r : doc.at("rooms")) l.rooms.push_back({area(r.at("floor")), area(r.at("wall"))});
  const auto& d = doc.at("door");
  l.door = {d.at("x").get<float>(), d.at("y").get<float>(), d.at("w").get<float>(), d.at("h").get<float>()};
  const auto& bear = doc.at("bear");
  l.bearStart = {bear.at("start").at(0).get<float>(), bear.at("start").at(1).get<float>()};
  l.bearSpeed = bear.at("speed").get<float>();
  l.bearRadius = bear.at("radius").get<float>();
  l.useTapMove = bear.value("use_tap_move", false);
  for (const auto& g : bear.at("groups")) {
    RoamingPointGroup group;
    group.groupId = g.at("group_id").get<int>();
    // Points are stored as [x, y] pairs; z is set to 0, the plane of the world.
    for (const auto& p : g.at("points")) group.roamingPoints.push_back({p.at(0).get<float>(), p.at(1).get<float>(), 0});
    l.groups.push_back(std::move(group));
  }
  l.shopTilesPerPage = doc.value("shop_tiles_per_page", 6);
  return l;
}

// The layout is read on the first call and kept for the rest of the run, so later changes to the
// file are not seen, and the returned reference stays valid.
const CabinLayout& CabinLayout::Shipped() {
  static const CabinLayout layout = [] {
    try {
      return FromText(cabincontent::FileText("cabin_scene.json"));
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("Cabin: the scene layout cabin_scene.json cannot be read: ") + e.what());
      CabinLayout l;
      // If the file cannot be read, the error is logged and two rooms of the usual size are used,
      // so there is still a scene to build. Other fields keep the defaults of CabinLayout. This
      // result is kept as well: the file is not tried again.
      l.rooms = {{{-4, -3.5f, 8, 5}, {-4, 1.5f, 8, 4}}, {{6, -3.5f, 8, 5}, {6, 1.5f, 8, 4}}};
      return l;
    }
  }();
  return layout;
}

// Has to run before the cabin scene is loaded, as both the scene and the prefabs are looked up by
// key. The two item keys share a builder, and the storage button is registered with a
// RectTransform because it lives on the canvas.
void RegisterCabinScene() {
  engine::Assets::RegisterPrefab(CabinPrefabs::FloorItem, BuildItem);
  engine::Assets::RegisterPrefab(CabinPrefabs::WallItem, BuildItem);
  engine::Assets::RegisterPrefabWith<RectTransform>(UIPopupStorage::kButtonPrefab, BuildStorageButton);
  engine::SceneManager::RegisterScene(SceneName::Cabin, BuildScene);
}

}  // namespace Cabin
