#pragma once
// Random picks from lists, a guarded append, and an in-place shuffle.
#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/TypeName.h"

namespace Utilities {

namespace list_detail {

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<engine::Ref<T>> : std::true_type {};

// An item's text for log lines.
template <class T>
std::string ItemText(const T& item) {
  if constexpr (requires { item.ToString(); }) {
    return std::string(item.ToString());
  } else if constexpr (std::is_pointer_v<T> && std::is_base_of_v<engine::Object, std::remove_cv_t<std::remove_pointer_t<T>>>) {
    return item ? item->name : std::string("null");
  } else if constexpr (IsRef<T>::value) {
    return item ? item->name : std::string("null");
  } else if constexpr (fmt::is_formattable<T>::value) {
    return fmt::format("{}", item);
  } else {
    return engine::DemangledName(typeid(T));
  }
}

// Whether an optional exclusion was given; a null pointer or a dead
// reference counts as not given.
template <class T>
bool IsGiven(const std::optional<T>& item) {
  if (!item) return false;
  if constexpr (std::is_pointer_v<T> || IsRef<T>::value) {
    return static_cast<bool>(*item);
  } else {
    return true;
  }
}

}  // namespace list_detail

class ListUtils {
 public:
  // Appends item unless an equal item is already listed; a duplicate is
  // reported in the error log and gives false, leaving the list as it is.
  template <class T>
  static bool AddIfNotExist(std::vector<T>& list, const T& item) {
    if (std::find(list.begin(), list.end(), item) != list.end()) {
      engine::Log::Error(fmt::format("AddIfNotExist, duplicated item: {0}", list_detail::ItemText(item)));
      return false;
    }
    list.push_back(item);
    return true;
  }

  // Appends item unless an equal item is already listed, for lists where a
  // second add is usual (no log line); true when it was added.
  template <class T>
  static bool AddIfMissing(std::vector<T>& list, const T& item) {
    if (std::find(list.begin(), list.end(), item) != list.end()) return false;
    list.push_back(item);
    return true;
  }

  // A uniformly chosen item other than excludeItem (when given), else the
  // whole list; the type's default when nothing is left.
  template <class T>
  static T GetRandomItem(const std::vector<T>& list,
                         const std::optional<std::type_identity_t<T>>& excludeItem = std::nullopt) {
    std::vector<std::size_t> candidates;
    const bool exclude = list_detail::IsGiven(excludeItem);
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (!exclude || !(list[i] == *excludeItem)) candidates.push_back(i);
    }
    return Pick(list, candidates);
  }

  // With excludeItems: a uniformly chosen one of the distinct items of list
  // that are not in excludeItems (an item listed twice counts once).
  // Without: any item of list, repeated items more likely.
  template <class T>
  static T GetRandomItemExcludeList(const std::vector<T>& list, const std::vector<T>* excludeItems = nullptr) {
    std::vector<std::size_t> candidates;
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (excludeItems != nullptr) {
        if (std::find(excludeItems->begin(), excludeItems->end(), list[i]) != excludeItems->end()) continue;
        const bool seen =
            std::any_of(candidates.begin(), candidates.end(), [&](std::size_t c) { return list[c] == list[i]; });
        if (seen) continue;
      }
      candidates.push_back(i);
    }
    return Pick(list, candidates);
  }

  // The picks draw from a new generator at each call, seeded from the clock
  // (mixed with a call counter, so two calls in one clock tick still differ).
  // Tests may supply the seeds; an empty source restores the clock.
  using SeedSource = std::function<std::uint32_t()>;
  static void SetSeedSource(SeedSource source);

  // Uniform in [0, count), count > 0.
  static int RandomIndex(int count);

 private:
  template <class T>
  static T Pick(const std::vector<T>& list, const std::vector<std::size_t>& candidates) {
    if (candidates.empty()) return T{};
    return list[candidates[static_cast<std::size_t>(RandomIndex(static_cast<int>(candidates.size())))]];
  }
};

class ShuffleList {
 public:
  // For each index i in order, swaps item i with the item at an index drawn
  // from the engine's range [i, count). Returns the same list.
  template <class T>
  static std::vector<T>& Shuffle(std::vector<T>& list) {
    const int count = static_cast<int>(list.size());
    for (int i = 0; i < count; ++i) {
      const int j = engine::Random::Range(i, count);
      using std::swap;
      swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(j)]);
    }
    return list;
  }
};

}  // namespace Utilities
