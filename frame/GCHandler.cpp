/*
 * Holds one static reference, which Initialize clears before it looks at its argument, so
 * registering null just empties it.
 */
#include "frame/GCHandler.h"

namespace Utilities {

engine::Ref<engine::Object> GCHandler::_handle;

void GCHandler::Initialize(engine::Object* obj) {
  Cleanup();
  if (obj != nullptr) _handle = engine::Ref<engine::Object>(obj);
}

void GCHandler::Cleanup() { _handle.reset(); }
void GCHandler::ResetStaticData() { Cleanup(); }
engine::Object* GCHandler::held() { return _handle.get(); }

}  // namespace Utilities
