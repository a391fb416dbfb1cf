// The "FishRace" scene. The world is in world units: four lanes from x 0 to
// the lane length, three units apart so a jump or a duck never reaches
// another lane's obstacles; the camera follows the player's fish. The canvas
// is in canvas units on the 1080 x 1920 portrait reference, its parts never
// overlapping and every text fitting its box.
#include "minigames/FishRace/FishRaceScene.h"

#include <memory>
#include <string>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "frame/Animation/AutoAnimationUIOnceWithAction.h"
#include "frame/Animation/SpriteAnim.h"
#include "frame/Scenes/LoadSceneUtil.h"
#include "frame/Views/ViewBuilder.h"
#include "frame/Widgets/StateView.h"
#include "minigames/FishRace/Controllers.h"
#include "minigames/FishRace/FishDetail.h"
#include "minigames/FishRace/GameManager.h"
#include "minigames/FishRace/GamePlayView.h"
#include "minigames/FishRace/InventoryView.h"
#include "minigames/LevelSelect.h"
#include "minigames/MiniGamesContent.h"
#include "minigames/MiniGameViews.h"
#include "minigames/ResultPopups.h"

namespace FishRace {

using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;
using namespace ViewBuilder;

namespace {

// Default look for the large buttons of the stable, its detail panel and the pop-ups; changing it
// restyles them together. The boxes these buttons are given are 110 to 140 units high, which
// leaves room for a 40 point label.
constexpr ButtonStyle kButton{.fontSize = 40.0f};
constexpr ButtonStyle kSmall{.fontSize = 30.0f, .inset = {14.0f, 14.0f}};
constexpr engine::Color kDimmed{0.0f, 0.0f, 0.0f, 0.55f};
constexpr engine::Color kGold{1.0f, 0.85f, 0.25f, 1.0f};
constexpr engine::Color kGreen{0.3f, 0.85f, 0.4f, 1.0f};
constexpr engine::Color kRed{0.9f, 0.25f, 0.2f, 1.0f};

// Colours a gauge zone by the speed it gives. The bounds are inclusive and tested from the slowest
// up, so their order matters: 0.2 is red, 1.0 orange, 1.3 yellow and 1.6 green. The hint under the
// gauge tells the player to tap on green, so the fastest zones must keep that colour.
engine::Color ZoneColour(float speed) {
  if (speed <= 0.2f) return {0.85f, 0.2f, 0.2f, 1.0f};
  if (speed <= 1.2f) return {0.95f, 0.55f, 0.15f, 1.0f};
  if (speed <= 1.5f) return {0.95f, 0.85f, 0.2f, 1.0f};
  return {0.3f, 0.8f, 0.35f, 1.0f};
}

// Call this once the children of a state object are in place. A child's position among its
// siblings is the index the views select it by, so adding or reordering children changes what an
// index shows. The starting index is 0 unless given.
StateView* Finish(StateView* state, int index = 0) { return MiniGame::FinishStates(state, index); }
using MiniGame::StateObject;

// Zero or a negative count gives an empty string, which is what the label for star 0 shows. Each
// star takes three bytes in UTF-8, so the string's size is not the number of stars.
std::string StarsText(int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += "\u2605";
  return out;
}

// ---------------------------------------------------------------- the race world

void BuildObstacle(GameObject& root, const RaceLayout::Obstacle& o) {
  // The fish's LayerCollisionTrigger is given a mask of this one layer, so an obstacle on another
  // layer would not match it.
  root.layer = kObstacleLayer;
  auto* box = root.AddComponent<engine::BoxCollider2D>();
  box->size = {o.width, o.height};
  // The offset moves the box and the picture, not the root. The root can then sit on the lane's
  // own line while the obstacle hangs above or below it, and what is seen matches what is hit.
  box->offset = {0, o.offsetY};
  GameObject* look = GameObject::Create("Look", root.transform);
  look->transform->SetLocalPosition({0, o.offsetY, 0});
  auto* sprite = look->AddComponent<engine::SpriteRenderer>();
  // The picture is chosen by comparing prefab names: the layout's "down" obstacle is a rock, and
  // whatever has another name is drawn as a branch.
  sprite->sprite = o.prefab == RaceLayout::Shipped().down.prefab ? "obstacle_rock" : "obstacle_branch";
  sprite->size = {o.width, o.height};
  sprite->sortingOrder = 2;
}

// Builds a three-frame effect as a child of the fish, so it travels with it. The frame names come
// from the prefix: "fx_dizzy" gives fx_dizzy_0, fx_dizzy_1 and fx_dizzy_2. The object is switched
// off before it is returned and has to be activated to be seen.
SpriteAnim* Effect(const char* name, engine::Transform* parent, Vector3 at, const char* frames) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform->SetLocalPosition(at);
  auto* sprite = go->AddComponent<engine::SpriteRenderer>();
  sprite->size = {0.8f, 0.5f};
  sprite->sortingOrder = 5;
  auto* anim = go->AddComponent<SpriteAnim>();
  anim->_sprite = sprite;
  for (int i = 0; i < 3; ++i) anim->sprites.push_back(fmt::format("{}_{}", frames, i));
  anim->_isAuto = true;
  go->SetActive(false);
  return anim;
}

// A lane with its markers, obstacle group and fish; returns the lane.
RacePathView* BuildLane(engine::Transform* world, int index, float y, const RaceLayout& layout,
                        const FishSkinAsset* skins, const ObjectAssets* obstacles, FishController** controller) {
  GameObject* laneGo = GameObject::Create(fmt::format("Lane {}", index + 1), world);
  // Everything else in the lane is a child of this object and placed relative to it, so y alone
  // moves the whole lane. The fish itself is created at the lane's origin, on the start point.
  laneGo->transform->SetLocalPosition({0, y, 0});
  auto* lane = laneGo->AddComponent<RacePathView>();
  lane->_assets = obstacles;
  GameObject* start = GameObject::Create("Start", laneGo->transform);
  GameObject* end = GameObject::Create("End", laneGo->transform);
  end->transform->SetLocalPosition({layout.laneLength, 0, 0});
  lane->_startCheckpoint = start->transform;
  lane->_endCheckpoint = end->transform;
  lane->_obstaclegroup = GameObject::Create("Obstacles", laneGo->transform)->transform;
  GameObject* water = GameObject::Create("Water", laneGo->transform);
  // The strip is centred on the middle of the lane and made 20 units longer, so it runs 10 units
  // past both ends. For a lane of 100 it covers x from -10 to 110, and the water does not stop at
  // the start or finish.
  water->transform->SetLocalPosition({layout.laneLength / 2, -0.35f, 0});
  auto* waterSprite = water->AddComponent<engine::SpriteRenderer>();
  waterSprite->sprite = "fishrace_lane";
  waterSprite->size = {layout.laneLength + 20, 0.1f};
  waterSprite->sortingOrder = 1;

  // Lane names count from 1 but index 0 is the player, so "Lane 2" holds "BotFish 1".
  GameObject* fish = GameObject::Create(index == 0 ? "PlayerFish" : fmt::format("BotFish {}", index), laneGo->transform);
  fish->layer = kFishLayer;
  auto* body = fish->AddComponent<engine::SpriteRenderer>();
  body->size = {1.2f, 0.8f};
  body->sortingOrder = 4;
  body->sprite = index == 0 ? "fish_player" : "fish_bot";
  auto* swim = fish->AddComponent<SpriteAnim>();
  swim->_sprite = body;
  swim->_isAuto = true;
  swim->animationSpeed = 0.15f;
  auto* move = fish->AddComponent<MoveOnXAxis>();
  // The movement uses the same two points as the lane's checkpoints, so the fish's run and the
  // lane's idea of start and finish cannot drift apart.
  move->startPoint = start->transform;
  move->endPoint = end->transform;
  auto* actions = fish->AddComponent<CharacterActions>();
  actions->jumpHeight = layout.jumpHeight;
  actions->bowDistance = layout.bowDistance;
  actions->actionSpeed = layout.actionSpeed;
  auto* anim = fish->AddComponent<CharacterAnim>();
  anim->_dizzyAnim = Effect("Dizzy", fish->transform, {0, 0.6f, 0}, "fx_dizzy");
  anim->_redbarAnim = Effect("SlowDown", fish->transform, {-0.7f, 0, 0}, "fx_slow");
  auto* skin = fish->AddComponent<CharacterSkin>();
  // A plain pointer is kept here, so the skins must outlive the scene. Skins() returns a function
  // static for that reason.
  skin->_skinAsset = skins;
  skin->_anim = swim;
  auto* trigger = fish->AddComponent<LayerCollisionTrigger>();
  // A layer is stored on an object as a number but matched here as a bit mask, hence the shift.
  // Assigning kObstacleLayer itself would select the wrong layers.
  trigger->targetLayer = 1 << kObstacleLayer;
  auto* box = fish->AddComponent<engine::BoxCollider2D>();
  box->size = {layout.colliderWidth, layout.colliderHeight};
  // As a trigger the box reports an overlap without blocking the fish, so a hit obstacle does not
  // stop it physically.
  box->isTrigger = true;
  auto* bodyPhysics = fish->AddComponent<engine::Rigidbody2D>();
  // A kinematic body takes part in collision checks but is not moved by gravity or forces. The
  // fish's position is left to the movement and action components.
  bodyPhysics->SetBodyType(engine::RigidbodyType2D::Kinematic);
  FishController* c = nullptr;
  // The index decides the kind of controller: 0 gets the player's, the others a bot's with its
  // reaction delays, ray length and check interval from the layout. BuildFishRaceScene casts the
  // returned controller by the same rule, so the two must change together.
  if (index == 0) {
    auto* player = fish->AddComponent<FishControllerPlayer>();
    player->_objectAssets = obstacles;
    c = player;
  } else {
    auto* bot = fish->AddComponent<FishControllerBot>();
    bot->_objectAssets = obstacles;
    bot->minDelay = layout.botMinDelay;
    bot->maxDelay = layout.botMaxDelay;
    bot->raycastDistance = layout.botRay;
    bot->checkTime = layout.botCheckTime;
    c = bot;
  }
  // These parts belong to the common base, so they are wired once for both kinds of controller. A
  // new shared part should be set here and not inside a branch.
  c->_moveOnXAxis = move;
  c->_characterActions = actions;
  c->_collisionTrigger = trigger;
  c->_characterAnim = anim;
  c->_skin = skin;
  lane->_targetMove = fish->transform;
  *controller = c;
  return lane;
}

// ---------------------------------------------------------------- the race view

engine::Slider* Gauge(engine::Transform* parent, UIGamePlayView*, const std::shared_ptr<PlayerDataAsset>& player,
              const RaceLayout& layout) {
  GameObject* go = Child("SpeedGauge", parent, {0, 170}, {900, 90}, kBottom, kBottom);
  auto* bar = AddPicture(go, "speedbar_1", true);
  auto* slider = go->AddComponent<engine::Slider>();
  // The slider runs from 0 to 100 because the speed table gives its zone starts as percentages.
  // The zones below divide by 100 to turn them into fractions of the bar's width.
  slider->SetMaxValue(100);
  // The player must not be able to drag the marker; it is moved by the sweep component added
  // below.
  slider->SetInteractable(false);
  // One picture of coloured zones per level band, from the speed table's bands.
  std::vector<engine::Ref<GameObject>> bands;
  const GameLevelConfig& table = GameLevelConfig::Shipped();
  // The first level of each band stands for the whole band: 1 to 5, 6 to 20, 21 to 40, 41 to 60,
  // 61 to 80, and 81 upwards. If the bands in the speed table change, this list and the loop count
  // of six must follow.
  const int firstLevels[] = {1, 6, 21, 41, 61, 81};
  for (int band = 0; band < 6; ++band) {
    GameObject* zones = Stretch(fmt::format("Zones {}", band + 1).c_str(), go->transform);
    const GameConfig* config = table.GetGameConfigByLevel(firstLevels[band]);
    if (config != nullptr) {
      const auto& states = config->speedConfig.speedStates;
      for (std::size_t i = 0; i < states.size(); ++i) {
        const float from = states[i].process / 100.0f;
        // A zone ends where the next one begins, and the last one runs to the end of the bar. With
        // starts at 0, 30 and 60 the zones cover 0 to 0.3, 0.3 to 0.6 and 0.6 to 1. This relies on
        // the states being listed in rising order.
        const float to = i + 1 < states.size() ? states[i + 1].process / 100.0f : 1.0f;
        GameObject* zone = GameObject::CreateWith<RectTransform>("Zone", zones->transform);
        RectTransform* rt = RectOf(zone);
        // The anchors are fractions of the parent, and with a zero size delta the zone fills
        // exactly that span. It keeps its proportions if the gauge is resized.
        rt->SetAnchors({from, 0}, {to, 1});
        rt->SetSizeDelta({0, 0});
        AddPicture(zone, "", false)->SetColor(ZoneColour(states[i].speed));
      }
    }
    zones->SetActive(false);
    // The band is added even when no config was found for its level. It is then just empty, and
    // the bands after it keep their index in the list given to the bar's skin.
    bands.emplace_back(zones);
  }
  // Created after the zones so that the marker is drawn over them. At 130 units high it also
  // sticks out above and below the 90 unit bar.
  GameObject* handle = Child("Handle", go->transform, {0, 0}, {18, 130});
  AddPicture(handle, "", false)->SetColor({1, 1, 1, 1});
  slider->handleRect = RectOf(handle);
  auto* sweep = go->AddComponent<AutoSlider>();
  sweep->slider = slider;
  auto* speed = go->AddComponent<SliderSpeed>();
  speed->duration = layout.gaugeSweepSeconds;
  speed->slider = sweep;
  // The gauge components hold the same player data object as the GameManager, so they read the
  // state the game changes and need no copy passed to them.
  speed->playerDataAsset = player;
  auto* skin = go->AddComponent<SppedbarSkin>();
  skin->sprites = layout.gaugeSprites;
  skin->imageSpeedbar = bar;
  skin->bandPictures = bands;
  skin->playerDataAsset = player;
  Label("Hint", parent, {0, 60}, {1000, 60}, 30, "Tap when the marker is on green. Swipe up to jump, down to duck.",
        {});
  return slider;
}

UIGamePlayView* BuildRaceView(engine::Transform* canvas, const std::shared_ptr<PlayerDataAsset>& player,
                              const RaceLayout& layout) {
  GameObject* root = Stretch("RaceView", canvas);
  auto* view = root->AddComponent<UIGamePlayView>();
  view->pauseButton = MakeButton("BtnPause", root->transform, {30, -30}, {180, 100}, "Pause", kSmall, kTopLeft, kTopLeft);
  view->orderTopText = Label("Rank", root->transform, {-30, -30}, {200, 100}, 56, "4th", {}) ;
  // Anchor and pivot are both moved to the top right corner, which turns the offset of -30, -30
  // into a margin of 30 units from that corner. With just one of them changed the label would end
  // up partly off the screen or away from the edge.
  RectOf(view->orderTopText->gameObject)->SetAnchors(kTopRight, kTopRight);
  RectOf(view->orderTopText->gameObject)->SetPivot(kTopRight);

  GameObject* progress = Child("Progress", root->transform, {0, -190}, {820, 60}, kTop, kTop);
  AddPicture(progress, "progress_background", false);
  auto* slider = progress->AddComponent<engine::Slider>();
  slider->SetInteractable(false);
  GameObject* fill = GameObject::CreateWith<RectTransform>("Fill", progress->transform);
  // Both anchors are at x 0 and there is no extra size, so the fill starts with no width. The
  // slider owns this rectangle from here on through fillRect.
  RectOf(fill)->SetAnchors({0, 0}, {0, 1});
  RectOf(fill)->SetSizeDelta({0, 0});
  AddPicture(fill, "", false)->SetColor(kGreen);
  slider->fillRect = RectOf(fill);
  view->countdownSlider = slider;
  // Two marker points pinned to the left and right edges of the bar. They give the view the span
  // along which the small avatars can be placed, without it knowing the bar's width of 820.
  GameObject* start = Child("PosStart", progress->transform, {0, 0}, {10, 10}, kLeft, kLeft);
  GameObject* end = Child("PosEnd", progress->transform, {0, 0}, {10, 10}, kRight, kRight);
  view->posStart = start->transform;
  view->posEnd = end->transform;
  for (int i = 0; i < 3; ++i) {
    auto* avatar = Picture(fmt::format("Bot {}", i + 1).c_str(), progress->transform, {0, 60.0f + 0.0f * i}, {50, 50},
                           "bot_avatar", kLeft, {0.5f, 0.5f});
    // The three bots share one picture and are told apart by tint: the red part is 0.6, 0.7 and
    // 0.8 in turn. The list order follows the bot number, not the rank.
    avatar->SetColor({0.6f + 0.1f * static_cast<float>(i), 0.6f, 0.9f, 1.0f});
    view->avatarMini.emplace_back(avatar);
  }

  view->_goSpeed = Label("SpeedUp", root->transform, {0, -300}, {600, 90}, 56, "SPEED UP!", {.color = kGreen})->gameObject;
  RectOf(view->_goSpeed.get())->SetAnchors(kTop, kTop);
  // This label has the same place and size as "SPEED UP!", so the two must not be shown together.
  // Both start hidden.
  view->_goSlowSpeed = Label("SlowDown", root->transform, {0, -300}, {600, 90}, 56, "Too slow...", {.color = kRed})
                           ->gameObject;
  RectOf(view->_goSlowSpeed.get())->SetAnchors(kTop, kTop);
  view->_goSpeed->SetActive(false);
  view->_goSlowSpeed->SetActive(false);

  GameObject* area = Child("CountdownArea", root->transform, {0, 200}, {500, 300});
  AddPicture(area, "countdown_background", false)->SetColor({0, 0, 0, 0.35f});
  view->countdownArea = area;
  area->SetActive(false);
  // The number is a sibling of the dark area, not its child. It is drawn on top because it is
  // created later, and hiding the area does not hide the number; its text has to be cleared
  // separately.
  view->countdownStartGameText = Label("Countdown", root->transform, {0, 200}, {800, 260}, 150, "", {.color = kGold});

  GameObject* banner = Child("FinishBanner", root->transform, {0, 200}, {800, 260});
  AddPicture(banner, "finish_banner", false);
  Label("Text", banner->transform, {0, 0}, {760, 220}, 110, "FINISH!");
  view->_TrEnd = banner->transform;
  banner->SetActive(false);

  GameObject* win = Child("WinAnimation", root->transform, {0, 200}, {700, 400});
  auto* winImage = AddPicture(win, "win_0", false);
  auto* winAnim = win->AddComponent<Utilities::AutoAnimationUIOnceWithAction>();
  winAnim->img = winImage;
  for (int i = 0; i < 8; ++i) winAnim->sprites.push_back(fmt::format("win_{}", i));
  // Eight frames at 0.12 seconds make one pass last about 0.96 seconds. Adding frames lengthens
  // the animation unless the interval is shortened to match.
  winAnim->interval = 0.12f;
  Label("Text", win->transform, {0, 0}, {660, 200}, 110, "1st!", {.color = kGold});
  view->winAnim = winAnim;
  win->SetActive(false);

  GameObject* character = Child("Character", root->transform, {110, 330}, {160, 160}, kBottomLeft, kBottomLeft);
  auto* byState = character->AddComponent<UICharacterAnimByState>();
  const char* names[] = {"BeforeRace", "Racing", "Hit"};
  // The slots run parallel to the names above: "BeforeRace", "Racing" and "Hit" fill the
  // before-race, start-race and hit animations in that order. The names are also part of the
  // sprite names, as in player_Hit_0 and player_Hit_1, so renaming one changes the pictures that
  // are looked up.
  engine::Ref<UISpriteAnim>* slots[] = {&byState->_animBeforeRace, &byState->_animStartRace, &byState->_animPlayHit};
  for (int i = 0; i < 3; ++i) {
    GameObject* part = Stretch(names[i], character->transform);
    auto* image = AddPicture(part, fmt::format("player_{}_0", names[i]), false);
    auto* anim = part->AddComponent<UISpriteAnim>();
    anim->_image = image;
    for (int f = 0; f < 2; ++f) anim->sprites.push_back(fmt::format("player_{}_{}", names[i], f));
    *slots[i] = anim;
  }
  Gauge(root->transform, view, player, layout);
  root->SetActive(false);
  return view;
}

// ---------------------------------------------------------------- the stable

void BuildStableSlot(GameObject& root) {
  // The slot's size equals the cell size of the stable's grid. The button is created first and the
  // icon, stars and state overlays after it, so they are drawn over it.
  Place(&root, {0, 0}, {160, 160});
  auto* slot = root.AddComponent<UIInventoryItemView>();
  engine::Button* button = MakeButton("BtnSlot", root.transform, {0, 0}, {160, 160}, "", {.sprite = "stable_slot"});
  slot->_btnClick = button;
  slot->_imgIcon = Picture("Icon", root.transform, {0, 10}, {120, 90});
  StateView* level = StateObject("Stars", root.transform, {0, -55}, {150, 40});
  // Six labels, for 0 to 5 stars, so the star level can be used directly as the state index. A
  // kind of fish with more than five stars would need more labels here and in the release pop-up.
  for (int star = 0; star <= 5; ++star) Label("Stars", level->transform, {0, 0}, {150, 40}, 26, StarsText(star), {.color = kGold});
  slot->stateLevel = Finish(level);
  StateView* upgradable = StateObject("Upgradable", root.transform, {55, 55}, {40, 40});
  // An empty object stands in for the "off" state. Without it the arrow would become state 0 and
  // be shown by default; the other overlays of the slot use the same arrangement.
  Child("No", upgradable->transform, {0, 0}, {40, 40});
  Label("Yes", upgradable->transform, {0, 0}, {40, 40}, 34, "\u25B2", {.color = kGreen});
  slot->stateUpgradable = Finish(upgradable);
  // Three states: 0 shows nothing, 1 dims a fish that cannot be used as food, and 2 puts a green
  // frame on one that can.
  StateView* selectable = StateObject("Food", root.transform, {0, 0}, {160, 160});
  Child("None", selectable->transform, {0, 0}, {160, 160});
  AddPicture(Stretch("NotEligible", selectable->transform), "", false)->SetColor(kDimmed);
  AddPicture(Stretch("Eligible", selectable->transform), "frame_food", false)->SetColor({0.3f, 0.85f, 0.4f, 0.45f});
  slot->stateSelectableToUpgrade = Finish(selectable);
  StateView* upgrading = StateObject("Upgrading", root.transform, {0, 0}, {160, 160});
  Child("No", upgrading->transform, {0, 0}, {160, 160});
  AddPicture(Stretch("Yes", upgrading->transform), "frame_upgrading", false)->SetColor({0.3f, 0.5f, 0.95f, 0.45f});
  slot->stateSelectedToUpgrade = Finish(upgrading);
  StateView* selected = StateObject("Selected", root.transform, {0, 0}, {160, 160});
  Child("No", selected->transform, {0, 0}, {160, 160});
  AddPicture(Stretch("Yes", selected->transform), "frame_selected", false)->SetColor({1.0f, 0.85f, 0.25f, 0.4f});
  slot->stateSelectNormal = Finish(selected);
  StateView* exhausted = StateObject("Exhausted", root.transform, {0, 0}, {160, 160});
  Child("Free", exhausted->transform, {0, 0}, {160, 160});
  GameObject* resting = Stretch("Resting", exhausted->transform);
  AddPicture(resting, "", false)->SetColor({0.1f, 0.1f, 0.2f, 0.7f});
  // The countdown is a child of the resting overlay, so it disappears with it when the slot shows
  // the free state. The type is small and wrapped so the text fits inside the 160 unit slot.
  slot->_tmpExhauted = Label("Countdown", resting->transform, {0, 0}, {150, 150}, 15, "");
  slot->_tmpExhauted->SetWordWrap(true);
  slot->stateExhausted = Finish(exhausted);
  slot->_vfxRefresh = Label("Refreshed", root.transform, {0, 50}, {150, 40}, 24, "Rested!", {.color = kGreen})->gameObject;
}

GameObject* Page(const char* name, engine::Transform* parent) { return Stretch(name, parent); }

// Builds the panel as one state view with three pages: hidden, details and upgrade. The detail
// view owns the switching and the upgrade page has its own component, linked at the end.
UIFishDetailView* BuildDetailPanel(engine::Transform* parent, const FishSkinAsset* skins,
                                   const std::shared_ptr<FishInfoAsset>& info,
                                   const std::shared_ptr<PlayerDataAsset>& player) {
  GameObject* panel = Child("FishDetail", parent, {0, 90}, {1020, 760}, kBottom, kBottom);
  auto* detail = panel->AddComponent<UIFishDetailView>();
  detail->_skinAsset = skins;
  auto* pages = panel->AddComponent<StateView>();
  detail->_stateView = pages;
  // An empty page that takes index 0, so that hiding the panel is simply another page change. The
  // detail page must stay second and the upgrade page third.
  Page("Hidden", panel->transform);

  GameObject* page = Page("DetailPage", panel->transform);
  AddPicture(page, "panel_background", true);
  detail->_imgIcon = Picture("Icon", page->transform, {-330, 170}, {300, 220});
  detail->_tmpName = Label("Name", page->transform, {150, 300}, {660, 80}, 44, "", {.alignment = engine::TextAnchor::MiddleLeft});
  detail->_tmpName->SetRichText(true);
  detail->_tmpSpeed = Label("Speed", page->transform, {150, 210}, {660, 70}, 40, "", {.alignment = engine::TextAnchor::MiddleLeft});
  // State 0 shows the current star, the next star and the speed gain; state 1 replaces the row
  // with a single line for a fish at its last star. The labels for the next star live inside state
  // 0, so they vanish with it.
  StateView* stars = StateObject("StarRow", page->transform, {150, 130}, {660, 70});
  GameObject* next = Child("CurrentAndNext", stars->transform, {0, 0}, {660, 70});
  detail->_tmpCurrentStar = Label("Current", next->transform, {-270, 0}, {110, 70}, 40);
  Label("Arrow", next->transform, {-170, 0}, {90, 70}, 40, "\u2192");
  detail->_tmpNextStar = Label("Next", next->transform, {-70, 0}, {110, 70}, 40);
  detail->_tmpSpeedBonus = Label("Bonus", next->transform, {160, 0}, {300, 70}, 40);
  detail->_tmpSpeedBonus->SetRichText(true);
  Label("Top", stars->transform, {0, 0}, {660, 70}, 36, "Top star reached", {.alignment = engine::TextAnchor::MiddleLeft});
  detail->_stateStarView = Finish(stars);
  detail->_tmpDescription = Label("Description", page->transform, {0, -30}, {940, 120}, 34);
  detail->_tmpDescription->SetWordWrap(true);
  detail->_btnRace = MakeButton("BtnRace", page->transform, {-330, -270}, {300, 140}, "Race!", kButton);
  detail->_btnRelease = MakeButton("BtnRelease", page->transform, {330, -270}, {300, 140}, "Release", kButton);
  // The upgrade button is itself one of the two states. When there is no fish to feed, the text
  // takes its place, so the button cannot be pressed.
  StateView* upgradeArea = StateObject("UpgradeArea", page->transform, {0, -270}, {300, 140});
  Label("NoUpgrade", upgradeArea->transform, {0, 0}, {300, 140}, 30, "No food fish");
  detail->_btnUpgrade = MakeButton("BtnUpgrade", upgradeArea->transform, {0, 0}, {300, 140}, "Upgrade", kButton);
  detail->_stateUpdateView = Finish(upgradeArea);
  detail->_goArrow = Label("UpgradeArrow", page->transform, {-170, 270}, {60, 60}, 50, "\u25B2", {.color = kGreen})->gameObject;

  GameObject* upgradePage = Page("UpgradePage", panel->transform);
  AddPicture(upgradePage, "panel_background", true);
  auto* upgrade = upgradePage->AddComponent<UIFishDetailUpgradeView>();
  upgrade->_skinAsset = skins;
  upgrade->_fishInfoAsset = info;
  upgrade->_playerDataAsset = player;
  upgrade->_tmpName = Label("Name", upgradePage->transform, {0, 320}, {900, 70}, 44);
  upgrade->_imgIconLeft = Picture("Before", upgradePage->transform, {-330, 150}, {240, 180});
  upgrade->_imgIconRight = Picture("After", upgradePage->transform, {330, 150}, {240, 180});
  // Under each fish its star level: "★ 2" on the left, "★ 2 → 3" on the right.
  Label("BeforeStarIcon", upgradePage->transform, {-365, 30}, {50, 50}, 34, "\u2605", {.color = kGold});
  // The star sign is a fixed label of its own, so the view writes just the number into this one.
  // The same split is used for the stars on the right and in the "Upgraded!" line.
  upgrade->_tmpLeftStar = Label("BeforeStar", upgradePage->transform, {-310, 30}, {60, 50}, 34);
  Label("AfterStarIcon", upgradePage->transform, {215, 30}, {50, 50}, 34, "\u2605", {.color = kGold});
  upgrade->_tmpRightStar1 = Label("AfterStarFrom", upgradePage->transform, {265, 30}, {50, 50}, 34);
  Label("AfterStarArrow", upgradePage->transform, {315, 30}, {50, 50}, 34, "\u2192", {.color = kGreen});
  upgrade->_tmpRightStar2 = Label("AfterStarTo", upgradePage->transform, {365, 30}, {50, 50}, 34);
  for (int i = 0; i < 4; ++i) {
    // The arrows stand at x -120, -40, 40 and 120. With a width of 60 they reach from -150 to 150,
    // inside the gap between the two fish pictures, whose inner edges are at -210 and 210.
    auto* arrow = Picture("Arrow", upgradePage->transform, {-120.0f + 80.0f * static_cast<float>(i), 150}, {60, 60}, "upgrade_arrow");
    upgrade->_imgAnim.emplace_back(arrow);
  }
  upgrade->_tmpSpeed = Label("Speed", upgradePage->transform, {0, -60}, {600, 70}, 40);
  upgrade->_tmpSpeed->SetRichText(true);
  upgrade->_tmpDescription = Label("Question", upgradePage->transform, {0, -160}, {940, 110}, 32);
  upgrade->_tmpDescription->SetRichText(true);
  upgrade->_tmpDescription->SetWordWrap(true);
  upgrade->_btnUpgrade = MakeButton("BtnConfirmUpgrade", upgradePage->transform, {-220, -300}, {320, 130}, "Upgrade", kButton);
  // The button sits on the upgrade page but is assigned to the detail view, because going back is
  // a change of page and the pages belong to that view.
  detail->_btnBack = MakeButton("BtnBack", upgradePage->transform, {220, -300}, {320, 130}, "Back", kButton);
  StateView* done = StateObject("Done", upgradePage->transform, {0, 230}, {300, 60});
  Child("No", done->transform, {0, 0}, {300, 60});
  // Once done: "Upgraded! ★ 3", the new star level.
  GameObject* yes = Child("Yes", done->transform, {0, 0}, {300, 60});
  Label("Text", yes->transform, {-45, 0}, {210, 60}, 38, "Upgraded!", {.color = kGreen});
  Label("StarIcon", yes->transform, {85, 0}, {40, 60}, 34, "\u2605", {.color = kGold});
  // A second label for the new star level, apart from the one under the right fish. Both have to
  // be written when the data is set or they will disagree once the upgrade is done.
  upgrade->_tmpRightStar2_2 = Label("AfterStarToCopy", yes->transform, {130, 0}, {40, 60}, 34);
  upgrade->_stateUpgrade = Finish(done);
  StateView* leftState = StateObject("BeforeState", upgradePage->transform, {-330, 250}, {200, 40});
  Child("Shown", leftState->transform, {0, 0}, {200, 40});
  upgrade->_stateIconLeft = Finish(leftState);
  GameObject* bannerGo = Child("UpgradeBanner", upgradePage->transform, {0, 150}, {300, 120});
  Label("Text", bannerGo->transform, {0, 0}, {300, 120}, 56, "+1 \u2605", {.color = kGold});
  upgrade->_trUpgrade = bannerGo->transform;
  upgrade->_goStar = Label("Star", upgradePage->transform, {0, 240}, {60, 60}, 50, "\u2605", {.color = kGold})->transform;
  detail->_upgradeView = upgrade;
  // Done last, when the three pages are complete, and leaves the panel on its empty first page.
  Finish(pages);
  return detail;
}

UIInventoryView* BuildStable(engine::Transform* canvas, const FishSkinAsset* skins,
                             const std::shared_ptr<FishInfoAsset>& info,
                             const std::shared_ptr<PlayerDataAsset>& player) {
  GameObject* root = Stretch("FishStable", canvas);
  AddPicture(root, "fish_stable_background");
  auto* view = root->AddComponent<UIInventoryView>();
  view->_fishInfoAsset = info;
  view->_playerDataAsset = player;
  view->_skinAsset = skins;
  view->_btnBack = MakeButton("BtnBack", root->transform, {40, -50}, {200, 110}, "Back", kButton, kTopLeft, kTopLeft);
  Label("Title", root->transform, {0, -50}, {460, 110}, 56, "Your fish", {});
  // The title is looked up again by name among the root's children, so its name in the Label call
  // and the two lookups must stay the same. Moving the anchor and pivot to the top makes the y
  // offset of -50 a margin from the top edge.
  RectOf(root->transform->Find("Title")->gameObject)->SetAnchors(kTop, kTop);
  RectOf(root->transform->Find("Title")->gameObject)->SetPivot(kTop);
  view->_tmpQuatity = Label("Count", root->transform, {-40, -50}, {200, 110}, 44, "0/30", {});
  RectOf(view->_tmpQuatity->gameObject)->SetAnchors(kTopRight, kTopRight);
  RectOf(view->_tmpQuatity->gameObject)->SetPivot(kTopRight);
  GameObject* grid = Child("Grid", root->transform, {0, -190}, {1020, 850}, kTop, kTop);
  auto* layout = grid->AddComponent<engine::GridLayoutGroup>();
  // Six columns of 160 with five gaps of 12 make 1020, exactly the grid's width. Five rows need
  // 848 of its 850 units of height, so 30 slots fit, the same number as in the "0/30" counter. A
  // larger stable needs smaller cells or a way to scroll.
  layout->cellSize = {160, 160};
  layout->spacing = {12, 12};
  layout->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
  layout->constraintCount = 6;
  view->_trGroup = grid->transform;
  // The panel is 760 high and starts 90 above the bottom, so its top is at 850. On the 1920 high
  // reference the grid ends at 880, which leaves 30 units between them; growing either one uses up
  // that gap.
  view->_uiFishDetailView = BuildDetailPanel(root->transform, skins, info, player);
  GameObject* goodbye = Child("Goodbye", root->transform, {0, 100}, {600, 400});
  AddPicture(goodbye, "fish_goodbye", false);
  Label("Text", goodbye->transform, {0, 0}, {560, 160}, 64, "Goodbye!");
  view->_trGoodbye = goodbye->transform;
  goodbye->SetActive(false);
  // This label is left active but empty, so nothing is seen until text is written to it. It shares
  // its place with the goodbye picture and is created after it, so it is drawn over the picture.
  view->_tmpShell = Label("Shells", root->transform, {0, 100}, {600, 120}, 64, "", {.color = kGold});
  view->_tmpShell->SetRichText(true);
  root->SetActive(false);
  return view;
}

// ---------------------------------------------------------------- the stable's pop-ups

template <class P>
P* FishPopup(engine::Transform* canvas, const char* name, Vector2 size, GameObject** panel) {
  return MiniGame::BuildPopupRoot<P>(canvas, name, size, panel);
}

// The pop-up's fields are filled from children of the panel that the root builder hands back
// through its last argument, so the content moves with the panel.
UIPopupReleaseView* BuildReleasePopup(engine::Transform* canvas, const FishSkinAsset* skins) {
  GameObject* panel = nullptr;
  auto* popup = FishPopup<UIPopupReleaseView>(canvas, "PopupRelease", {860, 900}, &panel);
  popup->_skinAsset = skins;
  Label("Title", panel->transform, {0, 370}, {760, 90}, 54, "Release this fish?");
  popup->_imgIcon = Picture("Icon", panel->transform, {0, 200}, {260, 190});
  popup->_tmpNameDup = Label("Name", panel->transform, {0, 60}, {760, 70}, 44);
  popup->_tmpName = Label("NameWithStars", panel->transform, {0, -10}, {760, 60}, 34);
  StateView* level = StateObject("Stars", panel->transform, {0, -70}, {400, 60});
  // As in the stable's slots, the index of the label is the star level, here in larger type.
  for (int star = 0; star <= 5; ++star) Label("Stars", level->transform, {0, 0}, {400, 60}, 40, StarsText(star), {.color = kGold});
  popup->_levelState = Finish(level);
  popup->_tmpDescription = Label("Description", panel->transform, {0, -190}, {780, 140}, 34);
  popup->_tmpDescription->SetRichText(true);
  popup->_tmpDescription->SetWordWrap(true);
  popup->_btnYes = MakeButton("BtnYes", panel->transform, {-190, -350}, {320, 130}, "Release", kButton);
  // Refusing goes through the pop-up's own button and OnNoClick, which hides it with false. The
  // other two stable pop-ups use the close button of their base class instead.
  popup->_btnNo = MakeButton("BtnNo", panel->transform, {190, -350}, {320, 130}, "Keep", kButton);
  return popup;
}

UIResetCooldown* BuildResetPopup(engine::Transform* canvas) {
  GameObject* panel = nullptr;
  auto* popup = FishPopup<UIResetCooldown>(canvas, "PopupResetRest", {820, 640}, &panel);
  Label("Title", panel->transform, {0, 220}, {740, 90}, 50, "This fish is resting");
  Label("Text", panel->transform, {0, 90}, {740, 110}, 36, "End its rest now?");
  popup->_tmpPrice = Label("Price", panel->transform, {0, -20}, {500, 80}, 44);
  popup->_tmpPrice->SetRichText(true);
  popup->_btnBuy = MakeButton("BtnBuy", panel->transform, {-180, -200}, {300, 130}, "End rest", kButton);
  popup->_btnClose = MakeButton("BtnClose", panel->transform, {180, -200}, {300, 130}, "Not now", kButton);
  return popup;
}

UIPopupNoFish* BuildNoFishPopup(engine::Transform* canvas) {
  GameObject* panel = nullptr;
  auto* popup = FishPopup<UIPopupNoFish>(canvas, "PopupNoFish", {820, 600}, &panel);
  Label("Title", panel->transform, {0, 200}, {740, 90}, 50, "Every fish is resting");
  // The text is left empty here because it depends on when the shortest rest ends, which is known
  // only when the pop-up is shown. The box is tall enough for the countdown to take more than one
  // line.
  popup->_tmpTimeRefresh = Label("Countdown", panel->transform, {0, 30}, {740, 160}, 42);
  popup->_btnClose = MakeButton("BtnOk", panel->transform, {0, -190}, {300, 130}, "OK", kButton);
  return popup;
}

// ---------------------------------------------------------------- the scene

const ObjectAssets& Obstacles() {
  // Maps the two obstacle events to prefab names taken from the layout. RegisterFishRaceScene
  // registers its builders under the same names, so a name changed in the layout data stays
  // consistent in both. Being static, the table outlives the lanes and controllers that keep
  // pointers to it.
  static const ObjectAssets assets{{{TIMELINE_EVENT_TYPE::OBSTACLE_DOWN, RaceLayout::Shipped().down.prefab},
                                    {TIMELINE_EVENT_TYPE::OBSTACLE_UP, RaceLayout::Shipped().up.prefab}}};
  return assets;
}

const FishSkinAsset& Skins() {
  static const FishSkinAsset skins = FishSkinAsset::Standard();
  return skins;
}

void BuildScene(engine::Scene&) { BuildFishRaceScene(); }

}  // namespace

// Builds the whole scene in code: camera, game manager, backgrounds, lanes and then the canvas.
// The order matters, since the camera needs the player's fish and the game manager needs the race
// view. The player and fish data are created anew for each scene and shared between the manager,
// the gauge and the stable, so a change made by one is seen by the others.
void BuildFishRaceScene() {
  const RaceLayout& layout = RaceLayout::Shipped();
  auto player = std::make_shared<PlayerDataAsset>();
  auto info = std::make_shared<FishInfoAsset>();

  GameObject* cameraGo = GameObject::Create("Main Camera");
  cameraGo->tag = "MainCamera";
  // The camera stands back along z so that the world at z 0 lies in front of it.
  cameraGo->transform->SetPosition({0, layout.cameraY, -10});
  auto* camera = cameraGo->AddComponent<engine::Camera>();
  camera->orthographicSize = layout.cameraSize;

  GameObject* world = GameObject::Create("RaceWorld");
  GameObject* manager = GameObject::Create("GameManager");
  auto* game = manager->AddComponent<GameManager>();
  game->_gameLevelConfig = &GameLevelConfig::Shipped();
  game->_playerDataAsset = player;
  game->_fishInfoAsset = info;
  manager->AddComponent<GestureDetector>();

  GameObject* backgrounds = GameObject::Create("Backgrounds", world->transform);
  for (const RaceLayout::Background& b : layout.backgrounds) {
    GameObject* go = GameObject::Create(fmt::format("Background {}", b.id), backgrounds->transform);
    // The picture hangs on a child moved to the middle of the lane, while the background's root
    // stays at x 0. The start and end points can then use plain lane positions.
    GameObject* look = GameObject::Create("Look", go->transform);
    look->transform->SetLocalPosition({layout.laneLength / 2, 0, 0});
    auto* sprite = look->AddComponent<engine::SpriteRenderer>();
    sprite->sprite = b.sprite;
    // The picture runs 15 units past both ends of the lane, further than the water does. The
    // camera size is half the visible height, so it is doubled, and the 2 extra units leave a
    // margin of 1 above and below.
    sprite->size = {layout.laneLength + 30, layout.cameraSize * 2 + 2};
    sprite->sortingOrder = 0;
    GameObject* start = GameObject::Create("Start", go->transform);
    GameObject* end = GameObject::Create("End", go->transform);
    end->transform->SetLocalPosition({layout.laneLength, 0, 0});
    GameObject* finish = GameObject::Create("FinishLine", go->transform);
    finish->transform->SetLocalPosition({layout.laneLength, 0, 0});
    auto* line = finish->AddComponent<engine::SpriteRenderer>();
    line->sprite = "finish_line";
    line->size = {0.3f, layout.cameraSize * 2};
    line->sortingOrder = 1;
    game->backgroundDatas.push_back({b.id, b.levelRequest, start->transform, end->transform, go});
  }

  // Takes at most four lanes from the layout: the first is the player's and the rest are bots. Bot
  // paths and bot controllers are added in the same step, so equal indices in the two lists belong
  // to the same fish.
  for (std::size_t i = 0; i < layout.laneYs.size() && i < 4; ++i) {
    FishController* controller = nullptr;
    RacePathView* lane = BuildLane(world->transform, static_cast<int>(i), layout.laneYs[i], layout, &Skins(),
                                   &Obstacles(), &controller);
    if (i == 0) {
      game->mainPathView = lane;
      game->playerController = static_cast<FishControllerPlayer*>(controller);
    } else {
      game->subPathViews.emplace_back(lane);
      game->botControllers.emplace_back(static_cast<FishControllerBot*>(controller));
    }
  }
  auto* follow = cameraGo->AddComponent<CameraFollow2D>();
  // This has to come after the lane loop, because the target is the fish of the first lane.
  follow->target = game->mainPathView->GetFishTransform();
  follow->camera = camera;
  follow->smoothSpeed = layout.cameraSmoothSpeed;
  follow->followX = true;
  // The camera follows the fish along the lane but not up and down, so a jump or a duck does not
  // shake the view and the other lanes stay in place.
  follow->followY = false;

  GameObject* canvas = MiniGame::BuildSceneCanvas("FishRaceCanvas");
  auto* frame = canvas->AddComponent<UIGameManager>();
  MiniGame::UILevelSelectView* levels = MiniGame::BuildLevelSelect(canvas->transform, 2);
  UIInventoryView* stable = BuildStable(canvas->transform, &Skins(), info, player);
  // Later children of the canvas are drawn over earlier ones. The views therefore come before the
  // pop-ups added below.
  UIGamePlayView* race = BuildRaceView(canvas->transform, player, layout);
  game->uiGamePlay = race;
  // The frame finds a view by its type through this table, so a view that is built but not listed
  // here cannot be opened by type.
  frame->_viewMappings = {{MiniGame::ViewType::LevelSelect, levels},
                          {MiniGame::ViewType::GamePlay, race},
                          {MiniGame::ViewType::FishInventory, stable}};
  MiniGame::AddCommonPopups(*frame, canvas->transform, 2);
  frame->_popupMappings.push_back({MiniGame::PopupType::POPUP_REALEASE_FISH, BuildReleasePopup(canvas->transform, &Skins())});
  frame->_popupMappings.push_back({MiniGame::PopupType::POPUP_NO_FISH, BuildNoFishPopup(canvas->transform)});
  frame->_popupMappings.push_back({MiniGame::PopupType::POPUP_RESET_FISH, BuildResetPopup(canvas->transform)});
  // The notice comes last so it shows over every other pop-up.
  frame->_popupMappings.push_back({MiniGame::PopupType::POPUP_NOTI, MiniGame::BuildNoticePopup(canvas->transform)});
}

// ---------------------------------------------------------------- the layout data

const RaceLayout& RaceLayout::Shipped() {
  // The file is read once, on the first call, and the result is kept for the life of the program.
  // References and pointers into it stay valid, but a change to the file takes effect only after a
  // restart.
  static const RaceLayout layout = [] {
    RaceLayout l;
    const std::string_view text = minigamescontent::FileText("fish_race.json");
    try {
      const auto doc = nlohmann::json::parse(text);
      l.laneLength = doc.at("lane_length").get<float>();
      l.laneYs = doc.at("lane_ys").get<std::vector<float>>();
      l.cameraSize = doc.at("camera_size").get<float>();
      // The camera height is the one optional value and defaults to 0 when the key is missing. The
      // other keys are read with at(), which throws if they are absent and so discards the whole
      // file.
      l.cameraY = doc.value("camera_y", 0.0f);
      for (const auto& b : doc.at("backgrounds")) {
        l.backgrounds.push_back({b.at("id").get<int>(), b.at("level_request").get<int>(), b.at("sprite").get<std::string>()});
      }
      l.gaugeSweepSeconds = doc.at("gauge_sweep_seconds").get<std::vector<float>>();
      l.gaugeSprites = doc.at("gauge_sprites").get<std::vector<std::string>>();
      const auto& fish = doc.at("fish");
      l.jumpHeight = fish.at("jump_height").get<float>();
      l.bowDistance = fish.at("bow_distance").get<float>();
      l.actionSpeed = fish.at("action_speed").get<float>();
      // Sizes are stored as a pair, width first and then height; the obstacles below use the same
      // order.
      l.colliderWidth = fish.at("collider").at(0).get<float>();
      l.colliderHeight = fish.at("collider").at(1).get<float>();
      const auto& bots = doc.at("bots");
      l.botMinDelay = bots.at("min_delay").get<float>();
      l.botMaxDelay = bots.at("max_delay").get<float>();
      l.botRay = bots.at("ray").get<float>();
      l.botCheckTime = bots.at("check_time").get<float>();
      const auto obstacle = [](const nlohmann::json& o) {
        return Obstacle{o.at("prefab").get<std::string>(), o.at("size").at(0).get<float>(),
                        o.at("size").at(1).get<float>(), o.at("offset_y").get<float>()};
      };
      l.down = obstacle(doc.at("obstacles").at("down"));
      l.up = obstacle(doc.at("obstacles").at("up"));
      l.cameraSmoothSpeed = doc.at("camera_smooth_speed").get<float>();
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("Fish Race: the race layout fish_race.json cannot be read: ") + e.what());
      // Reading may have failed halfway, so what was already filled in is thrown away. Otherwise a
      // lane length from the file could be combined with default values for everything after the
      // faulty key.
      l = RaceLayout{};
      l.backgrounds = {{0, 1, "fishrace_river"}};
    }
    // A file that is well formed but lists no backgrounds gets through the parsing, so the same
    // default is applied here: one river picture with a level request of 1.
    if (l.backgrounds.empty()) l.backgrounds = {{0, 1, "fishrace_river"}};
    return l;
  }();
  return layout;
}

// Must run before the scene is loaded. It registers the slot and obstacle prefabs by name and the
// function that builds the scene, but creates none of the scene's objects itself.
void RegisterFishRaceScene() {
  MiniGame::RegisterMiniGameCells();
  // The slot is registered with a RectTransform because it is laid out by the grid on the canvas.
  // The obstacles below belong to the world and use the plain registration.
  engine::Assets::RegisterPrefabWith<RectTransform>(UIInventoryView::kSlotPrefab, BuildStableSlot);
  const RaceLayout& layout = RaceLayout::Shipped();
  for (const RaceLayout::Obstacle* o : {&layout.down, &layout.up}) {
    // The builder runs later, when an obstacle is created, so it captures its own copy of the
    // sizes and offset and does not depend on the loop variable.
    const RaceLayout::Obstacle copy = *o;
    engine::Assets::RegisterPrefab(copy.prefab, [copy](GameObject& root) { BuildObstacle(root, copy); });
  }
  engine::SceneManager::RegisterScene(SceneName::FishRace, BuildScene);
}

}  // namespace FishRace
