#pragma once
// The splash (view 10006) that follows start-up. It forgets any previous
// player data and, when its animation ends, goes on to sign-in (no saved
// token) or to the entry loading (a saved token).
#include <functional>

#include "engine/Object.h"
#include "frame/Animation/AutoAnimationUIOnceWithAction.h"
#include "frame/Views/BaseView.h"

class Loading_Splash : public Utilities::UI_Manager_System::BaseView {
 public:
  engine::Ref<Utilities::AutoAnimationUIOnceWithAction> splashAnimation;  // plays once per showing

  void Initialize(const ViewParams& params_) override;
  void OnStartShowing() override;
  // Run by the splash animation when it ends.
  void End_Animation();

 private:
  std::function<void()> _endVideoAction;
};
