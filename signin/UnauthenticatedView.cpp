#include "signin/UnauthenticatedView.h"

#include "engine/MessageBus.h"
#include "engine/Routine.h"
#include "frame/DDOL.h"
#include "frame/StartUp.h"  // the service object's routine host
#include "frame/Utilities/DelayUtils.h"
#include "signin/ReturnToSignIn.h"

void UnauthenticatedView::OnStartShowing() {
  BaseView::OnStartShowing();
  engine::Messenger::Broadcast(ShownMessage);
  if (returning_) return;
  returning_ = true;

  engine::Ref<UnauthenticatedView> self(this);
  auto load = [self] {
    SignIn::ReturnToSignIn(false, [self] {
      if (self) self->returning_ = false;
    });
  };
  // The wait runs on the service object's routine host, so it outlives this
  // view's showing and the scene it was shown in.
  DDOL* ddol = DDOL::Instance();
  engine::Object* host = this;
  if (ddol != nullptr && ddol->coroutineRunner) host = ddol->coroutineRunner.get();
  engine::Routines::Run(Utilities::DelayUtils::CO_DelayAction(DELAY_BACK_TO_LOGIN_SIGNUP, load), host);
}
