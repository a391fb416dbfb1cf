#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Layers.h"
#include "engine/Object.h"
#include "engine/physics/Physics2D.h"
#include "tests/support/EngineFixture.h"

using engine::BoxCollider2D;
using engine::CircleCollider2D;
using engine::Collider2D;
using engine::Collision2D;
using engine::GameObject;
using engine::Physics2D;
using engine::Rigidbody2D;
using engine::RigidbodyType2D;
using engine::Vector2;

namespace {

using Log = std::vector<std::string>;

std::string NameOf(const Collider2D* c) { return c != nullptr ? c->gameObject->name : "(gone)"; }

// Writes every contact call its object hears into a shared log: "who event other".
class Recorder : public engine::Component,
                 public engine::ITriggerEnter2DHandler,
                 public engine::ITriggerStay2DHandler,
                 public engine::ITriggerExit2DHandler,
                 public engine::ICollisionEnter2DHandler,
                 public engine::ICollisionStay2DHandler,
                 public engine::ICollisionExit2DHandler {
 public:
  std::shared_ptr<Log> log;
  bool stays = false;  // stays are many; a test asks for them
  std::vector<Collision2D> collisions;

  void Add(const std::string& what, const Collider2D* other) { log->push_back(gameObject->name + " " + what + " " + NameOf(other)); }
  void OnTriggerEnter2D(Collider2D* other) override { Add("enter", other); }
  void OnTriggerStay2D(Collider2D* other) override {
    if (stays) Add("stay", other);
  }
  void OnTriggerExit2D(Collider2D* other) override { Add("exit", other); }
  void OnCollisionEnter2D(const Collision2D& c) override {
    Add("hit", c.collider);
    collisions.push_back(c);
  }
  void OnCollisionStay2D(const Collision2D& c) override {
    if (stays) Add("touch", c.collider);
  }
  void OnCollisionExit2D(const Collision2D& c) override { Add("part", c.collider); }
};

class PhysicsTest : public testsupport::EngineTest {
 protected:
  PhysicsTest() : log(std::make_shared<Log>()) {}

  // One frame holding exactly one physics step.
  void Steps(int n = 1) {
    for (int i = 0; i < n; ++i) eng().Step(engine::Time::fixedDeltaTime());
  }

  GameObject* Object(const std::string& name, Vector2 at) {
    auto* go = GameObject::Create(name);
    go->transform->SetPosition({at.x, at.y, 0});
    go->AddComponent<Recorder>()->log = log;
    return go;
  }
  CircleCollider2D* Circle(const std::string& name, Vector2 at, float radius, bool trigger = false) {
    auto* c = Object(name, at)->AddComponent<CircleCollider2D>();
    c->radius = radius;
    c->isTrigger = trigger;
    return c;
  }
  BoxCollider2D* Box(const std::string& name, Vector2 at, Vector2 size, bool trigger = false) {
    auto* c = Object(name, at)->AddComponent<BoxCollider2D>();
    c->size = size;
    c->isTrigger = trigger;
    return c;
  }
  // A body that stays where it is put (no gravity).
  static Rigidbody2D* Body(Collider2D* c, RigidbodyType2D type = RigidbodyType2D::Dynamic) {
    auto* rb = c->gameObject->AddComponent<Rigidbody2D>();
    rb->SetBodyType(type);
    rb->SetGravityScale(0);
    return rb;
  }
  static void MoveTo(Collider2D* c, Vector2 p) { c->transform->SetPosition({p.x, p.y, 0}); }
  Log Take() {
    Log out = *log;
    log->clear();
    return out;
  }

  std::shared_ptr<Log> log;
};

TEST_F(PhysicsTest, ATriggerReportsEachOverlapOnceExitsBeforeEntersAndStaysBetween) {
  // A concave trigger (an L of three parts) so one overlap touches several parts at once.
  auto* area = Object("area", {0, 0})->AddComponent<engine::PolygonCollider2D>();
  area->SetPoints({{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 4}, {0, 4}});
  area->isTrigger = true;
  EXPECT_TRUE(area->OverlapPoint(area->worldCenter().xy()));  // where a tap on it lands
  Box("other", {10, 0}, {1, 1}, true);
  auto* walker = Circle("walker", {-5, 0}, 0.6f);
  Body(walker);
  Steps();
  EXPECT_TRUE(Take().empty());

  walker->GetComponent<Recorder>()->stays = true;
  MoveTo(walker, {1, 1});  // across the corner of the L: three parts
  Steps();
  // The collider that entered the world first hears it first; no stay yet.
  EXPECT_EQ(Take(), (Log{"area enter walker", "walker enter area"}));
  Steps(2);
  EXPECT_EQ(Take(), (Log{"walker stay area", "walker stay area"}));
  walker->GetComponent<Recorder>()->stays = false;

  MoveTo(walker, {0.5f, 3.5f});  // still inside, in another part
  Steps();
  EXPECT_TRUE(Take().empty());

  // Out of one trigger and into another in the same step: the exit comes first.
  MoveTo(walker, {10, 0});
  Steps();
  EXPECT_EQ(Take(), (Log{"area exit walker", "walker exit area", "other enter walker", "walker enter other"}));
  Steps(3);
  EXPECT_TRUE(Take().empty());
}

TEST_F(PhysicsTest, LayersFilterContactsAndQueries) {
  constexpr int kShells = 8, kStaff = 9;
  auto* sweeper = Circle("sweeper", {0, 0}, 1, true);
  sweeper->gameObject->layer = kStaff;
  auto* shell = Circle("shell", {0.5f, 0}, 0.3f);
  shell->gameObject->layer = kShells;
  Body(shell);

  Physics2D::IgnoreLayerCollision(kShells, kStaff);
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(kStaff, kShells));
  Steps(2);
  EXPECT_TRUE(Take().empty());
  Physics2D::IgnoreLayerCollision(kShells, kStaff, false);
  Steps();
  EXPECT_EQ(Take(), (Log{"sweeper enter shell", "shell enter sweeper"}));
  // A layer changed at run time is filtered again.
  Physics2D::IgnoreLayerCollision(kShells, 10);
  sweeper->gameObject->layer = 10;
  Steps();
  EXPECT_EQ(Take(), (Log{"sweeper exit shell", "shell exit sweeper"}));

  // Queries: by mask, triggers unless told otherwise, "Ignore Raycast" left out by default.
  EXPECT_EQ(Physics2D::OverlapCircleAll({0, 0}, 0.1f, 1 << kShells).size(), 0u);
  EXPECT_EQ(Physics2D::OverlapPoint({0.5f, 0}, 1 << kShells), shell);
  EXPECT_EQ(Physics2D::OverlapPoint({-0.5f, 0}, 1 << 10), sweeper);
  Physics2D::SetQueriesHitTriggers(false);
  EXPECT_EQ(Physics2D::OverlapPoint({-0.5f, 0}, ~0), nullptr);
  Physics2D::SetQueriesHitTriggers(true);
  shell->gameObject->layer = 2;
  EXPECT_EQ(Physics2D::OverlapPoint({0.6f, 0}), sweeper);
  EXPECT_EQ(Physics2D::OverlapPointAll({0.6f, 0}, ~0).size(), 2u);
}

TEST_F(PhysicsTest, ADestroyedObjectsBodyIsGoneInTheSameFrame) {
  auto* area = Box("area", {0, 0}, {4, 4}, true);
  auto* crate = Box("crate", {0, 0}, {1, 1});
  Body(crate);
  Steps();
  EXPECT_EQ(Take(), (Log{"area enter crate", "crate enter area"}));
  const int bodies = Physics2D::bodyCount();

  GameObject::Destroy(crate->gameObject);
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}, ~0) != nullptr, true);  // until the frame ends
  eng().Step(0.001f);  // a frame without a physics step
  EXPECT_EQ(Physics2D::bodyCount(), bodies - 1);
  EXPECT_EQ(Physics2D::OverlapPointAll({0, 0}, ~0), (std::vector<Collider2D*>{area}));
  // The one left hears the exit at the next step; the other collider is gone.
  Steps();
  EXPECT_EQ(Take(), (Log{"area exit (gone)"}));
  EXPECT_EQ(Physics2D::contactPairCount(), 0);

  // Deactivating and disabling end contacts as well, and coming back enters again.
  auto* box = Box("box", {0, 0}, {1, 1});
  Body(box);
  Steps();
  Take();
  box->gameObject->SetActive(false);
  Steps();
  EXPECT_EQ(Take(), (Log{"area exit box"}));
  box->gameObject->SetActive(true);
  Steps();
  EXPECT_EQ(Take(), (Log{"area enter box", "box enter area"}));
  area->SetEnabled(false);
  Steps();
  EXPECT_EQ(Take(), (Log{"area exit box", "box exit area"}));
}

TEST_F(PhysicsTest, ATriggerSwitchedOnOrGrownReportsWhatAlreadyOverlapsItOnce) {
  auto* a = Circle("a", {1, 0}, 0.3f);
  auto* b = Circle("b", {2, 0}, 0.3f);
  Body(a);
  Body(b);
  auto* blast = Circle("blast", {0, 0}, 0.85f, true);
  blast->SetEnabled(false);
  Steps();
  blast->SetEnabled(true);
  Steps();
  EXPECT_EQ(Take(), (Log{"a enter blast", "blast enter a"}));
  blast->radius = 2.0f;  // reaches b; a still overlaps and must not enter again
  Steps();
  EXPECT_EQ(Take(), (Log{"b enter blast", "blast enter b"}));
  blast->radius = 1.5f;
  Steps();
  EXPECT_EQ(Take(), (Log{"b exit blast", "blast exit b"}));
  // The queries see the new size at once.
  EXPECT_EQ(Physics2D::OverlapPoint({-1.4f, 0}, ~0), blast);
}

TEST_F(PhysicsTest, KinematicBodiesFollowTheirTransformsIntoStaticTriggers) {
  // A nav-moved bear (kinematic) and the room areas (static): Box2D alone has no contacts for them.
  auto* indoor = Box("indoor", {0, 0}, {4, 4}, true);
  auto* outdoor = Box("outdoor", {4, 0}, {4, 4}, true);
  auto* bear = Circle("bear", {-5, 0}, 0.5f);
  Body(bear, RigidbodyType2D::Kinematic);
  Steps();
  MoveTo(bear, {0, 0});
  Steps();
  EXPECT_EQ(Take(), (Log{"indoor enter bear", "bear enter indoor"}));
  MoveTo(bear, {2.0f, 0});  // in both
  Steps();
  EXPECT_EQ(Take(), (Log{"outdoor enter bear", "bear enter outdoor"}));
  MoveTo(bear, {5, 0});
  Steps();
  EXPECT_EQ(Take(), (Log{"indoor exit bear", "bear exit indoor"}));
  EXPECT_TRUE(bear->IsTouching(outdoor));
  EXPECT_FALSE(bear->IsTouching(indoor));
  // A kinematic body's transform is where it is: the step never moves it back.
  EXPECT_FLOAT_EQ(bear->transform->position().x, 5.0f);
  // Two solid static colliders never touch, and a kinematic body does not collide with them solidly.
  auto* wall = Box("wall", {5, 0}, {1, 1});
  Steps();
  EXPECT_FALSE(wall->IsTouching(bear));
  EXPECT_FALSE(wall->IsTouching(outdoor));
}

TEST_F(PhysicsTest, DynamicBodiesFallSettleAndReportTheirContacts) {
  auto* floor = Box("floor", {0, -1}, {10, 1});
  auto* icon = Circle("icon", {0, 2}, 0.5f);
  auto* rb = icon->gameObject->AddComponent<Rigidbody2D>();
  for (int i = 0; i < 120 && Take().empty(); ++i) Steps();
  // It landed: the hit came with the contact points on the floor's top and the normal pointing up at the icon.
  auto& hits = icon->GetComponent<Recorder>()->collisions;
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].collider, floor);
  EXPECT_EQ(hits[0].otherCollider, icon);
  ASSERT_GE(hits[0].contactCount(), 1);
  EXPECT_NEAR(hits[0].contacts[0].point.y, -0.5f, 0.05f);
  EXPECT_NEAR(hits[0].contacts[0].normal.y, 1.0f, 1e-3f);
  EXPECT_GT(hits[0].relativeVelocity.y, 0.0f);  // the floor, seen from the falling icon, comes up
  Steps(120);
  EXPECT_NEAR(icon->transform->position().y, 0.0f, 0.02f);  // rests on the floor, moved by the body
  EXPECT_NEAR(rb->velocity().y, 0.0f, 0.05f);
  EXPECT_TRUE(icon->IsTouching(floor));

  // Frozen, it stays where it is while gravity pulls; unfrozen, it falls off the edge.
  MoveTo(icon, {6, 2});
  rb->SetConstraints(engine::kFreezeAll);
  Steps(30);
  EXPECT_NEAR(icon->transform->position().y, 2.0f, 1e-4f);
  rb->SetConstraints(engine::kConstraintsNone);
  Steps(30);
  EXPECT_LT(icon->transform->position().y, 1.0f);
  EXPECT_EQ(Take(), (Log{"floor part icon", "icon part floor"}));
}

TEST_F(PhysicsTest, ContactsReachTheBodysObjectFromAChildsCollider) {
  auto* bear = Object("bear", {0, 0});
  bear->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
  auto* hand = GameObject::Create("hand", bear->transform);
  hand->transform->SetLocalPosition({2, 0, 0});
  hand->AddComponent<Recorder>()->log = log;
  auto* reach = hand->AddComponent<CircleCollider2D>();
  reach->radius = 0.5f;
  reach->isTrigger = true;
  Box("trash", {2, 3}, {1, 1});
  Steps();
  EXPECT_TRUE(Take().empty());
  EXPECT_EQ(reach->attachedRigidbody(), bear->GetComponent<Rigidbody2D>());
  bear->transform->SetPosition({0, 3, 0});  // the hand moves with the body
  Steps();
  EXPECT_EQ(Take(), (Log{"hand enter trash", "bear enter trash", "trash enter hand"}));
  // The child's shape follows its own place on the body.
  hand->transform->SetLocalPosition({-2, 0, 0});
  Steps();
  EXPECT_EQ(Take(), (Log{"hand exit trash", "bear exit trash", "trash exit hand"}));
  EXPECT_TRUE(reach->OverlapPoint({-2, 3}));
}

TEST_F(PhysicsTest, RaysAndShapeQueries) {
  auto* table = Box("table", {0, 0}, {2, 2});
  auto* chair = Box("chair", {0, -4}, {1, 1});
  auto* wall = Object("wall", {0, 0})->AddComponent<engine::EdgeCollider2D>();
  wall->SetPoints({{-5, -8}, {5, -8}});

  struct Case {
    const char* what;
    Vector2 origin, direction;
    float distance;
    Collider2D* first;
    float at;
  };
  const Case cases[] = {
      {"from inside: hit at once", {0.5f, 0.5f}, {0, -1}, Physics2D::kInfinity, table, 0},
      {"down from above", {0, 5}, {0, -3}, Physics2D::kInfinity, table, 4},
      {"below the table", {0, -2}, {0, -1}, Physics2D::kInfinity, chair, 1.5f},
      {"too short", {0, -2}, {0, -1}, 1.0f, nullptr, 0},
      {"to the line", {3, 0}, {0, -1}, Physics2D::kInfinity, wall, 8},
      {"sideways past everything", {3, 0}, {1, 0}, Physics2D::kInfinity, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const engine::RaycastHit2D hit = Physics2D::Raycast(c.origin, c.direction, c.distance);
    EXPECT_EQ(hit.collider, c.first);
    if (hit) EXPECT_NEAR(hit.distance, c.at, 1e-3f);
  }
  auto all = Physics2D::RaycastAll({0, 5}, {0, -1});
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[1].collider, chair);
  EXPECT_NEAR(all[1].point.y, -3.5f, 1e-3f);
  EXPECT_NEAR(all[1].normal.y, 1.0f, 1e-3f);
  EXPECT_EQ(Physics2D::Linecast({0, 5}, {0, 2}).collider, nullptr);

  // Nearest the centre first; a small buffer keeps the nearest.
  Collider2D* found[2] = {};
  EXPECT_EQ(Physics2D::OverlapCircleNonAlloc({0, -3}, 3.0f, found), 2);
  EXPECT_EQ(found[0], chair);
  EXPECT_EQ(found[1], table);
  EXPECT_EQ(Physics2D::OverlapBox({0, -6}, {10, 5}, 0), chair);
  EXPECT_EQ(Physics2D::OverlapBoxAll({0, -6}, {10, 5}, 0).size(), 2u);  // the line too
  EXPECT_EQ(Physics2D::OverlapBox({2.4f, 0}, {1, 1}, 45), nullptr);
  EXPECT_EQ(Physics2D::OverlapBox({1.6f, 0}, {1, 1}, 45), table);
  // A moved collider is found where it went without a step, and so is one
  // whose parent moved.
  MoveTo(chair, {10, 10});
  EXPECT_EQ(Physics2D::OverlapPoint({10, 10}), chair);
  auto* tray = GameObject::Create("tray", chair->transform);
  tray->transform->SetLocalPosition({0, 2, 0});
  auto* cup = tray->AddComponent<CircleCollider2D>();
  cup->radius = 0.2f;
  EXPECT_EQ(Physics2D::OverlapPoint({10, 12}), cup);
  MoveTo(chair, {-10, 10});
  EXPECT_EQ(Physics2D::OverlapPoint({-10, 12}), cup);
  EXPECT_EQ(Physics2D::OverlapPoint({10, 12}), nullptr);
}

}  // namespace
