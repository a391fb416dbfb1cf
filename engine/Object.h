#pragma once
// Scene objects, components and weak references.
//
// Every GameObject and Component is owned by the engine. Code keeps a
// Ref<T> wherever the thing it points at may be destroyed: a Ref reads as
// gone (false, null) once its target has been destroyed, so "is it still
// alive" is a question the code can ask. Destroy is deferred to the end of
// the frame: until then the object still exists, can be read and gets its
// per-frame calls, so no code meets an object that vanished mid-frame.
//
// Naming: property reads are camelCase accessors (activeSelf(), position()),
// actions are PascalCase (SetActive, AddComponent), plain data are fields.
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/Math.h"

namespace engine {

class Object;
class GameObject;
class Component;
class Transform;
class Scene;
class Engine;
class Routine;
class RoutineHandle;
struct RoutineState;

namespace detail {
// Shared between an object and every Ref to it; ptr is cleared when the object dies.
struct Anchor {
  Object* ptr = nullptr;
};
}  // namespace detail

class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  std::string name;

  std::uint64_t GetInstanceID() const { return id_; }
  const std::shared_ptr<detail::Anchor>& anchor() const { return anchor_; }
  // True from the Destroy call on, until the object is gone at the end of the frame.
  bool IsDestroyRequested() const { return destroyRequested_; }

  // Deferred destroy: at the end of this frame, or after delaySeconds of game time.
  static void Destroy(Object* obj, float delaySeconds = 0.0f);
  // Keeps a root object (and its children) alive across single-mode scene loads.
  static void DontDestroyOnLoad(GameObject* obj);

  // Components of type T (or derived) in every loaded scene, in hierarchy
  // order (scene by scene, roots in order, depth first).
  template <class T>
  static T* FindObjectOfType(bool includeInactive = false);
  template <class T>
  static std::vector<T*> FindObjectsOfType(bool includeInactive = false);

 protected:
  Object();

 private:
  friend class Engine;
  friend class GameObject;
  friend class Component;
  std::shared_ptr<detail::Anchor> anchor_;
  std::uint64_t id_;
  bool destroyRequested_ = false;
};

// A weak reference that reads as gone once its target has been destroyed.
// It keeps the typed pointer beside the shared anchor, so a Ref to a type
// that is only declared can still be tested and read.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT
  Ref(T* p) : anchor_(p ? static_cast<const Object*>(p)->anchor() : nullptr), ptr_(p) {}  // NOLINT
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}  // NOLINT

  T* get() const {
    if (!anchor_ || anchor_->ptr == nullptr) return nullptr;
    return ptr_;
  }
  // Reaching through a Ref whose target is gone (or was never set) is a
  // fault: debug builds stop there, so a stale handle fails loudly. Test
  // with get() or bool where the target may be gone.
  T* operator->() const {
    T* p = get();
    assert(p != nullptr && "engine::Ref: the target is gone");
    return p;
  }
  T& operator*() const {
    T* p = get();
    assert(p != nullptr && "engine::Ref: the target is gone");
    return *p;
  }
  explicit operator bool() const { return get() != nullptr; }
  bool alive() const { return get() != nullptr; }
  void reset() {
    anchor_.reset();
    ptr_ = nullptr;
  }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

 private:
  std::shared_ptr<detail::Anchor> anchor_;
  T* ptr_ = nullptr;
};

class Component : public Object {
 public:
  GameObject* gameObject = nullptr;
  Transform* transform = nullptr;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool value);
  bool isActiveAndEnabled() const;
  const std::string& tag() const;
  bool CompareTag(std::string_view t) const;

  // Life-cycle calls, in the engine's order: Awake when first active, OnEnable,
  // Start before its first Update, FixedUpdate / Update / LateUpdate each
  // frame, OnDisable, OnDestroy. Override what you need.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  // Routines on this component stop when the component is destroyed or its
  // object becomes inactive, and an inactive object cannot start one (the
  // routine is refused); Routines::Run gives routines other owners.
  RoutineHandle StartCoroutine(Routine routine);
  void StopCoroutine(RoutineHandle& handle);
  void StopAllCoroutines();

  // Delayed and repeating calls on game time, cancelled when the component is
  // destroyed; they keep running while the object is inactive. The key plays
  // the role of a method name for CancelInvoke and IsInvoking.
  void Invoke(std::string key, std::function<void()> fn, float delaySeconds);
  void InvokeRepeating(std::string key, std::function<void()> fn, float delaySeconds, float repeatRate);
  void CancelInvoke(std::string_view key);
  void CancelInvoke();
  bool IsInvoking(std::string_view key) const;
  bool IsInvoking() const;

 protected:
  Component() = default;

 private:
  friend class GameObject;
  friend class Engine;
  enum UpdateKind : std::uint8_t { kUpdate = 1, kLateUpdate = 2, kFixedUpdate = 4 };
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableCalled_ = false;  // OnEnable delivered and not yet matched by OnDisable
  bool destroyCalled_ = false;
  bool inUpdateLists_ = false;
  std::uint8_t updateKinds_ = 0;
  std::vector<std::weak_ptr<RoutineState>> routines_;
};

class GameObject final : public Object {
 public:
  // A new object, active, at the root of the scene being built or the active
  // scene, or under parent (local placement zero).
  static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
  // The same with a transform of type T (a rect transform for UI objects).
  template <class T>
  static GameObject* CreateWith(std::string name, Transform* parent = nullptr);

  Transform* const transform;
  std::string tag = "Untagged";
  int layer = 0;

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool value);
  bool CompareTag(std::string_view t) const { return tag == t; }
  Scene* scene() const { return scene_; }
  // Raised each time an object pool hands this object out (0 for one never
  // pooled): two reads that differ mean it was returned and reused between.
  std::uint64_t spawnGeneration() const { return spawnGeneration_; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args);
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Active objects only: an inactive object is not found by name or tag.
  static GameObject* Find(std::string_view name);
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

  ~GameObject() override;

 private:
  friend class Engine;
  friend class Object;
  friend class Transform;
  friend class Component;
  friend class ObjectPool;
  explicit GameObject(std::unique_ptr<Transform> t, std::string name);
  static GameObject* CreateImpl(std::unique_ptr<Transform> t, std::string name, Transform* parent);
  Component* AddComponentImpl(std::unique_ptr<Component> c, std::uint8_t updateKinds);
  void RefreshHierarchyActive(bool parentActive);

  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  Scene* scene_ = nullptr;
  std::uint64_t spawnGeneration_ = 0;
  std::vector<std::unique_ptr<Component>> components_;
};

// Position, rotation about z and scale, relative to the parent.
class Transform : public Component {
 public:
  Transform() = default;

  Vector3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 p);
  Vector3 position() const;
  void SetPosition(Vector3 p);

  float localEulerZ() const { return localRotationZ_; }
  void SetLocalEulerZ(float degrees);
  float eulerZ() const;
  void SetEulerZ(float degrees);
  Quaternion localRotation() const { return Quaternion::EulerZ(localRotationZ_); }
  void SetLocalRotation(Quaternion q) { SetLocalEulerZ(q.EulerZDegrees()); }
  Quaternion rotation() const { return Quaternion::EulerZ(eulerZ()); }
  void SetRotation(Quaternion q) { SetEulerZ(q.EulerZDegrees()); }

  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(Vector3 s);
  Vector3 lossyScale() const;

  Vector3 right() const;
  Vector3 up() const;

  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;

  // The 2D affine map from this transform's space to the world, plus its z
  // offset and z scale. Work that places many points at once (drawing,
  // physics shapes) takes it once instead of calling TransformPoint per point.
  struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0, tz = 0, sz = 1;
    Vector3 Apply(Vector3 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty, sz * p.z + tz}; }
  };
  Affine localToWorldMatrix() const { return WorldMatrix(); }

  // Grows whenever this transform's world placement may have changed: its
  // own local values, its parent, or any ancestor's. Systems that mirror
  // transforms (physics bodies, navigation agents) compare it with the value
  // they last saw instead of recomputing the placement.
  std::uint64_t worldVersion() const;

  Transform* parent() const { return parent_; }
  // worldPositionStays keeps the world placement; false keeps the local values.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  Transform* root() const;
  bool IsChildOf(const Transform* other) const;

  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const { return children_.at(static_cast<std::size_t>(index)); }
  const std::vector<Transform*>& children() const { return children_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();

  // A direct child by name, or a path of names separated by '/'.
  Transform* Find(std::string_view path) const;
  // Depth first below this transform (not including it).
  Transform* FindDeep(const std::function<bool(Transform*)>& predicate) const;
  Transform* FindDeepNameContains(std::string_view text) const;

 protected:
  // Called after any change of local placement or parent (rect transforms hook it).
  virtual void OnTransformChanged() {}

 private:
  friend class GameObject;
  friend class Engine;
  Affine LocalMatrix() const;
  Affine WorldMatrix() const;
  Vector3 TransformPointFromParent(Vector3 local) const;
  int childCountOfParent() const;
  void DetachFromParent();
  void MarkChanged();  // a new version, then OnTransformChanged

  Vector3 localPosition_{};
  float localRotationZ_ = 0;
  Vector3 localScale_{1, 1, 1};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  std::uint64_t version_ = 0;
};

}  // namespace engine

#include "engine/Object.inl"
