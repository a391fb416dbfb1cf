#include "frame/EventChecker.h"

void EventChecker::Start() { SetAllActive(false); }

void EventChecker::OnEnable() {
  // A message that carries arguments throws here; the engine logs it and the
  // checker stays deaf, with nothing for OnDisable to remove.
  token_ = engine::Messenger::AddListener(eventName, [this] { OnEvent(); });
  listenedName_ = eventName;
}

void EventChecker::OnDisable() {
  if (token_) {
    engine::Messenger::RemoveListener(listenedName_, token_);
    token_ = {};
    listenedName_.clear();
  }
  SetAllActive(false);
}

void EventChecker::OnEvent() { SetAllActive(true); }

void EventChecker::SetAllActive(bool active) {
  for (const auto& go : gos) {
    if (go) go->SetActive(active);
  }
}
