/*
 * Mirrors enabled colliders and rigidbodies into one Box2D world and reports their contacts. A
 * collider hangs on a host body: the nearest registered rigidbody on its object or a parent, or
 * else a static body made for it. A step syncs moved transforms, turns move requests and freezes
 * into velocities, runs Box2D, writes poses back to the transforms and then dispatches. Box2D's
 * contact callbacks just update pair records; handlers run after the step from those records, when
 * changing the world is allowed again. A pair record stays until its exit has been dealt with.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/EngineBound.h"
#include "engine/Geometry2D.h"
#include "engine/Layers.h"
#include "engine/Log.h"

namespace engine::detail {

namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;
constexpr float kRadToDeg = 180.0f / 3.14159265358979f;

EngineBound<PhysicsWorld> gWorld;

b2Vec2 B2(Vector2 v) { return {v.x, v.y}; }
Vector2 V2(b2Vec2 v) { return {v.x, v.y}; }

// Orders the serials first so a pair has the same key whichever way round it comes: 7 and 3 give
// (3 << 32) | 7, as do 3 and 7.
std::uint64_t PairKey(std::uint64_t s1, std::uint64_t s2) {
  if (s1 > s2) std::swap(s1, s2);
  return (s1 << 32) | (s2 & 0xffffffffu);
}

b2BodyType B2Type(RigidbodyType2D t) {
  switch (t) {
    case RigidbodyType2D::Dynamic: return b2_dynamicBody;
    case RigidbodyType2D::Kinematic: return b2_kinematicBody;
    case RigidbodyType2D::Static: return b2_staticBody;
  }
  return b2_dynamicBody;
}

// The tolerance is absolute for small values and relative above 1: 1e-5 near 0.5, but 0.01 near
// 1000. It keeps rounding in the matrices from counting as a change of shape.
bool Near(float a, float b) { return std::fabs(a - b) <= 1e-5f * std::max(1.0f, std::max(std::fabs(a), std::fabs(b))); }
bool SameAffine(const Transform::Affine& x, const Transform::Affine& y) {
  return Near(x.a, y.a) && Near(x.b, y.b) && Near(x.c, y.c) && Near(x.d, y.d) && Near(x.tx, y.tx) && Near(x.ty, y.ty);
}

// The map from a collider's space to its body's: the body has the place and
// turn of its transform, but no scale.
Transform::Affine ToBody(const Transform::Affine& m, Vector2 bodyPos, float bodyAngleRad) {
  // Applies the inverse of the body's pose: subtract its position, then turn back by its angle.
  // With the body at (2,0) turned 90 degrees and the collider at (2,3), dx is 0 and dy is 3, so
  // the result is tx 3, ty 0. The collider's scale stays in the matrix.
  const float cs = std::cos(bodyAngleRad), sn = std::sin(bodyAngleRad);
  Transform::Affine r;
  r.a = cs * m.a + sn * m.b;
  r.b = -sn * m.a + cs * m.b;
  r.c = cs * m.c + sn * m.d;
  r.d = -sn * m.c + cs * m.d;
  const float dx = m.tx - bodyPos.x, dy = m.ty - bodyPos.y;
  r.tx = cs * dx + sn * dy;
  r.ty = -sn * dx + cs * dy;
  return r;
}

Vector2 Apply(const Transform::Affine& m, Vector2 p) { return {m.a * p.x + m.c * p.y + m.tx, m.b * p.x + m.d * p.y + m.ty}; }

// A convex part Box2D can take: points closer than its tolerance merged,
// at least three left and some area. Box2D would replace anything else by a
// unit box, so such parts are dropped.
bool CleanPolygon(std::vector<Vector2>& pts) {
  std::vector<Vector2> kept;
  const float weld = 2.0f * b2_linearSlop;
  for (const Vector2& p : pts) {
    bool close = false;
    // Compared with the whole kept list and not just the previous point, so a last point that
    // repeats the first is merged too.
    for (const Vector2& q : kept) close = close || (p - q).SqrMagnitude() < weld * weld;
    if (!close) kept.push_back(p);
  }
  // The upper limit matters to later code: ForEachShape and UpdateCollider copy the points into
  // arrays of b2_maxPolygonVertices.
  if (kept.size() < 3 || kept.size() > static_cast<std::size_t>(b2_maxPolygonVertices)) return false;
  const float area = geometry::SignedArea(kept);
  if (std::fabs(area) < 4.0f * b2_linearSlop * b2_linearSlop) return false;
  // Parts with a negative signed area are reversed, so accepted polygons share one winding.
  if (area < 0) std::reverse(kept.begin(), kept.end());
  pts = std::move(kept);
  return true;
}

// The parts of a collider in its body's space, ready for Box2D.
void PartsInBody(const std::vector<Collider2D::ShapePart>& local, const Transform::Affine& toBody,
                 std::vector<Collider2D::ShapePart>& out) {
  out.clear();
  // A Box2D circle cannot be stretched, so its radius takes the larger axis scale: axes of 2 and 3
  // turn radius 1 into 3.
  const float scale = std::max(std::sqrt(toBody.a * toBody.a + toBody.b * toBody.b),
                               std::sqrt(toBody.c * toBody.c + toBody.d * toBody.d));
  for (const auto& part : local) {
    Collider2D::ShapePart p;
    p.kind = part.kind;
    p.loop = part.loop;
    if (part.kind == Collider2D::ShapePart::Kind::Circle) {
      p.center = Apply(toBody, part.center);
      p.radius = std::fabs(part.radius) * scale;
      // Parts that are too small are left out, so the result may hold fewer parts than the
      // collider describes, or none.
      if (p.radius < b2_linearSlop) continue;
    } else {
      for (const Vector2& q : part.points) p.points.push_back(Apply(toBody, q));
      if (part.kind == Collider2D::ShapePart::Kind::Polygon) {
        if (!CleanPolygon(p.points)) continue;
      } else {
        std::vector<Vector2> kept;
        for (const Vector2& q : p.points) {
          // In a chain just the last kept point is compared, because a line may rightly pass close
          // to an earlier point. This drops segments of almost no length.
          if (kept.empty() || (q - kept.back()).SqrMagnitude() >= 4.0f * b2_linearSlop * b2_linearSlop) kept.push_back(q);
        }
        if (kept.size() < 2) continue;
        p.points = std::move(kept);
      }
    }
    out.push_back(std::move(p));
  }
}

// One Box2D shape per fixture: a circle, a convex polygon, or one two-sided
// segment of a chain.
struct ShapeHolder {
  b2CircleShape circle;
  b2PolygonShape polygon;
  b2EdgeShape edge;
  const b2Shape* shape = nullptr;
};

// Calls fn once per Box2D shape, in part order. The shape lives only during the call, which is
// enough for CreateFixture because it clones the shape. FixtureCount has to predict the same
// number of calls.
void ForEachShape(const std::vector<Collider2D::ShapePart>& parts, const std::function<void(const b2Shape&)>& fn) {
  for (const auto& p : parts) {
    ShapeHolder h;
    if (p.kind == Collider2D::ShapePart::Kind::Circle) {
      h.circle.m_p = B2(p.center);
      h.circle.m_radius = p.radius;
      fn(h.circle);
    } else if (p.kind == Collider2D::ShapePart::Kind::Polygon) {
      b2Vec2 v[b2_maxPolygonVertices];
      for (std::size_t i = 0; i < p.points.size(); ++i) v[i] = B2(p.points[i]);
      h.polygon.Set(v, static_cast<int32>(p.points.size()));
      fn(h.polygon);
    } else {
      const std::size_t n = p.points.size();
      // Four points make three segments when open and four as a loop, where the modulo below joins
      // the last point to the first.
      const std::size_t segments = p.loop ? n : n - 1;
      for (std::size_t i = 0; i < segments; ++i) {
        h.edge.SetTwoSided(B2(p.points[i]), B2(p.points[(i + 1) % n]));
        fn(h.edge);
      }
    }
  }
}

int FixtureCount(const std::vector<Collider2D::ShapePart>& parts) {
  int n = 0;
  for (const auto& p : parts) {
    if (p.kind == Collider2D::ShapePart::Kind::Chain) n += static_cast<int>(p.loop ? p.points.size() : p.points.size() - 1);
    else ++n;
  }
  return n;
}

// Decides whether shapes may be changed in place. UpdateCollider then matches part i with fixture
// i, which a chain breaks because one chain part can span several fixtures.
bool SameKinds(const std::vector<Collider2D::ShapePart>& a, const std::vector<Collider2D::ShapePart>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].kind != b[i].kind || a[i].kind == Collider2D::ShapePart::Kind::Chain) return false;
  }
  return true;
}

}  // namespace

// ---------------------------------------------------------------- world

PhysicsWorld::PhysicsWorld() : world_(b2Vec2(0.0f, -9.81f)) {
  for (unsigned& row : matrix) row = ~0u;
  world_.SetContactListener(this);
  world_.SetContactFilter(this);
}

PhysicsWorld::~PhysicsWorld() {
  // Components still holding states (never disabled) lose them here.
  for (auto& [c, cs] : colliders_) const_cast<Collider2D*>(c)->state_ = nullptr;
  for (auto& b : bodies_) {
    if (b->rb != nullptr) b->rb->state_ = nullptr;
  }
  world_.SetContactListener(nullptr);
}

PhysicsWorld& Physics() {
  return gWorld.Get([](Engine& engine, const std::shared_ptr<PhysicsWorld>& w) {
    // The lambda holds the shared pointer, so the world cannot be freed while the registered
    // system still exists.
    engine.AddSystem(FramePhase::FixedStep, [w] { w->Step(Time::fixedDeltaTime()); });
  });
}

PhysicsWorld* PhysicsIfPresent() { return gWorld.IfPresent(); }

// Walks from the collider's object towards the root and takes the first rigidbody with a state.
// Rigidbodies without one are passed over, so a collider may land on a body higher up.
BodyState* PhysicsWorld::HostFor(Collider2D* c) {
  for (Transform* t = c->transform; t != nullptr; t = t->parent()) {
    for (Rigidbody2D* rb : t->gameObject->GetComponents<Rigidbody2D>()) {
      if (rb->state_ != nullptr) return rb->state_;
    }
  }
  return nullptr;
}

void PhysicsWorld::AddBody(Rigidbody2D* rb) {
  if (rb->state_ != nullptr) return;
  auto s = std::make_unique<BodyState>();
  s->rb = rb;
  s->transform = rb->transform;
  b2BodyDef def;
  def.type = B2Type(rb->type_);
  const Vector3 p = rb->transform->position();
  def.position.Set(p.x, p.y);
  def.angle = rb->transform->eulerZ() * kDegToRad;
  // The pending speeds are those saved by OnDisable or set while the component was out of the
  // world.
  def.linearVelocity = B2(rb->pendingVelocity_);
  def.angularVelocity = rb->pendingAngularVelocity_ * kDegToRad;
  s->body = world_.CreateBody(&def);
  // Recording the version here keeps the next Sync from teleporting the body to where it already
  // is.
  s->seenVersion = rb->transform->worldVersion();
  BodyState* raw = s.get();
  bodies_.push_back(std::move(s));
  // Has to be set before the loop below, as HostFor finds a body through its rigidbody's state_.
  rb->state_ = raw;
  ApplySettings(*raw);
  // Colliders at or below this object that sat on another host move onto this body.
  for (Collider2D* c : rb->gameObject->GetComponentsInChildren<Collider2D>()) {
    if (c->state_ == nullptr) continue;
    if (HostFor(c) != raw || c->state_->host == raw) continue;
    ColliderState& cs = *c->state_;
    BodyState* old = cs.host;
    // The fixtures go first, while cs.host still names the old body, because DestroyFixtures
    // reaches the body through it.
    DestroyFixtures(cs);
    old->colliders.erase(std::remove(old->colliders.begin(), old->colliders.end(), &cs), old->colliders.end());
    // A host without a rigidbody exists just for its collider, so it goes once empty. A
    // rigidbody's own body stays even with no colliders.
    if (old->rb == nullptr && old->colliders.empty()) DestroyBodyState(old);
    Attach(cs, *raw);
  }
}

void PhysicsWorld::RemoveBody(Rigidbody2D* rb) {
  BodyState* s = rb->state_;
  if (s == nullptr) return;
  // Cleared first so that HostFor cannot choose this body again when AddCollider looks for a new
  // host below.
  rb->state_ = nullptr;
  // Its colliders leave the world with it; those still active come back on
  // the next body up, or static, as colliders new to the world.
  std::vector<Collider2D*> moving;
  for (ColliderState* cs : s->colliders) {
    cs->removing = true;
    // Pairs end before the fixtures are destroyed: Box2D calls EndContact for touching contacts as
    // a fixture goes, and that call then finds no key and leaves the ended record alone. It also
    // drops the contact pointers before Box2D frees them.
    EndPairsOf(*cs);
    DestroyFixtures(*cs);
    moving.push_back(cs->collider);
  }
  s->colliders.clear();
  for (Collider2D* c : moving) {
    c->state_ = nullptr;
    // The map owns the ColliderState, so erasing it frees the state; the component's pointer is
    // cleared just before.
    colliders_.erase(c);
  }
  DestroyBodyState(s);
  for (Collider2D* c : moving) {
    // Coming back gives the collider a new serial and so new pair keys. Old pairs report an exit,
    // and touching again reports an enter.
    if (c->isActiveAndEnabled() && !c->IsDestroyRequested()) AddCollider(c);
  }
}

void PhysicsWorld::DestroyBodyState(BodyState* s) {
  if (s->body != nullptr) world_.DestroyBody(s->body);
  s->body = nullptr;
  // Erasing the owner frees s, so callers must not use it after this call.
  bodies_.erase(std::remove_if(bodies_.begin(), bodies_.end(), [s](const std::unique_ptr<BodyState>& b) { return b.get() == s; }),
                bodies_.end());
}

void PhysicsWorld::ApplySettings(BodyState& s) {
  Rigidbody2D* rb = s.rb;
  // A static host made for a lone collider has no rigidbody and so no settings to apply.
  if (rb == nullptr || s.body == nullptr) return;
  b2Body* b = s.body;
  if (b->GetType() != B2Type(rb->type_)) b->SetType(B2Type(rb->type_));
  b->SetGravityScale(rb->gravityScale_);
  b->SetLinearDamping(rb->drag_);
  b->SetAngularDamping(rb->angularDrag_);
  b->SetBullet(rb->continuous_);
  b->SetFixedRotation((rb->constraints_ & kFreezeRotation) != 0);
  if (b->IsEnabled() != rb->simulated_) b->SetEnabled(rb->simulated_);
  // The mass is set last because SetType and SetFixedRotation make Box2D recompute it from the
  // densities. A mass_ of zero or less leaves Box2D's own value in place.
  if (rb->mass_ > 0 && b->GetType() == b2_dynamicBody) {
    b2MassData md;
    b->GetMassData(&md);
    // Inertia grows with the mass so that the shape's spread is kept: mass 2 with inertia 6, set
    // to mass 4, gives inertia 12. The check avoids dividing by zero mass.
    md.I = md.mass > 0 ? md.I * rb->mass_ / md.mass : md.I;
    md.mass = rb->mass_;
    b->SetMassData(&md);
  }
}

void PhysicsWorld::AddCollider(Collider2D* c) {
  if (c->state_ != nullptr) return;
  auto cs = std::make_unique<ColliderState>();
  cs->collider = c;
  cs->ref = c;
  // Serials rise with each registration, which gives the entry order used for pair sides and for
  // ties in query results.
  cs->serial = nextSerial_++;
  ColliderState* raw = cs.get();
  colliders_[c] = std::move(cs);
  c->state_ = raw;
  BodyState* host = HostFor(c);
  // With no body on the object or above it, the collider gets a static body at its own pose. Its
  // rb stays null, which marks it for removal along with its collider.
  if (host == nullptr) {
    auto own = std::make_unique<BodyState>();
    own->transform = c->transform;
    b2BodyDef def;
    def.type = b2_staticBody;
    const Vector3 p = c->transform->position();
    def.position.Set(p.x, p.y);
    def.angle = c->transform->eulerZ() * kDegToRad;
    own->body = world_.CreateBody(&def);
    own->seenVersion = c->transform->worldVersion();
    host = own.get();
    bodies_.push_back(std::move(own));
  }
  Attach(*raw, *host);
}

void PhysicsWorld::Attach(ColliderState& cs, BodyState& host) {
  // The host has to be set before BuildFixtures, which creates the fixtures on it.
  cs.host = &host;
  host.colliders.push_back(&cs);
  BuildFixtures(cs);
}

void PhysicsWorld::RemoveCollider(Collider2D* c) {
  ColliderState* cs = c->state_;
  if (cs == nullptr) return;
  // Set before the teardown so that contact filtering, new contacts and queries pass over this
  // collider from here on.
  cs->removing = true;
  EndPairsOf(*cs);
  DestroyFixtures(*cs);
  BodyState* host = cs->host;
  if (host != nullptr) {
    host->colliders.erase(std::remove(host->colliders.begin(), host->colliders.end(), cs), host->colliders.end());
    if (host->rb == nullptr && host->colliders.empty()) DestroyBodyState(host);
  }
  c->state_ = nullptr;
  colliders_.erase(c);
}

// Marks the pairs of a leaving collider as ended but keeps the records, because the next Dispatch
// still has to report their exits. Taking the key out of the index makes a later touch start a new
// pair.
void PhysicsWorld::EndPairsOf(ColliderState& cs) {
  for (auto& [seq, p] : pairs_) {
    if (p.a != &cs && p.b != &cs) continue;
    p.touchingContacts = 0;
    p.manual = false;
    p.contacts.clear();
    auto it = pairByKey_.find(p.key);
    // The key is erased only if it still leads to this pair. A collider that switched its trigger
    // flag keeps its serial, so a newer pair may already use the same key.
    if (it != pairByKey_.end() && it->second == seq) pairByKey_.erase(it);
    if (p.a == &cs) p.a = nullptr;
    if (p.b == &cs) p.b = nullptr;
  }
}

void PhysicsWorld::BuildFixtures(ColliderState& cs) {
  Collider2D* c = cs.collider;
  BodyState& host = *cs.host;
  // These copies are what UpdateCollider compares with the component, so a field that shapes the
  // fixtures must be stored here or its later changes go unseen.
  cs.offset = c->offset;
  cs.isTrigger = c->isTrigger;
  cs.density = c->density;
  cs.friction = c->friction;
  cs.bounciness = c->bounciness;
  cs.layer = c->gameObject->layer;
  cs.signature = c->shapeSignature();
  cs.seenVersion = c->transform->worldVersion();
  cs.scale = c->transform->lossyScale();
  // On the body's own object, place and turn are already the body's, which leaves just the scale.
  if (c->transform == host.transform) {
    cs.toBody = Transform::Affine{};
    cs.toBody.a = cs.scale.x;
    cs.toBody.d = cs.scale.y;
  } else {
    const Vector3 hp = host.transform->position();
    cs.toBody = ToBody(c->transform->localToWorldMatrix(), {hp.x, hp.y}, host.transform->eulerZ() * kDegToRad);
  }
  scratch_.clear();
  c->Describe(scratch_);
  PartsInBody(scratch_, cs.toBody, cs.parts);
  b2FixtureDef def;
  def.density = std::max(0.0f, cs.density);
  def.friction = cs.friction;
  def.restitution = cs.bounciness;
  def.isSensor = cs.isTrigger;
  // Lets callbacks get from a fixture back to its state, so the state has to outlive its fixtures.
  def.userData.pointer = reinterpret_cast<uintptr_t>(&cs);
  ForEachShape(cs.parts, [&](const b2Shape& shape) {
    def.shape = &shape;
    cs.fixtures.push_back(host.body->CreateFixture(&def));
  });
  // Adding fixtures can make Box2D recompute the body's mass from densities, so an explicit mass_
  // has to be applied again.
  if (host.rb != nullptr) ApplySettings(host);
  WakeAround(host);
}

void PhysicsWorld::DestroyFixtures(ColliderState& cs) {
  if (cs.host == nullptr || cs.host->body == nullptr) {
    cs.fixtures.clear();
    return;
  }
  for (b2Fixture* f : cs.fixtures) cs.host->body->DestroyFixture(f);
  cs.fixtures.clear();
}

// Brings one collider's fixtures up to its component; true when anything changed.
bool PhysicsWorld::UpdateCollider(ColliderState& cs, bool bodyMoved) {
  Collider2D* c = cs.collider;
  BodyState& host = *cs.host;
  const std::uint64_t version = c->transform->worldVersion();
  const bool fields = c->offset != cs.offset || c->shapeSignature() != cs.signature;
  const bool trigger = c->isTrigger != cs.isTrigger;
  const bool material = c->density != cs.density || c->friction != cs.friction || c->bounciness != cs.bounciness;
  const bool layer = c->gameObject->layer != cs.layer;
  if (!fields && !trigger && !material && !layer && version == cs.seenVersion && !bodyMoved) return false;

  if (trigger) {
    // A trigger that turns solid (or back) ends its pairs; the new kind begins anew.
    EndPairsOf(cs);
    // Rebuilding also picks up other changes made at the same time, since BuildFixtures reads the
    // fields afresh; hence the early return.
    DestroyFixtures(cs);
    BuildFixtures(cs);
    return true;
  }
  if (layer) {
    cs.layer = c->gameObject->layer;
    // Refilter makes Box2D ask ShouldCollide again about contacts it already has. FindNewPairs
    // covers the contacts it never made because of the old layer.
    for (b2Fixture* f : cs.fixtures) f->Refilter();
    FindNewPairs(host);
  }
  if (material) {
    cs.density = c->density;
    cs.friction = c->friction;
    cs.bounciness = c->bounciness;
    for (b2Fixture* f : cs.fixtures) {
      f->SetDensity(std::max(0.0f, cs.density));
      f->SetFriction(cs.friction);
      f->SetRestitution(cs.bounciness);
    }
    // SetDensity alone leaves the body's mass as it was. The reset takes in the new densities,
    // then ApplySettings puts an explicit mass_ back.
    host.body->ResetMassData();
    ApplySettings(host);
  }

  bool geometry = fields;
  Transform::Affine toBody = cs.toBody;
  if (version != cs.seenVersion || bodyMoved) {
    if (c->transform == host.transform) {
      const Vector3 s = c->transform->lossyScale();
      // Moving or turning this object moves the body itself, not the shape within it, so a change
      // of scale is what alters the geometry here.
      if (s.x != cs.scale.x || s.y != cs.scale.y) {
        geometry = true;
        toBody = Transform::Affine{};
        toBody.a = s.x;
        toBody.d = s.y;
        cs.scale = s;
      }
    } else {
      const Vector3 hp = host.transform->position();
      toBody = ToBody(c->transform->localToWorldMatrix(), {hp.x, hp.y}, host.transform->eulerZ() * kDegToRad);
      // A child that moved along with its body keeps the same matrix within rounding and needs no
      // new shape.
      if (!SameAffine(toBody, cs.toBody)) geometry = true;
    }
    cs.seenVersion = version;
  }
  if (!geometry) return layer || material;

  cs.offset = c->offset;
  cs.signature = c->shapeSignature();
  cs.toBody = toBody;
  scratch_.clear();
  c->Describe(scratch_);
  std::vector<Collider2D::ShapePart> parts;
  PartsInBody(scratch_, toBody, parts);
  if (SameKinds(parts, cs.parts) && FixtureCount(parts) == static_cast<int>(cs.fixtures.size())) {
    // Same kinds of parts: change the shapes in place so the contacts that
    // still overlap go on without an exit and a new enter.
    for (std::size_t i = 0; i < parts.size(); ++i) {
      // Writing to the shape goes past Box2D, so mass, broad-phase boxes and sleep state have to
      // be brought up to date by hand after the loop.
      b2Shape* shape = cs.fixtures[i]->GetShape();
      if (parts[i].kind == Collider2D::ShapePart::Kind::Circle) {
        auto* circle = static_cast<b2CircleShape*>(shape);
        circle->m_p = B2(parts[i].center);
        circle->m_radius = parts[i].radius;
      } else {
        b2Vec2 v[b2_maxPolygonVertices];
        for (std::size_t k = 0; k < parts[i].points.size(); ++k) v[k] = B2(parts[i].points[k]);
        static_cast<b2PolygonShape*>(shape)->Set(v, static_cast<int32>(parts[i].points.size()));
      }
    }
    cs.parts = std::move(parts);
    host.body->ResetMassData();
    ApplySettings(host);
    // Moves the fixtures' boxes in the broad phase and looks for new contacts.
    host.body->SetTransform(host.body->GetPosition(), host.body->GetAngle());
    WakeAround(host);
  } else {
    // Unlike a trigger change, this does not end the pairs. EndContact lowers their counts to 0
    // but the records and keys stay, so colliders found touching again in the coming step go on
    // with a stay.
    DestroyFixtures(cs);
    BuildFixtures(cs);
  }
  return true;
}

// Jumps to the transform's pose without sweeping through what lies between, and keeps the
// velocity. Storing the version makes one move count once.
void PhysicsWorld::Teleport(BodyState& s) {
  const Vector3 p = s.transform->position();
  s.body->SetTransform({p.x, p.y}, s.transform->eulerZ() * kDegToRad);
  s.seenVersion = s.transform->worldVersion();
  WakeAround(s);
}

// Box2D updates contacts only where a body is awake; a collider that moved
// or changed wakes the bodies around it so their contacts are seen.
void PhysicsWorld::WakeAround(const BodyState& s) {
  if (s.body == nullptr) return;
  // An awake body gets its contacts updated by itself. A static one never wakes, so the dynamic
  // bodies whose boxes meet its own are woken instead.
  if (s.body->GetType() != b2_staticBody) {
    s.body->SetAwake(true);
    return;
  }
  struct Waker : b2QueryCallback {
    bool ReportFixture(b2Fixture* f) override {
      if (f->GetBody()->GetType() == b2_dynamicBody) f->GetBody()->SetAwake(true);
      return true;
    }
  } waker;
  for (b2Fixture* f = s.body->GetFixtureList(); f != nullptr; f = f->GetNext()) {
    for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) {
      b2AABB box;
      f->GetShape()->ComputeAABB(&box, s.body->GetTransform(), i);
      world_.QueryAABB(&waker, box);
    }
  }
}

void PhysicsWorld::Sync() {
  for (std::size_t i = 0; i < bodies_.size(); ++i) {
    BodyState& s = *bodies_[i];
    bool moved = false;
    if (s.transform->worldVersion() != s.seenVersion) {
      Teleport(s);
      moved = true;
    }
    // A collider update may rebuild fixtures but never adds or drops bodies.
    for (std::size_t k = 0; k < s.colliders.size(); ++k) UpdateCollider(*s.colliders[k], moved);
  }
}

void PhysicsWorld::Step(float dt) {
  // The move requests below divide by dt, so a step of no length must not get that far.
  if (dt <= 0) return;
  lastDt_ = dt;
  Sync();
  for (auto& sp : bodies_) {
    BodyState& s = *sp;
    Rigidbody2D* rb = s.rb;
    if (rb == nullptr || !s.body->IsEnabled()) continue;
    s.sweptThisStep = false;
    if (s.hasMovePosition || s.hasMoveRotation) {
      const b2Vec2 p = s.body->GetPosition();
      // The velocity that covers the gap in one step: from x 1 to 1.5 in 0.02 seconds is 25 per
      // second. Going through the solver lets the body meet others on its way.
      if (s.hasMovePosition) s.body->SetLinearVelocity({(s.movePosition.x - p.x) / dt, (s.movePosition.y - p.y) / dt});
      if (s.hasMoveRotation) {
        // The remainder picks the short way round: from 350 to 10 degrees it turns by +20, not by
        // -340.
        float d = std::remainder(s.moveRotation - s.body->GetAngle(), 2.0f * 3.14159265358979f);
        s.body->SetAngularVelocity(d / dt);
      }
      s.body->SetAwake(true);
      s.sweptThisStep = true;
    }
    if ((rb->constraints_ & kFreezePosition) != 0) {
      // Zeroing the velocity is not enough, as the solver can still push the body along a frozen
      // axis; the place kept here is restored after the step.
      s.heldPosition = s.body->GetPosition();
      b2Vec2 v = s.body->GetLinearVelocity();
      if (rb->constraints_ & kFreezePositionX) v.x = 0;
      if (rb->constraints_ & kFreezePositionY) v.y = 0;
      s.body->SetLinearVelocity(v);
    }
  }
  world_.Step(dt, velocityIterations, positionIterations);
  for (auto& sp : bodies_) {
    BodyState& s = *sp;
    Rigidbody2D* rb = s.rb;
    if (rb == nullptr || s.body->GetType() == b2_staticBody || !s.body->IsEnabled()) continue;
    if ((rb->constraints_ & kFreezePosition) != 0) {
      b2Vec2 p = s.body->GetPosition();
      b2Vec2 v = s.body->GetLinearVelocity();
      if (rb->constraints_ & kFreezePositionX) {
        p.x = s.heldPosition.x;
        v.x = 0;
      }
      if (rb->constraints_ & kFreezePositionY) {
        p.y = s.heldPosition.y;
        v.y = 0;
      }
      if (p.x != s.body->GetPosition().x || p.y != s.body->GetPosition().y) s.body->SetTransform(p, s.body->GetAngle());
      s.body->SetLinearVelocity(v);
    }
    if (s.sweptThisStep) {
      // The velocity was just a means to reach the target, so it is cleared or the body would
      // coast on in the next step.
      if (s.hasMovePosition) s.body->SetLinearVelocity({0, 0});
      if (s.hasMoveRotation) s.body->SetAngularVelocity(0);
      s.hasMovePosition = s.hasMoveRotation = false;
    } else if (!s.body->IsAwake()) {
      continue;  // asleep: it did not move
    }
    Transform* t = s.transform;
    const b2Vec2 p = s.body->GetPosition();
    const Vector3 cur = t->position();
    // Written only when the position differs, so a body that stayed put does not touch its
    // transform. Box2D has no depth, so z is kept from the transform.
    if (cur.x != p.x || cur.y != p.y) t->SetPosition({p.x, p.y, cur.z});
    if (!s.body->IsFixedRotation() || s.sweptThisStep) {
      const float deg = s.body->GetAngle() * kRadToDeg;
      // Box2D's angle does not wrap, so the comparison is made modulo 360: 370 and 10 degrees
      // count as equal.
      if (std::fabs(std::remainder(t->eulerZ() - deg, 360.0f)) > 1e-4f) t->SetEulerZ(deg);
    }
    // Writing the pose changes the transform's version; taking it over here keeps the next Sync
    // from treating that as a move from outside.
    s.seenVersion = t->worldVersion();
  }
  // Comes after the loop so that handlers find the transforms of the moved bodies already updated.
  Dispatch();
}

// ---------------------------------------------------------------- contacts

bool PhysicsWorld::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
  const ColliderState* a = StateOf(fa);
  const ColliderState* b = StateOf(fb);
  if (a == nullptr || b == nullptr || a->removing || b->removing) return false;
  const int la = a->collider->gameObject->layer, lb = b->collider->gameObject->layer;
  // A layer outside the matrix has no row or bit to look up, so it collides with everything.
  if (la < 0 || la > 31 || lb < 0 || lb > 31) return true;
  return ((matrix[la] >> lb) & 1u) != 0;
}

Pair* PhysicsWorld::FindOrMakePair(ColliderState* x, ColliderState* y, bool trigger) {
  const std::uint64_t key = PairKey(x->serial, y->serial);
  auto it = pairByKey_.find(key);
  if (it != pairByKey_.end()) return &pairs_.at(it->second);
  const std::uint64_t seq = nextPairSeq_++;
  Pair& p = pairs_[seq];
  p.key = key;
  // The lower serial becomes a, so the collider that entered first is also the first one called.
  p.a = x->serial < y->serial ? x : y;
  p.b = x->serial < y->serial ? y : x;
  // The raw pointers are cleared when a collider leaves the world. The refs remain, so an exit can
  // still name a collider that was merely disabled.
  p.refA = p.a->ref;
  p.refB = p.b->ref;
  p.trigger = trigger;
  pairByKey_[key] = seq;
  return &p;
}

void PhysicsWorld::BeginContact(b2Contact* contact) {
  ColliderState* a = StateOf(contact->GetFixtureA());
  ColliderState* b = StateOf(contact->GetFixtureB());
  if (a == nullptr || b == nullptr || a->removing || b->removing || a == b) return;
  Pair* p = FindOrMakePair(a, b, contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor());
  if (p->touchingContacts == 0 && !p->announced) {
    // The speed they met at, before the step's solver takes it away.
    const b2Body* ba = (StateOf(contact->GetFixtureA()) == p->a ? contact->GetFixtureA() : contact->GetFixtureB())->GetBody();
    const b2Body* bb = (ba == contact->GetFixtureA()->GetBody() ? contact->GetFixtureB() : contact->GetFixtureA())->GetBody();
    // Stored as b's velocity minus a's: if a moves at (2,0) towards a resting b, this holds
    // (-2,0).
    p->meetingVelocity = V2(bb->GetLinearVelocity()) - V2(ba->GetLinearVelocity());
  }
  // Counts the touching fixture pairs. With several parts in contact the colliders still form one
  // pair, and a part that lets go does not end it while another touches.
  p->touchingContacts++;
  p->contacts.push_back(contact);
}

void PhysicsWorld::EndContact(b2Contact* contact) {
  ColliderState* a = StateOf(contact->GetFixtureA());
  ColliderState* b = StateOf(contact->GetFixtureB());
  if (a == nullptr || b == nullptr || a == b) return;
  auto it = pairByKey_.find(PairKey(a->serial, b->serial));
  if (it == pairByKey_.end()) return;
  Pair& p = pairs_.at(it->second);
  auto c = std::find(p.contacts.begin(), p.contacts.end(), contact);
  if (c == p.contacts.end()) return;
  p.contacts.erase(c);
  p.touchingContacts = std::max(0, p.touchingContacts - 1);
}

// Box2D makes no contacts between bodies that are not dynamic; triggers
// between a kinematic body and a static collider (or another kinematic
// body) are found here, after each step.
void PhysicsWorld::KinematicTriggers() {
  bool kinematic = false;
  for (const auto& b : bodies_) kinematic = kinematic || (b->body->GetType() == b2_kinematicBody && b->body->IsEnabled());
  // With no kinematic body left, one more pass is still needed if manual pairs remain, so that
  // their flags get cleared.
  if (!kinematic && !manualPairs_) return;
  for (auto& [seq, p] : pairs_) p.manualSeen = false;
  struct Finder : b2QueryCallback {
    PhysicsWorld* self = nullptr;
    b2Fixture* mine = nullptr;
    int32 child = 0;
    bool ReportFixture(b2Fixture* other) override {
      b2Body* ob = other->GetBody();
      b2Body* mb = mine->GetBody();
      // Pairs with a dynamic body are left out because Box2D makes contacts for those itself.
      if (ob == mb || ob->GetType() == b2_dynamicBody || !ob->IsEnabled()) return true;
      // Two kinematic bodies: the pair is looked at from one side only.
      if (ob->GetType() == b2_kinematicBody && ob < mb) return true;
      if (!mine->IsSensor() && !other->IsSensor()) return true;
      ColliderState* a = StateOf(mine);
      ColliderState* b = StateOf(other);
      if (a == nullptr || b == nullptr || a->removing || b->removing || a == b) return true;
      if (!self->ShouldCollide(mine, other)) return true;
      bool overlap = false;
      for (int32 k = 0; k < other->GetShape()->GetChildCount() && !overlap; ++k) {
        overlap = b2TestOverlap(mine->GetShape(), child, other->GetShape(), k, mb->GetTransform(), ob->GetTransform());
      }
      if (!overlap) return true;
      Pair* p = self->FindOrMakePair(a, b, true);
      p->manualSeen = true;
      return true;
    }
  } finder;
  finder.self = this;
  for (auto& sp : bodies_) {
    BodyState& s = *sp;
    if (s.body->GetType() != b2_kinematicBody || !s.body->IsEnabled()) continue;
    for (b2Fixture* f = s.body->GetFixtureList(); f != nullptr; f = f->GetNext()) {
      finder.mine = f;
      for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) {
        finder.child = i;
        b2AABB box;
        f->GetShape()->ComputeAABB(&box, s.body->GetTransform(), i);
        world_.QueryAABB(&finder, box);
      }
    }
  }
  manualPairs_ = false;
  for (auto& [seq, p] : pairs_) {
    // A pair not seen in this pass loses its manual flag, which lets Dispatch end it.
    p.manual = p.manualSeen;
    manualPairs_ = manualPairs_ || p.manual;
  }
}

enum { kEnter, kStay, kExit };

namespace {

template <class H>
void Collect(GameObject* go, std::vector<std::pair<Component*, void*>>& out) {
  for (const auto& c : go->components()) {
    // The address of an interface within an object can differ from that of its Component, so the H
    // pointer itself is stored. Call must cast it back to the same H.
    if (H* h = dynamic_cast<H*>(c.get())) out.emplace_back(c.get(), static_cast<void*>(h));
  }
}

// The handlers a collider's contacts reach: its object's, then its body's object's.
void Gather(GameObject* own, GameObject* body, ContactHandlers& h) {
  for (auto& list : h.lists) list.clear();
  // When the body sits on the collider's own object the second entry becomes null, or its handlers
  // would be called twice.
  for (GameObject* go : {own, body != own ? body : nullptr}) {
    if (go == nullptr) continue;
    Collect<ITriggerEnter2DHandler>(go, h.lists[ContactHandlers::kTriggerEnter]);
    Collect<ITriggerStay2DHandler>(go, h.lists[ContactHandlers::kTriggerStay]);
    Collect<ITriggerExit2DHandler>(go, h.lists[ContactHandlers::kTriggerExit]);
    Collect<ICollisionEnter2DHandler>(go, h.lists[ContactHandlers::kCollisionEnter]);
    Collect<ICollisionStay2DHandler>(go, h.lists[ContactHandlers::kCollisionStay]);
    Collect<ICollisionExit2DHandler>(go, h.lists[ContactHandlers::kCollisionExit]);
  }
}

template <class H, class F>
void Call(const std::vector<std::pair<Component*, void*>>& list, F&& fn, const char* what) {
  // A handler may disable its own collider (and so drop this list): walk a copy.
  std::pair<Component*, void*> copy[16];
  std::vector<std::pair<Component*, void*>> more;
  const std::size_t n = list.size();
  // Up to 16 handlers are copied to the stack; a longer list takes a heap copy.
  if (n > 16) more = list;
  else std::copy(list.begin(), list.end(), copy);
  for (std::size_t i = 0; i < n; ++i) {
    const auto& [c, h] = n > 16 ? more[i] : copy[i];
    // Checked just before each call, because an earlier handler may have disabled or destroyed a
    // later one.
    if (c->IsDestroyRequested() || !c->isActiveAndEnabled()) continue;
    try {
      fn(static_cast<H*>(h));
    } catch (const std::exception& e) {
      Log::Exception(e, what);
    } catch (...) {
      Log::Exception(std::string("Unknown exception in ") + what);
    }
  }
}

}  // namespace

// The handlers of a side, found again only when its objects' components
// changed; a collider already out of the world has its list made anew.
const std::vector<std::pair<Component*, void*>>& PhysicsWorld::HandlersOf(Collider2D* self, int kind) {
  GameObject* own = self->gameObject;
  Rigidbody2D* rb = self->attachedRigidbody();
  GameObject* body = rb != nullptr ? rb->gameObject : nullptr;
  ContactHandlers* h = self->state_ != nullptr ? &self->state_->handlers : &looseHandlers_;
  const std::size_t ownCount = own->components().size();
  const std::size_t bodyCount = body != nullptr ? body->components().size() : 0;
  // looseHandlers_ is shared by colliders without a state, so what it holds may belong to another
  // collider and is not reused.
  if (h == &looseHandlers_ || h->own != own || h->body != body || h->ownCount != ownCount || h->bodyCount != bodyCount) {
    Gather(own, body, *h);
    h->own = own;
    h->body = body;
    h->ownCount = ownCount;
    h->bodyCount = bodyCount;
  }
  return h->lists[kind];
}

void PhysicsWorld::DeliverTrigger(const Pair& p, int kind) {
  // Refs are used, and resolved again for each side, because the first side's handlers may destroy
  // either collider before the second side's turn.
  Ref<Collider2D> sides[2][2] = {{p.refA, p.refB}, {p.refB, p.refA}};
  for (auto& side : sides) {
    Collider2D* self = side[0].get();
    if (self == nullptr || !self->gameObject->activeInHierarchy()) continue;
    Collider2D* other = side[1].get();
    if (kind == kEnter) {
      Call<ITriggerEnter2DHandler>(HandlersOf(self, ContactHandlers::kTriggerEnter),
                                   [other](ITriggerEnter2DHandler* h) { h->OnTriggerEnter2D(other); }, "OnTriggerEnter2D");
    } else if (kind == kStay) {
      Call<ITriggerStay2DHandler>(HandlersOf(self, ContactHandlers::kTriggerStay),
                                  [other](ITriggerStay2DHandler* h) { h->OnTriggerStay2D(other); }, "OnTriggerStay2D");
    } else {
      Call<ITriggerExit2DHandler>(HandlersOf(self, ContactHandlers::kTriggerExit),
                                  [other](ITriggerExit2DHandler* h) { h->OnTriggerExit2D(other); }, "OnTriggerExit2D");
    }
  }
}

void PhysicsWorld::DeliverCollision(const Pair& p, int kind) {
  Ref<Collider2D> sides[2][2] = {{p.refA, p.refB}, {p.refB, p.refA}};
  const int list = kind == kEnter ? ContactHandlers::kCollisionEnter
                                  : (kind == kStay ? ContactHandlers::kCollisionStay : ContactHandlers::kCollisionExit);
  for (auto& side : sides) {
    Collider2D* self = side[0].get();
    if (self == nullptr || !self->gameObject->activeInHierarchy()) continue;
    const auto& handlers = HandlersOf(self, list);
    if (handlers.empty()) continue;  // nobody listens: nothing to work out
    Collision2D col;
    col.otherCollider = self;
    col.collider = side[1].get();
    col.gameObject = col.collider != nullptr ? col.collider->gameObject : nullptr;
    col.rigidbody = col.collider != nullptr ? col.collider->attachedRigidbody() : nullptr;
    if (kind == kEnter) {
      // The stored velocity is already the other side's minus this one's for a; seen from b it has
      // to be negated.
      col.relativeVelocity = self == p.refA.get() ? p.meetingVelocity : p.meetingVelocity * -1.0f;
    } else {
      Rigidbody2D* mine = self->attachedRigidbody();
      // Stays and exits use the velocities as they are now, after the solver; a side without a
      // rigidbody counts as standing still.
      const Vector2 vo = col.rigidbody != nullptr ? col.rigidbody->velocity() : Vector2{};
      const Vector2 vm = mine != nullptr ? mine->velocity() : Vector2{};
      col.relativeVelocity = vo - vm;
    }
    if (kind != kExit) {
      for (b2Contact* c : p.contacts) {
        b2WorldManifold wm;
        c->GetWorldManifold(&wm);
        const bool selfIsA = StateOf(c->GetFixtureA()) == self->state_;
        // Box2D's normal points from fixture A to fixture B, while a handler is given the one
        // pointing towards itself, so it is flipped when this side is A.
        const Vector2 n = selfIsA ? V2(-wm.normal) : V2(wm.normal);
        for (int32 i = 0; i < c->GetManifold()->pointCount; ++i) col.contacts.push_back({V2(wm.points[i]), n});
      }
    }
    if (kind == kEnter) {
      Call<ICollisionEnter2DHandler>(handlers, [&col](ICollisionEnter2DHandler* h) { h->OnCollisionEnter2D(col); },
                                     "OnCollisionEnter2D");
    } else if (kind == kStay) {
      Call<ICollisionStay2DHandler>(handlers, [&col](ICollisionStay2DHandler* h) { h->OnCollisionStay2D(col); },
                                    "OnCollisionStay2D");
    } else {
      Call<ICollisionExit2DHandler>(handlers, [&col](ICollisionExit2DHandler* h) { h->OnCollisionExit2D(col); },
                                    "OnCollisionExit2D");
    }
  }
}

void PhysicsWorld::Dispatch() {
  // Runs first because it settles the manual flags, which help decide below whether a pair still
  // touches.
  KinematicTriggers();
  // Exits first (and pairs that began and ended unseen are let go). No pair
  // is added or removed while handlers run: they can only end pairs, which
  // the next step then reports.
  exits_.clear();
  for (auto it = pairs_.begin(); it != pairs_.end();) {
    if (it->second.touching()) {
      ++it;
      continue;
    }
    auto k = pairByKey_.find(it->second.key);
    if (k != pairByKey_.end() && k->second == it->first) pairByKey_.erase(k);
    // Ended pairs are moved out and delivered after the loop, so no handler runs while this loop
    // holds an iterator into the map.
    if (it->second.announced) exits_.push_back(std::move(it->second));
    it = pairs_.erase(it);
  }
  for (const Pair& ended : exits_) {
    if (ended.trigger) DeliverTrigger(ended, kExit);
    else DeliverCollision(ended, kExit);
  }
  // Then enters, then stays, each in the order the pairs began.
  for (auto& [seq, p] : pairs_) {
    p.enteredNow = false;
    // Touching is asked again because a handler earlier in this dispatch may have disabled a
    // collider and so ended the pair.
    if (!p.touching() || p.announced) continue;
    p.announced = true;
    p.enteredNow = true;
    if (p.trigger) DeliverTrigger(p, kEnter);
    else DeliverCollision(p, kEnter);
  }
  for (auto& [seq, p] : pairs_) {
    // enteredNow keeps a pair that entered in this dispatch from also getting a stay; its first
    // stay can come in the next step.
    if (!p.touching() || !p.announced || p.enteredNow) continue;
    if (p.trigger) DeliverTrigger(p, kStay);
    else DeliverCollision(p, kStay);
  }
}

// The filter shared by the overlap and ray queries. It reads the layer from the game object and
// not the copy in the state, so a layer changed a moment ago already counts.
bool PhysicsWorld::Passes(const b2Fixture* f, int layerMask) const {
  const ColliderState* s = StateOf(f);
  if (s == nullptr || s->removing) return false;
  if (f->IsSensor() && !queriesHitTriggers) return false;
  return LayerMask::Contains(layerMask, s->collider->gameObject->layer);
}

void PhysicsWorld::Refilter() {
  // Filtering again deals with contacts that are no longer allowed; the second loop then looks for
  // those that have become allowed.
  for (auto& [c, cs] : colliders_) {
    for (b2Fixture* f : cs->fixtures) f->Refilter();
  }
  for (auto& b : bodies_) FindNewPairs(*b);
}

// Box2D looks for the pairs a refiltered fixture may now make only after a
// step; putting the body where it is makes the next step look first.
void PhysicsWorld::FindNewPairs(BodyState& s) {
  if (s.body != nullptr) s.body->SetTransform(s.body->GetPosition(), s.body->GetAngle());
  WakeAround(s);
}

}  // namespace engine::detail
