/*
 * Connects the collider and rigidbody components, and the static query calls, to the Box2D world.
 * Components keep their own settings; while state_ is set, setters also push the value into Box2D,
 * and otherwise it waits for the next registration. Enabling registers a component with the world,
 * and disabling or destroying removes it. Queries first sync moved transforms, then collect
 * fixtures through a Box2D callback, reduce them to one entry per collider and sort them, so the
 * single-result forms can take the front element. Lookups through PhysicsIfPresent must cope with
 * a null world.
 */
#include "engine/physics/Physics2D.h"

#include <algorithm>
#include <cmath>

#include "engine/Geometry2D.h"
#include "engine/Layers.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;
constexpr float kRadToDeg = 180.0f / 3.14159265358979f;
// Box2D needs a finite ray; "unlimited" reaches this far.
constexpr float kFarAway = 1.0e5f;

b2Vec2 B2(Vector2 v) { return {v.x, v.y}; }
Vector2 V2(b2Vec2 v) { return {v.x, v.y}; }

// Brings Box2D up to date with moved transforms before a query reads it. Null means there is no
// world, and the queries then return an empty result.
detail::PhysicsWorld* SyncedWorld() {
  detail::PhysicsWorld* w = detail::PhysicsIfPresent();
  if (w != nullptr) w->Sync();
  return w;
}

// Every collider whose shape overlaps `shape` placed at `xf`, once each.
std::vector<Collider2D*> Overlapping(detail::PhysicsWorld& w, const b2Shape& shape, const b2Transform& xf, int mask) {
  // QueryAABB compares boxes alone, so this callback narrows its candidates: first the layer and
  // trigger filter, then a real shape test on each child of the fixture.
  struct Query : b2QueryCallback {
    detail::PhysicsWorld* w;
    const b2Shape* shape;
    b2Transform xf;
    int mask;
    std::vector<Collider2D*> hits;
    bool ReportFixture(b2Fixture* f) override {
      if (!w->Passes(f, mask)) return true;
      Collider2D* c = detail::PhysicsWorld::StateOf(f)->collider;
      // A collider can own several fixtures, one for each part or chain segment. Once one of them
      // has overlapped, the others are skipped.
      if (std::find(hits.begin(), hits.end(), c) != hits.end()) return true;
      for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) {
        if (b2TestOverlap(shape, 0, f->GetShape(), i, xf, f->GetBody()->GetTransform())) {
          hits.push_back(c);
          break;
        }
      }
      // True lets the query go on to the next fixture; false would end it here.
      return true;
    }
  } q;
  q.w = &w;
  q.shape = &shape;
  q.xf = xf;
  q.mask = mask;
  b2AABB box;
  shape.ComputeAABB(&box, xf, 0);
  w.world().QueryAABB(&q, box);
  return std::move(q.hits);
}

std::uint64_t SerialOf(const Collider2D* c);

// Distances are worked out once into keys because worldCenter has to describe the whole shape.
// Squared lengths sort like real ones. At equal distance the lower serial, the collider that
// entered the world first, comes first.
void NearestFirst(std::vector<Collider2D*>& hits, Vector2 center) {
  std::vector<std::pair<float, Collider2D*>> keyed;
  keyed.reserve(hits.size());
  for (Collider2D* c : hits) keyed.emplace_back((c->worldCenter().xy() - center).SqrMagnitude(), c);
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
    if (a.first != b.first) return a.first < b.first;
    return SerialOf(a.second) < SerialOf(b.second);
  });
  for (std::size_t i = 0; i < hits.size(); ++i) hits[i] = keyed[i].second;
}

std::uint64_t SerialOf(const Collider2D* c) { return detail::PhysicsWorld::SerialOf(c); }

}  // namespace

// ---------------------------------------------------------------- Collider2D

Collider2D::~Collider2D() {
  // The world's destructor also clears state_, so a component that outlives the world stops here.
  if (state_ == nullptr) return;
  if (auto* w = detail::PhysicsIfPresent()) w->RemoveCollider(this);
}

void Collider2D::OnEnable() { detail::Physics().AddCollider(this); }

void Collider2D::OnDisable() {
  // RemoveCollider returns at once when state_ is already null, so a repeated removal does
  // nothing.
  if (auto* w = detail::PhysicsIfPresent()) w->RemoveCollider(this);
}

// Having a state is not enough: a collider whose parts were all dropped as too small has no
// fixtures and counts as outside the world.
bool Collider2D::isInWorld() const { return state_ != nullptr && !state_->fixtures.empty(); }

// A host with a null rb is the static body made for a collider that found no rigidbody on its
// object or a parent, so the answer is null there too.
Rigidbody2D* Collider2D::attachedRigidbody() const {
  if (state_ == nullptr || state_->host == nullptr) return nullptr;
  return state_->host->rb;
}

bool Collider2D::OverlapPoint(Vector2 p) const {
  if (state_ == nullptr) return false;
  SyncedWorld();
  if (state_ == nullptr) return false;
  // The fixtures are read after the sync because a sync may destroy and rebuild them; pointers
  // taken earlier could dangle. No layer or trigger filter applies here, unlike in
  // Physics2D::OverlapPoint.
  for (b2Fixture* f : state_->fixtures) {
    if (f->TestPoint(B2(p))) return true;
  }
  return false;
}

// Joins the boxes of the fixtures into one world-space box, returned as centre and half size.
// Without fixtures the result is an empty box at worldCenter().
Bounds2D Collider2D::bounds() const {
  if (state_ == nullptr) return {worldCenter().xy(), {}};
  SyncedWorld();
  if (state_ == nullptr || state_->fixtures.empty()) return {worldCenter().xy(), {}};
  b2AABB all;
  bool first = true;
  for (b2Fixture* f : state_->fixtures) {
    for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) {
      b2AABB box;
      f->GetShape()->ComputeAABB(&box, f->GetBody()->GetTransform(), i);
      // The first box is copied because a fresh b2AABB has no set corners to combine with.
      if (first) all = box;
      else all.Combine(box);
      first = false;
    }
  }
  const b2Vec2 c = all.GetCenter(), e = all.GetExtents();
  return {{c.x, c.y}, {e.x, e.y}};
}

Vector3 Collider2D::worldCenter() const {
  // A point on the shape: the circle's or the box's centre, the middle of
  // the largest convex part of an outline (inside it even when the outline
  // is not convex), the middle of an edge's first segment.
  std::vector<ShapePart> parts;
  // The parts come from the component and not from fixtures, so the centre is known even outside
  // the world; bounds() relies on that.
  Describe(parts);
  Vector2 local = offset;
  // Starting at -1 lets even a part of zero area replace the offset, and tells the chain case that
  // no polygon was taken yet.
  float largest = -1;
  for (const auto& part : parts) {
    if (part.kind == ShapePart::Kind::Circle) {
      local = part.center;
      break;
    }
    if (part.kind == ShapePart::Kind::Chain) {
      if (part.points.size() >= 2 && largest < 0) local = (part.points[0] + part.points[1]) * 0.5f;
      break;
    }
    const float area = std::fabs(geometry::SignedArea(part.points));
    // On a tie the earlier part stays. Skipping empty parts also keeps the division below from
    // dividing by zero.
    if (area <= largest || part.points.empty()) continue;
    largest = area;
    Vector2 sum{};
    // The mean of the corners lies inside a convex part: (0,0), (3,0) and (0,3) give (1,1).
    for (const Vector2& q : part.points) sum = sum + q;
    local = sum / static_cast<float>(part.points.size());
  }
  return transform->TransformPoint({local.x, local.y, 0});
}

// Reads the recorded pairs without a sync, so a transform moved since the last step does not
// change the answer. Either collider may be stored as a, hence the test both ways round.
bool Collider2D::IsTouching(const Collider2D* other) const {
  auto* w = detail::PhysicsIfPresent();
  if (w == nullptr || other == nullptr || state_ == nullptr || other->state_ == nullptr) return false;
  for (const auto& [seq, p] : w->pairs()) {
    if (((p.a == state_ && p.b == other->state_) || (p.b == state_ && p.a == other->state_)) && p.touching()) return true;
  }
  return false;
}

bool Collider2D::IsTouchingLayers(int layerMask) const {
  auto* w = detail::PhysicsIfPresent();
  if (w == nullptr || state_ == nullptr) return false;
  for (const auto& [seq, p] : w->pairs()) {
    if (!p.touching() || (p.a != state_ && p.b != state_)) continue;
    const detail::ColliderState* other = p.a == state_ ? p.b : p.a;
    if (other != nullptr && LayerMask::Contains(layerMask, other->collider->gameObject->layer)) return true;
  }
  return false;
}

// ---------------------------------------------------------------- Rigidbody2D

Rigidbody2D::~Rigidbody2D() {
  if (state_ == nullptr) return;
  if (auto* w = detail::PhysicsIfPresent()) w->RemoveBody(this);
}

void Rigidbody2D::OnEnable() { detail::Physics().AddBody(this); }

void Rigidbody2D::OnDisable() {
  // The speeds are copied before RemoveBody destroys the Box2D body and clears state_. AddBody
  // starts the next body with them, so motion survives a disable and enable.
  if (state_ != nullptr) {
    pendingVelocity_ = velocity();
    pendingAngularVelocity_ = angularVelocity();
  }
  if (auto* w = detail::PhysicsIfPresent()) w->RemoveBody(this);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
  type_ = type;
  if (state_ != nullptr) detail::Physics().ApplySettings(*state_);
}
void Rigidbody2D::SetGravityScale(float scale) {
  gravityScale_ = scale;
  if (state_ != nullptr) state_->body->SetGravityScale(scale);
}
void Rigidbody2D::SetDrag(float drag) {
  drag_ = drag;
  if (state_ != nullptr) state_->body->SetLinearDamping(drag);
}
void Rigidbody2D::SetAngularDrag(float drag) {
  angularDrag_ = drag;
  if (state_ != nullptr) state_->body->SetAngularDamping(drag);
}
// A dynamic body in the world reports Box2D's mass, which may come from collider densities.
// Otherwise the stored mass is returned, with anything not above zero given as 0.
float Rigidbody2D::mass() const {
  if (state_ != nullptr && state_->body->GetType() == b2_dynamicBody) return state_->body->GetMass();
  return mass_ > 0 ? mass_ : 0.0f;
}
void Rigidbody2D::SetMass(float mass) {
  mass_ = mass;
  if (state_ != nullptr) detail::Physics().ApplySettings(*state_);
}
void Rigidbody2D::SetContinuous(bool on) {
  continuous_ = on;
  if (state_ != nullptr) state_->body->SetBullet(on);
}
void Rigidbody2D::SetConstraints(int constraints) {
  constraints_ = constraints;
  if (state_ != nullptr) detail::Physics().ApplySettings(*state_);
}
void Rigidbody2D::SetFreezeRotation(bool freeze) {
  // Changes one bit and leaves the position freezes as they are.
  SetConstraints(freeze ? (constraints_ | kFreezeRotation) : (constraints_ & ~kFreezeRotation));
}
void Rigidbody2D::SetSimulated(bool on) {
  simulated_ = on;
  if (state_ != nullptr) detail::Physics().ApplySettings(*state_);
}

Vector2 Rigidbody2D::velocity() const { return state_ != nullptr ? V2(state_->body->GetLinearVelocity()) : pendingVelocity_; }
void Rigidbody2D::SetVelocity(Vector2 v) {
  if (state_ == nullptr) {
    pendingVelocity_ = v;
    return;
  }
  state_->body->SetLinearVelocity(B2(v));
  if (v.SqrMagnitude() > 0) state_->body->SetAwake(true);
}
float Rigidbody2D::angularVelocity() const {
  return state_ != nullptr ? state_->body->GetAngularVelocity() * kRadToDeg : pendingAngularVelocity_;
}
void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  if (state_ == nullptr) {
    pendingAngularVelocity_ = degreesPerSecond;
    return;
  }
  // Box2D works in radians: 90 degrees per second goes in as about 1.571.
  state_->body->SetAngularVelocity(degreesPerSecond * kDegToRad);
  if (degreesPerSecond != 0) state_->body->SetAwake(true);
}
// A force acts over the next step, while an impulse changes the velocity at once. Both wake the
// body, and both are dropped while it is out of the world.
void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
  if (state_ == nullptr) return;
  if (mode == ForceMode2D::Impulse) state_->body->ApplyLinearImpulseToCenter(B2(force), true);
  else state_->body->ApplyForceToCenter(B2(force), true);
}
void Rigidbody2D::AddForceAtPosition(Vector2 force, Vector2 worldPoint, ForceMode2D mode) {
  if (state_ == nullptr) return;
  if (mode == ForceMode2D::Impulse) state_->body->ApplyLinearImpulse(B2(force), B2(worldPoint), true);
  else state_->body->ApplyForce(B2(force), B2(worldPoint), true);
}
void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
  if (state_ == nullptr) return;
  if (mode == ForceMode2D::Impulse) state_->body->ApplyAngularImpulse(torque * kDegToRad, true);
  else state_->body->ApplyTorque(torque * kDegToRad, true);
}
// Records the target and moves nothing yet. PhysicsWorld::Step turns it into the velocity that
// gets there in one step; a second call before that step replaces the first.
void Rigidbody2D::MovePosition(Vector2 position) {
  if (state_ == nullptr) return;
  state_->hasMovePosition = true;
  state_->movePosition = position;
}
void Rigidbody2D::MoveRotation(float degrees) {
  if (state_ == nullptr) return;
  state_->hasMoveRotation = true;
  state_->moveRotation = degrees * kDegToRad;
}
// In the world this is Box2D's position, so a transform moved since the last sync does not show
// here yet.
Vector2 Rigidbody2D::position() const {
  if (state_ == nullptr) return transform->position().xy();
  return V2(state_->body->GetPosition());
}
float Rigidbody2D::rotation() const {
  if (state_ == nullptr) return transform->eulerZ();
  return state_->body->GetAngle() * kRadToDeg;
}
bool Rigidbody2D::IsSleeping() const { return state_ == nullptr || !state_->body->IsAwake(); }
void Rigidbody2D::Sleep() {
  if (state_ != nullptr) state_->body->SetAwake(false);
}
void Rigidbody2D::WakeUp() {
  if (state_ != nullptr) state_->body->SetAwake(true);
}

// ---------------------------------------------------------------- Physics2D

Vector2 Physics2D::gravity() { return V2(detail::Physics().world().GetGravity()); }
void Physics2D::SetGravity(Vector2 g) { detail::Physics().world().SetGravity(B2(g)); }
bool Physics2D::queriesHitTriggers() { return detail::Physics().queriesHitTriggers; }
void Physics2D::SetQueriesHitTriggers(bool hit) { detail::Physics().queriesHitTriggers = hit; }
int Physics2D::velocityIterations() { return detail::Physics().velocityIterations; }
int Physics2D::positionIterations() { return detail::Physics().positionIterations; }
void Physics2D::SetIterations(int velocity, int position) {
  auto& w = detail::Physics();
  w.velocityIterations = std::max(1, velocity);
  w.positionIterations = std::max(1, position);
}

// Changes both rows to keep the matrix symmetric, since ShouldCollide looks at one of them:
// ignoring 3 and 5 clears bit 5 of row 3 and bit 3 of row 5. Layers outside 0 to 31 are left
// alone.
void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a > 31 || b < 0 || b > 31) return;
  auto& w = detail::Physics();
  if (ignore) {
    w.matrix[a] &= ~(1u << b);
    w.matrix[b] &= ~(1u << a);
  } else {
    w.matrix[a] |= 1u << b;
    w.matrix[b] |= 1u << a;
  }
  // Contacts that exist were accepted under the old matrix, so fixtures have to be filtered again
  // for the change to reach them.
  w.Refilter();
}

bool Physics2D::GetIgnoreLayerCollision(int a, int b) {
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return ((detail::Physics().matrix[a] >> b) & 1u) == 0;
}

int Physics2D::GetLayerCollisionMask(int layer) {
  if (layer < 0 || layer > 31) return 0;
  return static_cast<int>(detail::Physics().matrix[layer]);
}

void Physics2D::SyncTransforms() { SyncedWorld(); }

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 point, int layerMask) {
  detail::PhysicsWorld* w = SyncedWorld();
  if (w == nullptr) return {};
  struct Query : b2QueryCallback {
    detail::PhysicsWorld* w;
    b2Vec2 p;
    int mask;
    std::vector<Collider2D*> hits;
    bool ReportFixture(b2Fixture* f) override {
      if (!w->Passes(f, mask) || !f->TestPoint(p)) return true;
      Collider2D* c = detail::PhysicsWorld::StateOf(f)->collider;
      if (std::find(hits.begin(), hits.end(), c) == hits.end()) hits.push_back(c);
      return true;
    }
  } q;
  q.w = w;
  q.p = B2(point);
  q.mask = layerMask;
  b2AABB box;
  // The tiny box just picks candidates in the broad phase; TestPoint decides with the exact point.
  box.lowerBound = {point.x - 1e-4f, point.y - 1e-4f};
  box.upperBound = {point.x + 1e-4f, point.y + 1e-4f};
  w->world().QueryAABB(&q, box);
  std::vector<std::pair<float, Collider2D*>> keyed;
  for (Collider2D* c : q.hits) keyed.emplace_back(c->transform->position().z, c);
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
    if (a.first != b.first) return a.first < b.first;
    // At equal z the higher serial comes first, the reverse of the other queries: serials 4 and 9
    // come out as 9, 4.
    return SerialOf(a.second) > SerialOf(b.second);
  });
  std::vector<Collider2D*> out;
  out.reserve(keyed.size());
  for (auto& k : keyed) out.push_back(k.second);
  return out;
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, int layerMask) {
  auto all = OverlapPointAll(point, layerMask);
  return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vector2 center, float radius, int layerMask) {
  detail::PhysicsWorld* w = SyncedWorld();
  if (w == nullptr || radius < 0) return {};
  b2CircleShape circle;
  circle.m_p.SetZero();
  circle.m_radius = radius;
  b2Transform xf;
  xf.Set(B2(center), 0);
  auto hits = Overlapping(*w, circle, xf, layerMask);
  NearestFirst(hits, center);
  return hits;
}

Collider2D* Physics2D::OverlapCircle(Vector2 center, float radius, int layerMask) {
  auto all = OverlapCircleAll(center, radius, layerMask);
  return all.empty() ? nullptr : all.front();
}

int Physics2D::OverlapCircleNonAlloc(Vector2 center, float radius, std::span<Collider2D*> results, int layerMask) {
  auto all = OverlapCircleAll(center, radius, layerMask);
  // The full list is built and sorted before the cut, so five hits and room for three give the
  // nearest three.
  const std::size_t n = std::min(all.size(), results.size());
  std::copy_n(all.begin(), n, results.begin());
  return static_cast<int>(n);
}

std::vector<Collider2D*> Physics2D::OverlapBoxAll(Vector2 center, Vector2 size, float angle, int layerMask) {
  detail::PhysicsWorld* w = SyncedWorld();
  const float hx = std::fabs(size.x) * 0.5f, hy = std::fabs(size.y) * 0.5f;
  if (w == nullptr || hx < b2_linearSlop || hy < b2_linearSlop) return {};
  b2PolygonShape box;
  box.SetAsBox(hx, hy);
  b2Transform xf;
  xf.Set(B2(center), angle * kDegToRad);
  auto hits = Overlapping(*w, box, xf, layerMask);
  NearestFirst(hits, center);
  return hits;
}

Collider2D* Physics2D::OverlapBox(Vector2 center, Vector2 size, float angle, int layerMask) {
  auto all = OverlapBoxAll(center, size, angle, layerMask);
  return all.empty() ? nullptr : all.front();
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance, int layerMask) {
  const float len = direction.Magnitude();
  // Written as a negation so that a NaN distance is turned away along with negative ones. A
  // direction of almost no length has no heading to normalize.
  if (len <= 1e-9f || !(distance >= 0)) return {};
  const Vector2 dir = direction / len;
  const bool unlimited = !std::isfinite(distance);
  const float reach = unlimited ? kFarAway : distance;
  std::vector<RaycastHit2D> hits;
  // What the ray starts inside is hit at once.
  for (Collider2D* c : OverlapPointAll(origin, layerMask)) {
    RaycastHit2D h;
    h.collider = c;
    h.point = origin;
    h.normal = dir * -1.0f;
    hits.push_back(h);
  }
  // OverlapPointAll has already synced the world, so a plain lookup is enough.
  detail::PhysicsWorld* w = detail::PhysicsIfPresent();
  if (w == nullptr) return hits;
  if (reach > 0) {
    struct Cast : b2RayCastCallback {
      detail::PhysicsWorld* w;
      int mask;
      std::vector<RaycastHit2D>* hits;
      float reach;
      // The return value steers Box2D: -1 ignores the fixture, and 1 lets the ray go on at full
      // length so that fixtures behind this one are reported too.
      float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
        if (!w->Passes(f, mask)) return -1.0f;
        Collider2D* c = detail::PhysicsWorld::StateOf(f)->collider;
        const float d = fraction * reach;
        // Box2D reports fixtures in no set order, so the nearest hit of each collider is kept.
        // Colliders around the origin already stand at distance 0, which no later hit can beat.
        for (RaycastHit2D& h : *hits) {
          if (h.collider != c) continue;
          if (d < h.distance) {
            h.distance = d;
            h.point = V2(point);
            h.normal = V2(normal);
          }
          return 1.0f;
        }
        RaycastHit2D h;
        h.collider = c;
        h.point = V2(point);
        h.normal = V2(normal);
        h.distance = d;
        hits->push_back(h);
        return 1.0f;
      }
    } cast;
    cast.w = w;
    cast.mask = layerMask;
    cast.hits = &hits;
    cast.reach = reach;
    w->world().RayCast(&cast, B2(origin), B2(origin + dir * reach));
  }
  // A hit at 4 on a cast of 10 gives 0.4. The zero case also avoids dividing by a zero reach.
  for (RaycastHit2D& h : hits) h.fraction = unlimited || reach <= 0 ? 0.0f : h.distance / reach;
  std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) {
    if (a.distance != b.distance) return a.distance < b.distance;
    return SerialOf(a.collider) < SerialOf(b.collider);
  });
  return hits;
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) {
  auto all = RaycastAll(origin, direction, distance, layerMask);
  return all.empty() ? RaycastHit2D{} : all.front();
}

RaycastHit2D Physics2D::Linecast(Vector2 start, Vector2 end, int layerMask) {
  const Vector2 d = end - start;
  // Equal ends leave no direction, so a unit one stands in; at distance 0 the cast comes down to
  // the colliders around the start point.
  return Raycast(start, d.SqrMagnitude() > 0 ? d : Vector2{1, 0}, d.Magnitude(), layerMask);
}

int Physics2D::bodyCount() {
  auto* w = detail::PhysicsIfPresent();
  return w != nullptr ? w->world().GetBodyCount() : 0;
}

int Physics2D::contactPairCount() {
  auto* w = detail::PhysicsIfPresent();
  if (w == nullptr) return 0;
  int n = 0;
  // Ended pairs stay in the map until the next dispatch reports them, so they are left out of the
  // count.
  for (const auto& [seq, p] : w->pairs()) n += p.touching() ? 1 : 0;
  return n;
}

}  // namespace engine
