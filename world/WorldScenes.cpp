/*
 * Builds the world map and the island scenes in code from the authored layouts.
 * RegisterWorldScenes gives the scene manager one builder per scene name; BuildWorldMap lays out
 * the scrolling strip with its cards, voyages, ship and clouds, while BuildIsland sets up camera,
 * ground and walkable area, then the bear, the paw trail, the harvest or store spot and the units.
 * The builders mostly create objects and wire component fields to each other, leaving the
 * behaviour to those components. Order matters on an island: the camera comes first, and the spots
 * need the bear and the trail to exist already.
 */
#include "world/WorldScenes.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/Scene.h"
#include "engine/anim/Animator.h"
#include "engine/anim/SplineFollower.h"
#include "engine/input/EventSystem.h"
#include "engine/nav/Navigation.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/pool/ObjectPool.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "frame/Animation/AutoDeactive.h"
#include "frame/Animation/SpriteAnim.h"
#include "frame/Scenes/LoadSceneUtil.h"
#include "frame/DeveloperSettings.h"
#include "frame/Layout/LayoutFitting.h"
#include "frame/Views/ViewBuilder.h"
#include "server/Catalogues/StandardCatalogues.h"
#include "server/Records/IslandId.h"
#include "world/HarvestFlying.h"
#include "world/HarvestItem.h"
#include "world/HarvestManager.h"
#include "world/IslandBear.h"
#include "world/IslandCards.h"
#include "world/IslandFrame.h"
#include "world/IslandStore.h"
#include "world/IslandUIManager.h"
#include "world/IslandUnits.h"
#include "world/MapCameras.h"
#include "world/MapManager.h"
#include "world/MapParts.h"
#include "world/PawGuidance.h"
#include "world/ShipJourney.h"
#include "world/WorldContent.h"

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using namespace ViewBuilder;

namespace {

// Camera size shared by all island scenes; the world map passes its own value of 5.
constexpr float kIslandCameraSize = 9.6f;
// A world-space canvas unit in world units on the islands.
constexpr float kWorldCanvasScale = 0.01f;

// Makes a child object with a sprite; the position is relative to the parent, the size in world
// units. The sorting orders used on an island form one stack: ground -10, decorations -5, drifting
// clouds 1, paws 2, spots 3, smoke 4, units and world canvases 5, bear 6, chat icons 7, flying
// rewards 8, tap particles 20. A new sprite has to find its place in that range.
engine::SpriteRenderer* Sprite(const char* name, engine::Transform* parent, Vector2 position, Vector2 size,
                               std::string sprite, int order) {
  auto* go = GameObject::Create(name, parent);
  go->transform->SetLocalPosition({position.x, position.y, 0});
  auto* renderer = go->AddComponent<engine::SpriteRenderer>();
  renderer->sprite = std::move(sprite);
  renderer->size = size;
  renderer->sortingOrder = order;
  return renderer;
}

// An empty marker object whose transform other components read as a position. It follows its
// parent, so the choice of parent decides whether the point moves.
engine::Transform* Point(const char* name, engine::Transform* parent, Vector2 position) {
  auto* go = GameObject::Create(name, parent);
  go->transform->SetLocalPosition({position.x, position.y, 0});
  return go->transform;
}

// An overlay canvas of the portrait reference, below the views' canvas.
GameObject* OverlayCanvas(const char* name, int sortingOrder) {
  // The canvas object is created with a RectTransform from the start, because the views placed
  // under it are laid out through rects.
  auto* go = GameObject::CreateWith<engine::RectTransform>(name);
  auto* canvas = go->AddComponent<engine::Canvas>();
  canvas->sortingOrder = sortingOrder;
  auto* scaler = go->AddComponent<engine::CanvasScaler>();
  scaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {1080.0f, 1920.0f};
  // Weighs width and height equally when scaling from the 1080 by 1920 reference, so neither a
  // wider nor a taller screen is fitted by one side alone.
  scaler->matchWidthOrHeight = 0.5f;
  go->AddComponent<engine::GraphicRaycaster>();
  return go;
}

// A world-space canvas of `size` canvas units at a world point.
GameObject* WorldCanvas(const char* name, engine::Transform* parent, Vector2 position, Vector2 size,
                        engine::Camera* camera) {
  // The size is given in canvas units and shrunk by the scale: 420 by 140 becomes 4.2 by 1.4 world
  // units. That lets labels here use ordinary font sizes.
  auto* go = GameObject::CreateWith<engine::RectTransform>(name, parent);
  auto* canvas = go->AddComponent<engine::Canvas>();
  canvas->renderMode = engine::RenderMode::WorldSpace;
  canvas->worldCamera = camera;
  canvas->sortingOrder = 5;
  auto* rt = RectOf(go);
  rt->SetSizeDelta(size);
  rt->SetLocalScale({kWorldCanvasScale, kWorldCanvasScale, 1});
  // Sets the world position, not the local one, so callers pass world coordinates even when the
  // parent itself stands away from the origin.
  rt->SetPosition({position.x, position.y, 0});
  return go;
}

// Numbers the frames from zero: "ship_idle_" with 2 gives ship_idle_0 and ship_idle_1. A count of
// zero or less gives an empty list.
std::vector<std::string> Frames(const std::string& prefix, int count) {
  std::vector<std::string> frames;
  for (int i = 0; i < count; ++i) frames.push_back(prefix + std::to_string(i));
  return frames;
}

// ---------------------------------------------------------------- the world map

void BuildWorldMap(engine::Scene&) {
  engine::Camera::CreateMain(5.0f);
  const Map::MapLayout& layout = Map::WorldMapLayout();
  auto* root = GameObject::Create("WorldMap");
  auto* manager = root->AddComponent<Manager::MapManager>();

  GameObject* canvas = OverlayCanvas("MapCanvas", -10);
  GameObject* scrollView = Stretch("ScrollView", canvas->transform);
  // The scroll view, viewport, content and card layer all pivot on their left-middle point, so
  // that x counts from the strip's start and y from its middle, as the layout's coordinates do.
  RectOf(scrollView)->SetPivot({0, 0.5f});
  AddPicture(scrollView, "map_sea", true);
  auto* scroll = scrollView->AddComponent<engine::ScrollRect>();
  scroll->horizontal = true;
  scroll->vertical = false;
  scroll->movementType = engine::ScrollRect::MovementType::Clamped;
  GameObject* viewport = Stretch("Viewport", scrollView->transform);
  RectOf(viewport)->SetPivot({0, 0.5f});
  viewport->AddComponent<engine::RectMask2D>();
  scroll->viewport = RectOf(viewport);
  GameObject* content = Child("Content", viewport->transform, {0, 0}, {layout.stripWidth, 0}, {0, 0.5f}, {0, 0.5f});
  // Child placed the strip with a point anchor; these anchors spread it over the viewport's full
  // height instead. The size is then set again because it now counts relative to the anchors: 0 in
  // y means exactly the viewport's height, while x stays the full strip width.
  RectOf(content)->SetAnchors({0, 0}, {0, 1});
  RectOf(content)->SetSizeDelta({layout.stripWidth, 0});
  scroll->content = RectOf(content);

  auto* scrollTo = scrollView->AddComponent<ScrollToItem>();
  scrollTo->scrollRect = scroll;
  scrollTo->contentPanel = RectOf(content);
  manager->scrollToItem = scrollTo;

  // The cards have a layer of their own, so that only they come and go with
  // the culling; they come into view a card's width before the screen.
  GameObject* cards = Stretch("Cards", content->transform);
  RectOf(cards)->SetPivot({0, 0.5f});
  GameObject* cull = Stretch("CullArea", viewport->transform);
  // Widens the culling area beyond the viewport. With the default card width of 560 the extra is 2
  // * 560 + 200 = 1320 units for both sides together, so a card is switched on before its edge can
  // be seen.
  RectOf(cull)->SetSizeDelta({2 * layout.cardSize.x + 200, 0});
  auto* hide = content->AddComponent<Utilities::AutoHideOutsideMask>();
  hide->scrollRect = scroll;
  hide->maskRect = RectOf(cull);
  hide->contentRect = RectOf(cards);
  manager->autoHideOutsideMask = hide;
  // The listener holds a Ref and tests it before use, so a scroll event that arrives after the
  // culling component is gone does nothing.
  engine::Ref<Utilities::AutoHideOutsideMask> hideRef(hide);
  scroll->onValueChanged.AddListener(hide, [hideRef](Vector2 p) {
    if (hideRef) hideRef->UpdateVisibleObjects(p);
  });

  // Each card has a controller on its outer object and an Island group inside for the pictures and
  // buttons. Name, badge and ship location sit outside that group, so they are left alone when the
  // node animates it.
  for (const Map::CardLayout& card : layout.cards) {
    const std::string name = "Card" + Map::ToString(card.id);
    GameObject* go = Child(name.c_str(), cards->transform, {card.x, card.y}, layout.cardSize, {0, 0.5f}, {0, 0.5f});
    auto* controller = go->AddComponent<Map::IslandController>();
    controller->id = card.id;
    // The developer setting is copied once while the card is built; changing it later does not
    // affect a map that already stands.
    controller->isCheatUnlock = DeveloperSettings::unlockAllIslands;
    controller->recenterRect = RectOf(go);
    controller->islandScrollRect = scroll;
    GameObject* island = Stretch("Island", go->transform);
    controller->unlockImage = Picture("UnlockImage", island->transform, {0, 30}, {480, 440}, card.sprite)->gameObject;
    // The locked picture is found by suffix, so a card with sprite "cave" also needs a sprite
    // called "cave_locked".
    controller->lockImage =
        Picture("LockImage", island->transform, {0, 30}, {480, 440}, card.sprite + "_locked")->gameObject;
    engine::Button* open = MakeButton("UnlockButton", island->transform, {0, 30}, {480, 440}, "", {.sprite = ""});
    // The button is fully transparent and only takes the taps; what the player sees is the picture
    // of the same size and place beneath it.
    open->targetGraphic->SetColor({1, 1, 1, 0});
    auto* node = open->gameObject->AddComponent<Map::IslandNode>();
    node->islandController = controller;
    // The node gets the inner group to animate, not the card itself, whose rect is the target for
    // recentring the strip.
    node->_animateGo = island;
    OnClick(open, node, [node] { node->ClickOnIsland(); });
    controller->unlockButton = open->gameObject;
    engine::Button* locked = MakeButton("LockButton", island->transform, {0, 30}, {480, 440}, "", {.sprite = ""});
    locked->targetGraphic->SetColor({1, 1, 1, 0});
    // No click handler is attached to the locked button here, unlike the open one; the controller
    // receives just its object.
    controller->lockButton = locked->gameObject;
    controller->islandNameTxt = Label("Name", go->transform, {0, -245}, {540, 70}, 40);
    engine::Image* badge = Picture("Badge", go->transform, {200, 230}, {110, 110}, "island_badge");
    // Starts hidden and is handed to the controller as its notification mark.
    badge->gameObject->SetActive(false);
    controller->noti = badge->gameObject;
    // A point without a picture that marks where the ship lies at this island. It is anchored to
    // the card's left-middle point, as the layout's location is measured from there.
    GameObject* location = Child("Location", go->transform, card.location, {10, 10}, {0, 0.5f});
    controller->location = RectOf(location);
    manager->islandControllers.emplace_back(controller);
  }

  // The drawn voyages between islands and their destination markers.
  for (const Map::JourneyLayout& journey : layout.journeys) {
    // The object is named by the numeric ids, so a voyage from 2 to 5 is called Journey2To5.
    const std::string name = "Journey" + std::to_string(static_cast<int>(journey.from)) + "To" +
                             std::to_string(static_cast<int>(journey.to));
    // The path starts at the strip's left-middle point with no offset, so the authored points can
    // be copied to the spline unchanged.
    GameObject* path = Child(name.c_str(), content->transform, {0, 0}, {10, 10}, {0, 0.5f});
    auto* spline = path->AddComponent<engine::SplinePath>();
    for (Vector2 p : journey.points) spline->points.push_back({p.x, p.y, 0});
    auto* controller = path->AddComponent<Ship::SplineController>();
    controller->startId = journey.from;
    controller->endId = journey.to;
    controller->computer = spline;
    // The destination marker stands on the last point of the path; a journey without points puts
    // it at the strip's start.
    const Vector2 end = journey.points.empty() ? Vector2{} : journey.points.back();
    // The marker is a child of the strip and not of the path, so either can be shown while the
    // other is hidden. Both start hidden.
    engine::Image* icon = Picture("LocationIcon", content->transform, end, {90, 90}, "map_location_icon", {0, 0.5f});
    icon->gameObject->SetActive(false);
    controller->locationIcon = icon->gameObject;
    path->SetActive(false);
  }

  // The ship belongs to the strip and not to the card layer: it scrolls with the islands but is
  // not switched off by the culling.
  GameObject* ship = Child("Ship", content->transform, {0, 0}, layout.shipSize, {0, 0.5f});
  engine::Image* shipImage = AddPicture(ship, "ship_idle_0", true);
  (void)shipImage;
  ship->AddComponent<Map::ShipNode>();
  auto shipClips = std::make_shared<engine::AnimatorController>();
  // The state is keyed by the manager's own constant, so the name it plays and the name registered
  // here cannot drift apart.
  shipClips->AddState(Manager::MapManager::Idle, {Frames("ship_idle_", 2), 0.6f, true});
  auto* animator = ship->AddComponent<engine::Animator>();
  animator->controller = shipClips;
  manager->shipAnimator = animator;
  auto* movement = ship->AddComponent<Ship::ShipMovement>();
  movement->shipRect = RectOf(ship);
  manager->shipMovement = movement;
  auto* follower = ship->AddComponent<engine::SplineFollower>();
  // The follower starts switched off, so the ship does not set out along a path as soon as the map
  // is built.
  follower->follow = false;
  GameObject* bubble = Child("Bubble", ship->transform, {0, 120}, {160, 70});
  AddPicture(bubble, "ship_bubble", false);
  bubble->SetActive(false);
  // The journey controller lives on the root and works on the ship through these references, so
  // the manager, the ship's rect, the follower and the bubble must all have been created before
  // this point.
  auto* journey = root->AddComponent<Ship::ShipJourneyController>();
  journey->mapManager = manager;
  journey->shipRect = RectOf(ship);
  journey->splineFollower = follower;
  journey->bubble = bubble;

  // The clouds hang on the canvas and not on the strip, so they keep drifting over the screen
  // while the player scrolls the islands below.
  GameObject* clouds = Stretch("Clouds", canvas->transform);
  int index = 0;
  for (const Map::CloudLayout& cloud : layout.clouds) {
    // The running number keeps the names distinct when several clouds share a sprite.
    const std::string name = "Cloud" + std::to_string(index++);
    engine::Image* picture = Picture(name.c_str(), clouds->transform, cloud.position, cloud.size, cloud.sprite);
    picture->SetColor({1, 1, 1, 0.8f});
    auto* movementCloud = picture->gameObject->AddComponent<Map::CloudMovement>();
    movementCloud->cloudRectTransform = RectOf(picture->gameObject);
    movementCloud->cloudSpeed = cloud.speed;
    movementCloud->minX = cloud.minX;
    movementCloud->maxX = cloud.maxX;
  }
}

// ---------------------------------------------------------------- an island

std::shared_ptr<const HarvestIngredientsHandler> HarvestIcons() {
  // Built from the ingredient catalogue on the first call and then shared by all harvest islands.
  // It is handed out as const, so one island cannot change the icons of another. Ingredients added
  // to the catalogue after that first call do not appear in it.
  static const std::shared_ptr<const HarvestIngredientsHandler> icons = [] {
    auto handler = std::make_shared<HarvestIngredientsHandler>();
    for (const auto& asset : StandardCatalogues::Ingredients().allIngredientAssets) {
      handler->harvestIngredientItems.push_back({asset.name, asset.id, asset.sprite});
    }
    return handler;
  }();
  return icons;
}

// Makes a new controller on each call. The state names come from BearNavigation, which is also the
// component that receives the animator.
std::shared_ptr<engine::AnimatorController> BearClips() {
  auto clips = std::make_shared<engine::AnimatorController>();
  clips->AddState(BearNavigation::Idle, {Frames("bear_idle_", 2), 0.5f, true});
  clips->AddState(BearNavigation::Walking, {Frames("bear_walking_", 4), 0.15f, true});
  return clips;
}

// The two bear components that the later builders link to. The pointers are plain references to
// components on the Bear object, so copying this struct does not copy the bear.
struct Bear {
  TapToDirectBear* director = nullptr;
  BearNavigation* navigation = nullptr;
};

// Creates the bear and its parts, then ties navigation and director to each other. The harvest and
// store managers are attached to the navigation later, by the builder of the spot that the island
// has.
Bear BuildBear(engine::Transform* root, const Island::IslandLayout& layout, engine::Camera* camera) {
  auto* go = GameObject::Create("Bear", root);
  // The tag is the constant of PawFadeController, so both sides name the bear the same way.
  go->tag = PawFadeController::BearTag;
  go->transform->SetPosition({layout.bearStart.x, layout.bearStart.y, 0});
  auto* sprite = go->AddComponent<engine::SpriteRenderer>();
  sprite->sprite = "bear_idle_0";
  sprite->size = {1.4f, 1.6f};
  sprite->sortingOrder = 6;
  auto* animator = go->AddComponent<engine::Animator>();
  animator->controller = BearClips();
  auto* agent = go->AddComponent<engine::NavMeshAgent>();
  agent->speed = layout.bearSpeed;
  agent->stoppingDistance = layout.stoppingDistance;
  // Must agree with the agent radius given to the walkable surface in BuildIsland, also 0.3;
  // otherwise the bear's size and the area prepared for it would no longer match.
  agent->radius = 0.3f;
  auto* body = go->AddComponent<engine::Rigidbody2D>();
  // A kinematic body is not pushed by forces or gravity, so the bear's movement is left to the
  // navigation agent.
  body->SetBodyType(engine::RigidbodyType2D::Kinematic);
  go->AddComponent<engine::CircleCollider2D>()->radius = 0.45f;
  auto* navigation = go->AddComponent<BearNavigation>();
  navigation->agent = agent;
  navigation->animator = animator;
  navigation->bearSprite = sprite;
  auto* director = go->AddComponent<TapToDirectBear>();
  director->bearNavigation = navigation;
  director->mainCamera = camera;
  // A child of the bear, 0.9 above its origin, so the point moves along as it walks.
  director->bearHarvestPoint = Point("HarvestPoint", go->transform, {0, 0.9f});
  navigation->director = director;
  auto* unit = go->AddComponent<GameNode::UnitNode>();
  unit->_customerMove = director;
  // The hangouts and both path ends are children of the island root. Under the bear they would
  // move with it and could not be reached.
  for (std::size_t i = 0; i < layout.hangouts.size(); ++i) {
    const std::string name = "Hangout" + std::to_string(i);
    director->roamingPoints.emplace_back(Point(name.c_str(), root, layout.hangouts[i]));
  }
  director->pathStartingPoint = Point("PathStart", root, layout.pathStart);
  director->pathEndingPoint = Point("PathEnd", root, layout.pathEnd);
  return {director, navigation};
}

// Creates the hidden trail of paws in walking order. An island without paws still gets a trail
// object, so the result is not null and the spot builders can use it without a check.
PawInstructionController* BuildPaws(engine::Transform* root, const Island::IslandLayout& layout,
                                    TapToDirectBear* bear) {
  auto* go = GameObject::Create("PawTrail", root);
  auto* trail = go->AddComponent<PawInstructionController>();
  trail->bearDirector = bear;
  for (std::size_t i = 0; i < layout.paws.size(); ++i) {
    const std::string name = "Paw" + std::to_string(i);
    engine::SpriteRenderer* sprite = Sprite(name.c_str(), go->transform, layout.paws[i], {0.6f, 0.6f}, "paw", 2);
    auto* collider = sprite->gameObject->AddComponent<engine::CircleCollider2D>();
    collider->radius = 0.3f;
    // A trigger reports contact without blocking, so the bear can walk across the paws.
    collider->isTrigger = true;
    auto* paw = sprite->gameObject->AddComponent<PawFadeController>();
    paw->spriteRenderer = sprite;
    paw->pawInstructionController = trail;
    // True for the final entry alone: with five paws it is index 4, since 4 + 1 == 5.
    paw->isLastPaw = i + 1 == layout.paws.size();
    sprite->gameObject->SetActive(false);
    trail->paws.emplace_back(paw);
  }
  return trail;
}

// Builds the harvest spot with its manager, countdown, smoke and reward animations. The layout
// must have a harvest entry, because it is dereferenced at once; BuildIsland checks that before
// calling.
void BuildHarvestSpot(engine::Transform* root, const Island::IslandLayout& layout, engine::Camera* camera, Bear bear,
                      PawInstructionController* trail, IslandInputHandler* input, AppLifeCycle* life) {
  const Island::SpotLayout& spot = *layout.harvest;
  auto* managerGo = GameObject::Create("HarvestManager", root);
  auto* manager = managerGo->AddComponent<HarvestManager>();
  manager->islandId = layout.id;
  manager->bearDirector = bear.director;
  manager->pawInstructionController = trail;
  // The links run both ways: the manager knows the trail and the bear, and these know the manager,
  // so all three have to exist before any of them can be used.
  trail->harvestManager = manager;
  bear.navigation->harvestManager = manager;

  auto* go = GameObject::Create("HarvestSpot", root);
  go->transform->SetPosition({spot.position.x, spot.position.y, 0});
  go->AddComponent<engine::BoxCollider2D>()->size = spot.size;
  auto* item = go->AddComponent<HarvestItem>();
  item->harvestManager = manager;
  manager->harvestItem = item;
  // Input handling and the app life cycle get the same item. On an island without a harvest spot
  // these fields are not set here.
  input->harvestItem = item;
  life->harvestItem = item;
  item->fruits.emplace_back(Sprite("Fruit", go->transform, {0, 0}, spot.size, spot.sprite + "_full", 3)->gameObject);
  item->notFruits.emplace_back(
      Sprite("NoFruit", go->transform, {0, 0}, spot.size, spot.sprite + "_empty", 3)->gameObject);
  // The full picture and the empty one lie on the same place. Hiding the full one makes the spot
  // look empty until the harvest state says otherwise.
  for (auto& fruit : item->fruits) fruit->SetActive(false);
  auto* tap = go->AddComponent<TapTarget>();
  engine::Ref<HarvestItem> spotRef(item);
  // The tap handler holds a Ref and checks it, so a tap does nothing once the item has been
  // destroyed.
  tap->onTap = [spotRef] {
    if (spotRef) spotRef->HarvestItem_HandleClicking();
  };

  engine::SpriteRenderer* smoke = Sprite("Smoke", go->transform, {0, 0.4f}, {spot.size.x, spot.size.y}, "smoke_0", 4);
  auto* smokeAnim = smoke->gameObject->AddComponent<SpriteAnim>();
  smokeAnim->_sprite = smoke;
  smokeAnim->sprites = Frames("smoke_", 4);
  smokeAnim->animationSpeed = 0.15f;
  smoke->gameObject->AddComponent<AutoDeactive>()->_timeDuration = 0.9f;
  // Set up completely but switched off, so no smoke shows when the island opens.
  smoke->gameObject->SetActive(false);
  item->animSmokeEffect = smokeAnim;

  // Placed in world coordinates below the spot's lower edge. For a spot at y = 2 with height 2,
  // the middle of the countdown lies at 2 - 1 - 0.8 = 0.2.
  GameObject* countdown = WorldCanvas("Countdown", go->transform,
                                      {spot.position.x, spot.position.y - spot.size.y / 2 - 0.8f}, {420, 140}, camera);
  AddPicture(countdown, "countdown_background", false);
  item->coolDownTxt = Label("Time", countdown->transform, {0, 0}, {400, 130}, 40);
  countdown->SetActive(false);
  item->countDownGroup = countdown;

  // The rewards fly from the spot to the bear; their texts rise above the spot.
  auto* flightGo = GameObject::Create("RewardFlight", root);
  auto* flight = flightGo->AddComponent<HarvestFlyingAnimController>();
  flight->harvestIngredientsHandler = HarvestIcons();
  flight->tapToDirectBear = bear.director;
  flight->startingPointForFlying = go->transform;
  flight->itemHarvest = go->transform;
  auto* iconPool = flightGo->AddComponent<engine::ObjectPool>();
  iconPool->capacity = 40;
  // The pool calls this when it needs a new icon. It captures nothing, so it stays valid after
  // this builder returns; the sprite is left unset, since an icon is reused for different
  // ingredients.
  iconPool->factory = [](engine::Transform* parent) {
    auto* icon = GameObject::Create("FlyingIcon", parent);
    auto* renderer = icon->AddComponent<engine::SpriteRenderer>();
    renderer->size = {3, 3};
    renderer->sortingOrder = 8;
    icon->AddComponent<FlyingHarvestItem>()->spriteRen = renderer;
    return icon;
  };
  flight->flyingHarvestItemPool = iconPool;
  item->flyingAnimController = flight;

  GameObject* textCanvas = WorldCanvas("RewardTexts", root, {0, 0}, {1080, 1920}, camera);
  auto* texts = textCanvas->AddComponent<IngredientTextAnimController>();
  // The texts rise from 0.6 to 2.4 above the spot's middle, a path of 1.8 world units. The markers
  // are children of the root, in world coordinates.
  texts->startingPointForFlying = Point("TextStart", root, {spot.position.x, spot.position.y + 0.6f});
  texts->endingPointForFlying = Point("TextEnd", root, {spot.position.x, spot.position.y + 2.4f});
  // On these two islands the reward texts use the word "Caught" in place of the component's
  // default wording.
  if (layout.harvest && (layout.id == Map::IslandId::CaveIsland || layout.id == Map::IslandId::WaterfallBoost)) {
    texts->harvestOrFish = "Caught";
  }
  auto* textPool = textCanvas->AddComponent<engine::ObjectPool>();
  textPool->capacity = 12;
  textPool->factory = [](engine::Transform* parent) {
    engine::Text* label = Label("FlyingText", parent, {0, 0}, {700, 80}, 44);
    // Rich text is on so that the reward text may carry markup for colour or style.
    label->SetRichText(true);
    label->gameObject->AddComponent<FlyingIngredientText_Item>()->text = label;
    return label->gameObject;
  };
  texts->textAnimPool = textPool;
  // Completes the chain: the item starts the flight controller, which has the icon pool and,
  // through this link, the texts.
  flight->ingredientTextAnimCtrl = texts;
}

// The store's counterpart to BuildHarvestSpot, with the same two-way links between manager, trail
// and bear but no countdown or rewards. The layout must have a store entry, which the caller
// checks.
void BuildStoreSpot(engine::Transform* root, const Island::IslandLayout& layout, Bear bear,
                    PawInstructionController* trail, IslandInputHandler* input) {
  const Island::SpotLayout& spot = *layout.store;
  auto* managerGo = GameObject::Create("IslandStoreManager", root);
  auto* manager = managerGo->AddComponent<IslandStoreManager>();
  manager->islandId = layout.id;
  manager->bearDirector = bear.director;
  manager->pawInstructionController = trail;
  trail->islandStoreManager = manager;
  bear.navigation->islandStoreManager = manager;

  engine::SpriteRenderer* sprite = Sprite("StoreSpot", root, spot.position, spot.size, spot.sprite, 3);
  // The collider has the sprite's size, so the whole picture of the store can be tapped.
  sprite->gameObject->AddComponent<engine::BoxCollider2D>()->size = spot.size;
  auto* item = sprite->gameObject->AddComponent<Island::IslandStoreItem>();
  item->storeManager = manager;
  manager->islandStoreItem = item;
  input->islandStoreItem = item;
  auto* tap = sprite->gameObject->AddComponent<TapTarget>();
  engine::Ref<Island::IslandStoreItem> itemRef(item);
  tap->onTap = [itemRef] {
    if (itemRef) itemRef->IslandStoreItem_HandleClicking();
  };
}

// Assembles one island under a root named after its scene. The later steps take the camera, input
// and life-cycle components as arguments, which is why these are created first.
void BuildIsland(engine::Scene& scene, const Island::IslandLayout& layout) {
  engine::Camera* camera = engine::Camera::CreateMain(kIslandCameraSize);
  // Lets the event system find sprites by their 2D colliders; the tap targets on the spots depend
  // on it, as they are not canvas graphics.
  camera->gameObject->AddComponent<engine::PhysicsRaycaster2D>();

  auto* root = GameObject::Create(scene.name);
  root->AddComponent<IslandUIManager>();
  auto* life = root->AddComponent<AppLifeCycle>();
  auto* input = root->AddComponent<IslandInputHandler>();
  input->mainCamera = camera;

  // The ground is centred on the origin and doubles as the limit for the camera, which the clamp
  // below keeps within this sprite.
  engine::SpriteRenderer* ground =
      Sprite("Ground", root->transform, {0, 0}, layout.backgroundSize, layout.background, -10);
  auto* clamp = camera->gameObject->AddComponent<CameraBoundsClamp>();
  clamp->mainCamera = camera;
  clamp->boundSprite = ground;
  auto* drag = camera->gameObject->AddComponent<BoundedDragCamera>();
  drag->cameraBoundsClamp = clamp;
  drag->screenDepth.camera = camera;
  // Resting place of the camera: the middle of the island, set back to z = -10 because the sprites
  // lie at z = 0.
  drag->defaultPosition = {0, 0, -10};

  // Two cloud layers drift over the island.
  auto* cameraRig = camera->gameObject->AddComponent<Map::MapCameraInIsland>();
  // The first pass puts a cloud at the upper left, (-3.5, 9), the second at the lower right, (3.8,
  // -8.2). The conditional assignments at the end of the loop store each one in the rig's matching
  // pair of fields.
  for (int i = 0; i < 2; ++i) {
    const std::string name = "CloudLayer" + std::to_string(i);
    engine::SpriteRenderer* cloud = Sprite(
        name.c_str(), root->transform, {i == 0 ? -3.5f : 3.8f, i == 0 ? 9.0f : -8.2f}, {4.5f, 1.6f}, "cloud_layer", 1);
    cloud->color = {1, 1, 1, 0.6f};
    auto* scroller = cloud->gameObject->AddComponent<Map::Zuq_TextureOffset>();
    (i == 0 ? cameraRig->_cloud1meshRenderer : cameraRig->_cloud2MeshRender) = cloud;
    (i == 0 ? cameraRig->_cloud1 : cameraRig->_cloud2) = scroller;
  }

  auto* walkable = GameObject::Create("Walkable", root->transform);
  auto* surface = walkable->AddComponent<engine::NavMeshSurface2D>();
  // The walkable outlines and their holes are taken over from the layout as they are; the bear can
  // be directed only where these areas allow it.
  surface->areas = layout.walkable;
  surface->agentRadius = 0.3f;

  for (const Island::DecorationLayout& d : layout.decorations) {
    const std::string name = d.kind + "_" + d.sprite;
    // Shows frame 0 from the start: a sprite prefix "wave_" gives wave_0, the first name that
    // Frames makes below.
    engine::SpriteRenderer* sprite = Sprite(name.c_str(), root->transform, d.position, d.size, d.sprite + "0", -5);
    // Any kind other than "waves" is treated as a plain frame animation, so a misspelt kind still
    // shows up but moves through the other component.
    if (d.kind == "waves") {
      auto* waves = sprite->gameObject->AddComponent<Waves>();
      waves->spriteRenderer = sprite;
      waves->spriteArray = Frames(d.sprite, d.frames);
      waves->timeForAFrame = d.timeForAFrame;
      waves->frameLastLonger = d.frameLastLonger;
    } else {
      auto* animation = sprite->gameObject->AddComponent<AutoAnimation>();
      animation->SetImage(sprite);
      // Mind the order: the frame that lasts longer comes first, then the seconds per frame. Both
      // are numbers, so the compiler would accept them swapped.
      animation->Init(d.frameLastLonger, d.timeForAFrame);
      animation->ApplySprites(Frames(d.sprite, d.frames));
    }
  }

  Bear bear = BuildBear(root->transform, layout, camera);
  input->bearDirector = bear.director;
  // Relies on BuildBear having put a UnitNode on the same object as the director.
  input->bearUnitNode = bear.director->GetComponent<GameNode::UnitNode>();
  PawInstructionController* trail = BuildPaws(root->transform, layout, bear.director);
  // The two spots are independent optional parts of the layout. An island with neither still gets
  // its bear, trail and units.
  if (layout.harvest) BuildHarvestSpot(root->transform, layout, camera, bear, trail, input, life);
  if (layout.store) BuildStoreSpot(root->transform, layout, bear, trail, input);

  // One controller serves all units of the island; the two times say how long a chat popup waits
  // to appear and how long until it goes away again.
  auto* units = root->AddComponent<GameController::UnitController>();
  units->timerToShowPopup = layout.unitShowSeconds;
  units->timerToDisActivePopup = layout.unitHideSeconds;
  for (const Island::UnitLayout& u : layout.units) {
    const std::string name = "Unit" + u.name;
    engine::SpriteRenderer* sprite = Sprite(name.c_str(), root->transform, u.position, {1.3f, 1.6f}, u.sprite, 5);
    sprite->gameObject->AddComponent<engine::BoxCollider2D>()->size = {1.3f, 1.6f};
    auto* node = sprite->gameObject->AddComponent<GameNode::UnitNode>();
    // A child of the unit, 1.2 above its middle, drawn over both unit and bear.
    engine::SpriteRenderer* chat = Sprite("ChatIcon", sprite->transform, {0, 1.2f}, {0.8f, 0.7f}, "chat_icon", 7);
    // The icon is part of its unit: a tap on it does not send the bear off.
    chat->gameObject->AddComponent<engine::BoxCollider2D>()->size = {0.8f, 0.7f};
    // Hidden at first; the node keeps the object so that the icon can be switched on later.
    chat->gameObject->SetActive(false);
    node->_chatIcon = chat->gameObject;
    units->_unitNodesList.emplace_back(node);
  }

  auto* effects = GameObject::Create("ClickEffect", root->transform);
  auto* click = effects->AddComponent<ClickEffect>();
  click->mainCamera = camera;
  // With no emission rate, no bursts and no start on awake, this system emits nothing by itself;
  // particles appear when the click code asks for them. At speeds of 1 to 2 over 0.3 to 0.5
  // seconds they travel about 0.3 to 1 unit.
  auto* burst = GameObject::Create("Sparkle", effects->transform)->AddComponent<engine::ParticleSystem>();
  burst->playOnAwake = false;
  burst->loop = false;
  burst->rateOverTime = 0;
  burst->startLifetime = {0.3f, 0.5f};
  burst->startSpeed = {1.0f, 2.0f};
  burst->startSize = 0.25f;
  burst->startColor = {1.0f, 0.95f, 0.6f, 1.0f};
  burst->sortingOrder = 20;
  click->particle = burst;
  auto* ring = GameObject::Create("Ring", effects->transform)->AddComponent<engine::ParticleSystem>();
  ring->playOnAwake = false;
  ring->loop = false;
  ring->duration = 0.3f;
  ring->rateOverTime = 0;
  // Eight particles leave at time 0 of each play and no more follow, as the rate is 0. At speed 3
  // for 0.3 seconds they form a ring about 0.9 units from the centre.
  ring->bursts = {{0.0f, 8}};
  ring->startLifetime = 0.3f;
  ring->startSpeed = 3.0f;
  ring->startSize = 0.15f;
  ring->sortingOrder = 20;
  click->particle2 = ring;
}

}  // namespace

// Must run before any of these scenes is loaded by name. It only stores the builders; no scene
// objects are created here.
void RegisterWorldScenes() {
  engine::SceneManager::RegisterScene(SceneName::WorldMap, BuildWorldMap);
  for (Map::IslandId island : Map::kAllIslandIds) {
    const std::string name = Map::ToString(island);
    // The id is captured by value, because the builder runs long after this loop variable is gone.
    engine::SceneManager::RegisterScene(name, [island](engine::Scene& scene) {
      // The layout is looked up when the scene is built, not at registration, so the island file
      // is not read before it is needed. An island without a layout gets a single empty object,
      // which keeps its scene loadable.
      if (const Island::IslandLayout* layout = Island::FindIslandLayout(island))
        BuildIsland(scene, *layout);
      else
        engine::GameObject::Create(scene.name);
    });
  }
}
