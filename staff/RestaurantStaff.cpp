/*
 * Turns the staff JSON into live bears in the restaurant scene. ReadStaff checks the text into a
 * Layout, and BuildRestaurantStaff walks that Layout, calling MakeBear once per role and storing
 * each bear and its skin in the roster. Once the bears are built, the scene master and the intro
 * controller get callbacks that reach the roster through a Ref. RegisterRestaurantStaff ties this
 * to scene loading, with DefaultStaff supplying the embedded file. Bad content ends in an
 * exception before any bear is made, while a role absent from the file just leaves that bear null.
 */
#include "staff/RestaurantStaff.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/Assets.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "frame/DDOL.h"
#include "frame/Scenes/LoadSceneUtil.h"
#include "restaurant/AreaSorting.h"
#include "restaurant/EmbeddedContent.h"
#include "restaurant/RestaurantSceneMaster.h"
#include "staff/AccessoriesSkin.h"
#include "staff/InkAndTrashController.h"
#include "staff/StaffController.h"
#include "staff/StaffRoles.h"
#include "staff/Staff_Sweeper_Controller.h"
#include "tutorial/IntroController.h"

namespace StaffContent {

namespace {

using nlohmann::json;

[[noreturn]] void Fault(const std::string& what) {
  throw std::runtime_error("content/restaurant/staff.json: " + what);
}

// Reports a missing key, or a value that is not an object, by the key's name instead of the JSON
// library's own error. A key that is present with null passes here and is left to the caller's
// type check.
const json& At(const json& j, const char* key) {
  if (!j.is_object() || !j.contains(key)) Fault(fmt::format("\"{}\" is missing", key));
  return j.at(key);
}

float Number(const json& j, const char* key) {
  const json& v = At(j, key);
  if (!v.is_number()) Fault(fmt::format("\"{}\" is not a number", key));
  return v.get<float>();
}

// Exactly two numbers: [1, 2] gives x 1 and y 2, while [1] or [1, 2, 3] is a fault.
engine::Vector2 Point(const json& v, const char* what) {
  if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) {
    Fault(fmt::format("{} is not a point [x, y]", what));
  }
  return {v[0].get<float>(), v[1].get<float>()};
}

// An empty list is accepted: for the kitchen it means no area is added, and for hangouts ReadStaff
// decides by whether the bear walks.
std::vector<engine::Vector2> Points(const json& v, const char* what) {
  if (!v.is_array()) Fault(fmt::format("{} is not a list of points", what));
  std::vector<engine::Vector2> out;
  for (const json& p : v) out.push_back(Point(p, what));
  return out;
}

std::vector<std::string> Names(const json& j, const char* key) {
  const json& v = At(j, key);
  if (!v.is_array()) Fault(fmt::format("\"{}\" is not a list of frames", key));
  std::vector<std::string> out;
  for (const json& name : v) {
    if (!name.is_string()) Fault(fmt::format("a frame of \"{}\" is not a text", key));
    out.push_back(name.get<std::string>());
  }
  return out;
}

Frames ReadFrames(const json& j) {
  return {Names(j, "idle"), Names(j, "walking"), Names(j, "working"), Names(j, "chasing")};
}

}  // namespace

const Bear* Layout::Find(std::string_view role) const {
  for (const Bear& b : bears) {
    if (b.role == role) return &b;
  }
  return nullptr;
}

// Members are read in a fixed order and the first fault throws, so a caller gets a complete Layout
// or none. Only "walks" may be left out.
Layout ReadStaff(std::string_view text) {
  json j;
  try {
    j = json::parse(text);
  } catch (const json::parse_error& e) {
    Fault(std::string("not JSON: ") + e.what());
  }
  Layout l;
  l.kitchenWalkable = Points(At(j, "kitchen_walkable"), "the kitchen's walkable outline");
  l.size = Point(At(j, "size"), "the bears' size");
  l.frameTime = Number(j, "frame_time");
  l.stoppingDistance = Number(j, "agent_stopping_distance");
  l.sweeperStoppingDistance = Number(j, "sweeper_stopping_distance");
  l.triggerRadius = Number(j, "trigger_radius");
  const json& bears = At(j, "bears");
  if (!bears.is_array()) Fault("\"bears\" is not a list");
  for (const json& b : bears) {
    Bear bear;
    const json& role = At(b, "role");
    if (!role.is_string()) Fault("a bear's role is not a text");
    bear.role = role.get<std::string>();
    bear.init = Point(At(b, "init"), "a bear's init point");
    // The role lookup above has already shown that b is an object, which value() needs; a bear
    // walks unless the file says false.
    bear.walks = b.value("walks", true);
    bear.hangout = Points(At(b, "hangout"), "a hangout point");
    bear.frames = ReadFrames(At(b, "frames"));
    for (const json& a : At(b, "accessories")) {
      const json& id = At(a, "id");
      if (!id.is_number_integer()) Fault(fmt::format("an accessory id of the {} is not a whole number", bear.role));
      bear.accessories.push_back({id.get<int>(), ReadFrames(a)});
    }
    // A walking bear needs somewhere to go, as RandomAHangoutPoint returns null without points; a
    // standing one may have an empty list.
    if (bear.walks && bear.hangout.empty()) Fault(fmt::format("the {} walks but has no hangout points", bear.role));
    l.bears.push_back(std::move(bear));
  }
  const json& sweeper = At(j, "sweeper");
  l.roomMin = Point(At(sweeper, "room_min"), "the sweeper's room_min");
  l.roomMax = Point(At(sweeper, "room_max"), "the sweeper's room_max");
  for (const json& t : At(sweeper, "triggers")) {
    l.sweeperTriggers.push_back({Point(At(t, "center"), "a trigger's center"), Point(At(t, "size"), "a trigger's size")});
  }
  return l;
}

// A static local, so the text is parsed on the first call and shared after that. If parsing
// throws, nothing is kept and the next call tries again.
const Layout& DefaultStaff() {
  static const Layout layout = [] {
    for (const auto& f : restaurantcontent::EmbeddedContent()) {
      if (f.name == "staff.json") return ReadStaff(f.text);
    }
    throw std::runtime_error("content/restaurant/staff.json is not compiled into the game");
  }();
  return layout;
}

}  // namespace StaffContent

namespace {

using engine::GameObject;
using engine::Vector2;
using namespace GameController::StaffController;

// Keeps a bear's sprite in the indoor depth order as it walks: lower on
// screen draws in front, as the customers do.
class StaffDepthSorting : public engine::Component {
 public:
  engine::Ref<engine::SpriteRenderer> sprite;
  void LateUpdate() override {
    // LateUpdate runs after the frame's regular updates, and the root's y is used rather than the
    // raised sprite's, so the order follows where the bear stands.
    if (sprite) sprite->sortingOrder = engine::math::RoundToInt(AreaSorting::SortKey(transform->position().y));
  }
};

GameObject* Point(const std::string& name, engine::Transform* parent, Vector2 at) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform->SetPosition(at);
  return go;
}

// Builds one bear from its layout entry: root with role, body and trigger, then the Anim and
// Sprite children, then the looks. The init and hangout points hang under points, not under the
// bear, so they stay put while it walks.
template <class Role>
Role* MakeBear(const StaffContent::Layout& layout, const std::string& role, StaffID id, engine::Transform* parent,
               engine::Transform* points, AccessoriesSkin*& skinOut) {
  // Cleared before the lookup, so a role missing from the file gives a null skin and not that of
  // the bear built before it.
  skinOut = nullptr;
  const StaffContent::Bear* data = layout.Find(role);
  if (data == nullptr) return nullptr;
  GameObject* root = Point("Staff " + role, parent, data->init);
  auto* bear = root->AddComponent<Role>();
  bear->staffID = id;
  bear->initPoint = Point(role + " init", points, data->init)->transform;
  for (std::size_t i = 0; i < data->hangout.size(); ++i) {
    bear->targetPositions.emplace_back(
        Point(fmt::format("{} hangout {}", role, i + 1), points, data->hangout[i])->transform);
  }
  // A bear that stands still gets no agent; StaffBase tests for one before each use.
  if (data->walks) {
    auto* agent = root->AddComponent<engine::NavMeshAgent>();
    agent->stoppingDistance = id == StaffID::Sweeper ? layout.sweeperStoppingDistance : layout.stoppingDistance;
    bear->agent = agent;
  }
  auto* body = root->AddComponent<engine::Rigidbody2D>();
  // Kinematic because forces must not push the bear about; the body is there so that its trigger
  // takes part in 2D trigger events.
  body->SetBodyType(engine::RigidbodyType2D::Kinematic);
  auto* trigger = root->AddComponent<engine::CircleCollider2D>();
  trigger->isTrigger = true;
  trigger->radius = layout.triggerRadius;

  GameObject* container = GameObject::Create("Anim", root->transform);
  bear->characterSpriteContainer = container->transform;
  GameObject* spriteGo = GameObject::Create("Sprite", container->transform);
  // Raises the sprite by half its height less 0.3: a height of 1 gives 0.2 and a height of 2 gives
  // 0.7. A sprite centred on its pivot thus keeps its lower edge 0.3 below the root, whatever its
  // height.
  spriteGo->transform->SetLocalPosition(Vector2{0, layout.size.y * 0.5f - 0.3f});
  auto* sprite = spriteGo->AddComponent<engine::SpriteRenderer>();
  sprite->size = layout.size;
  sprite->color = {1, 1, 1, 1};
  sprite->sortingLayerName = AreaSorting::IndoorSortingLayer;
  sprite->sprite = data->frames.idle.empty() ? std::string() : data->frames.idle.front();
  auto* depth = root->AddComponent<StaffDepthSorting>();
  depth->sprite = sprite;

  auto* anim = spriteGo->AddComponent<Staff_AutoAnim>();
  anim->spriteRenderer = sprite;
  anim->frameTime = layout.frameTime;
  anim->idleSpriteList = data->frames.idle;
  anim->walkingSpriteList = data->frames.walking;
  anim->workingSpriteList = data->frames.working;
  anim->chasingSpriteList = data->frames.chasing;
  bear->autoAnimation = anim;

  auto* skin = root->AddComponent<AccessoriesSkin>();
  skin->_autoAnim = anim;
  for (const StaffContent::Accessory& a : data->accessories) {
    skin->_skin.push_back({a.id, a.frames.idle, a.frames.walking, a.frames.working, a.frames.chasing});
  }
  skinOut = skin;
  return bear;
}

// Does nothing without a surface or an outline. Each call appends the area again, so call it once
// per surface.
void AddKitchenWalkable(const StaffContent::Layout& layout) {
  engine::NavMeshSurface2D* surface = engine::Object::FindObjectOfType<engine::NavMeshSurface2D>();
  if (surface == nullptr || layout.kitchenWalkable.empty()) return;
  surface->areas.push_back({layout.kitchenWalkable, {}});
  // A surface already baked bakes again with the kitchen in it.
  if (surface->hasNavMesh()) surface->BuildNavMesh();
}

}  // namespace

Manager::StaffController* BuildRestaurantStaff(const StaffContent::Layout& layout) {
  using Roster = Manager::StaffController;
  engine::BuildBatch batch;
  AddKitchenWalkable(layout);
  GameObject* root = GameObject::Create("Staff");
  root->AddComponent<InkAndTrashController>();
  GameObject* points = GameObject::Create("Staff points", root->transform);
  engine::Transform* parent = root->transform;
  engine::Transform* at = points->transform;
  // One variable serves all five bears: each MakeBear call overwrites it, so it must be copied to
  // the roster before the next call.
  AccessoriesSkin* skin = nullptr;

  auto* roster = root->AddComponent<Roster>();
  roster->chefController = MakeBear<Staff_Chef_Controller>(layout, Roster::ChefRole, StaffID::Chef, parent, at, skin);
  roster->_chefSkin = skin;
  roster->serverController =
      MakeBear<Staff_Server_Controller>(layout, Roster::ServerRole, StaffID::Server, parent, at, skin);
  roster->_serverSkin = skin;
  roster->cashierController =
      MakeBear<Staff_Cashier_Controller>(layout, Roster::CashierRole, StaffID::Cashier, parent, at, skin);
  roster->_cashierSkin = skin;
  roster->influencerController =
      MakeBear<Staff_Influencer_Controller>(layout, Roster::InfluencerRole, StaffID::Influencer, parent, at, skin);
  roster->_influencerSkin = skin;
  Staff_Sweeper_Controller* sweeper =
      MakeBear<Staff_Sweeper_Controller>(layout, Roster::SweeperRole, StaffID::Sweeper, parent, at, skin);
  roster->sweeperController = sweeper;
  roster->_sweeperSkin = skin;
  if (sweeper != nullptr) {
    sweeper->roomMinBounds = layout.roomMin;
    sweeper->roomMaxBounds = layout.roomMax;
    for (std::size_t i = 0; i < layout.sweeperTriggers.size(); ++i) {
      // A child of the sweeper, so the trigger box moves with it and its offset counts from the
      // sweeper, not from the room.
      GameObject* go = GameObject::Create(fmt::format("Sweeper trigger {}", i + 1), sweeper->transform);
      go->tag = Staff_Sweeper_Controller::TriggerTag;
      auto* box = go->AddComponent<engine::BoxCollider2D>();
      box->isTrigger = true;
      box->offset = layout.sweeperTriggers[i].center;
      box->size = layout.sweeperTriggers[i].size;
      sweeper->triggers.emplace_back(box);
    }
  }

  if (auto* master = engine::Object::FindObjectOfType<RestaurantSceneMaster>(true)) {
    // The hooks can outlive the roster, so they hold a Ref and test it on each call; a raw pointer
    // would dangle once the roster is destroyed.
    engine::Ref<Roster> ref(roster);
    master->parts.showAllUnlockedStaff = [ref] {
      if (ref) ref->ShowAllUnlockedStaff();
    };
    master->parts.applySkinAll = [ref](const std::vector<int>& equipped) {
      if (ref) ref->ApplySkinAll(equipped);
    };
    master->parts.hideAllStaffs = [ref] {
      if (ref) ref->HideAllStaffs();
    };
  }
  // A bear hired while the restaurant is loaded appears when its
  // introduction starts showing; with the restaurant gone, the hook does nothing.
  DDOL* ddol = DDOL::Instance();
  if (auto* intros = ddol != nullptr ? dynamic_cast<IntroController*>(ddol->IntroController.get()) : nullptr) {
    engine::Ref<Roster> ref(roster);
    intros->showStaffInRestaurant = [ref](int staffId) {
      if (ref && RestaurantSceneMaster::Instance() != nullptr) ref->ShowStaffByID(static_cast<StaffID>(staffId));
    };
  }
  return roster;
}

void RegisterRestaurantStaff() {
  // The layout is fetched inside the handler, so registering reads nothing, and a fault in the
  // staff file shows when a Restaurant scene loads.
  engine::SceneManager::AddSceneLoaded([](engine::Scene& scene) {
    if (scene.name == SceneName::Restaurant) BuildRestaurantStaff(StaffContent::DefaultStaff());
  });
}
