#pragma once
// Keeps at most one registered scene object referenced for the whole run.
// Our objects are owned by the engine, so the handle only records which
// object is registered; it never prolongs a destroyed object's life.
#include "engine/Object.h"

namespace Utilities {

class GCHandler {
 public:
  static void Initialize(engine::Object* obj);
  static void Cleanup();
  static void ResetStaticData();
  static engine::Object* held();

 private:
  static engine::Ref<engine::Object> _handle;
};

}  // namespace Utilities
