#pragma once
// The 2D physics world (Box2D) of the running engine: settings, the layer
// collision matrix, queries, and the contact calls.
//
// Stepping: one Box2D step per engine fixed step (Time::fixedDeltaTime),
// right after that step's FixedUpdate calls. Before a step, and before any
// query, bodies and static colliders whose transforms moved are put where
// the transforms say; after a step, dynamic bodies move their transforms.
//
// Contact calls, after each step, in this order:
//   1. exits: pairs that stopped touching (in the step, or because a
//      collider was disabled, destroyed or went inactive since the last step);
//   2. enters: pairs that began touching in the step;
//   3. stays: pairs that touched before the step and still do.
// Within each group pairs come in the order they began; each pair calls the
// collider that entered the world first, then the other. A pair of colliders
// enters once and exits once however many parts of their shapes touch.
// A pair is a trigger pair when either collider is a trigger.
//
// Who hears them: the active, enabled components implementing the handler
// interfaces below on the collider's object and, when the collider's body
// sits on another object, on the body's object too. A handler that throws is
// logged and delivery goes on. The other collider of an exit is null when it
// was destroyed.
//
// What touches: at least one of the pair must be a body (not two static
// colliders), and their layers must collide in the matrix. Solid contacts
// need a dynamic body in the pair; triggers are also reported between a
// kinematic body and a static collider or another kinematic body.
//
// Queries see enabled, active colliders on the layers of their mask
// (triggers too, unless queriesHitTriggers is off). Their results:
// point queries nearest the camera first (lowest z), then the collider that
// entered the world last; circle and box queries nearest the centre first;
// ray casts by distance. A ray that starts inside a collider hits it at
// distance 0.
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

struct ContactPoint2D {
  Vector2 point;
  Vector2 normal;  // from the other collider towards this one
};

// A solid contact as one side sees it.
struct Collision2D {
  Collider2D* otherCollider = nullptr;   // this side's collider
  Collider2D* collider = nullptr;        // the other side's (null when destroyed)
  Rigidbody2D* rigidbody = nullptr;      // the other side's body, if any
  GameObject* gameObject = nullptr;      // the other side's object (null when destroyed)
  Vector2 relativeVelocity;              // the other side's velocity minus this side's
  std::vector<ContactPoint2D> contacts;  // empty for an exit
  int contactCount() const { return static_cast<int>(contacts.size()); }
};

class ITriggerEnter2DHandler {
 public:
  virtual ~ITriggerEnter2DHandler() = default;
  virtual void OnTriggerEnter2D(Collider2D* other) = 0;
};
class ITriggerStay2DHandler {
 public:
  virtual ~ITriggerStay2DHandler() = default;
  virtual void OnTriggerStay2D(Collider2D* other) = 0;
};
class ITriggerExit2DHandler {
 public:
  virtual ~ITriggerExit2DHandler() = default;
  virtual void OnTriggerExit2D(Collider2D* other) = 0;
};
class ICollisionEnter2DHandler {
 public:
  virtual ~ICollisionEnter2DHandler() = default;
  virtual void OnCollisionEnter2D(const Collision2D& collision) = 0;
};
class ICollisionStay2DHandler {
 public:
  virtual ~ICollisionStay2DHandler() = default;
  virtual void OnCollisionStay2D(const Collision2D& collision) = 0;
};
class ICollisionExit2DHandler {
 public:
  virtual ~ICollisionExit2DHandler() = default;
  virtual void OnCollisionExit2D(const Collision2D& collision) = 0;
};

struct RaycastHit2D {
  Collider2D* collider = nullptr;
  Vector2 point;
  Vector2 normal;
  float distance = 0;
  float fraction = 0;  // of the cast's length (0 when the length is unlimited)
  explicit operator bool() const { return collider != nullptr; }
};

class Physics2D {
 public:
  static constexpr int kAllLayers = ~0;
  // Every layer but "Ignore Raycast" (2): what queries use unless told otherwise.
  static constexpr int kDefaultRaycastLayers = ~(1 << 2);
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  static Vector2 gravity();
  static void SetGravity(Vector2 g);
  static bool queriesHitTriggers();
  static void SetQueriesHitTriggers(bool hit);
  static int velocityIterations();
  static int positionIterations();
  static void SetIterations(int velocity, int position);

  // The collision matrix: every pair of layers collides until told otherwise.
  static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layerA, int layerB);
  // The layers that collide with a layer.
  static int GetLayerCollisionMask(int layer);

  // Puts bodies and static colliders where their transforms are now (queries do it themselves).
  static void SyncTransforms();

  static Collider2D* OverlapPoint(Vector2 point, int layerMask = kDefaultRaycastLayers);
  static std::vector<Collider2D*> OverlapPointAll(Vector2 point, int layerMask = kDefaultRaycastLayers);
  static Collider2D* OverlapCircle(Vector2 center, float radius, int layerMask = kDefaultRaycastLayers);
  static std::vector<Collider2D*> OverlapCircleAll(Vector2 center, float radius, int layerMask = kDefaultRaycastLayers);
  // Fills `results` (nearest first, as many as fit); returns how many it wrote.
  static int OverlapCircleNonAlloc(Vector2 center, float radius, std::span<Collider2D*> results,
                                   int layerMask = kDefaultRaycastLayers);
  // A box of `size` turned by `angle` degrees about its centre.
  static Collider2D* OverlapBox(Vector2 center, Vector2 size, float angle, int layerMask = kDefaultRaycastLayers);
  static std::vector<Collider2D*> OverlapBoxAll(Vector2 center, Vector2 size, float angle,
                                                int layerMask = kDefaultRaycastLayers);
  // Along `direction` (need not be unit length) for `distance` (kInfinity: unlimited).
  static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = kInfinity,
                              int layerMask = kDefaultRaycastLayers);
  static std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction, float distance = kInfinity,
                                              int layerMask = kDefaultRaycastLayers);
  static RaycastHit2D Linecast(Vector2 start, Vector2 end, int layerMask = kDefaultRaycastLayers);

  // What the world holds now, for tests and tools.
  static int bodyCount();
  static int contactPairCount();
};

}  // namespace engine
