#pragma once
// The entry loading (view 10000): after sign-in or a saved token it fetches
// the player's profile, then the configuration (and the island list beside
// it), opens the restaurant and starts the document-store listener. A row
// of icons pops in one by one as the steps complete; when the row is full
// the restaurant starts and the view hides over it. A step the server never
// answered shows the no-internet view, whose "InternetIsBack" starts the
// steps again; a step the server refused returns to sign-in.
#include <functional>
#include <vector>

#include "engine/Object.h"
#include "engine/Routine.h"
#include "entry/SalmonItemForLoading.h"
#include "frame/Views/BaseView.h"

namespace engine {
class RectTransform;
}

class EnterGameVideoView : public Utilities::UI_Manager_System::BaseView {
 public:
  float distance = 0;
  float speed = 0;
  engine::Ref<engine::RectTransform> imageTransform;
  engine::Ref<engine::RectTransform> bearImageTransform;  // the bear picture that flips
  float flipBearInterval = 1.0f;
  bool bearIsFlipped = false;
  std::vector<engine::Ref<SalmonItemForLoading>> salmonImages;  // the row, in display order
  std::function<void()> _endVideoAction;
  engine::RoutineHandle _flipCo;
  engine::RoutineHandle _salmonAnimCo;
  float currentLoadingStep = 0;  // 0 to MAX_LOADING_STEP: the entry step reached
  static constexpr float MAX_LOADING_STEP = 3.0f;

  // Starts (or, on "InternetIsBack", starts again) from the profile request.
  void Initialize(const ViewParams& params_) override;
  void OnStartShowing() override;
  void OnEndHiding() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnProfileLoaded(int run);
  void OnConfigsLoaded(int run);
  void OnRestaurantLoaded(int run);
  // A failed step: without an answer from the server, the no-internet view
  // until it answers; a refusal, back to sign-in.
  void OnStepFailed(int run, int code);
  void BackToSignIn(int run);
  void OnInternetIsBack();

  engine::Routine FlipBear();
  engine::Routine ShowIcons();

  // Which run of Initialize an answer belongs to: an answer of a run that
  // was started again must not move the steps of the new one.
  int run_ = 0;
  // A step found no server and the steps wait for "InternetIsBack": only
  // then does it start them again (the no-internet view also shows, and
  // says the server is back, for a request of another screen).
  bool waitingForServer_ = false;
  bool listening_ = false;
};
