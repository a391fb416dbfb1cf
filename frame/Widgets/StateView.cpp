/*
 * Shows at most one of the object's direct children. Both SetState overloads store the index and
 * go through UpdateState, which hides the collected children before showing the chosen one;
 * AutoReferenceChildren rebuilds the list and ends in the same call.
 */
#include "frame/Widgets/StateView.h"

#include <algorithm>

#include "frame/Utilities/ServiceLocator.h"

void StateView::SetState(int index) {
  currentStateIndex = index;
  UpdateState();
}

void StateView::SetState(bool on) { SetState(on ? 1 : 0); }

void StateView::UpdateState() {
  // With no children collected the index is only stored; AutoReferenceChildren applies it later.
  if (stateChildren.empty()) return;
  for (auto& child : stateChildren) {
    if (child) child->SetActive(false);
  }
  if (currentStateIndex >= 0 && currentStateIndex < static_cast<int>(stateChildren.size())) {
    if (auto& child = stateChildren[static_cast<std::size_t>(currentStateIndex)]) child->SetActive(true);
  }
}

void StateView::AutoReferenceChildren() {
  stateChildren.clear();
  for (engine::Transform* child : transform->children()) {
    stateChildren.emplace_back(child->gameObject);
    child->gameObject->SetActive(false);
  }
  const int count = static_cast<int>(stateChildren.size());
  // With 3 children, 7 becomes 2 and -1 becomes 0. SetState does not clamp, so there 7 hides them
  // all.
  currentStateIndex = count == 0 ? -1 : std::clamp(currentStateIndex, 0, count - 1);
  UpdateState();
}

void StateView::Start() { AutoReferenceChildren(); }

StateView& StateView::FromGameObject(engine::GameObject& /*gameObject*/) {
  throw Utilities::NotImplementedError("StateView: a scene object does not convert to a StateView");
}
