/*
 * Keeps the live object tree: creating and destroying objects, switching components on and off,
 * finding objects, and placing them with a 2D matrix plus a separate z. The engine's current impl
 * owns the objects, while parents, scenes and searches hold raw pointers, so each object belongs
 * to one list at a time: its parent's children or its scene's roots. Activity flows downward from
 * SetActive or SetParent through RefreshHierarchyActive, which hands components to the impl to
 * activate or deactivate. Destruction, coroutines and timers are only registered here, in queues
 * on that impl. World placement is computed from the parent chain on demand, and a version number
 * tells when it may have changed.
 */
#include "engine/Object.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/EngineImpl.h"
#include "engine/Log.h"

namespace engine {

namespace {
// Counting starts at 1, so 0 is not handed out as an object's id. Being atomic, it gives distinct
// ids even to objects built on different threads.
std::atomic<std::uint64_t> gNextId{1};
constexpr float kDegToRad = 3.14159265358979f / 180.0f;

}  // namespace

// ---------------------------------------------------------------- Object

Object::Object() : anchor_(std::make_shared<detail::Anchor>()), id_(gNextId++) { anchor_->ptr = this; }

// The anchor is shared and can outlive the object. Clearing its pointer lets the destroy queue,
// timers and routines that hold it notice that the object is gone instead of following a dangling
// pointer.
Object::~Object() { anchor_->ptr = nullptr; }

// Only queues the request; the object stays alive when this returns, so callers may still be
// iterating over it. A null object, or no running engine, makes it a no-op.
void Object::Destroy(Object* obj, float delaySeconds) {
  if (obj == nullptr || !Engine::HasCurrent()) return;
  auto& impl = CurrentImpl();
  if (auto* t = dynamic_cast<Transform*>(obj)) {
    Log::Error("Destroying a transform is not allowed; destroy its object instead.", t->gameObject);
    return;
  }
  // Immediate requests are queued once, guarded by destroyRequested_, with -1 as their time.
  // Delayed ones leave the flag alone, so an object may have several entries: at time 12 a delay
  // of 1.5 queues 13.5, and an immediate request can still overtake it.
  if (delaySeconds <= 0) {
    if (obj->destroyRequested_) return;
    obj->destroyRequested_ = true;
    impl.destroyQueue.push_back({obj->anchor_, -1.0f});
  } else {
    impl.destroyQueue.push_back({obj->anchor_, impl.time + delaySeconds});
  }
}

void Object::DontDestroyOnLoad(GameObject* obj) {
  if (obj == nullptr) return;
  auto& impl = CurrentImpl();
  Transform* root = obj->transform->root();
  if (root != obj->transform) {
    Log::Warning("DontDestroyOnLoad only works for root objects; its root is kept instead.", obj);
  }
  GameObject* go = root->gameObject;
  // The first scene in the list is the persistent one; ForEachGameObject relies on that position
  // too.
  Scene* persistent = impl.scenes.front().get();
  if (go->scene_ == persistent) return;
  auto& roots = go->scene_->roots_;
  roots.erase(std::remove(roots.begin(), roots.end(), go), roots.end());
  persistent->roots_.push_back(go);
  // Each object stores its own scene pointer, so the whole subtree has to be updated, inactive
  // objects included.
  detail::ForEachInHierarchy(go, true, [&](GameObject* g) {
    g->scene_ = persistent;
    return true;
  });
}

// ---------------------------------------------------------------- Component

void Component::SetEnabled(bool value) {
  if (enabled_ == value) return;
  if (dynamic_cast<Transform*>(this) != nullptr) return;
  enabled_ = value;
  // On an inactive object only the flag changes. RefreshHierarchyActive passes the component to
  // ActivateComponent when the object becomes active.
  if (gameObject == nullptr || !gameObject->activeInHierarchy()) return;
  auto& impl = CurrentImpl();
  if (value) impl.ActivateComponent(this);
  else impl.DeactivateComponent(this);
}

bool Component::isActiveAndEnabled() const {
  // The two flags alone are not enough: enableCalled_ must be set as well, so a component whose
  // activation has not got that far still reads false.
  return enabled_ && gameObject != nullptr && gameObject->activeInHierarchy() && enableCalled_;
}

const std::string& Component::tag() const { return gameObject->tag; }
bool Component::CompareTag(std::string_view t) const { return gameObject->tag == t; }

RoutineHandle Component::StartCoroutine(Routine routine) {
  if (!routine.valid()) return {};
  if (gameObject == nullptr || !gameObject->activeInHierarchy()) {
    Log::Error("Coroutine couldn't be started because the the game object '" + gameObject->name + "' is inactive!",
               gameObject);
    return {};
  }
  auto& impl = CurrentImpl();
  auto state = impl.StartRoutine(routine.release(), anchor(), true, StopWhen::OwnerDestroyedOrInactive);
  // A routine may already be done when StartRoutine returns; then only the caller's handle keeps
  // its state and routines_ does not grow.
  if (!state->done) routines_.push_back(state);
  return RoutineHandle(state);
}

void Component::StopCoroutine(RoutineHandle& handle) { handle.Stop(); }

void Component::StopAllCoroutines() {
  if (!Engine::HasCurrent()) return;
  CurrentImpl().StopEngineRoutines(this);
}

void Component::Invoke(std::string key, std::function<void()> fn, float delaySeconds) {
  // A single call is a timer whose repeat interval is 0.
  InvokeRepeating(std::move(key), std::move(fn), delaySeconds, 0.0f);
}

void Component::InvokeRepeating(std::string key, std::function<void()> fn, float delaySeconds, float repeatRate) {
  auto& impl = CurrentImpl();
  auto e = std::make_shared<TimerEntry>();
  e->fn = std::move(fn);
  // Negative delays count as none: at time 10, a delay of -2 gives due 10, not 8.
  e->due = impl.time + std::max(0.0f, delaySeconds);
  e->interval = std::max(0.0f, repeatRate);
  e->createdFrame = impl.frameCount;
  e->hasOwner = true;
  e->owner = anchor();
  e->key = std::move(key);
  // The key need not be unique. Cancelling and querying match on this pointer plus the key, so
  // adding the same key twice makes two timers, and one CancelInvoke(key) cancels both.
  e->invoker = this;
  impl.timers.push_back(std::move(e));
}

void Component::CancelInvoke(std::string_view key) {
  if (!Engine::HasCurrent()) return;
  for (auto& e : CurrentImpl().timers) {
    // Cancelling only marks the entry and leaves the list untouched, so its size and order do not
    // change here. IsInvoking therefore has to skip marked entries.
    if (e->invoker == this && e->key == key) e->cancelled = true;
  }
}

void Component::CancelInvoke() {
  if (!Engine::HasCurrent()) return;
  for (auto& e : CurrentImpl().timers) {
    if (e->invoker == this) e->cancelled = true;
  }
}

bool Component::IsInvoking(std::string_view key) const {
  if (!Engine::HasCurrent()) return false;
  for (auto& e : CurrentImpl().timers) {
    if (e->invoker == this && !e->cancelled && e->key == key) return true;
  }
  return false;
}

bool Component::IsInvoking() const {
  if (!Engine::HasCurrent()) return false;
  for (auto& e : CurrentImpl().timers) {
    if (e->invoker == this && !e->cancelled) return true;
  }
  return false;
}

// ---------------------------------------------------------------- GameObject

GameObject::GameObject(std::unique_ptr<Transform> t, std::string n) : transform(t.get()) {
  name = std::move(n);
  t->gameObject = this;
  t->transform = t.get();
  t->awoken_ = true;
  // The transform is always the first component. The destructor pops from the back, so it dies
  // last and the other components can still reach it while they are destroyed.
  components_.push_back(std::move(t));
}

GameObject::~GameObject() {
  // Components die first, so a Ref to one never outlives its object.
  while (!components_.empty()) components_.pop_back();
}

GameObject* GameObject::Create(std::string n, Transform* parent) {
  return CreateImpl(std::make_unique<Transform>(), std::move(n), parent);
}

GameObject* GameObject::CreateImpl(std::unique_ptr<Transform> t, std::string n, Transform* parent) {
  auto& impl = CurrentImpl();
  std::unique_ptr<GameObject> owned(new GameObject(std::move(t), std::move(n)));
  GameObject* go = owned.get();
  // Ownership moves into the impl's map under the raw pointer, which was taken beforehand because
  // owned is empty afterwards.
  impl.owned.emplace(go, std::move(owned));
  if (parent != nullptr) {
    go->scene_ = parent->gameObject->scene_;
    parent->children_.push_back(go->transform);
    go->transform->parent_ = parent;
    go->activeInHierarchy_ = parent->gameObject->activeInHierarchy_;
  } else {
    // A scene under construction takes new roots ahead of the active scene, so objects made while
    // it is built land in it.
    go->scene_ = impl.buildingScene != nullptr ? impl.buildingScene : impl.activeScene;
    go->scene_->roots_.push_back(go);
    go->activeInHierarchy_ = true;
  }
  return go;
}

Component* GameObject::AddComponentImpl(std::unique_ptr<Component> c, std::uint8_t updateKinds) {
  Component* raw = c.get();
  raw->gameObject = this;
  raw->transform = transform;
  raw->updateKinds_ = updateKinds;
  components_.push_back(std::move(c));
  // Back pointers and list membership are set before this call, so life-cycle code can already use
  // gameObject, transform and its sibling components. On an inactive object activation waits for
  // RefreshHierarchyActive.
  if (activeInHierarchy_) CurrentImpl().ActivateComponent(raw);
  return raw;
}

void GameObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  activeSelf_ = value;
  // Under an inactive parent only activeSelf_ changes: the refresh computes false, finds
  // activeInHierarchy_ already false and stops. The stored wish takes effect once the parent
  // becomes active.
  const bool parentActive = transform->parent_ == nullptr || transform->parent_->gameObject->activeInHierarchy_;
  RefreshHierarchyActive(parentActive);
}

void GameObject::RefreshHierarchyActive(bool parentActive) {
  const bool now = parentActive && activeSelf_;
  // An unchanged result ends the walk, since the children depend on this object only through this
  // value.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  auto& impl = CurrentImpl();
  // Index loops: a life-cycle call may add components or children.
  if (now) {
    for (std::size_t i = 0; i < components_.size(); ++i) {
      // A component's life-cycle call may switch this object off again. That nested refresh has
      // then already dealt with the components and children, so the outer pass must not go on
      // activating.
      if (!activeInHierarchy_) return;
      impl.ActivateComponent(components_[i].get());
    }
  } else {
    for (std::size_t i = 0; i < components_.size(); ++i) {
      impl.StopEngineRoutines(components_[i].get());
      impl.DeactivateComponent(components_[i].get());
    }
  }
  // Works on a copy, because life-cycle calls may reparent children and change the real list. A
  // child that has left this parent by its turn is skipped, as its new parent now decides its
  // state.
  std::vector<Transform*> kids = transform->children_;
  for (Transform* child : kids) {
    if (child->parent_ != transform) continue;
    // Passes the current flag rather than now, since the calls above may have changed it.
    child->gameObject->RefreshHierarchyActive(activeInHierarchy_);
  }
}

namespace {
// The first active object, in hierarchy order, that matches.
GameObject* FindFirstActive(const std::function<bool(const GameObject*)>& match) {
  GameObject* found = nullptr;
  detail::ForEachGameObject(false, [&](GameObject* go) {
    if (!match(go)) return true;
    found = go;
    return false;
  });
  return found;
}
}  // namespace

// Matches the exact name among active objects only and returns null when there is none.
// Transform::Find, in contrast, also sees inactive children.
GameObject* GameObject::Find(std::string_view n) {
  return FindFirstActive([n](const GameObject* go) { return go->name == n; });
}

GameObject* GameObject::FindWithTag(std::string_view t) {
  return FindFirstActive([t](const GameObject* go) { return go->tag == t; });
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view t) {
  std::vector<GameObject*> out;
  detail::ForEachGameObject(false, [&](GameObject* go) {
    if (go->tag == t) out.push_back(go);
    return true;
  });
  return out;
}

namespace detail {
// Visits the parent before its children. False from fn stops the entire walk and is passed up
// through every level; a skipped inactive subtree returns true, so its siblings are still visited.
bool ForEachInHierarchy(const GameObject* root, bool includeInactive, const std::function<bool(GameObject*)>& fn) {
  if (root == nullptr) return true;
  if (!includeInactive && !root->activeInHierarchy()) return true;
  if (!fn(const_cast<GameObject*>(root))) return false;
  const std::vector<Transform*> kids = root->transform->children();
  for (Transform* child : kids) {
    if (!ForEachInHierarchy(child->gameObject, includeInactive, fn)) return false;
  }
  return true;
}

void ForEachGameObject(bool includeInactive, const std::function<bool(GameObject*)>& fn) {
  if (!Engine::HasCurrent()) return;
  auto& impl = CurrentImpl();
  // The active scene first, then the others in load order (the persistent one last).
  std::vector<Scene*> order;
  if (impl.activeScene != nullptr) order.push_back(impl.activeScene);
  // Starts at 1 because index 0 is the persistent scene, appended last. With scenes P, A, B, C and
  // B active, the order is B, A, C, P.
  for (std::size_t i = 1; i < impl.scenes.size(); ++i) {
    if (impl.scenes[i].get() != impl.activeScene) order.push_back(impl.scenes[i].get());
  }
  order.push_back(impl.scenes.front().get());
  for (Scene* s : order) {
    const std::vector<GameObject*> roots = s->GetRootGameObjects();
    for (GameObject* r : roots) {
      if (!ForEachInHierarchy(r, includeInactive, fn)) return;
    }
  }
}
}  // namespace detail

// ---------------------------------------------------------------- Transform

Transform::Affine Transform::LocalMatrix() const {
  const float rad = localRotationZ_ * kDegToRad;
  const float cs = std::cos(rad), sn = std::sin(rad);
  Affine m;
  // Scales first, then rotates: (a, b) is where the local x axis lands and (c, d) the y axis.
  // Rotation 90 with scale (2, 3) gives a=0, b=2, c=-3, d=0, so the point (1, 0) goes to (0, 2).
  m.a = cs * localScale_.x;
  m.b = sn * localScale_.x;
  m.c = -sn * localScale_.y;
  m.d = cs * localScale_.y;
  m.tx = localPosition_.x;
  m.ty = localPosition_.y;
  m.tz = localPosition_.z;
  m.sz = localScale_.z;
  return m;
}

Transform::Affine Transform::WorldMatrix() const {
  Affine l = LocalMatrix();
  if (parent_ == nullptr) return l;
  // Recurses up to the root on each call with no cache, so the cost grows with depth. For a parent
  // at (10, 0) turned 90 degrees and a child at local (2, 0), tx is 10 and ty is 2.
  const Affine p = parent_->WorldMatrix();
  Affine m;
  m.a = p.a * l.a + p.c * l.b;
  m.b = p.b * l.a + p.d * l.b;
  m.c = p.a * l.c + p.c * l.d;
  m.d = p.b * l.c + p.d * l.d;
  m.tx = p.a * l.tx + p.c * l.ty + p.tx;
  m.ty = p.b * l.tx + p.d * l.ty + p.ty;
  m.sz = p.sz * l.sz;
  m.tz = p.sz * l.tz + p.tz;
  return m;
}

namespace {
// One counter serves all transforms, so versions of different transforms can be compared and a
// later change always has the higher number.
std::uint64_t gTransformClock = 0;
}

void Transform::MarkChanged() {
  version_ = ++gTransformClock;
  OnTransformChanged();
}

// Moving an ancestor changes this transform's world placement without touching its own version_,
// hence the maximum over the chain: own 5 and parent 9 give 9.
std::uint64_t Transform::worldVersion() const {
  std::uint64_t v = version_;
  for (const Transform* p = parent_; p != nullptr; p = p->parent_) v = std::max(v, p->version_);
  return v;
}

void Transform::SetLocalPosition(Vector3 p) {
  localPosition_ = p;
  MarkChanged();
}

Vector3 Transform::position() const { return TransformPointFromParent(localPosition_); }

Vector3 Transform::TransformPointFromParent(Vector3 local) const {
  if (parent_ == nullptr) return local;
  return parent_->WorldMatrix().Apply(local);
}

void Transform::SetPosition(Vector3 p) {
  SetLocalPosition(parent_ == nullptr ? p : parent_->InverseTransformPoint(p));
}

void Transform::SetLocalEulerZ(float degrees) {
  // Brings the angle into one turn: -90 is stored as 270 and 725 as 5. fmod keeps the sign of its
  // input, so negative results need the extra 360.
  float d = std::fmod(degrees, 360.0f);
  if (d < 0) d += 360.0f;
  localRotationZ_ = d;
  MarkChanged();
}

float Transform::eulerZ() const {
  float z = localRotationZ_;
  // Adds up the local angles, so 200 under a parent at 250 reads as 90. Negative scales in the
  // chain do not affect the result.
  for (Transform* p = parent_; p != nullptr; p = p->parent_) z += p->localRotationZ_;
  z = std::fmod(z, 360.0f);
  if (z < 0) z += 360.0f;
  return z;
}

void Transform::SetEulerZ(float degrees) {
  SetLocalEulerZ(parent_ == nullptr ? degrees : degrees - parent_->eulerZ());
}

void Transform::SetLocalScale(Vector3 s) {
  localScale_ = s;
  MarkChanged();
}

Vector3 Transform::lossyScale() const {
  Vector3 s = localScale_;
  // Multiplies axis by axis and ignores rotation, so under a rotated parent with unequal x and y
  // scales it is only an approximation of the world matrix.
  for (Transform* p = parent_; p != nullptr; p = p->parent_) s = Vector3::Scale(s, p->localScale_);
  return s;
}

Vector3 Transform::right() const {
  const float rad = eulerZ() * kDegToRad;
  return {std::cos(rad), std::sin(rad), 0};
}

Vector3 Transform::up() const {
  const float rad = eulerZ() * kDegToRad;
  return {-std::sin(rad), std::cos(rad), 0};
}

Vector3 Transform::TransformPoint(Vector3 local) const { return WorldMatrix().Apply(local); }

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  const Affine m = WorldMatrix();
  const float det = m.a * m.d - m.b * m.c;
  const float px = world.x - m.tx, py = world.y - m.ty;
  Vector3 out;
  // A zero scale flattens the plane and has no inverse; 0 is returned instead of infinities.
  // Otherwise, with scale 2 and offset (10, 0), world (14, 6) gives det 4 and local (2, 3).
  if (std::fabs(det) < 1e-12f) {
    out.x = 0;
    out.y = 0;
  } else {
    out.x = (m.d * px - m.c * py) / det;
    out.y = (-m.b * px + m.a * py) / det;
  }
  out.z = std::fabs(m.sz) < 1e-12f ? 0 : (world.z - m.tz) / m.sz;
  return out;
}

Transform* Transform::root() const {
  const Transform* t = this;
  while (t->parent_ != nullptr) t = t->parent_;
  return const_cast<Transform*>(t);
}

// A transform counts as its own child here. SetParent depends on that to refuse parenting an
// object to itself.
bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t != nullptr; t = t->parent_) {
    if (t == other) return true;
  }
  return false;
}

// Leaves the object in neither a child list nor a root list, so the caller must insert it
// somewhere right away, as SetParent does.
void Transform::DetachFromParent() {
  if (parent_ != nullptr) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    parent_ = nullptr;
  } else if (gameObject->scene_ != nullptr) {
    auto& roots = gameObject->scene_->roots_;
    roots.erase(std::remove(roots.begin(), roots.end(), gameObject), roots.end());
  }
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  // A cycle would make every walk up the parents, such as root() or WorldMatrix, run without end.
  if (newParent != nullptr && newParent->IsChildOf(this)) {
    Log::Error("Cannot parent an object to itself or to one of its children.", gameObject);
    return;
  }
  // World values are derived from the parent chain, so they must be read before detaching.
  const Vector3 worldPos = position();
  const float worldRot = eulerZ();
  const Vector3 worldScale = lossyScale();
  Scene* scene = gameObject->scene_;
  DetachFromParent();
  if (newParent != nullptr) {
    newParent->children_.push_back(this);
    parent_ = newParent;
    scene = newParent->gameObject->scene_;
  } else {
    scene->roots_.push_back(gameObject);
  }
  detail::ForEachInHierarchy(gameObject, true, [&](GameObject* g) {
    g->scene_ = scene;
    return true;
  });
  if (worldPositionStays) {
    if (parent_ != nullptr) {
      const Vector3 ps = parent_->lossyScale();
      auto safeDiv = [](float a, float b) { return std::fabs(b) < 1e-12f ? 0.0f : a / b; };
      localScale_ = {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)};
      // World rotation 30 under a parent at 90 gives -60, stored as 300.
      float r = std::fmod(worldRot - parent_->eulerZ(), 360.0f);
      if (r < 0) r += 360.0f;
      localRotationZ_ = r;
      localPosition_ = parent_->InverseTransformPoint(worldPos);
    } else {
      localScale_ = worldScale;
      localRotationZ_ = worldRot;
      localPosition_ = worldPos;
    }
  }
  // Needed even if the local values stayed the same: the new chain may hold only older versions,
  // and the fresh number makes worldVersion rise anyway.
  MarkChanged();
  const bool parentActive = parent_ == nullptr || parent_->gameObject->activeInHierarchy();
  // Comes last, so life-cycle calls see the final parent, scene and placement. An object leaving
  // an inactive parent to become a root turns active here if its activeSelf_ is set.
  gameObject->RefreshHierarchyActive(parentActive);
}

int Transform::GetSiblingIndex() const {
  if (parent_ != nullptr) {
    auto& sib = parent_->children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
  }
  auto& roots = gameObject->scene_->roots_;
  return static_cast<int>(std::find(roots.begin(), roots.end(), gameObject) - roots.begin());
}

namespace {
template <class T>
void MoveTo(std::vector<T>& v, T item, int index) {
  v.erase(std::remove(v.begin(), v.end(), item), v.end());
  // The range is taken after removal, so the index is the final position: moving A to 2 in A, B, C
  // leaves B, C and gives B, C, A. Larger indexes end there too, and negative ones go to the
  // front.
  const int clamped = std::clamp(index, 0, static_cast<int>(v.size()));
  v.insert(v.begin() + clamped, item);
}
}  // namespace

void Transform::SetSiblingIndex(int index) {
  if (parent_ != nullptr) MoveTo(parent_->children_, this, index);
  else MoveTo(gameObject->scene_->roots_, gameObject, index);
}

void Transform::SetAsLastSibling() {
  // The count still includes this object, one more than the last valid position; SetSiblingIndex
  // clamps it.
  const int count = parent_ != nullptr ? childCountOfParent() : static_cast<int>(gameObject->scene_->roots_.size());
  SetSiblingIndex(count);
}

int Transform::childCountOfParent() const { return parent_->childCount(); }

// Follows one name per level and takes the first child that matches, without backtracking: if the
// first "a" has no "b", "a/b" gives null even when a second "a" has one. An empty path returns
// this transform.
Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    const auto slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : current->children_) {
      if (c->gameObject->name == part) {
        next = c;
        break;
      }
    }
    if (next == nullptr) return nullptr;
    current = next;
    // Without this stop, npos + 1 would wrap to 0, the path would stay as it is, and the same name
    // would be searched again one level deeper.
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<Transform*>(current);
}

// Depth first, testing each child before its descendants; this transform itself is not tested. It
// iterates over the live child lists, so the predicate must not add, remove or reorder children.
Transform* Transform::FindDeep(const std::function<bool(Transform*)>& predicate) const {
  for (Transform* c : children_) {
    if (predicate(c)) return c;
    if (Transform* found = c->FindDeep(predicate)) return found;
  }
  return nullptr;
}

Transform* Transform::FindDeepNameContains(std::string_view text) const {
  // The match is case-sensitive, and an empty text matches the first child.
  return FindDeep([&](Transform* t) { return t->gameObject->name.find(text) != std::string::npos; });
}

}  // namespace engine
