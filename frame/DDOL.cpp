#include "frame/DDOL.h"

void DDOL::OnAwake() {
  // The service object outlives every scene; only a root can be kept across loads.
  if (transform->parent() == nullptr) engine::Object::DontDestroyOnLoad(gameObject);
}
