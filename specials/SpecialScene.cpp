/*
 * Turns the specials' JSON into working objects in the restaurant scene. Read checks the text and
 * fills a Specials. For each restaurant scene that loads, the listener set up by
 * RegisterRestaurantSpecials hands those values to BuildRestaurantSpecials, which makes one pool
 * per template whose id has a registered kind. Each pool's factory calls MakeSpecialCustomer,
 * which builds the common parts, lets the kind add its own component, then wires the two together.
 * Kinds must therefore be registered before the scene loads. The same pass gives normal customers
 * their trouble-maker parts and registers the ink prefab.
 */
#include "specials/SpecialScene.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/Assets.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/pool/ObjectPool.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "frame/Scenes/LoadSceneUtil.h"
#include "frame/Views/ViewBuilder.h"
#include "restaurant/AreaSorting.h"
#include "restaurant/ContentReader.h"
#include "restaurant/CustomerController.h"
#include "restaurant/CustomerPools.h"
#include "restaurant/EmbeddedContent.h"
#include "restaurant/NormalCustomer.h"
#include "restaurant/RestaurantContent.h"
#include "restaurant/RestaurantSceneMaster.h"
#include "restaurant/SceneParts.h"
#include "restaurant/WalkBob.h"
#include "specials/InkOnGroundItem.h"
#include "specials/SpecialCustomerChasable.h"
#include "specials/TroubleMakers.h"
#include "staff/InkAndTrashController.h"

using engine::GameObject;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;

namespace SpecialContent {

// A linear search that returns null for an unknown id. The pointer goes into the specials vector,
// so it holds only while that vector is neither changed nor destroyed.
const Template* Specials::Find(int id) const {
  for (const Template& t : specials) {
    if (t.id == id) return &t;
  }
  return nullptr;
}

// Goes through the document from top to bottom, with each check placed before the use it guards.
// The file name serves only the fault messages, through the Reader.
Specials Read(const std::string& text, const std::string& file) {
  using nlohmann::json;
  const RestaurantContent::Reader r{file};
  // The false turns off the parser's exceptions: bad text gives a discarded value instead, which
  // the next line reports in the Reader's own way.
  const json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded()) r.Fault("not valid JSON");
  Specials s;
  s.size = r.Point(doc, "size", "the specials' size");
  s.triggerRadius = r.Number(doc, "trigger_radius");
  s.tapSize = r.Point(doc, "tap_size", "the specials' tap size");
  const json& star = r.At(doc, "star");
  s.starOffset = r.Point(star, "offset", "the star's offset");
  s.starSize = r.Point(star, "size", "the star's size");
  const json& bar = r.At(doc, "chase_bar");
  s.barOffset = r.Point(bar, "offset", "the chase bar's offset");
  s.barSize = r.Point(bar, "size", "the chase bar's size");
  const json& hit = r.At(doc, "hit_box");
  s.hitBoxOffset = r.Point(hit, "offset", "the hit box's offset");
  s.hitBoxSize = r.Point(hit, "size", "the hit box's size");
  s.customerLayer = r.Int(doc, "customer_layer");
  // DressChasable shifts 1 by this number to get a layer mask, so it has to be a bit position
  // within 32 bits.
  if (s.customerLayer < 0 || s.customerLayer > 31) r.Fault("\"customer_layer\" is not a layer (0 to 31)");
  s.roomMin = r.Point(doc, "room_min", "the room's lower corner");
  s.roomMax = r.Point(doc, "room_max", "the room's upper corner");

  const json& ink = r.At(doc, "ink");
  const json& looks = r.At(ink, "looks");
  // Exactly three, because BuildInkPrefab indexes looks 0 to 2 and ties them to ink1, ink2 and
  // ink3.
  if (!looks.is_array() || looks.size() != 3) r.Fault("the ink needs three \"looks\"");
  for (const json& look : looks) {
    if (!look.is_string()) r.Fault("an ink look is not a sprite name");
    s.ink.looks.push_back(look.get<std::string>());
  }
  s.ink.size = r.Point(ink, "size", "the ink's size");
  s.ink.tapSize = r.Point(ink, "tap_size", "the ink's tap size");
  s.ink.collider = r.Point(ink, "collider", "the ink's collider");
  s.ink.throwForce = r.Number(ink, "throw_force");
  s.ink.gravity = r.Number(ink, "gravity");
  s.ink.landAfterSeconds = r.Number(ink, "land_after_seconds");

  const json& list = r.At(doc, "specials");
  if (!list.is_array()) r.Fault("\"specials\" is not a list");
  for (const json& j : list) {
    Template t;
    t.id = r.Int(j, "id");
    if (t.id < 23 || t.id > 30) r.Fault(fmt::format("{} is not a special customer's id", t.id));
    // The template is not in the list yet, so a hit here is an earlier entry with the same id. Ids
    // must be unique because the pool factories look their template up by id.
    if (s.Find(t.id) != nullptr) r.Fault(fmt::format("special customer {} comes twice", t.id));
    t.name = r.Text(j, "name");
    t.pool = r.Int(j, "pool");
    if (t.pool < 1) r.Fault(fmt::format("special customer {} has no place in its pool", t.id));
    const json& hangoutable = r.At(j, "hangoutable");
    if (!hangoutable.is_boolean()) r.Fault("\"hangoutable\" is not true or false");
    t.hangoutable = hangoutable.get<bool>();
    const json& sprites = r.At(j, "sprites");
    if (!sprites.is_object()) r.Fault("\"sprites\" is not a map of acts to sprites");
    for (const auto& [act, sprite] : sprites.items()) {
      static const char* const kActs[] = {"idle", "sing", "livestream", "spew_shell", "drink"};
      // ActOf turns a word it does not know into IDLE, so a misspelt act would quietly become a
      // second idle look. Here it is a fault instead.
      if (std::find(std::begin(kActs), std::end(kActs), act) == std::end(kActs)) {
        r.Fault(fmt::format("special customer {} has a sprite for \"{}\", which is no act", t.id, act));
      }
      if (!sprite.is_string()) r.Fault(fmt::format("special customer {}'s \"{}\" is not a sprite name", t.id, act));
      t.sprites[act] = sprite.get<std::string>();
    }
    // MakeSpecialCustomer leaves just the "idle" look active, so without one the customer would
    // start with no sprite showing.
    if (!t.sprites.count("idle")) r.Fault(fmt::format("special customer {} has no \"idle\" sprite", t.id));
    // The fallbacks here and for the steal radius repeat the defaults in Template; keep the two in
    // step.
    t.detectionRadius = r.NumberOr(j, "detection_radius", 5.0f);
    const Vector2 offset = r.PointOr(j, "throw_ink_offset", {});
    t.throwInkOffset = {offset.x, offset.y, 0};
    t.stealRadius = r.NumberOr(j, "steal_radius", 0.5f);
    // Left empty when the member is missing, and then Brutus's kind chooses its own box size.
    if (j.contains("chase_collider")) t.chaseCollider = r.Point(j, "chase_collider", "the chase collider's size");
    s.specials.push_back(std::move(t));
  }
  return s;
}

// Parsed on the first call and kept for the rest of the run; later calls return the same object,
// so the reference may be held.
const Specials& DefaultSpecials() {
  static const Specials specials = Read(std::string(RestaurantContent::EmbeddedText("specials.json")));
  return specials;
}

}  // namespace SpecialContent

namespace {

using namespace sceneparts;

// Above the floor's tap canvas, so a tap on a customer standing on a shell is the customer's.
constexpr int kTapCanvasOrder = 20;
constexpr int kEffectOrder = 30000;

// The map lives inside the function so that it exists at the first registration, even one made
// while other files' static objects are still being set up.
std::map<int, SpecialKind>& Kinds() {
  static std::map<int, SpecialKind> kinds;
  return kinds;
}

// "idle" has no line of its own and takes the final return.
CustomerAnimType ActOf(const std::string& act) {
  if (act == "sing") return CustomerAnimType::SING;
  if (act == "livestream") return CustomerAnimType::LIVESTREAM;
  if (act == "spew_shell") return CustomerAnimType::SPEW_SHELL;
  if (act == "drink") return CustomerAnimType::DRINK;
  return CustomerAnimType::IDLE;
}

GameObject* Local(const std::string& name, Transform* parent, Vector2 at) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform->SetLocalPosition(at);
  return go;
}

// A world-space canvas over an object, with an invisible button the size of `size`.
engine::Button* TapCanvas(GameObject* owner, Vector2 centre, Vector2 size, engine::Canvas** canvasOut) {
  // The canvas is a child of the owner and moves with it. Sizes come in as world units and are
  // divided by kCanvasScale to become canvas units: were the scale 0.01, a width of 1.5 would be
  // 150. The position stays undivided because it is in the owner's space.
  GameObject* go = GameObject::CreateWith<engine::RectTransform>("Tap", owner->transform);
  engine::Canvas* canvas = WorldCanvas(go, kTapCanvasOrder);
  auto* rect = ViewBuilder::RectOf(go);
  rect->SetSizeDelta({size.x / kCanvasScale, size.y / kCanvasScale});
  rect->SetLocalPosition({centre.x, centre.y, 0});
  *canvasOut = canvas;
  return ClearButton(ViewBuilder::Stretch("TapArea", go->transform));
}

// Adds what only a chasable customer needs: the query settings, the bar on its canvas, and the box
// that the sweeper touches.
void DressChasable(SpecialCustomerChasable& c, GameObject& root, Transform* canvas, Vector2 canvasCentre,
                   const SpecialContent::Template& t, const SpecialContent::Specials& all) {
  // The file holds a layer number but the query takes a mask: layer 3 becomes 1 << 3 = 8.
  c.customerLayer = 1 << all.customerLayer;
  c.detectionRadius = t.detectionRadius;
  c.roomMinBounds = all.roomMin;
  c.roomMaxBounds = all.roomMax;
  // The bar's offset is measured from the root while its parent canvas sits at canvasCentre, so
  // the centre is taken off first. With the bar at height 2.4 and the canvas at 0.9, 1.5 world
  // units remain, which are then turned into canvas units.
  const Vector2 at = (all.barOffset - canvasCentre) * (1.0f / kCanvasScale);
  const Vector2 size = all.barSize * (1.0f / kCanvasScale);
  engine::Image* back = ViewBuilder::Picture("ChaseOutBar", canvas, at, size, "chase_bar_back");
  // Eight units smaller than the back in both directions, which leaves a rim of four on each side
  // of the centred fill.
  engine::Image* fill = ViewBuilder::Picture("Fill", back->transform, {}, size - Vector2{8, 8}, "chase_bar_fill");
  fill->type = engine::ImageType::Filled;
  fill->fillMethod = engine::FillMethod::Horizontal;
  fill->SetFillAmount(0);
  // The fill is a child of the back, so this one switch hides and shows both.
  back->gameObject->SetActive(false);
  c.chaseOutBarGo = back->gameObject;
  c.chaseOutBarFillImg = fill;
  // A body of its own, so what the wide box touches reaches only the sweeper's
  // part (the customer's depth sorting goes by its feet).
  GameObject* hit = Local("HitBox", root.transform, all.hitBoxOffset);
  hit->AddComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Kinematic);
  auto* box = hit->AddComponent<engine::BoxCollider2D>();
  box->isTrigger = true;
  box->size = all.hitBoxSize;
  auto* bySweeper = hit->AddComponent<TroubleMaker_CollideWithSweeper>();
  // Just one of the three references is set. They share the base type, so a chasable customer that
  // is neither Brutus nor Cranky goes into the last one.
  switch (static_cast<Restaurant::CustomerID>(t.id)) {
    case Restaurant::CustomerID::BrutusTheBully: bySweeper->brutusTheBully = &c; break;
    case Restaurant::CustomerID::CrankyInky: bySweeper->crankyInky = &c; break;
    default: bySweeper->greedyCrowley = &c; break;
  }
}

// Gives a normal customer the parts trouble-makers and ink look for.
void DressNormalCustomer(GameObject* go) {
  // The component doubles as the mark that the work is done, so dressing the same customer again
  // changes nothing. A factory that returned null is let through quietly.
  if (go == nullptr || go->GetComponent<CollideWithTroubleMaker>() != nullptr) return;
  go->tag = TroubleMaker_CollideAndChaseOutCustomers::CustomerTag;
  go->AddComponent<CollideWithTroubleMaker>();
}

// Fills the root of an ink blot. The looks and the splash start inactive; CrankyInky later picks a
// look by index when he throws the blot.
void BuildInkPrefab(GameObject& root, const SpecialContent::Ink& ink) {
  root.name = "Ink";
  auto* body = root.AddComponent<engine::Rigidbody2D>();
  // The physics engine's own gravity is turned off because the item carries its own gravity value,
  // set below; with both, the blot would be pulled twice.
  body->SetGravityScale(0);
  body->SetFreezeRotation(true);
  auto* box = root.AddComponent<engine::BoxCollider2D>();
  box->isTrigger = true;
  box->size = ink.collider;
  auto* item = root.AddComponent<InkOnGroundItem>();
  item->rb = body;
  item->boxCol2D = box;
  item->throwForce = ink.throwForce;
  item->gravity = ink.gravity;
  item->landAfterSeconds = ink.landAfterSeconds;
  // Pointers to the three fields let the loop fill them by index: looks[0] goes to ink1, looks[1]
  // to ink2 and looks[2] to ink3. inkSprites is filled in the same order, so an index means the
  // same look in both.
  engine::Ref<GameObject>* slots[] = {&item->ink1, &item->ink2, &item->ink3};
  for (std::size_t i = 0; i < 3; ++i) {
    GameObject* look = Local(ink.looks[i], root.transform, {});
    item->inkSprites.emplace_back(Sprite(look, ink.looks[i], ink.size, "Default", InkOnGroundItem::BehindOrder));
    look->SetActive(false);
    *slots[i] = look;
  }
  GameObject* fx = Local("DestroyFx", root.transform, {});
  // The splash is drawn 30 percent larger than the blot: an ink size of 1 by 1 gives 1.3 by 1.3.
  Sprite(fx, "Ink splash", ink.size * 1.3f, "Layer 1", kEffectOrder);
  fx->SetActive(false);
  item->destroyFx = fx;
  engine::Canvas* canvas = nullptr;
  item->button = TapCanvas(&root, {}, ink.tapSize, &canvas);
  item->canvas = canvas;
  // This is the main camera at the moment the builder runs, not when the prefab is registered.
  canvas->worldCamera = engine::Camera::main();
}

}  // namespace

// A second registration for the same id replaces the first. Customers already built keep the class
// they were made with.
void RegisterSpecialKind(int id, SpecialKind kind) { Kinds()[id] = std::move(kind); }

// Each kind adds its class to the root, makes any child object it needs, and returns the component
// so that MakeSpecialCustomer can finish the wiring.
void RegisterTroubleMakerKinds() {
  RegisterSpecialKind(static_cast<int>(Restaurant::CustomerID::BrutusTheBully),
                      [](GameObject& root, const SpecialContent::Template& t) -> SpecialCustomer* {
                        auto* brutus = root.AddComponent<BrutusTheBully>();
                        GameObject* go = Local("CustomerCollider", root.transform, {});
                        auto* box = go->AddComponent<engine::BoxCollider2D>();
                        box->isTrigger = true;
                        // 1.4 by 1.2 is used when the template gives no chase collider.
                        box->size = t.chaseCollider.value_or(Vector2{1.4f, 1.2f});
                        go->AddComponent<TroubleMaker_CollideAndChaseOutCustomers>();
                        // Off from the start, so he chases nobody out on the way in;
                        // BrutusTheBully::Hangout switches it on.
                        go->SetActive(false);
                        brutus->customerCollider = go;
                        return brutus;
                      });
  RegisterSpecialKind(static_cast<int>(Restaurant::CustomerID::CrankyInky),
                      [](GameObject& root, const SpecialContent::Template& t) -> SpecialCustomer* {
                        // Cranky needs no child object: his blots come from the ink prefab, and
                        // only the point they are thrown from is set here.
                        auto* cranky = root.AddComponent<CrankyInky>();
                        cranky->throwInkOffset = t.throwInkOffset;
                        return cranky;
                      });
  RegisterSpecialKind(static_cast<int>(Restaurant::CustomerID::GreedyCrowley),
                      [](GameObject& root, const SpecialContent::Template& t) -> SpecialCustomer* {
                        auto* greedy = root.AddComponent<GreedyCrowley>();
                        GameObject* go = Local("StealShellTrigger", root.transform, {});
                        auto* trigger = go->AddComponent<Greedy_StealShellTrigger>();
                        trigger->greedyCrowley = greedy;
                        trigger->radius = t.stealRadius;
                        // Inactive until Greedy's Hangout, so shells he passes before that are not
                        // taken.
                        go->SetActive(false);
                        greedy->stealShellTrigger = go;
                        return greedy;
                      });
}

GameObject* MakeSpecialCustomer(Transform* parent, const SpecialContent::Template& t,
                                const SpecialContent::Specials& all) {
  // Looked up before anything is created, so an id without a kind leaves no stray object behind.
  auto kind = Kinds().find(t.id);
  if (kind == Kinds().end()) return nullptr;
  const RestaurantContent::Customers& customers = RestaurantContent::DefaultCustomers();
  GameObject* root = GameObject::Create("Special " + t.name, parent);
  // Built asleep: the customer wakes when it is first taken from its pool.
  root->SetActive(false);
  root->tag = TroubleMaker_CollideAndChaseOutCustomers::SpecialCustomerTag;
  engine::NavMeshAgent* agent = sceneparts::CustomerBody(root, customers, all.triggerRadius);

  GameObject* anim = Local("Anim", root->transform, {});
  WalkBob::AddTo(root, agent, anim->transform);
  std::vector<CustomerAnim> anims;
  std::vector<engine::Ref<engine::SpriteRenderer>> sprites;
  for (const auto& [act, sprite] : t.sprites) {
    // Half the height less 0.3: a height of 2.4 puts the centre at 0.9, so a centred sprite's
    // lower edge is 0.3 below the root whatever its height. The tap area uses the same centre.
    GameObject* look = Local(act, anim->transform, {0, all.size.y * 0.5f - 0.3f});
    engine::SpriteRenderer* r = Sprite(look, sprite, all.size, AreaSorting::IndoorSortingLayer, 0);
    look->SetActive(act == "idle");
    anims.push_back({r, ActOf(act)});
    sprites.emplace_back(r);
  }
  GameObject* star = Local("Star", root->transform, all.starOffset);
  Sprite(star, "Special star", all.starSize, "Layer 1", kEffectOrder);
  star->SetActive(false);

  engine::Canvas* canvas = nullptr;
  const Vector2 tapCentre{0, all.size.y * 0.5f - 0.3f};
  engine::Button* button = TapCanvas(root, tapCentre, all.tapSize, &canvas);

  // The kind runs once the body, looks, star and tap canvas exist, but before the customer's
  // fields are set. A kind must not count on agent, canvas or button being filled in yet.
  SpecialCustomer* customer = kind->second(*root, t);
  // A kind may refuse by returning null; the half-built root is then destroyed and the caller gets
  // null too.
  if (customer == nullptr) {
    engine::Object::Destroy(root);
    return nullptr;
  }
  customer->agent = agent;
  customer->animationContainer = anim->transform;
  customer->anims = anims;
  customer->canvas = canvas;
  customer->button = button;
  customer->starAnimObj = star;
  customer->isHangoutable = t.hangoutable;
  // Decided by class and not by id, so a special customer outside the chasable family gets neither
  // bar nor hit box.
  if (auto* chasable = dynamic_cast<SpecialCustomerChasable*>(customer)) {
    DressChasable(*chasable, *root, canvas->transform, tapCentre, t, all);
  }
  root->AddComponent<CollideWithTroubleMaker>()->specialCustomer = customer;
  auto* sorting = root->AddComponent<AreaSorting>();
  // Holds the hidden looks as well, so whichever act is shown later is already sorted.
  sorting->spriteRenderers = sprites;
  return root;
}

// Works on the pools the scene already has: it wraps the normal customers' factories, adds the
// specials' pools beside them, then registers the ink. It returns without changes when there is no
// pool manager or no parent for the specials' pools.
void BuildRestaurantSpecials(RestaurantSceneMaster& master, const SpecialContent::Specials& specials) {
  CustomerController* clock = master.customerController.get();
  AllCustomersPoolManager* pools = clock != nullptr ? clock->allCustomersPoolManager.get() : nullptr;
  if (pools == nullptr || !pools->goParentPoolSpecialCustomers) return;

  // The normal customers: made from here on with their trouble-maker parts,
  // and those made already given them now.
  if (pools->goParentPoolNormalCustomers) {
    for (auto* pool : pools->goParentPoolNormalCustomers->GetComponentsInChildren<engine::ObjectPool>(true)) {
      engine::ObjectPool::Factory make = pool->factory;
      if (!make) continue;
      // The old factory is captured by value and called first, so the normal customer is built as
      // before and then dressed. Customers made before this point are caught by the search after
      // the loop.
      pool->factory = [make](Transform* where) {
        GameObject* go = make(where);
        DressNormalCustomer(go);
        return go;
      };
    }
  }
  for (NormalCustomer* c : engine::Object::FindObjectsOfType<NormalCustomer>(true)) DressNormalCustomer(c->gameObject);

  // The factories run long after this function returns, so they must not refer to the caller's
  // object. One shared copy serves them all and lives as long as the last factory that holds it.
  const auto kept = std::make_shared<const SpecialContent::Specials>(specials);
  for (const SpecialContent::Template& t : specials.specials) {
    if (!Kinds().count(t.id)) continue;
    GameObject* go = GameObject::Create("Pool " + t.name, pools->goParentPoolSpecialCustomers->transform);
    auto* pool = go->AddComponent<engine::ObjectPool>();
    pool->capacity = t.pool;
    const int id = t.id;
    // Find cannot return null here: the id was read from the same list that was copied into kept.
    pool->factory = [kept, id](Transform* where) { return MakeSpecialCustomer(where, *kept->Find(id), *kept); };
    auto* entry = go->AddComponent<Customer_PoolObject>();
    entry->customerID = static_cast<Restaurant::CustomerID>(t.id);
    entry->poolObject = pool;
  }
  // Has to follow the loop, so that the new entries are in place when the manager gathers its
  // pools.
  pools->GatherPools();

  const SpecialContent::Ink ink = specials.ink;
  // The builder keeps its own copy of the ink settings because it can run after specials is gone.
  // The prefab is registered before the controller is given its name.
  engine::Assets::RegisterPrefab(kInkPrefab, [ink](GameObject& root) { BuildInkPrefab(root, ink); });
  GameController::StaffController::InkAndTrashController::Instance()->inkPrefab = kInkPrefab;
}

// Registers the kinds at once but builds nothing until a restaurant scene loads. The listener
// stays in place, so each later load of that scene gets its own pools.
int RegisterRestaurantSpecials() {
  RegisterTroubleMakerKinds();
  return engine::SceneManager::AddSceneLoaded([](engine::Scene& scene) {
    if (scene.name != SceneName::Restaurant) return;
    RestaurantSceneMaster* master = engine::Object::FindObjectOfType<RestaurantSceneMaster>();
    if (master == nullptr || !master->customerController || !master->customerController->allCustomersPoolManager) {
      return;
    }
    const auto& parent = master->customerController->allCustomersPoolManager->goParentPoolSpecialCustomers;
    // Once per scene, however often the listener was registered.
    if (!parent || !parent->GetComponentsInChildren<Customer_PoolObject>(true).empty()) return;
    BuildRestaurantSpecials(*master, SpecialContent::DefaultSpecials());
  });
}
