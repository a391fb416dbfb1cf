#pragma once
// A random value of an enumeration, given the list of its declared values.
#include <array>
#include <cstddef>
#include <span>

#include "engine/Random.h"

namespace Utilities {

class EnumExtension {
 public:
  // Uniform over every listed value (the last one included); the
  // enumeration's zero value when the list is empty.
  template <class E>
  static E RandomEnumValue(std::span<const E> values) {
    if (values.empty()) return E{};
    const int index = engine::Random::Range(0, static_cast<int>(values.size()));
    return values[static_cast<std::size_t>(index)];
  }
  template <class E, std::size_t N>
  static E RandomEnumValue(const std::array<E, N>& values) {
    return RandomEnumValue(std::span<const E>(values));
  }
};

}  // namespace Utilities
