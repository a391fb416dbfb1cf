/*
 * Turns the floor's JSON layout into live objects in the restaurant scene. A scene-loaded listener
 * calls BuildRestaurantFloor with the layout that DefaultFloor parsed and cached. The builder
 * creates one shared tap canvas, then the shell pool, the litter spawner with its manager, the
 * tutorial's litter and the kitchen incentives. Shells and spawned litter are not made here
 * directly: the builder hands out factories that call MakeShell and MakeTrash later. Parent
 * objects that need wiring stay inactive until their fields are set, so the order of the steps
 * matters.
 */
#include "floor/FloorScene.h"

#include <fmt/format.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "frame/Scenes/LoadSceneUtil.h"
#include "frame/Views/ViewBuilder.h"
#include "restaurant/CustomerController.h"
#include "restaurant/ContentReader.h"
#include "restaurant/CustomerControllerNormal.h"
#include "restaurant/EmbeddedContent.h"
#include "restaurant/KitchenController.h"
#include "restaurant/RestaurantCameraManager.h"
#include "restaurant/RestaurantSceneMaster.h"
#include "restaurant/SceneParts.h"
#include "floor/IncentiveKitchenManager.h"
#include "floor/ShellOnGround.h"
#include "floor/Trash.h"

using engine::GameObject;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;

namespace FloorContent {

namespace {

using nlohmann::json;

using RestaurantContent::Reader;

}  // namespace

Floor Read(const std::string& text, const std::string& file) {
  const Reader r{file};
  // With exceptions switched off, bad text gives a discarded value, which the next line reports
  // through the reader so that the message names the file.
  const json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded()) r.Fault("not valid JSON");
  Floor floor;
  const json& s = r.At(doc, "shell");
  floor.shell.sprite = r.Text(s, "sprite");
  floor.shell.size = r.Point(s, "size", "the shell's size");
  floor.shell.tapSize = r.Point(s, "tap_size", "the shell's tap size");
  floor.shell.collectionRadius = r.Number(s, "collection_radius");
  floor.shell.throwForce = r.Number(s, "throw_force");
  floor.shell.serveRecipeThrowForce = r.Number(s, "serve_recipe_throw_force");
  floor.shell.gravity = r.Number(s, "gravity");
  floor.shell.landAfterSeconds = r.Number(s, "land_after_seconds");
  floor.shell.mass = r.Number(s, "mass");
  floor.shell.drag = r.Number(s, "drag");
  // Written as a negated comparison so that a NaN is refused along with zero and negative radii.
  if (!(floor.shell.collectionRadius > 0)) r.Fault("\"collection_radius\" must be above 0");

  const json& t = r.At(doc, "trash");
  floor.trashSize = r.Point(t, "size", "the litter's size");
  floor.trashTapSize = r.Point(t, "tap_size", "the litter's tap size");
  const json& kinds = r.At(t, "kinds");
  // At least one kind is required because the tutorial litter picks its kind modulo the length of
  // this list.
  if (!kinds.is_array() || kinds.empty()) r.Fault("\"kinds\" is not a list of litter kinds");
  for (const json& k : kinds) {
    const int kind = r.Int(k, "kind");
    // MakeTrash casts this number straight to TrashName, so the range is checked here; a new kind
    // needs this bound raised as well.
    if (kind < 0 || kind > 3) r.Fault(fmt::format("litter kind {} is not one the floor keeps", kind));
    floor.trashKinds.push_back({r.Text(k, "name"), kind});
  }
  floor.trashSpawnPoints = r.Points(r.At(t, "spawn_points"), "\"spawn_points\"");
  floor.tutorialTrash = r.Points(r.At(t, "tutorial_trash"), "\"tutorial_trash\"");
  const json& ids = r.At(doc, "kitchen_incentive_furniture");
  if (!ids.is_array()) r.Fault("\"kitchen_incentive_furniture\" is not a list");
  for (const json& id : ids) {
    if (!id.is_number_integer()) r.Fault("\"kitchen_incentive_furniture\" holds a value that is not a furniture id");
    floor.kitchenIncentiveFurniture.push_back(id.get<int>());
  }
  return floor;
}

const Floor& DefaultFloor() {
  // Parsed once, on the first call, and shared from then on. If the file is missing or reading
  // throws, the static stays uninitialised and the next call tries again.
  static const Floor floor = [] {
    for (const auto& f : restaurantcontent::EmbeddedContent()) {
      if (f.name == "floor.json") return Read(std::string(f.text));
    }
    throw std::runtime_error("content/restaurant/floor.json is not compiled in");
  }();
  return floor;
}

}  // namespace FloorContent

namespace {

using namespace sceneparts;

// Floor shells touch nothing (they only take part in the collection's query)
// and litter only meets the sweeper: without these pairs the many shells and
// pieces lying together cost the physics nothing each step.
constexpr int kShellLayer = 20;
constexpr int kLitterLayer = 21;

void SeparateFloorLayers() {
  // Covers all 32 layers, the shells' own included, so shells ignore litter too; the second call
  // below only stops litter from meeting litter.
  for (int layer = 0; layer < 32; ++layer) engine::Physics2D::IgnoreLayerCollision(kShellLayer, layer);
  engine::Physics2D::IgnoreLayerCollision(kLitterLayer, kLitterLayer);
}
constexpr int kTapCanvasOrder = 10;

// The floor's one world-space canvas for taps: every shell and piece of litter
// has an invisible button on it that follows its object. One canvas for all
// of them, as a canvas costs every frame and the floor holds many objects.
GameObject* TapCanvas(engine::Camera* camera) {
  GameObject* go = GameObject::CreateWith<engine::RectTransform>("FloorTapCanvas");
  WorldCanvas(go, kTapCanvasOrder)->worldCamera = camera;
  auto* rect = ViewBuilder::RectOf(go);
  rect->SetSizeDelta({1, 1});
  rect->SetPosition({0, 0, 0});
  return go;
}

// An invisible button of a world size on the floor's tap canvas.
engine::Button* TapArea(engine::Transform* tapCanvas, Vector2 worldSize) {
  GameObject* area = GameObject::CreateWith<engine::RectTransform>("TapArea", tapCanvas);
  auto* rect = ViewBuilder::RectOf(area);
  // The canvas is scaled, so a world size has to be divided by that scale to come out right: at a
  // scale of 0.01, a width of 1.5 would need 150 canvas units.
  rect->SetSizeDelta({worldSize.x / kCanvasScale, worldSize.y / kCanvasScale});
  engine::Button* button = ClearButton(area);
  // Starts switched off, so a button takes no taps until its shell or piece of litter turns it on.
  area->SetActive(false);
  return button;
}

// Builds one shell and returns it still inactive, with the components wired to its
// ShellOnGroundItem. If the tap canvas is gone, the shell is made without a button or canvas.
GameObject* MakeShell(Transform* parent, const FloorContent::ShellTemplate& t, engine::Ref<engine::Transform> taps) {
  GameObject* go = GameObject::Create("Shell", parent);
  // Inactive before any component is added, so that none of them wakes while the fields below are
  // still unset.
  go->SetActive(false);
  go->tag = "Shell";
  go->layer = kShellLayer;
  engine::SpriteRenderer* sprite = Sprite(go, t.sprite, t.size, ShellOnGroundItem::Layer1, 0);
  auto* body = go->AddComponent<engine::Rigidbody2D>();
  body->SetMass(t.mass);
  body->SetDrag(t.drag);
  // Turns off the physics world's own pull on the body; the template's gravity value goes to the
  // item instead.
  body->SetGravityScale(0);
  auto* collider = go->AddComponent<engine::CircleCollider2D>();
  collider->isTrigger = true;
  collider->radius = ShellOnGroundItem::kMinColliderRadius;
  engine::Button* button = taps ? TapArea(taps.get(), t.tapSize) : nullptr;
  GameObject* fx = GameObject::Create("DestroyFx", go->transform);
  // Drawn at order 30000 on the shell's own layer, far above the shell's 0, and larger than it: a
  // shell 0.5 wide gets a sparkle 0.8 wide.
  Sprite(fx, "Shell sparkle", t.size * 1.6f, ShellOnGroundItem::Layer1, 30000);
  fx->SetActive(false);
  auto* shell = go->AddComponent<ShellOnGroundItem>();
  shell->shellSprite = sprite;
  shell->rb = body;
  shell->circleCol2D = collider;
  if (taps) shell->canvas = taps->gameObject->GetComponent<engine::Canvas>();
  shell->button = button;
  shell->destroyFx = fx;
  shell->throwForce = t.throwForce;
  shell->serveRecipeThrowForce = t.serveRecipeThrowForce;
  shell->gravity = t.gravity;
  shell->collectionRadius = t.collectionRadius;
  shell->landAfterSeconds = t.landAfterSeconds;
  return go;
}

// Builds one piece of litter. Unlike MakeShell it switches the piece on before returning, though
// under an inactive parent the piece wakes only once that parent does.
GameObject* MakeTrash(Transform* parent, const FloorContent::TrashKind& kind, const FloorContent::Floor& floor,
                      engine::Ref<engine::Transform> taps) {
  GameObject* go = GameObject::Create(kind.name, parent);
  go->SetActive(false);
  go->layer = kLitterLayer;
  auto* body = go->AddComponent<engine::Rigidbody2D>();
  // Kinematic, so forces and gravity leave the piece where it was put, while its trigger box can
  // still report contacts.
  body->SetBodyType(engine::RigidbodyType2D::Kinematic);
  auto* box = go->AddComponent<engine::BoxCollider2D>();
  box->isTrigger = true;
  box->size = floor.trashSize;
  GameObject* look = GameObject::Create("Sprite", go->transform);
  Sprite(look, kind.name, floor.trashSize, "Indoors", -900);
  engine::Button* button = taps ? TapArea(taps.get(), floor.trashTapSize) : nullptr;
  GameObject* fx = GameObject::Create("DestroyFx", go->transform);
  Sprite(fx, "Trash puff", floor.trashSize * 1.3f, ShellOnGroundItem::Layer1, 30000);
  fx->SetActive(false);
  auto* item = go->AddComponent<TrashSystem::TrashItem>();
  if (taps) item->canvas = taps->gameObject->GetComponent<engine::Canvas>();
  item->itemSpriteGo = look;
  item->destroyFx = fx;
  item->tapButton = button;
  item->trashName = static_cast<TrashName>(kind.kind);
  go->SetActive(true);
  return go;
}

}  // namespace

void BuildRestaurantFloor(RestaurantSceneMaster& master, const FloorContent::Floor& floor) {
  engine::Ref<engine::Camera> camera = master.cameraManager ? master.cameraManager->mainCamera : nullptr;
  SeparateFloorLayers();
  engine::Ref<engine::Transform> taps = TapCanvas(camera.get())->transform;

  GameObject* shellsGo = GameObject::Create("FloorShells");
  shellsGo->SetActive(false);
  auto* shells = shellsGo->AddComponent<ShellOnGroundPoolManager>();
  const FloorContent::ShellTemplate shellTemplate = floor.shell;
  // The factory runs long after this function returns, so it owns a copy of the template and holds
  // the canvas through a Ref; capturing the floor parameter by reference could leave it dangling.
  shells->shellPrefab = [shellTemplate, taps](Transform* parent) { return MakeShell(parent, shellTemplate, taps); };
  shellsGo->SetActive(true);  // wakes with its template: the stored floor comes back now

  // The shells customers pay land on this floor.
  CustomerControllerNormal* normal =
      master.customerController ? master.customerController->customerControllerNormal.get() : nullptr;
  if (normal != nullptr) {
    engine::Ref<ShellOnGroundPoolManager> floorShells(shells);
    // The customer controller keeps these handlers and may call them after the floor is gone,
    // hence the Ref test. SpawnShell_ may also give no shell, and then the payment creates nothing
    // on the floor.
    normal->onServeShell = [floorShells](const ServeShell& paid) {
      if (!floorShells) return;
      ShellOnGroundItem* shell = floorShells->SpawnShell_(paid.from);
      if (shell != nullptr) {
        shell->ShellMade_ByServeRecipe(paid.shell, paid.shellServeId, static_cast<int>(paid.customerId), paid.target);
      }
    };
    normal->onIncentiveShell = [floorShells](const IncentiveShell& paid) {
      if (!floorShells) return;
      ShellOnGroundItem* shell = floorShells->SpawnShell_(paid.from);
      if (shell != nullptr) shell->ShellMade_ByIncentive(paid.incentiveStyleId, paid.incentiveShellReward, paid.target);
    };
  }

  GameObject* trashGo = GameObject::Create("Trash");
  trashGo->SetActive(false);
  auto* spawner = trashGo->AddComponent<TrashSystem::TrashSpawner>();
  // The dirt registry is the scene's own; the spawner finds it when the first piece appears.
  auto kept = std::make_shared<const FloorContent::Floor>(floor);
  for (const FloorContent::TrashKind& kind : floor.trashKinds) {
    spawner->trashPrefabs.push_back(
        {kind.name, [kind, kept, taps](Transform* parent) { return MakeTrash(parent, kind, *kept, taps); }});
  }
  int i = 0;
  // The spawner is given transforms, not coordinates, so each point becomes a child object; names
  // count from 1.
  for (Vector2 p : floor.trashSpawnPoints) {
    GameObject* point = GameObject::Create("TrashPoint " + std::to_string(++i), trashGo->transform);
    point->transform->SetPosition(p);
    spawner->trashPositionsList.emplace_back(point->transform);
  }
  auto* trashManager = trashGo->AddComponent<Manager::TrashManager>();
  trashManager->trashSpawner = spawner;

  // The first tutorial's litter: the spawner does not know it, so it pays no shell and is not kept.
  auto* tutorial = trashGo->AddComponent<TrashTutorialController>();
  i = 0;
  for (Vector2 p : floor.tutorialTrash) {
    // Kinds are dealt out in turn: with three kinds, the fourth point wraps round to the first (3
    // % 3 = 0). The increment happens here, so the name below already counts from 1.
    const FloorContent::TrashKind& kind = floor.trashKinds[static_cast<std::size_t>(i++) % floor.trashKinds.size()];
    GameObject* go = MakeTrash(trashGo->transform, kind, floor, taps);
    go->name = "TutorialTrash " + std::to_string(i);
    go->transform->SetPosition(p);
    // Switched off while the parent is still inactive, so these pieces do not wake with the rest
    // and stay hidden until the tutorial shows them.
    go->SetActive(false);
    tutorial->floorTrash.emplace_back(go->GetComponent<TrashSystem::TrashItem>());
  }
  // Only now do the spawner, the manager and the tutorial controller wake, with prefabs, positions
  // and references in place; anything they need at wake-up must be set above this line.
  trashGo->SetActive(true);

  engine::Ref<Manager::TrashManager> manager(trashManager);
  engine::Ref<TrashTutorialController> tutorialRef(tutorial);
  // The scene master runs these hooks at a time of its own choosing; each does nothing if its
  // component has been destroyed by then.
  master.parts.spawnTrashesFromOfflineEarningsAndPeriodically = [manager] {
    if (manager) manager->SpawnTrashesFromOfflineEarningsAndPeriodically();
  };
  master.parts.showFloorTrash = [tutorialRef] {
    if (tutorialRef) tutorialRef->ShowFloorTrash();
  };

  GameObject* incentiveGo = GameObject::Create("IncentiveKitchen");
  auto* incentive = incentiveGo->AddComponent<IncentiveKitchenManager>();
  if (master.kitchenController) {
    for (const auto& piece : master.kitchenController->furnitureObjects) {
      if (!piece) continue;
      const int id = static_cast<int>(piece->furnitureID);
      for (int wanted : floor.kitchenIncentiveFurniture) {
        // Matched once, at build time, so furniture that joins the kitchen's list later is not
        // picked up. An id listed twice adds its piece twice, which doubles its weight in the
        // incentive draw.
        if (id == wanted) incentive->incentiveFurniture.push_back(piece);
      }
    }
  }
}

int RegisterRestaurantFloor() {
  return engine::SceneManager::AddSceneLoaded([](engine::Scene& scene) {
    if (scene.name != SceneName::Restaurant) return;
    // The listener hears about every scene load, so other scenes are turned away by name first,
    // and a restaurant without a master gets no floor.
    RestaurantSceneMaster* master = engine::Object::FindObjectOfType<RestaurantSceneMaster>();
    // Once per scene, however often the listener was registered.
    if (master == nullptr || engine::Object::FindObjectOfType<ShellOnGroundPoolManager>(true) != nullptr) return;
    BuildRestaurantFloor(*master, FloorContent::DefaultFloor());
  });
}
