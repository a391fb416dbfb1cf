/*
 * Runs the opening and closing of a view as routines that continue over several frames. Show and
 * Hide return at once; the routines then wait, switch the object and its window, and call the
 * hooks that derived views override. Input is locked from the start of hiding until the end of the
 * next showing. The rest finds child objects by name and registers them as targets for tutorials.
 */
#include "frame/Views/BaseView.h"

#include <utility>

#include "engine/Log.h"
#include "engine/Routine.h"
#include "frame/DDOL.h"
#include "frame/TutorialTargetRegistration.h"

namespace Utilities::UI_Manager_System {

namespace {

// The parameters are taken by value because the routine outlives the call that starts it. The view
// may be destroyed during any wait, so it is tested after each one.
engine::Routine ShowRoutine(engine::Ref<BaseView> view, bool shouldOrderLast, float delay,
                            std::vector<std::function<void()>> actions) {
  co_await engine::WaitForSeconds{delay};
  if (!view) co_return;
  view->gameObject->SetActive(true);
  view->OnStartShowing();
  for (auto& action : actions) {
    if (action) action();
  }
  // Tested again because a hook or an action may have destroyed the view.
  if (view && view->window) {
    view->window->TurnOn();
    engine::Ref<engine::ToggleWindow> w = view->window;
    // A window that disappears ends the wait; otherwise the routine would never finish.
    co_await engine::WaitUntil{[w] { return !w || w->isOn(); }};
    if (!view) co_return;
  }
  // Moves the view to the end of its siblings only after the window is open.
  if (shouldOrderLast) view->PutToBottom();
  view->OnEndShowing();
}

engine::Routine HideRoutine(engine::Ref<BaseView> view, float delay) {
  co_await engine::WaitForSeconds{delay};
  if (!view) co_return;
  if (view->window) {
    view->window->TurnOff();
    engine::Ref<engine::ToggleWindow> w = view->window;
    co_await engine::WaitWhile{[w] { return w && w->isOn(); }};
    if (!view) co_return;
  }
  // The object stays active until the window has closed, so that the closing can be seen.
  view->gameObject->SetActive(false);
  view->OnEndHiding();
}

}  // namespace

void BaseView::Awake() {
  // A window assigned beforehand is kept.
  if (!window) window = GetComponent<engine::ToggleWindow>();
}

void BaseView::Initialize(const ViewParams& /*params_*/) {}

void BaseView::LockUI() {
  // A hiding view must not take taps, so locking really locks.
  if (canvasGroup) canvasGroup->interactable = false;
  else engine::Log::Warning("LockUI failed, Canvas group is missing", this);
}

void BaseView::UnLockUI() {
  if (canvasGroup) canvasGroup->interactable = true;
  else engine::Log::Warning("UnLockUI failed, Canvas group is missing", this);
}

void BaseView::OnFoundAChild(engine::GameObject* child, const std::string& childName) {
  DDOL* ddol = DDOL::Instance();
  // Without the DDOL instance or its controller the child is silently ignored.
  if (ddol != nullptr && ddol->viewTutorialMappingController) {
    ddol->viewTutorialMappingController->AddMapper(child, childName);
  }
}

void BaseView::Show(bool shouldOrderLast, float delay) {
  // The actions given for this showing run with it, and only with it.
  auto actions = std::move(OnShow);
  // A moved-from vector has no guaranteed content, so it is emptied explicitly.
  OnShow.clear();
  // The view is usually inactive here, so the routine is owned by the view
  // but not stopped by its inactivity, as a component's own routine would be.
  engine::Routines::Run(ShowRoutine(this, shouldOrderLast, delay, std::move(actions)), this);
}

void BaseView::Hide(float delay) {
  // Called before the delay, so by default the view stops taking input at once, even if it closes
  // later.
  OnStartHiding();
  engine::Routines::Run(HideRoutine(this, delay), this);
}

void BaseView::PutToBottom() { transform->SetAsLastSibling(); }

void BaseView::FindChildRecursive(engine::Transform* parent, const std::string& childName) {
  if (parent == nullptr) return;
  // The child list is copied because OnFoundAChild may be overridden and could change the
  // hierarchy during the loop.
  for (engine::Transform* child : std::vector<engine::Transform*>(parent->children())) {
    // Part of the name is enough: "Slot" also finds "Slot_2". The search goes on below a match, so
    // nested matches are reported too, under their full names.
    if (child->gameObject->name.find(childName) != std::string::npos) {
      OnFoundAChild(child->gameObject, child->gameObject->name);
    }
    FindChildRecursive(child, childName);
  }
}

}  // namespace Utilities::UI_Manager_System

// Does the same registration for objects that do not belong to a BaseView, and likewise does
// nothing when the target or the controller is missing.
void RegisterTutorialTarget(engine::GameObject* target, const std::string& name) {
  DDOL* ddol = DDOL::Instance();
  if (target != nullptr && ddol != nullptr && ddol->viewTutorialMappingController)
    ddol->viewTutorialMappingController->AddMapper(target, name);
}
