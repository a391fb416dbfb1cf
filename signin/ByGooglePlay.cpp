/*
 * Signs the player in through Play Games and passes the result to the server's social login. The
 * button first tries an automatic authentication; if that fails, a manual one follows, and only
 * the manual one's failure is told to the player. Either success leads to the same step, which
 * stores the player id, asks for a server authorization code and sends both to the server. The
 * last code and the last failure text stay on the component.
 */
#include "signin/ByGooglePlay.h"

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/platform/Toast.h"
#include "engine/storage/KeyValueStore.h"
#include "entry/FlowController.h"
#include "frame/Services.h"
#include "server/APICaller.h"
#include "signin/LoginSignUpView.h"

namespace playgames = engine::signin::playgames;
using playgames::PlayGamesPlatform;
using playgames::SignInStatus;

void ByGooglePlay::Awake() {
  PlayGamesPlatform::Activate();
  PlayGamesPlatform::DebugLogEnabled = true;
}

void ByGooglePlay::SignIn() {
  PlayGamesPlatform::DebugLogEnabled = true;
  if (!PlayGamesPlatform::IsSupported()) {
    ShowAndroidToastMessage(NoPlayGamesMessage);
    engine::Log::Info("No Play Games Detected");
    return;
  }
  engine::Log::Info("Play Games Detected");
  engine::Ref<ByGooglePlay> self(this);
  // The status may arrive after this component is gone, so the callback tests its Ref first.
  PlayGamesPlatform::Instance().Authenticate([self](SignInStatus status) {
    if (self) self->OnAuthenticated(status);
  });
}

void ByGooglePlay::OnAuthenticated(SignInStatus status) {
  if (status == SignInStatus::Success) {
    engine::Log::Info("Login with Google Play games successful.");
    SignInAsPlayer();
    return;
  }
  // Set before the manual attempt and not cleared when that succeeds, so a filled Error doesn't
  // mean that the whole sign-in failed.
  Error = NoAuthorizationCode;
  engine::Ref<ByGooglePlay> self(this);
  PlayGamesPlatform::Instance().ManuallyAuthenticate([self](SignInStatus manual) {
    if (self) self->ProcessAuthentication(manual);
  });
  // This speaks of the automatic attempt; the manual one has only been started and reports its end
  // in ProcessAuthentication.
  engine::Log::Info("Login Unsuccessful");
}

void ByGooglePlay::ProcessAuthentication(SignInStatus status) {
  if (status == SignInStatus::Success) {
    SignInAsPlayer();
    return;
  }
  engine::Log::Info(fmt::format("Play Games sign-in ended with status {0}", playgames::ToString(status)));
  // This is the end of the chain: no further attempt follows, so the player must be told here.
  // Canceled gets its own text, and the other statuses share the failure text.
  LoginSignUpView::TellPlayer(this, status == SignInStatus::Canceled ? MessageCancelled : MessageFailed);
}

void ByGooglePlay::SignInAsPlayer() {
  PlayGamesPlatform& platform = PlayGamesPlatform::Instance();
  const std::string name = platform.GetUserDisplayName();  // read as the sign-in does; not shown
  (void)name;
  const std::string id = platform.GetUserId();
  StoreGooglePlayUserID(id);
  // The server takes the sign-in only with the code, so it is asked for first.
  engine::Ref<ByGooglePlay> self(this);
  // The id is captured by value because this function has returned by the time the code arrives.
  platform.RequestServerSideAccess(true, [self, id](const std::string& code) {
    if (!self) return;
    self->Token = code;
    // An empty code is how a failed request shows up. The login is dropped, as the server would
    // have nothing to verify.
    if (code.empty()) {
      self->Error = NoAuthorizationCode;
      engine::Log::Warning(NoAuthorizationCode);
      LoginSignUpView::TellPlayer(self.get(), MessageFailed);
      return;
    }
    ReceivedFGoogleID_CallLoginApi(id, code, self.get());
  });
}

void ByGooglePlay::StoreGooglePlayUserID(const std::string& id) {
  engine::PlayerPrefs::SetString(GooglePlayIdKey, id);
  engine::PlayerPrefs::Save();
}

void ByGooglePlay::ReceivedFGoogleID_CallLoginApi(const std::string& id, const std::string& serverAuthCode,
                                                  const engine::Component* on) {
  // This function is static, so the caller's component is held in a Ref and tested again when the
  // answer comes. With the default null the login still runs, but a refusal shows no message.
  engine::Ref<const engine::Component> where(on);
  if (APICaller* api = Api()) {
    api->LoginBySocialAccount(id, ProviderName, serverAuthCode, FlowController::StartGame,
                              [where](int, const std::string& message) {
                                if (where) LoginSignUpView::TellPlayer(where.get(), message);
                              });
  }
}

void ByGooglePlay::ShowAndroidToastMessage(const std::string& message) { engine::Toast::Show(message); }
