/*
 * Reads the saved token, hands it to the data manager before the game data is created, and picks
 * the next view from it.
 */
#include "entry/Loading_Splash.h"

#include <string>

#include "frame/Services.h"
#include "frame/ViewId.h"
#include "frame/ViewManager.h"
#include "server/DataManager.h"
#include "server/Saver.h"

void Loading_Splash::Initialize(const ViewParams& /*params_*/) {
  DataManager* data = Data();
  const std::string token = GameData::Saver::LoadToken();
  if (data != nullptr) {
    data->bearerTokenSaved = token;
    data->CreateGameData();
  }
  const ViewId next = token.empty() ? ViewId::LoginSignUpView : ViewId::EnterGameVideo;
  // Chosen here but run later by End_Animation, so Initialize must come first; the view id is
  // captured by value because the local is gone by then.
  _endVideoAction = [next] {
    if (ViewManager* views = Views()) views->HideAllAndShow(next);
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
