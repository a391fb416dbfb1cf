/*
 * Runs two independent tracks, the server request and the typed dialog, and joins them in
 * ShowReward. Initialize clears the state of the last visit and sends the request; OnStartShowing
 * starts the dialog after a short delay. Whichever of the two ends second brings up the reward
 * window, and Close leads through OnEndHiding to the event the bird waits for.
 */
#include "visitors/PostBirdView.h"

#include <string>

#include "engine/Timers.h"
#include "engine/platform/Toast.h"
#include "frame/Events.h"
#include "frame/Services.h"
#include "frame/ViewManager.h"
#include "frame/Widgets/RewardWindow.h"
#include "server/APICaller.h"
#include "tutorial/DialogView.h"

namespace GameView {

void PostBirdView::Awake() {
  BaseView::Awake();
  if (windowReward) {
    windowReward->OnTurnOffAfterClaimReward = [self = engine::Ref<PostBirdView>(this)] {
      if (self) self->Close();
    };
  }
}

void PostBirdView::Initialize(const ViewParams& params_) {
  BaseView::Initialize(params_);
  visitId_ = GetViewParam<std::int64_t>(params_, kVisitParam).value_or(0);
  // The flags must be cleared before ApiCall below, which returns at once while requesting_ or
  // answered_ is still set from an earlier showing.
  rewards.clear();
  requesting_ = false;
  answered_ = false;
  dialogEnded_ = false;
  closing_ = false;
  if (dialogView) {
    engine::Ref<Intro::DialogView> box = dialogView;
    dialogView->Init(nullptr, nullptr, [box] {
      if (box) box->ShowNextPage();
    });
    dialogView->onEnd = [self = engine::Ref<PostBirdView>(this)] {
      if (self) self->ShowReward();
    };
  }
  ApiCall();
}

void PostBirdView::ApiCall() {
  APICaller* api = Api();
  if (api == nullptr || requesting_ || answered_) return;
  requesting_ = true;
  engine::Ref<PostBirdView> self(this);
  api->ServeGully(
      [self](std::vector<RewardItemData> parcel) {
        if (!self) return;
        self->requesting_ = false;
        self->answered_ = true;
        self->rewards = std::move(parcel);
        // While the dialog is still being read the parcel just waits in rewards; the dialog's
        // onEnd shows it.
        if (self->dialogEnded_) self->ShowReward();
      },
      [self](int, const std::string& message) {
        engine::Toast::Show(message.empty() ? std::string(kParcelFailed) : message);
        if (!self) return;
        self->requesting_ = false;
        self->answered_ = true;
        self->Close();
      },
      visitId_);
}

void PostBirdView::OnStartShowing() {
  if (windowReward) windowReward->SetOnInstantly(false);
  if (dialogView && dialogView->textComponent) dialogView->textComponent->SetText("");
  Invoke("InitUIs", [this] { ShowDialog(); }, DELAY_INIT_UIS);
}

void PostBirdView::ShowDialog() {
  if (!dialogView || closing_) return;
  dialogView->Show();
  dialogView->UpdateAvailableSize();
  dialogView->SetText(TEXT_THANKS);
  dialogView->ShowNextPage();
}

// Called at the dialog's end and, if that came before the answer, once more from the answer; the
// second pass finds answered_ set and goes on.
void PostBirdView::ShowReward() {
  dialogEnded_ = true;
  if (dialogView) dialogView->Hide();
  // Still on its way: the answer shows the parcel when it comes.
  if (!answered_) return;
  if (rewards.empty()) {
    engine::Toast::Show(kNoParcel);
    Close();
    return;
  }
  if (windowReward) windowReward->ShowRewards(rewards);
  else Close();
}

// A claimed reward, an empty parcel and a failed request all end here. closing_ makes a repeated
// call do nothing and stops a ShowDialog still waiting out its delay.
void PostBirdView::Close() {
  if (closing_) return;
  closing_ = true;
  if (dialogView) dialogView->Hide();
  if (ViewManager* views = Views()) views->Hide(ViewId::PostBirdView);
}

void PostBirdView::OnEndHiding() {
  BaseView::OnEndHiding();
  engine::Messenger::Broadcast(UIEvent::ClosingPostBirdView, false);
}

}  // namespace GameView
