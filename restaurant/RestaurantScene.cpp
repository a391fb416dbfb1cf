/*
 * Builds the restaurant scene in code from a layout and a description of the customers, and
 * registers that builder under the scene's name. Small helpers each make one part as a tree of
 * game objects and hand back its component or node, which BuildRestaurantScene then wires
 * together. The order matters: the shared StyleManager comes before the two rooms that refer to
 * it, and the furniture comes before the customers, whose controller receives the tables, stoves
 * and incentive pieces gathered on the way. Customers and coins come from factories handed to
 * object pools.
 */
#include "restaurant/RestaurantScene.h"

#include <map>
#include <memory>
#include <string>

#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/anim/Animator.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Collider2D.h"
#include "engine/pool/ObjectPool.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "frame/Animation/AutoDeactive.h"
#include "frame/Scenes/LoadSceneUtil.h"
#include "frame/Views/ViewBuilder.h"
#include "hud/AlertController.h"
#include "restaurant/AreaSorting.h"
#include "restaurant/CustomerController.h"
#include "restaurant/CustomerControllerNormal.h"
#include "restaurant/CustomerControllerSpecial.h"
#include "restaurant/CustomerPools.h"
#include "restaurant/KitchenController.h"
#include "restaurant/MoneyEntity.h"
#include "restaurant/NormalCustomer.h"
#include "restaurant/OrderFoodNode.h"
#include "restaurant/RestaurantCameraManager.h"
#include "restaurant/RestaurantController.h"
#include "restaurant/RestaurantNodes.h"
#include "restaurant/RestaurantSceneMaster.h"
#include "restaurant/SceneParts.h"
#include "restaurant/StoveController.h"
#include "restaurant/TableController.h"
#include "restaurant/WalkBob.h"
#include "bars/BarViews.h"
#include "bars/GoldenShells.h"

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;
using RestaurantContent::Layout;
using RestaurantContent::Piece;

using FurnitureId = GameData::Furniture::AllFurnitureId;
using sceneparts::Sprite;

// Drawing orders on the back layer: floors, then walls, then what hangs on
// them or lies on the floor.
constexpr int kOrderBackdrop = -1000;
constexpr int kOrderFloor = -950;
constexpr int kOrderWall = -900;
constexpr int kOrderFloorPiece = -800;
constexpr int kOrderWallPiece = -700;
constexpr int kOrderEffects = 30000;
constexpr const char* kBack = "Default";
constexpr const char* kFront = "Layer 1";
constexpr int kSwipeOrder = -30000;

// Takes a world position, set after parenting, so the node lands there wherever its parent stands.
// LocalNode measures from the parent instead: under an unscaled, unrotated parent at (2, 1), the
// value (1, 0) ends up at (1, 0) here and at (3, 1) there.
GameObject* Node(const std::string& name, Transform* parent, Vector2 world) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform->SetPosition(world);
  return go;
}

GameObject* LocalNode(const std::string& name, Transform* parent, Vector2 local) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform->SetLocalPosition(local);
  return go;
}

// ---------------------------------------------------------------- rooms

void BuildStyleItems(StyleManager& manager, Transform* parent, const RestaurantContent::Room& room, const char* roomName,
                     RestaurantOrKitchen place) {
  // Makes a floor and a wall for each style, all stacked on the same box of the room, so only one
  // of each should be active at a time. The place, part and style stored in the StyleItem are the
  // same three values that StyleManager::ShowJustOne takes.
  for (const char* style : RestaurantContent::kStyles) {
    for (WallOrFloor part : {WallOrFloor::Floor, WallOrFloor::Wall}) {
      const bool wall = part == WallOrFloor::Wall;
      const RestaurantContent::Box& box = wall ? room.wall : room.floor;
      const std::string name = std::string(roomName) + (wall ? " wall " : " floor ") + style;
      GameObject* go = Node(name, parent, box.center);
      Sprite(go, name, box.size, kBack, wall ? kOrderWall : kOrderFloor);
      auto* item = go->AddComponent<StyleItem>();
      item->wallOrFloor = part;
      item->restaurantOrKitchen = place;
      item->styleName = style;
      manager.styleItems.emplace_back(item);
      // Until the profile says otherwise, the rooms are wooden.
      go->SetActive(std::string(style) == RestaurantController::WoodenStyle);
    }
  }
}

// The piece's eight looks; standing pieces sort by height, flat ones lie behind.
StyleChildren BuildStyles(GameObject* piece, const Piece& p, std::vector<engine::Ref<engine::SpriteRenderer>>& sorted) {
  StyleChildren children;
  // These slots and kStyles are walked together by index. Both must list the styles in the same
  // order, and kStyles may hold no more than eight names, or a look would land under the wrong
  // style or past the end of the array.
  engine::Ref<GameObject>* slots[] = {&children.styleWooden, &children.styleAmerican, &children.styleKawaii,
                                      &children.styleCottage, &children.styleJungle, &children.styleJapanese,
                                      &children.styleChristmas, &children.styleRustic};
  int i = 0;
  for (const char* style : RestaurantContent::kStyles) {
    const std::string name = p.name + " " + style;
    GameObject* look = LocalNode(name, piece->transform, {});
    const bool flat = !p.mount.empty();
    // A piece with a mount is flat and goes on the back layer: "wall" gives it order -700, any
    // other mount -800. A piece without a mount goes on the indoor layer, and its renderer also
    // joins the list that BuildPiece hands to the sorting component.
    const int order = p.mount == "wall" ? kOrderWallPiece : kOrderFloorPiece;
    engine::SpriteRenderer* r = Sprite(look, name, p.size, flat ? kBack : AreaSorting::IndoorSortingLayer, order);
    if (!flat) sorted.emplace_back(r);
    // The looks share one spot, so only the first starts active; otherwise all of them would show
    // on top of each other until a style is applied.
    look->SetActive(i == 0);
    *slots[i++] = look;
  }
  return children;
}

// The sparkles sit at half the piece's height and span 80 percent of its width: a piece 2 wide and
// 3 high gets them 1.5 up and 1.6 wide. FurnitureUnlockEvent::PlayAnimation only activates the
// node and keeps no time itself; the duration of 1.5 is set on the AutoDeactive beside it.
FurnitureUnlockEvent* BuildUnlockEffect(GameObject* piece, const Piece& p) {
  GameObject* effect = LocalNode("UnlockEffect", piece->transform, {0, p.size.y * 0.5f});
  Sprite(effect, "Sparkles", {p.size.x * 0.8f, 0.6f}, kFront, kOrderEffects);
  auto* off = effect->AddComponent<AutoDeactive>();
  off->_timeDuration = 1.5f;
  auto* unlock = effect->AddComponent<FurnitureUnlockEvent>();
  effect->SetActive(false);
  return unlock;
}

// A piece without an obstacle box adds nothing here. The box goes under a separate root and not
// under the piece, so hiding or showing the piece does not take its obstacle along.
void BuildObstacle(Transform* parent, const Piece& p) {
  if (!p.obstacle) return;
  GameObject* go = Node(p.name + " obstacle", parent, p.position);
  auto* obstacle = go->AddComponent<engine::NavMeshObstacle2D>();
  obstacle->shape = engine::NavMeshObstacle2D::Shape::Box;
  obstacle->size = *p.obstacle;
}

// What every piece of either room has: its id and category, its style
// looks, its unlock effect and the point its shells land on.
template <class PieceObject>
PieceObject* BuildPiece(Transform* parent, const Piece& p) {
  GameObject* go = Node(p.name, parent, p.position);
  // The template asks only that PieceObject is a component with the fields set below, which is how
  // dining and kitchen pieces share this code.
  auto* piece = go->AddComponent<PieceObject>();
  piece->categoryName = p.category;
  // The number is cast as it comes, so ids in the layout have to match the values of
  // AllFurnitureId.
  piece->furnitureID = static_cast<FurnitureId>(p.id);
  std::vector<engine::Ref<engine::SpriteRenderer>> sorted;
  piece->styles = BuildStyles(go, p, sorted);
  // Flat pieces leave the list empty and get no sorting component, so they keep the fixed order
  // BuildStyles gave them.
  if (!sorted.empty()) go->AddComponent<AreaSortingForAllOfItems_Indoor>()->spriteRenderers = sorted;
  piece->_furniture1UnlockEvent = BuildUnlockEffect(go, p);
  piece->shellSpawnPoint = LocalNode("ShellSpawnPoint", go->transform, p.shellPoint)->transform;
  return piece;
}

// Adds to the common piece what the dining room needs: an optional incentive point, an obstacle
// and, for tables, a TableController. For other categories the table field stays null, and the
// caller uses that to pick out the tables.
RestaurantFurnitureObject* BuildDiningPiece(Transform* parent, Transform* obstacles, const Piece& p) {
  auto* piece = BuildPiece<RestaurantFurnitureObject>(parent, p);
  GameObject* go = piece->gameObject;
  // Unlike the seat and the dish below, this point is given in world coordinates, although it
  // hangs under the piece.
  if (p.incentivePoint) piece->incentivePoint = Node("IncentivePoint", go->transform, *p.incentivePoint)->transform;
  BuildObstacle(obstacles, p);

  if (p.category == "Table") {
    GameObject* tableGo = LocalNode("Table", go->transform, {});
    auto* table = tableGo->AddComponent<TableController>();
    table->restaurantFo = piece;
    table->_customerSeatTransform = LocalNode("Seat", tableGo->transform, p.seat)->transform;
    table->shellSpawnPoint = piece->shellSpawnPoint;
    GameObject* dish = LocalNode("Dish", tableGo->transform, p.dish);
    // One above the rounded sort key of the piece's own height, so the dish draws over anything on
    // the indoor layer that has that key. A key of 120.4 gives the dish 121.
    const int order = engine::math::RoundToInt(AreaSorting::SortKey(p.position.y)) + 1;
    table->_foodIcon = Sprite(dish, "", {0.6f, 0.5f}, AreaSorting::IndoorSortingLayer, order);
    table->_foodIcon->SetEnabled(false);
    table->_foodIconMat = engine::Material("Dish_ClipUvUp");
    piece->table = table;
    // The style looks hang under the piece and not under this node, so the furniture can be seen
    // while its table is still inactive.
    tableGo->SetActive(false);
  }
  return piece;
}

// Makes six looks, all hidden, and records the wooden style as the current one. Cottage and
// Christmas have no look of their own here, unlike the furniture pieces, which have eight.
CookingEffect* BuildCookingEffect(Transform* parent, const char* name, Vector2 local, Vector2 size) {
  GameObject* go = LocalNode(name, parent, local);
  auto* effect = go->AddComponent<CookingEffect>();
  engine::Ref<GameObject>* slots[] = {&effect->wooden, &effect->american, &effect->kawaii,
                                      &effect->rustic, &effect->jungle,   &effect->japanese};
  // Runs parallel to slots: the look named by entry i is stored through slot i. Both lists and the
  // loop's bound of 6 must change together.
  const char* styles[] = {"Wooden", "American", "Kawaii", "Rustic", "Jungle", "Japanese"};
  for (int i = 0; i < 6; ++i) {
    const std::string look = std::string(name) + " " + styles[i];
    GameObject* child = LocalNode(look, go->transform, {});
    Sprite(child, look, size, kFront, kOrderEffects);
    child->SetActive(false);
    *slots[i] = child;
  }
  effect->styleName = RestaurantController::WoodenStyle;
  return effect;
}

// Needs a piece whose styles are already filled, because it takes the rustic look from them;
// BuildPiece has done that by the time this runs. Fire, smoke, dish and icon hang under the
// controller's node and disappear with it, while the open rustic stove hangs under the piece and
// is switched separately.
StoveController* BuildStove(GameObject* pieceGo, KitchenFurnitureObject* piece, const Piece& p) {
  GameObject* go = LocalNode("StoveController", pieceGo->transform, {});
  auto* stove = go->AddComponent<StoveController>();
  stove->kitchenFo = piece;
  stove->fireCookingEffect = BuildCookingEffect(go->transform, "Fire", p.fire, {1.0f, 0.45f});
  stove->smokeCookingEffect = BuildCookingEffect(go->transform, "Smoke", p.smoke, {1.1f, 0.55f});

  GameObject* dishGo = LocalNode("CookingDish", go->transform, p.dish);
  auto* dish = dishGo->AddComponent<KitchenFoodCookingEffect>();
  // The orders on the front layer rise from fire and smoke at 30000 to the dish at 30001 and the
  // food icon at 30002, so the dish covers the flames and the icon covers both.
  dish->dish = Sprite(dishGo, "Cooking dish", {0.9f, 0.45f}, kFront, kOrderEffects + 1);
  dish->cookingFxMat = engine::Material("CookingDish_ClipUvUp");
  dishGo->SetActive(false);
  stove->kitchenFoodCookingEffect = dish;

  GameObject* iconGo = LocalNode("FoodIcon", go->transform, p.foodIcon);
  auto* icon = iconGo->AddComponent<ServeFoodNode>();
  icon->stoveController = stove;
  icon->recipeSprites.emplace_back(Sprite(iconGo, "", {0.75f, 0.75f}, kFront, kOrderEffects + 2));
  icon->tutorialRecipeSprite = "recipe_53";
  stove->_serveFoodNode = icon;

  // This point is in world coordinates, while fire, smoke, dish and icon are offsets from the
  // stove.
  stove->_targetToMoveRecipe = Node("DishTarget", go->transform, p.dishTarget)->transform;
  // The rustic stove opens while it cooks.
  GameObject* open = LocalNode(p.name + " Rustic open", pieceGo->transform, {});
  // This renderer is not in the list BuildPiece gave to the sorting component, so its order is
  // worked out here, once, from the piece's height. That holds as long as the stove does not move.
  Sprite(open, p.name + " Rustic open", p.size, AreaSorting::IndoorSortingLayer,
         engine::math::RoundToInt(AreaSorting::SortKey(p.position.y)));
  open->SetActive(false);
  stove->rusticStove = piece->styles.styleRustic;
  stove->rusticStoveOpen = open;
  go->SetActive(false);
  return stove;
}

KitchenFurnitureObject* BuildKitchenPiece(Transform* parent, const Piece& p) {
  auto* piece = BuildPiece<KitchenFurnitureObject>(parent, p);
  // For other categories stoveController stays null, and the caller relies on that to collect the
  // stoves. No obstacle is added for a kitchen piece, so a box given for one in the layout has no
  // effect.
  if (p.category == "Stove") piece->stoveController = BuildStove(piece->gameObject, piece, p);
  return piece;
}

// ---------------------------------------------------------------- customers

std::shared_ptr<engine::AnimatorController> LooksOf(const RestaurantContent::CustomerTemplate& t) {
  using engine::AnimatorConditionMode;
  using engine::AnimatorParameterType;
  // Each state holds a single picture, and the three Bool parameters alone decide which state
  // fits.
  auto c = std::make_shared<engine::AnimatorController>();
  c->AddState("Idle", engine::SpriteClip{{t.idle}, 1.0f, true})
      .AddState("Walk", engine::SpriteClip{{t.walk}, 1.0f, true})
      .AddState("Seated", engine::SpriteClip{{t.seated}, 1.0f, true})
      .AddState("Eat", engine::SpriteClip{{t.eat}, 1.0f, true})
      .AddParameter("Moving", AnimatorParameterType::Bool)
      .AddParameter("Seated", AnimatorParameterType::Bool)
      .AddParameter("Eating", AnimatorParameterType::Bool);
  // Turns name and value pairs into animator conditions, so that "Moving" with false becomes an
  // IfNot on Moving.
  auto when = [](std::initializer_list<std::pair<const char*, bool>> conditions) {
    std::vector<engine::AnimatorCondition> out;
    for (const auto& [name, value] : conditions) {
      out.push_back({value ? AnimatorConditionMode::If : AnimatorConditionMode::IfNot, name, 0});
    }
    return out;
  };
  // The four rules exclude one another and together cover every mix of the three flags, so exactly
  // one fits at any time and their order does not matter. Eating beats Moving, and Moving beats
  // Seated: a customer flagged Moving and Seated but not Eating gets Walk. A new flag or state has
  // to keep this split.
  c->AddTransition({"", "Eat", when({{"Eating", true}})});
  c->AddTransition({"", "Walk", when({{"Eating", false}, {"Moving", true}})});
  c->AddTransition({"", "Seated", when({{"Eating", false}, {"Moving", false}, {"Seated", true}})});
  c->AddTransition({"", "Idle", when({{"Eating", false}, {"Moving", false}, {"Seated", false}})});
  return c;
}

// Makes one customer for a pool. The root carries the behaviour and the nav agent, while the
// picture sits in the Anim child, which is handed to WalkBob so that it can move without shifting
// the root.
GameObject* MakeCustomer(Transform* parent, const RestaurantContent::CustomerTemplate& t,
                         const RestaurantContent::Customers& all,
                         const std::shared_ptr<const engine::AnimatorController>& looks) {
  GameObject* root = GameObject::Create("Customer " + t.name, parent);
  // Built asleep: the customer wakes when it is first taken from its pool.
  root->SetActive(false);
  auto* customer = root->AddComponent<NormalCustomer>();
  engine::NavMeshAgent* agent = sceneparts::CustomerBody(root, all, all.triggerRadius);
  customer->agent = agent;

  GameObject* anim = LocalNode("Anim", root->transform, {});
  customer->animationContainer = anim->transform;
  WalkBob::AddTo(root, agent, anim->transform);
  // For a height of 2 the picture's centre sits at 0.7, which puts its lower edge 0.3 below the
  // root. The bubble's height below uses the same 0.3, so the two must change together.
  GameObject* idle = LocalNode("Idle", anim->transform, {0, all.size.y * 0.5f - 0.3f});
  engine::SpriteRenderer* sprite = Sprite(idle, t.idle, all.size, AreaSorting::IndoorSortingLayer, 0);
  auto* animator = idle->AddComponent<engine::Animator>();
  animator->controller = looks;
  customer->animator = animator;
  customer->anims.push_back({sprite, CustomerAnimType::IDLE});

  // The order bubble is its own small world canvas above the head, so the
  // canvas only counts while the bubble shows.
  GameObject* canvasGo = GameObject::CreateWith<engine::RectTransform>("Bubble", root->transform);
  auto* canvas = canvasGo->AddComponent<engine::Canvas>();
  canvas->renderMode = engine::RenderMode::WorldSpace;
  // The cast holds because the object was created with a RectTransform as its transform.
  auto* canvasRect = static_cast<engine::RectTransform*>(canvasGo->transform);
  canvasRect->SetSizeDelta(all.bubbleSize);
  // The bubble's offset counts from the top edge of the picture: with a height of 2 and an offset
  // of 0.4, the bubble sits at 0.4 + 2 - 0.3 = 2.1 above the root.
  canvasRect->SetLocalPosition({all.bubbleOffset.x, all.bubbleOffset.y + all.size.y - 0.3f, 0});
  customer->canvas = canvas;
  auto* bubble = canvasGo->AddComponent<OrderFoodNode>();
  bubble->bubbleOrder = ViewBuilder::Picture("OrderBubble", canvasGo->transform, {0, 0}, all.bubbleSize, "Order bubble")
                            ->gameObject;
  bubble->bubbleAngry = ViewBuilder::Picture("AngryBubble", canvasGo->transform, {0, 0}, all.bubbleSize, "Angry")
                            ->gameObject;
  bubble->recipeImage = ViewBuilder::Picture("RecipeImage", canvasGo->transform, {0, 0.08f}, all.recipeSize);
  bubble->invalidIcon = ViewBuilder::Picture("InvalidIcon", canvasGo->transform, {all.bubbleSize.x * 0.35f, 0.35f},
                                             {0.4f, 0.4f}, "Cannot cook yet")
                            ->gameObject;
  customer->bubble = bubble;
  canvasGo->SetActive(false);

  // The sorter gets the bubble's canvas as well as the picture, so that the bubble can be sorted
  // along with its customer.
  auto* sorting = root->AddComponent<AreaSorting>();
  sorting->canvas = canvas;
  sorting->spriteRenderers.emplace_back(sprite);
  return root;
}

void BuildCustomerPools(Transform* parent, const RestaurantContent::Customers& customers,
                        AllCustomersPoolManager& manager) {
  GameObject* normal = GameObject::Create("NormalPools", parent);
  GameObject* special = GameObject::Create("SpecialPools", parent);
  manager.goParentPoolNormalCustomers = normal;
  manager.goParentPoolSpecialCustomers = special;
  for (const auto& t : customers.customers) {
    GameObject* go = GameObject::Create("Pool " + t.name, normal->transform);
    auto* pool = go->AddComponent<engine::ObjectPool>();
    pool->capacity = t.pool;
    std::shared_ptr<const engine::AnimatorController> looks = LooksOf(t);
    // The factory runs after this loop has moved on, so it keeps its own copy of the template and
    // shares ownership of the looks, one controller for the whole pool. The customers object is
    // held only by pointer and has to outlive the pools.
    const RestaurantContent::CustomerTemplate templ = t;
    const RestaurantContent::Customers* all = &customers;
    pool->factory = [templ, all, looks](Transform* where) { return MakeCustomer(where, templ, *all, looks); };
    auto* entry = go->AddComponent<Customer_PoolObject>();
    entry->customerID = static_cast<Restaurant::CustomerID>(t.id);
    entry->poolObject = pool;
  }
}

// Positions are in world coordinates and names count from 1, so the second door is "Door 2". The
// result keeps the order of the input, and an empty list gives an empty result.
std::vector<engine::Ref<Transform>> Points(Transform* parent, const char* name, const std::vector<Vector2>& points) {
  std::vector<engine::Ref<Transform>> out;
  int i = 0;
  for (Vector2 p : points) out.emplace_back(Node(std::string(name) + " " + std::to_string(++i), parent, p)->transform);
  return out;
}

// An id with no entry in the layout gives null and creates no node, so users of the point must
// allow for null.
engine::Ref<Transform> PointOf(Transform* parent, const Layout& layout, int id) {
  auto it = layout.specialWaitingPoints.find(id);
  if (it == layout.specialWaitingPoints.end()) return nullptr;
  return Node("WaitingPoint " + std::to_string(id), parent, it->second)->transform;
}

std::vector<engine::Ref<Transform>> HangoutsOf(Transform* parent, const Layout& layout, int id) {
  auto it = layout.specialHangoutPoints.find(id);
  if (it == layout.specialHangoutPoints.end()) return {};
  // The temporary name lives until Points returns, and Points copies it into each node's name, so
  // the raw pointer is not used after the string is gone.
  return Points(parent, ("Hangout " + std::to_string(id)).c_str(), it->second);
}

GameObject* MakeMoney(Transform* parent, Vector2 size) {
  GameObject* go = GameObject::Create("Money", parent);
  // Put to sleep before its components go on, as the customers are, so a new coin stays unseen
  // until it is activated.
  go->SetActive(false);
  Sprite(go, "Shell coin", size, kFront, kOrderEffects + 10);
  go->AddComponent<MoneyEntity>();
  return go;
}

}  // namespace

void BuildRestaurantScene(const Layout& layout, const RestaurantContent::Customers& customers) {
  // Comes first because the sprites made below refer to their layers by name.
  engine::SortingLayer::SetLayers(layout.sortingLayers);

  // Camera and the swipe area behind everything, moving with the camera.
  GameObject* cameraGo = GameObject::Create("Main Camera");
  cameraGo->tag = "MainCamera";
  cameraGo->transform->SetPosition(layout.diningCamera);
  auto* camera = cameraGo->AddComponent<engine::Camera>();
  camera->orthographicSize = layout.orthographicSize;

  GameObject* swipeCanvasGo = GameObject::CreateWith<engine::RectTransform>("SwipeCanvas", cameraGo->transform);
  // Cancels the camera's own depth: with the camera at z = -10 the canvas gets a local z of 10 and
  // so lies at world z = 0.
  swipeCanvasGo->transform->SetLocalPosition({0, 0, -layout.diningCamera.z});
  auto* swipeCanvas = swipeCanvasGo->AddComponent<engine::Canvas>();
  swipeCanvas->renderMode = engine::RenderMode::WorldSpace;
  swipeCanvas->worldCamera = camera;
  swipeCanvas->sortingOrder = kSwipeOrder;
  swipeCanvasGo->AddComponent<engine::GraphicRaycaster>();
  // The orthographic size is half the height of the view, so the canvas is twice as high as the
  // view and wide enough for a screen four times as wide as it is high. A size of 5 gives a canvas
  // of 40 by 20 for a view 10 high.
  static_cast<engine::RectTransform*>(swipeCanvasGo->transform)
      ->SetSizeDelta({layout.orthographicSize * 8, layout.orthographicSize * 4});
  GameObject* swipeGo = ViewBuilder::Stretch("SwipeArea", swipeCanvasGo->transform);
  auto* swipeImage = swipeGo->AddComponent<engine::Image>();
  // Fully transparent, so the image is not seen but still gives the raycaster an area to hit.
  swipeImage->SetColor({0, 0, 0, 0});
  auto* cameraManager = swipeGo->AddComponent<RestaurantCameraManager>();
  cameraManager->mainCamera = camera;
  cameraManager->cameraRestaurantPos = layout.diningCamera;
  // Both transitions sit on the same object and move the same camera; only the target differs.
  // Looking one up by type would not tell them apart, so the manager gets each in a field of its
  // own.
  auto* toDining = swipeGo->AddComponent<CameraTransition>();
  toDining->cameraTransform = cameraGo->transform;
  toDining->target = layout.diningCamera;
  toDining->duration = layout.cameraMoveSeconds;
  auto* toKitchen = swipeGo->AddComponent<CameraTransition>();
  toKitchen->cameraTransform = cameraGo->transform;
  toKitchen->target = layout.kitchenCamera;
  toKitchen->duration = layout.cameraMoveSeconds;
  cameraManager->moveToRestaurantTransition = toDining;
  cameraManager->moveToKitchenTransition = toKitchen;

  GameObject* masterGo = GameObject::Create("RestaurantSceneMaster");
  auto* master = masterGo->AddComponent<RestaurantSceneMaster>();
  master->cameraManager = cameraManager;

  // What lies behind the rooms.
  GameObject* backdrop = GameObject::Create("Backdrop");
  for (const auto& b : layout.backdrop) Sprite(Node(b.name, backdrop->transform, b.box.center), b.name, b.box.size, kBack, kOrderBackdrop, b.tint);

  GameObject* stylesGo = GameObject::Create("Styles");
  // One manager serves both rooms and holds the items of both, told apart by the place stored in
  // each item.
  auto* styles = stylesGo->AddComponent<StyleManager>();
  BuildStyleItems(*styles, stylesGo->transform, layout.restaurant, "Dining", RestaurantOrKitchen::Restaurant);
  BuildStyleItems(*styles, stylesGo->transform, layout.kitchen, "Kitchen", RestaurantOrKitchen::Kitchen);

  // Furniture stands in the way whether or not the player owns it, so the
  // walkable area never changes during play.
  GameObject* obstacles = GameObject::Create("NavObstacles");

  GameObject* diningGo = GameObject::Create("Dining");
  auto* dining = diningGo->AddComponent<RestaurantController>();
  dining->styleManager = styles;
  // Both lists are filled while the dining room is built and handed to the normal customers'
  // controller further down. A table that also offers an incentive goes into both.
  std::vector<engine::Ref<TableController>> tables;
  std::vector<engine::Ref<RestaurantFurnitureObject>> incentives;
  for (const Piece& p : layout.restaurantFurniture) {
    RestaurantFurnitureObject* piece = BuildDiningPiece(diningGo->transform, obstacles->transform, p);
    dining->furnitureObjects.emplace_back(piece);
    if (piece->table) tables.emplace_back(piece->table);
    if (p.incentive) incentives.emplace_back(piece);
  }
  master->restaurantController = dining;

  GameObject* kitchenGo = GameObject::Create("Kitchen");
  kitchenGo->AddComponent<KitchenMaster>();
  auto* kitchen = kitchenGo->AddComponent<KitchenController>();
  kitchen->styleManager = styles;
  // Gathered in the same way as the tables; only pieces of the "Stove" category add to it.
  std::vector<engine::Ref<StoveController>> stoves;
  for (const Piece& p : layout.kitchenFurniture) {
    KitchenFurnitureObject* piece = BuildKitchenPiece(kitchenGo->transform, p);
    kitchen->furnitureObjects.emplace_back(piece);
    if (piece->stoveController) stoves.emplace_back(piece->stoveController);
  }
  master->kitchenController = kitchen;

  // The door's trigger areas, which switch customers between indoor and outdoor sorting.
  GameObject* areas = GameObject::Create("Areas");
  for (const auto& a : layout.areas) {
    GameObject* go = Node(a.tag, areas->transform, a.box.center);
    go->tag = a.tag;
    auto* box = go->AddComponent<engine::BoxCollider2D>();
    // A trigger reports who enters and leaves without standing in anyone's way.
    box->isTrigger = true;
    box->size = a.box.size;
  }

  // Customers.
  GameObject* customersGo = GameObject::Create("Customers");
  auto* controller = customersGo->AddComponent<CustomerController>();
  auto* normal = customersGo->AddComponent<CustomerControllerNormal>();
  auto* special = customersGo->AddComponent<CustomerControllerSpecial>();
  auto* pools = customersGo->AddComponent<AllCustomersPoolManager>();
  // The links run both ways: the main controller knows the normal and the special one, and each of
  // those gets the main one back through customerController.
  controller->customerControllerNormal = normal;
  controller->customerControllerSpecial = special;
  controller->allCustomersPoolManager = pools;
  controller->mainCamera = camera;
  controller->customerSpawningParent = GameObject::Create("CustomerSpawningParent", customersGo->transform)->transform;
  GameObject* points = GameObject::Create("Points", customersGo->transform);
  controller->doorPoints = Points(points->transform, "Door", layout.doors);
  normal->customerController = controller;
  normal->queuePoint = Node("QueuePoint", points->transform, layout.queuePoint)->transform;
  normal->queueCapacity = layout.queueCapacity;
  normal->hangoutPoints = Points(points->transform, "Hangout", layout.hangoutPoints);
  normal->tables = tables;
  normal->stoves = stoves;
  normal->incentiveFurnitures = incentives;
  GameObject* moneyGo = GameObject::Create("MoneyPool", customersGo->transform);
  auto* money = moneyGo->AddComponent<engine::ObjectPool>();
  money->capacity = layout.moneyCapacity;
  // Copied out of the layout so that the factory does not depend on the layout after this function
  // returns.
  const Vector2 moneySize = layout.moneySize;
  money->factory = [moneySize](Transform* where) { return MakeMoney(where, moneySize); };
  normal->moneyPool = money;
  special->customerController = controller;
  // The numbers 23 to 30 are the keys of the layout's two maps of special points. A key that is
  // absent gives a null waiting point here or an empty hangout list below. For 23, 28 and 30 no
  // hangout list is looked up at all.
  special->waitingPoint_Skipper = PointOf(points->transform, layout, 23);
  special->waitingPoint_Cranky = PointOf(points->transform, layout, 24);
  special->waitingPoint_Greedy = PointOf(points->transform, layout, 25);
  special->waitingPoint_Dravsy = PointOf(points->transform, layout, 26);
  special->waitingPoint_BrutusTheBully = PointOf(points->transform, layout, 27);
  special->waitingPoint_OwlbertBrainwick = PointOf(points->transform, layout, 28);
  special->waitingPoint_DivaDaisy = PointOf(points->transform, layout, 29);
  special->waitingPoint_Postbird = PointOf(points->transform, layout, 30);
  special->hangoutPoints_CrankyInky = HangoutsOf(points->transform, layout, 24);
  special->hangoutPoints_Greedy = HangoutsOf(points->transform, layout, 25);
  special->hangoutPoints_Dravsy = HangoutsOf(points->transform, layout, 26);
  special->hangoutPoints_BrutusTheBully = HangoutsOf(points->transform, layout, 27);
  special->hangoutPoints_DivaDaisy = HangoutsOf(points->transform, layout, 29);
  BuildCustomerPools(customersGo->transform, customers, *pools);
  master->customerController = controller;

  // Alert markers: a special customer has come.
  GameObject* alertsGo = GameObject::Create("Alerts");
  // Each marker starts hidden. In both rooms the trouble marker stands 1 below the guest marker,
  // so with the kitchen's alert point at (3, 4) they are at (3, 4) and (3, 3) and can show
  // together.
  auto marker = [&](const char* name, Vector2 at) {
    GameObject* go = Node(name, alertsGo->transform, at);
    Sprite(go, name, {1.6f, 0.9f}, kFront, kOrderEffects + 20);
    go->SetActive(false);
    return go;
  };
  auto* alerts = alertsGo->AddComponent<AlertController>();
  alerts->goodAlertAtRestaurant = marker("Guest alert", layout.alertRestaurant + Vector2{0, 0});
  alerts->badAlertAtRestaurant = marker("Trouble alert", layout.alertRestaurant + Vector2{0, -1.0f});
  alerts->goodAlertAtKitchen = marker("Guest alert kitchen", layout.alertKitchen);
  alerts->badAlertAtKitchen = marker("Trouble alert kitchen", layout.alertKitchen + Vector2{0, -1.0f});
  master->alertController = alerts;

  // Golden shell bags on the dining floor now and then.
  static const GoldenBagsLayout bags = ReadGoldenBags(std::string(RestaurantContent::EmbeddedText("golden_bags.json")));
  // The bag layout is static, so it is read once, on the first build, and stays alive when the
  // scene is built again.
  master->goldenShellsManager = BuildGoldenShells(bags);

  // The walkable area, baked once every obstacle is in place.
  GameObject* navGo = GameObject::Create("NavMesh");
  auto* surface = navGo->AddComponent<engine::NavMeshSurface2D>();
  surface->agentRadius = layout.navAgentRadius;
  surface->cellSize = layout.navCellSize;
  // Only the settings and outlines are recorded here, each area as an outline with its holes; this
  // function makes no call to bake.
  for (const auto& w : layout.walkable) surface->areas.push_back({w.outline, w.holes});
}

// Nothing is built at this point. The layout and the customers are fetched inside the callback,
// each time it runs, so this has to be called before the scene is loaded by name.
void RegisterRestaurantScene() {
  engine::SceneManager::RegisterScene(SceneName::Restaurant, [](engine::Scene&) {
    BuildRestaurantScene(RestaurantContent::DefaultLayout(), RestaurantContent::DefaultCustomers());
  });
}
