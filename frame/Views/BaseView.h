#pragma once
// The base of every screen and pop-up the view manager opens by id. A show
// and a hide routine wait an optional delay, switch the view's object, drive
// its toggle window when it has one, and call the hooks in a fixed order:
// show: Initialize -> (delay) -> activate -> OnStartShowing -> this showing's
// actions -> window opening -> OnEndShowing; hide: OnStartHiding -> (delay)
// -> window closing -> deactivate -> OnEndHiding.
#include <functional>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/window/ToggleWindow.h"
#include "frame/ViewId.h"
#include "frame/ViewParams.h"

namespace Utilities::UI_Manager_System {

class BaseView : public engine::Component {
 public:
  engine::Ref<engine::CanvasGroup> canvasGroup;
  engine::Ref<engine::ToggleWindow> window;
  // Actions to run when the view next starts showing; each showing runs the
  // actions given for it and then forgets them.
  std::vector<std::function<void()>> OnShow;

  virtual ViewId Id() const { return id_; }
  virtual void SetId(ViewId id) { id_ = id; }
  virtual float WalkInTime() const { return 0.0f; }
  virtual float WalkOutTime() const { return WalkInTime(); }
  virtual void Initialize(const ViewParams& params_);
  virtual void LockUI();
  virtual void UnLockUI();
  virtual void OnStartShowing() {}
  virtual void OnEndShowing() { UnLockUI(); }
  virtual void OnStartHiding() { LockUI(); }
  virtual void OnEndHiding() {}
  virtual void OnFoundAChild(engine::GameObject* child, const std::string& childName);

  void Awake() override;

  void Show(bool shouldOrderLast = true, float delay = 0.0f);
  void Hide(float delay = 0.0f);
  void PutToBottom();
  void FindChildRecursive(engine::Transform* parent, const std::string& childName);

 private:
  ViewId id_ = ViewId::None;
};

}  // namespace Utilities::UI_Manager_System
