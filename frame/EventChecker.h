#pragma once
// Shows a set of scene objects once a bus message arrives: they are hidden
// when the component starts and whenever it becomes inactive, and shown by
// the message `eventName` (a message without arguments) while it is active.
#include <string>
#include <vector>

#include "engine/MessageBus.h"
#include "engine/Object.h"

class EventChecker : public engine::Component {
 public:
  std::string eventName;                            // set in the scene
  std::vector<engine::Ref<engine::GameObject>> gos;  // set in the scene

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnEvent();
  void SetAllActive(bool active);

  // What OnEnable added, so OnDisable removes exactly that even if
  // eventName changed meanwhile or the addition failed.
  engine::ListenerToken token_;
  std::string listenedName_;
};
