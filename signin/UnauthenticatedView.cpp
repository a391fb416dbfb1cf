#include "signin/UnauthenticatedView.h"

#include "engine/Log.h"
#include "engine/MessageBus.h"
#include "engine/Routine.h"
#include "frame/DDOL.h"
#include "frame/Scenes/LoadSceneUtil.h"
#include "frame/StartUp.h"
#include "frame/Utilities/DelayUtils.h"
#include "frame/ViewManager.h"
#include "server/DataManager.h"
#include "server/Saver.h"

namespace {

// Signed out for good: no tokens left on the device, no player data, and
// the sign-in choice on screen.
void BackAtSignIn() {
  GameData::Saver::DeleteAllLoginTokens();
  DDOL* ddol = DDOL::Instance();
  if (ddol == nullptr) return;
  if (ddol->DataManager) {
    ddol->DataManager->CreateGameData();
    ddol->DataManager->bearerTokenSaved.clear();  // the revoked token is not sent again
  }
  if (ddol->ViewManager) ddol->ViewManager->HideAllAndShow(ViewId::LoginSignUpView);
}

}  // namespace

void UnauthenticatedView::OnStartShowing() {
  BaseView::OnStartShowing();
  engine::Messenger::Broadcast(ShownMessage);
  if (returning_) return;
  returning_ = true;

  engine::Ref<UnauthenticatedView> self(this);
  auto load = [self] {
    auto done = [self] {
      if (self) self->returning_ = false;
      BackAtSignIn();
    };
    if (!SceneChecker::Exist(SceneName::LoginRegister)) {
      // Without the scene the load would never end; the player still gets back.
      engine::Log::Warning("The sign-in scene is not in the build; showing the sign-in view here");
      done();
      return;
    }
    Utilities::LoadSceneUtil::LoadSceneV2(SceneName::LoginRegister, done);
  };
  // The wait runs on the service object's routine host, so it outlives this
  // view's showing and the scene it was shown in.
  DDOL* ddol = DDOL::Instance();
  engine::Object* host = this;
  if (ddol != nullptr && ddol->coroutineRunner) host = ddol->coroutineRunner.get();
  engine::Routines::Run(Utilities::DelayUtils::CO_DelayAction(DELAY_BACK_TO_LOGIN_SIGNUP, load), host);
}
