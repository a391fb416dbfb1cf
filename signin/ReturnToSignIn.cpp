#include "signin/ReturnToSignIn.h"

#include <utility>

#include "engine/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "frame/Scenes/LoadSceneUtil.h"
#include "frame/Services.h"
#include "frame/StartUp.h"
#include "frame/ViewManager.h"
#include "server/DataManager.h"
#include "server/Saver.h"

namespace SignIn {

void ReturnToSignIn(bool wipeStoredState, std::function<void()> done) {
  auto atSignIn = [wipeStoredState, done = std::move(done)] {
    GameData::Saver::DeleteAllLoginTokens();
    if (wipeStoredState) {
      GameData::Saver::DeleteAllButVolumes();
      engine::PlayerPrefs::Save();
    }
    if (DataManager* data = Data()) {
      data->CreateGameData();
      // The next request must not carry the token of the player who left.
      data->bearerTokenSaved.clear();
    }
    // Last, so the sign-in choice finds nothing of the player who left.
    if (ViewManager* views = Views()) views->HideAllAndShow(ViewId::LoginSignUpView);
    if (done) done();
  };
  if (!SceneChecker::Exist(SceneName::LoginRegister)) {
    // Without the scene the load would never end; the player still gets back.
    engine::Log::Warning("The sign-in scene is not in the build; showing the sign-in view here");
    atSignIn();
    return;
  }
  Utilities::LoadSceneUtil::LoadSceneV2(SceneName::LoginRegister, std::move(atSignIn));
}

}  // namespace SignIn
