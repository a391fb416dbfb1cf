/*
 * Runs the Apple sign-in as a chain of callbacks that ends in the server's social login. A press
 * locks the button group, then a saved user id leads to a credential check and a quick login,
 * while a missing id or a failed step falls back to the full sign-in. Both sign-ins meet in one
 * login call, which carries the user id and the identity token. The manager exists only on
 * supported platforms and must be pumped each frame, or no callback arrives.
 */
#include "signin/ByApple.h"

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "entry/FlowController.h"
#include "frame/Services.h"
#include "server/APICaller.h"
#include "signin/LoginSignUpView.h"

namespace apple = engine::signin::apple;

void ByApple::Awake() {
  // On an unsupported platform the pointer stays null, and the other methods use that null as
  // their test for support.
  if (apple::AppleAuthManager::IsCurrentPlatformSupported()) {
    _appleAuthManager = std::make_unique<apple::AppleAuthManager>();
  }
}

void ByApple::Update() {
  // Apple's callbacks arrive from this pump, on the main thread.
  if (_appleAuthManager) _appleAuthManager->Update();
}

void ByApple::DoAppleSignInChecking() {
  // Locked before any work starts, so a second press can't open a second sign-in; each path that
  // ends without a login has to unlock it.
  LockCanvasGroupInteract();
  if (!_appleAuthManager) {
    engine::Log::Warning("Sign in with Apple is not supported on this device");
    UnlockCanvasGroupInteract();
    LoginSignUpView::TellPlayer(this, MessageUnsupported);
    return;
  }
  const std::string saved = Load_AppleUserIdSaved();
  if (saved.empty()) {
    TheFirstTimeLogin();
    return;
  }
  // The answer comes in a later frame, when this component may be gone, so the callbacks hold a
  // Ref and test it before they touch anything.
  engine::Ref<ByApple> self(this);
  _appleAuthManager->GetCredentialState(
      saved,
      [self](apple::CredentialState state) {
        if (!self) return;
        switch (state) {
          case apple::CredentialState::Authorized:
            self->AttemptQuickLogin();
            return;
          case apple::CredentialState::Revoked:
          case apple::CredentialState::NotFound:
          // A transferred account belongs to another team now: sign in afresh.
          case apple::CredentialState::Transferred:
            // These three states share one outcome: the saved id no longer leads to a quiet login.
            // It isn't deleted here; a successful full sign-in overwrites it.
            self->TheFirstTimeLogin();
            return;
        }
      },
      [self](const apple::Error&) {
        // A failed check is treated like a missing credential, so the player gets the full sign-in
        // and no error message.
        if (self) self->TheFirstTimeLogin();
      });
}

void ByApple::TheFirstTimeLogin() {
  if (!_appleAuthManager) return;
  engine::Ref<ByApple> self(this);
  _appleAuthManager->LoginWithAppleId(
      apple::LoginArgs{apple::LoginOptions::None, {}, {}},
      [self](const apple::Credential& credential) {
        if (!self) return;
        // The library can also deliver other credential kinds, such as a stored password, and the
        // server login here needs an Apple user id with its token.
        if (credential.kind != apple::CredentialKind::AppleId) {
          // Nothing to sign in with; the button is usable again.
          self->UnlockCanvasGroupInteract();
          LoginSignUpView::TellPlayer(self.get(), MessageFailed);
          return;
        }
        // Saved before the server answers, so even after a refused login the next press starts
        // with the credential check and not with the full sign-in.
        StoreAppleUserID(credential.user);
        self->Login(credential.user, credential.identityToken);
      },
      [self](const apple::Error& error) {
        engine::Log::Info(fmt::format("TheFirstTimeLogin() by Apple error: authorizationErrorCode: {0}",
                                      error.GetAuthorizationErrorCode()));
        if (!self) return;
        self->UnlockCanvasGroupInteract();
        // A cancel is the player's own choice and gets its own wording; other error codes share
        // the general failure text.
        LoginSignUpView::TellPlayer(self.get(), error.code == apple::AuthorizationErrorCode::Canceled
                                                    ? MessageCancelled
                                                    : MessageFailed);
      });
}

void ByApple::AttemptQuickLogin() {
  if (!_appleAuthManager) return;
  engine::Ref<ByApple> self(this);
  _appleAuthManager->QuickLogin(
      apple::QuickLoginArgs{},
      [self](const apple::Credential& credential) {
        if (!self) return;
        // The user id is tested as well as the kind, because an empty id would reach the server as
        // a login for nobody.
        if (credential.kind == apple::CredentialKind::AppleId && !credential.user.empty()) {
          self->Login(credential.user, credential.identityToken);
        } else {
          self->TheFirstTimeLogin();
        }
      },
      [self](const apple::Error& error) {
        if (!self) return;
        // The group stays locked here, since the full sign-in takes over and unlocks it if that
        // fails too.
        self->TheFirstTimeLogin();
        engine::Log::Info(fmt::format("AttemptQuickLogin() Failed | code: {0} | error: {1}",
                                      error.GetAuthorizationErrorCode(), error.description));
      });
}

void ByApple::Login(const std::string& id, const std::string& identityToken) {
  APICaller* api = Api();
  if (api == nullptr) {
    UnlockCanvasGroupInteract();
    return;
  }
  engine::Ref<ByApple> self(this);
  // Success goes straight to StartGame without an unlock; only the error callback gives the button
  // back.
  api->LoginBySocialAccount(id, ProviderName, identityToken, FlowController::StartGame,
                            [self](int, const std::string& message) {
                              // Refused or failed: the player reads why and may try again.
                              if (!self) return;
                              self->UnlockCanvasGroupInteract();
                              LoginSignUpView::TellPlayer(self.get(), message);
                            });
}

std::string ByApple::Load_AppleUserIdSaved() const { return engine::PlayerPrefs::GetString(AppleUserIdKey, ""); }

void ByApple::StoreAppleUserID(const std::string& appleUserId) {
  engine::PlayerPrefs::SetString(AppleUserIdKey, appleUserId);
  // Written out at once, so the id doesn't depend on a later save or an orderly exit.
  engine::PlayerPrefs::Save();
}

void ByApple::Delete_AppleUserIdSaved() {
  if (engine::PlayerPrefs::HasKey(AppleUserIdKey)) engine::PlayerPrefs::DeleteKey(AppleUserIdKey);
}

void ByApple::LockCanvasGroupInteract() {
  if (canvasGroup) canvasGroup->interactable = false;
}

void ByApple::UnlockCanvasGroupInteract() {
  if (canvasGroup) canvasGroup->interactable = true;
}
