#include "signin/SettingsAccountExit.h"

#include "engine/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "frame/DDOL.h"
#include "frame/Scenes/LoadSceneUtil.h"
#include "frame/ViewManager.h"
#include "server/DataManager.h"
#include "server/Saver.h"

void AccountExitWindow::Awake() {
  if (engine::Button* confirm = ConfirmButton()) confirm->onClick.AddListener(this, [this] { Confirm(); });
  if (buttonClose) buttonClose->onClick.AddListener(this, [this] { Close(); });
}

void AccountExitWindow::Open() {
  if (warningText) warningText->SetText(std::string());
  TurnOn();
}

void AccountExitWindow::Close() {
  TurnOff();
}

void AccountExitWindow::Confirm() {
  DDOL* ddol = DDOL::Instance();
  if (ddol == nullptr || !ddol->ApiCaller) {
    OnFailed(std::string());
    return;
  }
  if (warningText) warningText->SetText(std::string());
  engine::Ref<AccountExitWindow> self(this);
  Send(
      *ddol->ApiCaller, [] { ReturnToSignIn(); },
      [self](int, const std::string& message) {
        if (self) self->OnFailed(message);
      });
}

void AccountExitWindow::OnFailed(const std::string& message) {
  if (!warningText) return;
  const std::string failure = FailureText();
  warningText->SetText(message.empty() ? failure : failure + " " + message);
}

void AccountExitWindow::ReturnToSignIn() {
  auto atSignIn = [] {
    DDOL* ddol = DDOL::Instance();
    if (ddol != nullptr && ddol->ViewManager) ddol->ViewManager->HideAllAndShow(ViewId::LoginSignUpView);
    if (ddol != nullptr && ddol->DataManager) {
      ddol->DataManager->CreateGameData();
      // The next request must not carry the token of the player who left.
      ddol->DataManager->bearerTokenSaved.clear();
    }
    GameData::Saver::DeleteAllLoginTokens();
    GameData::Saver::DeleteAll();
    engine::PlayerPrefs::Save();
  };
  if (!SceneChecker::Exist(SceneName::LoginRegister)) {
    // The load would never end, and the server has already let the player go.
    engine::Log::Warning("The sign-in scene is not in the build; returning to sign-in here");
    atSignIn();
    return;
  }
  Utilities::LoadSceneUtil::LoadSceneV2(SceneName::LoginRegister, atSignIn);
}
