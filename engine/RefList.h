#pragma once
// Lists of weak references that hold each object at most once.
#include <vector>

#include "engine/Object.h"

namespace engine {

// Appends item unless the list already holds it.
template <class T>
void AddOnce(std::vector<Ref<T>>& list, T* item) {
  for (const auto& r : list) {
    if (r.get() == item) return;
  }
  list.emplace_back(item);
}

}  // namespace engine
