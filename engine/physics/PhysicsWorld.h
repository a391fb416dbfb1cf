#pragma once
// Internal: the running engine's Box2D world and the bookkeeping that ties
// bodies and fixtures to components. Made on first use and freed with the
// engine (the fixed-step system it installs holds it).
#include <box2d/box2d.h>

#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/Object.h"
#include "engine/physics/Physics2D.h"

namespace engine::detail {

struct ColliderState;

// The components a collider's contacts reach, by kind of call.
struct ContactHandlers {
  enum Kind { kTriggerEnter, kTriggerStay, kTriggerExit, kCollisionEnter, kCollisionStay, kCollisionExit, kKinds };
  std::vector<std::pair<Component*, void*>> lists[kKinds];  // the component and its handler interface
  GameObject* own = nullptr;
  GameObject* body = nullptr;
  std::size_t ownCount = 0, bodyCount = 0;
};

struct BodyState {
  b2Body* body = nullptr;
  Rigidbody2D* rb = nullptr;   // null: the own static body of one collider
  Transform* transform = nullptr;  // whose place the body mirrors
  std::uint64_t seenVersion = 0;
  std::vector<ColliderState*> colliders;
  bool hasMovePosition = false;
  bool hasMoveRotation = false;
  Vector2 movePosition;
  float moveRotation = 0;  // radians
  bool sweptThisStep = false;
  b2Vec2 heldPosition;  // for frozen axes
};

struct ColliderState {
  Collider2D* collider = nullptr;
  Ref<Collider2D> ref;
  BodyState* host = nullptr;
  std::vector<b2Fixture*> fixtures;
  std::uint64_t serial = 0;
  bool removing = false;
  // What the fixtures were made from, to see changes.
  std::uint64_t seenVersion = 0;
  std::uint64_t signature = 0;
  Vector2 offset;
  bool isTrigger = false;
  float density = 0, friction = 0, bounciness = 0;
  int layer = 0;
  Transform::Affine toBody;
  Vector3 scale;
  bool partsMatchKinds = false;  // fixtures can be updated in place
  std::vector<Collider2D::ShapePart> parts;  // in body space, as made
  ContactHandlers handlers;
};

struct Pair {
  ColliderState* a = nullptr;  // the one that entered the world first
  ColliderState* b = nullptr;
  Ref<Collider2D> refA, refB;
  std::uint64_t key = 0;
  bool trigger = false;
  int touchingContacts = 0;  // Box2D contacts of the pair that touch
  bool manual = false;       // touching by the kinematic trigger test
  bool manualSeen = false;   // found again in this step's kinematic test
  bool announced = false;    // its enter was delivered
  bool enteredNow = false;   // in this step's enters (no stay for it yet)
  Vector2 meetingVelocity;   // b's velocity minus a's when they met
  std::vector<b2Contact*> contacts;
  bool touching() const { return touchingContacts > 0 || manual; }
};

class PhysicsWorld : public b2ContactListener, public b2ContactFilter {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;

  void AddCollider(Collider2D* c);
  void RemoveCollider(Collider2D* c);
  void AddBody(Rigidbody2D* rb);
  void RemoveBody(Rigidbody2D* rb);
  // Rebuilds a body's settings from its component.
  void ApplySettings(BodyState& s);

  void Sync();
  void Step(float dt);
  void Dispatch();

  b2World& world() { return world_; }
  const std::map<std::uint64_t, Pair>& pairs() const { return pairs_; }
  bool queriesHitTriggers = true;
  int velocityIterations = 8;
  int positionIterations = 3;
  unsigned matrix[32];  // bit j of matrix[i]: layers i and j collide

  // Queries.
  bool Passes(const b2Fixture* f, int layerMask) const;
  static ColliderState* StateOf(const b2Fixture* f) {
    return reinterpret_cast<ColliderState*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
  }
  void Refilter();
  // The order a collider entered the world in (0 when it is not in it).
  static std::uint64_t SerialOf(const Collider2D* c) { return c->state_ != nullptr ? c->state_->serial : 0; }

  // b2ContactListener / b2ContactFilter
  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;

  int ownedBodyCount() const { return static_cast<int>(bodies_.size()); }

 private:
  BodyState* HostFor(Collider2D* c);
  void Attach(ColliderState& cs, BodyState& host);
  void BuildFixtures(ColliderState& cs);
  void DestroyFixtures(ColliderState& cs);
  bool UpdateCollider(ColliderState& cs, bool bodyMoved);
  void Teleport(BodyState& s);
  void WakeAround(const BodyState& s);
  void FindNewPairs(BodyState& s);
  void DestroyBodyState(BodyState* s);
  void EndPairsOf(ColliderState& cs);
  Pair* FindOrMakePair(ColliderState* x, ColliderState* y, bool trigger);
  void KinematicTriggers();
  const std::vector<std::pair<Component*, void*>>& HandlersOf(Collider2D* self, int kind);
  void DeliverTrigger(const Pair& p, int kind);
  void DeliverCollision(const Pair& p, int kind);

  b2World world_;
  std::vector<std::unique_ptr<BodyState>> bodies_;
  std::unordered_map<const Collider2D*, std::unique_ptr<ColliderState>> colliders_;
  std::uint64_t nextSerial_ = 1;
  std::uint64_t nextPairSeq_ = 1;
  std::map<std::uint64_t, Pair> pairs_;             // by the order they began
  std::unordered_map<std::uint64_t, std::uint64_t> pairByKey_;  // key -> begin order
  float lastDt_ = 0.02f;
  std::vector<Collider2D::ShapePart> scratch_;
  ContactHandlers looseHandlers_;  // for colliders already out of the world
  std::vector<Pair> exits_;  // this step's
  bool manualPairs_ = false;  // some pair touches by the kinematic trigger test
};

// The current engine's world, made on first use.
PhysicsWorld& Physics();
// The current engine's world if it has one.
PhysicsWorld* PhysicsIfPresent();

}  // namespace engine::detail
