#include "entry/EnterGameVideoView.h"

#include <string>

#include "engine/Log.h"
#include "engine/MessageBus.h"
#include "engine/ui/RectTransform.h"
#include "restaurant/RestaurantSceneMaster.h"
#include "frame/Events.h"
#include "frame/Scenes/LoadSceneUtil.h"
#include "frame/Services.h"
#include "frame/ViewId.h"
#include "frame/ViewManager.h"
#include "server/APICaller.h"
#include "server/DataManager.h"
#include "tutorial/StaffBearDialogController.h"

void EnterGameVideoView::Initialize(const ViewParams& /*params_*/) {
  const int run = ++run_;
  waitingForServer_ = false;
  currentLoadingStep = 0;
  if (DataManager* data = Data()) data->LockShowingNotifications();
  APICaller* api = Api();
  if (api == nullptr) return;
  engine::Ref<EnterGameVideoView> self(this);
  api->GetProfile_All(
      [self, run] {
        if (self) self->OnProfileLoaded(run);
      },
      APICaller::OnError([self, run](int code, const std::string&) {
        if (self) self->OnStepFailed(run, code);
      }));
}

void EnterGameVideoView::OnProfileLoaded(int run) {
  if (run != run_) return;
  currentLoadingStep = 1;
  engine::Ref<EnterGameVideoView> self(this);
  if (APICaller* api = Api()) {
    api->GetConfigs(
        [self, run] {
          if (self) self->OnConfigsLoaded(run);
        },
        [self, run](int code, const std::string&) {
          if (self) self->OnStepFailed(run, code);
        });
  }
  // The island list comes beside the configuration; the steps do not wait for it.
  if (DataManager* data = Data()) data->LoadIslandData();
}

void EnterGameVideoView::OnConfigsLoaded(int run) {
  if (run != run_) return;
  currentLoadingStep = 2;
  engine::Ref<EnterGameVideoView> self(this);
  Utilities::LoadSceneUtil::LoadSceneV2(SceneName::Restaurant, [self, run] {
    if (self) self->OnRestaurantLoaded(run);
  });
}

void EnterGameVideoView::OnRestaurantLoaded(int run) {
  if (run != run_) return;
  currentLoadingStep = 3;
  if (DataManager* data = Data()) {
    data->FireStore_StartListen();
    data->UnlockShowingNotifications_HasDelay();
  }
}

void EnterGameVideoView::OnStepFailed(int run, int code) {
  if (run != run_) return;
  // A server that never answered is no reason to sign in again: the saved
  // sign-in stays, the no-internet view waits for the server, and its
  // "InternetIsBack" starts the steps again. (A 401 never reaches here: the
  // unauthenticated view returns the player to sign-in.)
  if (code == APICaller::CODE_NO_ANSWER) {
    engine::Log::Info("Entry loading: the game server did not answer; waiting for it");
    waitingForServer_ = true;
    ViewManager* views = Views();
    BaseView* noInternet = views != nullptr ? views->GetView(ViewId::NotificationView_NoInternet) : nullptr;
    if (views != nullptr && !(noInternet != nullptr && noInternet->gameObject->activeSelf())) {
      views->Show(ViewId::NotificationView_NoInternet, {}, 0, false, nullptr, false);
    }
    return;
  }
  BackToSignIn(run);
}

void EnterGameVideoView::BackToSignIn(int run) {
  if (run != run_) return;
  if (ViewManager* views = Views()) views->HideAllAndShow(ViewId::LoginSignUpView);
}

void EnterGameVideoView::OnEnable() {
  if (listening_) return;
  engine::Messenger::AddListener(LiteralEvent::InternetIsBack, this, &EnterGameVideoView::OnInternetIsBack);
  listening_ = true;
}

void EnterGameVideoView::OnDisable() {
  if (!listening_) return;
  engine::Messenger::RemoveListener(LiteralEvent::InternetIsBack, this, &EnterGameVideoView::OnInternetIsBack);
  listening_ = false;
}

void EnterGameVideoView::OnInternetIsBack() {
  // Back for another screen's request (the HUD's checks while this view
  // hides after the steps): the steps are not run again, which would load
  // the restaurant again under the player.
  if (!waitingForServer_) return;
  Initialize({});
}

void EnterGameVideoView::OnStartShowing() {
  StopCoroutine(_flipCo);
  StopCoroutine(_salmonAnimCo);
  _flipCo = StartCoroutine(FlipBear());
  _salmonAnimCo = StartCoroutine(ShowIcons());
}

void EnterGameVideoView::OnEndHiding() {
  if (StaffBearDialogController* hints = StaffBearDialogController::Instance()) hints->Run();
}

engine::Routine EnterGameVideoView::FlipBear() {
  while (true) {
    if (bearImageTransform) bearImageTransform->SetLocalScale({bearIsFlipped ? 1.0f : -1.0f, 1, 1});
    bearIsFlipped = !bearIsFlipped;
    co_await engine::WaitForSeconds{flipBearInterval};
  }
}

engine::Routine EnterGameVideoView::ShowIcons() {
  // Icons shown for a step: the step's share of the row, cut down to whole icons.
  auto target = [this](float step) {
    return static_cast<int>(step / MAX_LOADING_STEP * static_cast<float>(salmonImages.size()));
  };
  const int count = static_cast<int>(salmonImages.size());
  float lastStep = 0;
  int shown = target(currentLoadingStep);
  for (auto& icon : salmonImages) {
    if (icon) icon->SalmonImageActive_False();
  }
  while (shown < count) {
    if (currentLoadingStep == lastStep) {
      co_await engine::WaitForSeconds{0.2f};
      continue;
    }
    lastStep = currentLoadingStep;
    const int from = shown;
    shown = target(lastStep);
    for (int i = from; i < shown; ++i) {
      engine::Ref<SalmonItemForLoading> icon = salmonImages[static_cast<std::size_t>(i)];
      if (icon) co_await icon->ScaleSalmon();
    }
  }
  RestaurantSceneMaster::Load();
  if (ViewManager* views = Views()) views->Hide(this, RestaurantSceneMaster::DELAY_TO_START_RESTAURANT);
}
