#pragma once
// A deep copy of a plain record through its JSON form.
#include "engine/JsonRecord.h"

namespace Utilities {

class CloneUtils {
 public:
  // Writes obj in the engine's plain JSON form and reads a new record back.
  template <class T>
  static T DeepCopy(const T& obj) {
    return engine::json::ReadPlain<T>(engine::json::Write(obj));
  }
};

}  // namespace Utilities
