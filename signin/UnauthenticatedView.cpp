#include "signin/UnauthenticatedView.h"

#include <string>
#include <utility>

#include "engine/MessageBus.h"
#include "engine/Routine.h"
#include "frame/DDOL.h"
#include "frame/Services.h"
#include "frame/StartUp.h"  // the service object's routine host
#include "frame/ViewManager.h"
#include "frame/Utilities/DelayUtils.h"
#include "server/DataManager.h"
#include "signin/ReturnToSignIn.h"

void UnauthenticatedView::OnStartShowing() {
  BaseView::OnStartShowing();
  engine::Messenger::Broadcast(ShownMessage);
  if (returning_) return;
  returning_ = true;

  engine::Ref<UnauthenticatedView> self(this);
  // The token the server turned down. If the player holds another one when
  // the notice ends, they were sent back another way (a logout) and may
  // have signed in again since: that session stays.
  DataManager* data = Data();
  std::string rejected = data != nullptr ? data->bearerTokenSaved : std::string();
  auto load = [self, rejected = std::move(rejected)] {
    DataManager* now = Data();
    if (now != nullptr && now->bearerTokenSaved != rejected) {
      if (self) {
        self->returning_ = false;
        if (ViewManager* views = Views()) views->Hide(ViewId::UnauthenticatedView);
      }
      return;
    }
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
