#pragma once
// Sign in with Apple, ending in the game server's social login.
//
// The button press locks the Apple button's group; a saved Apple user id
// whose credential is still authorized signs in quietly, anything else
// opens Apple's sheet. The login carries Apple's identity token, which the
// server verifies. An Apple error, or a refused or failed server login,
// unlocks the group again; a successful one leaves the view.
#include <memory>
#include <string>

#include "engine/Object.h"
#include "engine/signin/Apple.h"
#include "engine/ui/Canvas.h"

class ByApple : public engine::Component {
 public:
  static constexpr const char* AppleUserIdKey = "AppleUserId";
  // The provider name the server knows Apple sign-ins by.
  static constexpr const char* ProviderName = "apple";
  // What the sign-in choice says when Apple's sheet did not sign the player in.
  static constexpr const char* MessageCancelled = "Sign in with Apple was cancelled.";
  static constexpr const char* MessageFailed = "Sign in with Apple did not work. Please try again.";
  static constexpr const char* MessageUnsupported = "Sign in with Apple is not available on this device.";

  engine::Ref<engine::CanvasGroup> canvasGroup;  // the Apple button's interaction group

  void Awake() override;
  void Update() override;

  // The Apple button's action.
  void DoAppleSignInChecking();
  void TheFirstTimeLogin();
  void AttemptQuickLogin();
  void Login(const std::string& id, const std::string& identityToken);

  // "" when no id is saved.
  std::string Load_AppleUserIdSaved() const;
  static void StoreAppleUserID(const std::string& appleUserId);
  void Delete_AppleUserIdSaved();

  void LockCanvasGroupInteract();
  void UnlockCanvasGroupInteract();

  // Absent where the platform has no Sign in with Apple.
  engine::signin::apple::AppleAuthManager* authManager() const { return _appleAuthManager.get(); }

 private:
  std::unique_ptr<engine::signin::apple::AppleAuthManager> _appleAuthManager;
};
