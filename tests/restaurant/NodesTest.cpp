// The tappable world nodes, the money effect of a collected shell, and the
// restaurant's authored layout: every place a customer is sent is on the
// walkable area and reachable from the doors.
#include <gtest/gtest.h>

#include "engine/nav/Navigation.h"
#include "engine/pool/ObjectPool.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Camera.h"
#include "restaurant/MoneyEntity.h"
#include "restaurant/RestaurantContent.h"
#include "restaurant/RestaurantNodes.h"
#include "hud/HudView.h"
#include "tests/restaurant/RestaurantFixture.h"
#include "tests/support/LayoutChecks.h"

namespace restauranttest {
namespace {

// Adds no set-up of its own to RestaurantTest: a test that needs the restaurant calls EnterScene
// itself, before it asks for Normal() or Clock().
class NodesTest : public RestaurantTest {};

TEST_F(NodesTest, ATapLoadsTheSceneOfBuildIndexOneALongPressOrAnOpenPopUpNothing) {
  // The node loads by build index, while the check below goes by scene name. The assert ties the
  // two together: if Dock sat at another index, its name would say nothing about the node.
  engine::SceneManager::RegisterScene("Dock", [](engine::Scene&) {});
  ASSERT_EQ(engine::SceneManager::GetBuildIndexByName("Dock"), GoToNode::kSceneBuildIndex);
  auto* go = engine::GameObject::Create("node");
  auto* node = go->AddComponent<GoToNode>();
  // With the limit at 0.5 s, the 0.6 s press is too long and the other two are short enough. The
  // 0.1 s press is therefore stopped by the open pop-up, not by its length.
  node->_holdDuration = 0.5f;
  engine::PointerEventData e;
  struct Case {
    const char* name;
    float held;
    bool popUp;
    bool loads;
  };
  // The tap has to come last. It leaves Dock as the active scene, so a case run after it would
  // find Dock there already and count as a load.
  for (const Case& c : {Case{"a long press", 0.6f, false, false}, Case{"a pop-up open", 0.1f, true, false},
                        Case{"a tap", 0.2f, false, true}}) {
    SCOPED_TRACE(c.name);
    data_->isShowingUI = c.popUp;
    node->OnPointerDown(e);
    Run(c.held);
    node->OnPointerUp(e);
    EXPECT_FALSE(node->_isHoldingButton);
    // For the cases that must not load, this waits out the whole second, so a load that starts
    // late is caught too.
    EXPECT_EQ(RunUntil([] { return engine::SceneManager::GetActiveScene().name == "Dock"; }, 1), c.loads);
  }
}

TEST_F(NodesTest, AMerchantNodeOnlyMarksThePopUpAsShowing) {
  auto* node = engine::GameObject::Create("merchant")->AddComponent<UniqueMerchantNode>();
  engine::PointerEventData e;
  node->OnPointerDown(e);
  node->OnPointerUp(e);
  // The first tap sets the shared flag and nothing here clears it. The second tap finds it set,
  // logs and returns early, which is what the last line looks for.
  EXPECT_TRUE(data_->isShowingUI);
  node->OnPointerDown(e);
  node->OnPointerUp(e);
  EXPECT_TRUE(Logged("UniqueMerchantNode.Click() return 'cause DataManager.IsShowingUI = true"));
}

TEST_F(NodesTest, TheMoneyEffectFliesToTheShellCounterAndGoesBackToItsPool) {
  EnterScene();
  CustomerControllerNormal* normal = Normal();
  engine::Camera* camera = Clock()->mainCamera.get();
  // A point on the screen, not in the world: the coin's goal is found by putting the same x and y
  // through the camera below.
  data_->pointToMoveMoney = {100, 900, 0};
  auto* shell = engine::GameObject::Create("shell");
  shell->transform->SetPosition({7, -10, 0});
  normal->PayMoneyOnlyOne(shell->transform, camera);
  ASSERT_EQ(normal->moneyPool->spawnedCount(), 1);
  // Taken while the coin is out, because the spawned list is empty once it lands. The pool keeps
  // the object, so its final position can still be read through this pointer.
  engine::GameObject* coin = normal->moneyPool->spawned().front().get();
  EXPECT_EQ(coin->transform->position(), shell->transform->position());
  Run(0.1f);
  EXPECT_EQ(coin->transform->position(), shell->transform->position()) << "0.15 s before it flies";
  const engine::Vector3 target = camera->ScreenToWorldPoint({100, 900, 10});
  ASSERT_TRUE(RunUntil([&] { return normal->moneyPool->spawnedCount() == 0; }, 2));
  EXPECT_NEAR(coin->transform->position().x, target.x, 0.01f);
  EXPECT_NEAR(coin->transform->position().y, target.y, 0.01f);

  // Every coin in flight: the next shell flies without one.
  for (int i = 0; i < normal->moneyPool->capacity; ++i) normal->PayMoneyOnlyOne(shell->transform, camera);
  // No time runs between these calls, so no coin can land and free a place. This one call beyond
  // the capacity must leave the count as it is and write the log line.
  normal->PayMoneyOnlyOne(shell->transform, camera);
  EXPECT_EQ(normal->moneyPool->spawnedCount(), normal->moneyPool->capacity);
  EXPECT_TRUE(Logged("money effects are in flight"));
}

TEST_F(NodesTest, EveryPlaceACustomerIsSentIsReachableFromTheDoors) {
  EnterScene();
  Frames(1);
  const RestaurantContent::Layout& layout = RestaurantContent::DefaultLayout();
  std::vector<std::pair<std::string, engine::Vector2>> places;
  for (const auto& p : layout.restaurantFurniture) {
    // A seat is stored as an offset from its table, so the two are added; a visit point is already
    // a place in the room and is used as it stands.
    if (p.category == "Table") places.push_back({p.name + " seat", p.position + p.seat});
    if (p.incentivePoint) places.push_back({p.name + " visit", *p.incentivePoint});
  }
  for (int i = 0; i < layout.queueCapacity; ++i) {
    places.push_back({"queue slot " + std::to_string(i), Normal()->QueueSlot(i).xy()});
  }
  for (engine::Vector2 p : layout.hangoutPoints) places.push_back({"hangout", p});
  for (engine::Vector2 door : layout.doors) {
    for (const auto& [name, at] : places) {
      std::vector<engine::Vector3> corners;
      EXPECT_EQ(engine::NavMesh::CalculatePath(door, at, corners), engine::NavMeshPathStatus::PathComplete) << name;
      engine::NavMeshHit hit;
      // Looks for the nearest walkable point within 1 unit. It is an assert because the hit's
      // distance means nothing when no point was found.
      ASSERT_TRUE(engine::NavMesh::SamplePosition(at, hit, 1.0f)) << name;
      EXPECT_LT(hit.distance, 1.5f * layout.navCellSize) << name << " lies on the walkable area (nearest " << hit.position.x << ", " << hit.position.y << ")";
    }
  }
}

// The queue the room holds, every slot taken: the deck still leads from each
// door to the other and into the dining room, and the customers standing in
// line keep clear of the HUD's counters and buttons on the portrait screen.
TEST_F(NodesTest, AFullQueueLeavesBothDoorsReachableAndTheHudClear) {
  EnterScene();
  Frames(1);
  const RestaurantContent::Layout& layout = RestaurantContent::DefaultLayout();
  const RestaurantContent::Customers& customers = RestaurantContent::DefaultCustomers();
  const int capacity = layout.queueCapacity;
  ASSERT_GE(capacity, 1);

  // Each standing customer as an obstacle as wide as a walker must keep from it.
  engine::NavMeshSurface2D* surface = engine::NavMesh::activeSurface();
  ASSERT_NE(surface, nullptr);
  std::vector<engine::GameObject*> standing;
  for (int i = 0; i < capacity; ++i) {
    auto* go = engine::GameObject::Create("Standing in line");
    go->transform->SetPosition(Normal()->QueueSlot(i));
    auto* obstacle = go->AddComponent<engine::NavMeshObstacle2D>();
    obstacle->shape = engine::NavMeshObstacle2D::Shape::Circle;
    // Two customers of equal radius touch when their centres are two radii apart. The mesh already
    // keeps navAgentRadius away from an obstacle, so the circle only supplies the rest. For
    // instance, radii of 0.3 and 0.2 give a circle of 0.4, and 0.4 + 0.2 = 2 * 0.3.
    obstacle->radius = 2 * customers.agentRadius - layout.navAgentRadius;
    standing.push_back(go);
  }
  // The obstacles count only once the mesh is built again; without this the paths below would
  // cross an empty deck.
  ASSERT_TRUE(surface->BuildNavMesh()) << surface->lastError();
  std::vector<std::pair<std::string, engine::Vector2>> ends;
  // Only doors and seats are goals here. The queue slots are left out, since the obstacles now
  // cover them.
  for (std::size_t d = 0; d < layout.doors.size(); ++d) ends.push_back({"door " + std::to_string(d), layout.doors[d]});
  for (const auto& p : layout.restaurantFurniture) {
    if (p.category == "Table") ends.push_back({p.name + " seat", p.position + p.seat});
  }
  for (engine::Vector2 door : layout.doors) {
    for (const auto& [name, at] : ends) {
      std::vector<engine::Vector3> corners;
      EXPECT_EQ(engine::NavMesh::CalculatePath(door, at, corners), engine::NavMeshPathStatus::PathComplete)
          << "from the door at " << door.x << " to " << name << " past a full queue";
    }
  }
  for (engine::GameObject* go : standing) engine::Object::Destroy(go);

  // Where a customer's picture is drawn around the spot it stands on.
  NormalCustomer* sample = Normal()->SpawnCustomer(CustomerID::Gummy, Normal()->QueueSlot(0), State::WaitingInLine);
  ASSERT_NE(sample, nullptr);
  ASSERT_FALSE(sample->anims.empty());
  const engine::SpriteRenderer::Bounds drawn = sample->anims.front().spriteRenderer->bounds();
  // The picture's centre need not be where the customer stands. This difference, measured once on
  // the sample, is added to every slot further down.
  const engine::Vector3 offset = drawn.center - sample->transform->position();

  // The HUD on the portrait screen, seen through the dining room's camera.
  auto& catalogue = views_->viewAssets->views;
  // Drops any ship menu already in the catalogue, so that the HUD registered next is the only view
  // under that id.
  catalogue.erase(std::remove_if(catalogue.begin(), catalogue.end(),
                                 [](const auto& v) { return v.viewId == ViewId::ShipMenuView; }),
                  catalogue.end());
  RegisterHudView(*views_->viewAssets);
  views_->parentViewMenu = testsupport::PortraitViewLayer();
  views_->Show(ViewId::ShipMenuView);
  Frames(30);
  auto* hud = views_->GetView(ViewId::ShipMenuView);
  ASSERT_NE(hud, nullptr);
  std::vector<testsupport::ScreenBox> parts;
  for (engine::Button* b : hud->GetComponentsInChildren<engine::Button>()) {
    if (testsupport::Visible(b->gameObject)) parts.push_back(testsupport::BoxOf(b->transform));
  }
  for (const char* counter : {"Shell", "Pearl"}) {
    engine::Transform* t = hud->transform->FindDeep([counter](engine::Transform* c) { return c->gameObject->name == counter; });
    ASSERT_NE(t, nullptr) << counter;
    parts.push_back(testsupport::BoxOf(t));
  }
  // The orthographic size is half the height of the view, so twice that many world units fill the
  // 1920 pixels. A size of 10 would give 96 pixels to a unit.
  const float perUnit = 1920.0f / (2 * layout.orthographicSize);
  const auto onScreen = [&](engine::Vector3 world) {
    // The camera's own position lands on 540, 960, the middle of a 1080 by 1920 screen. At 96
    // pixels to a unit, a point one unit to its right has x = 636.
    return engine::Vector2{540 + (world.x - layout.diningCamera.x) * perUnit,
                           960 + (world.y - layout.diningCamera.y) * perUnit};
  };
  for (int i = 0; i < capacity; ++i) {
    const engine::Vector3 centre = Normal()->QueueSlot(i) + offset;
    const engine::Vector2 low = onScreen(centre - drawn.extents);
    const engine::Vector2 high = onScreen(centre + drawn.extents);
    for (const testsupport::ScreenBox& part : parts) {
      // Two boxes are clear of each other as soon as one axis separates them. Shared edges count
      // as clear: a customer ending at x = 200 may stand beside a button starting at 200.
      const bool apart = high.x <= part.minX || part.maxX <= low.x || high.y <= part.minY || part.maxY <= low.y;
      EXPECT_TRUE(apart) << "a customer in queue slot " << i << " stands over the HUD's " << part.name;
    }
  }
}

TEST_F(NodesTest, TheLayoutReaderNamesWhatIsWrong) {
  struct Case {
    const char* text;
    const char* says;
  };
  for (const Case& c : {Case{"{", "content/restaurant/layout.json: not JSON"},
                        Case{"{\"sorting_layers\": []}", "\"camera\" is missing"}}) {
    try {
      RestaurantContent::ReadLayout(c.text);
      // Reached only when the reader accepts the bad text. It records the failure without
      // throwing, so the catch below does not swallow it.
      ADD_FAILURE() << "read " << c.text;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
  // The ids come from the game's own list, so a normal customer added there without a template
  // fails here.
  const auto& customers = RestaurantContent::DefaultCustomers();
  for (CustomerID id : Customer::normalCustomerIds()) {
    EXPECT_NE(customers.Find(static_cast<int>(id)), nullptr) << "a template for every normal customer";
  }
}

}  // namespace
}  // namespace restauranttest
