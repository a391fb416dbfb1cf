#pragma once
// Shows one of its object's direct children by index (red dots, lock icons,
// backgrounds, exhausted marks). The children are collected before the
// first frame; an index outside them leaves every child hidden.
#include <vector>

#include "engine/Object.h"

class StateView : public engine::Component {
 public:
  int currentStateIndex = 0;  // State Controller, 0 to 10 in scene data
  std::vector<engine::Ref<engine::GameObject>> stateChildren;

  void SetState(int index);
  // false is state 0, true state 1.
  void SetState(bool on);
  // Hides every child, then shows the one at the index when there is one.
  void UpdateState();
  // Collects the direct children in order, hides them, clamps the index to
  // them (-1 without children) and shows the state.
  void AutoReferenceChildren();

  void Start() override;
  // Authoring validation does the same as the start.
  void OnValidate() { AutoReferenceChildren(); }

  // A scene object does not convert to a StateView; this always throws
  // Utilities::NotImplementedError.
  static StateView& FromGameObject(engine::GameObject& gameObject);
};
