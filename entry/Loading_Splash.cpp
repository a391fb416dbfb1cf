#include "entry/Loading_Splash.h"

#include <string>

#include "frame/DDOL.h"
#include "frame/ViewId.h"
#include "frame/ViewManager.h"
#include "server/DataManager.h"
#include "server/Saver.h"

void Loading_Splash::Initialize(const ViewParams& /*params_*/) {
  DDOL* ddol = DDOL::Instance();
  DataManager* data = ddol != nullptr ? ddol->DataManager.get() : nullptr;
  const std::string token = GameData::Saver::LoadToken();
  if (data != nullptr) {
    data->bearerTokenSaved = token;
    data->CreateGameData();
  }
  const ViewId next = token.empty() ? ViewId::LoginSignUpView : ViewId::EnterGameVideo;
  _endVideoAction = [next] {
    DDOL* services = DDOL::Instance();
    if (services != nullptr && services->ViewManager) services->ViewManager->HideAllAndShow(next);
  };
}

void Loading_Splash::OnStartShowing() {
  if (!splashAnimation) return;
  splashAnimation->Reset();
  engine::Ref<Loading_Splash> self(this);
  splashAnimation->PlayAnimation(false, [self] {
    if (self) self->End_Animation();
  });
}

void Loading_Splash::End_Animation() {
  if (_endVideoAction) _endVideoAction();
}
