#pragma once
// A reference to a component of a pooled object, for code that outlives one
// use of it (a timer, a server answer, a dish on the stove). Besides reading
// null once the object is destroyed, as a Ref does, it reads null once the
// object went back to its pool and was handed out again: it keeps the spawn
// generation the object had when the reference was taken. An object never
// handed out by a pool is only ever this one use.
#include <cassert>
#include <cstddef>
#include <cstdint>

#include "engine/Object.h"

namespace engine {

template <class T>
class PoolRef {
 public:
  PoolRef() = default;
  PoolRef(std::nullptr_t) {}  // NOLINT
  PoolRef(T* p) : ref_(p), generation_(p != nullptr ? p->gameObject->spawnGeneration() : 0) {}  // NOLINT

  T* get() const {
    T* p = ref_.get();
    if (p == nullptr || p->gameObject->spawnGeneration() != generation_) return nullptr;
    return p;
  }
  // Reaching through a reference whose use is over is a fault (as with Ref):
  // test with get() or bool where it may be over.
  T* operator->() const {
    T* p = get();
    assert(p != nullptr && "engine::PoolRef: the object is gone or in another use");
    return p;
  }
  explicit operator bool() const { return get() != nullptr; }
  // The object itself, whichever use it is in now (no generation check): for
  // code that only keeps or hands the reference on and never reaches through it.
  const Ref<T>& object() const { return ref_; }

 private:
  Ref<T> ref_;
  std::uint64_t generation_ = 0;
};

}  // namespace engine
