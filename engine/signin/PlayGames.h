#pragma once
// Stand-in for Google Play Games sign-in. Authentication asks the sign-in
// chooser (Identity.h); the server-side access request hands out a one-time
// server authorization code for the signed-in player from the identity
// service, which the game server verifies. Callbacks arrive on a later
// frame, on the main thread.
#include <functional>
#include <string>

namespace engine::signin::playgames {

enum class SignInStatus { Success = 0, InternalError = 1, Canceled = 2 };
const char* ToString(SignInStatus status);

class PlayGamesPlatform {
 public:
  static PlayGamesPlatform& Instance();

  static void Activate();
  static bool activated();
  static bool DebugLogEnabled;

  // Whether Play Games is installed on this device (the stand-in's switch).
  static bool IsSupported();
  static void SetSupported(bool supported);

  void Authenticate(std::function<void(SignInStatus)> callback);
  void ManuallyAuthenticate(std::function<void(SignInStatus)> callback);
  bool IsAuthenticated() const { return !userId_.empty(); }
  const std::string& GetUserDisplayName() const { return displayName_; }
  const std::string& GetUserId() const { return userId_; }

  // A fresh server authorization code for the signed-in player; "" when
  // nobody is signed in or none could be had.
  void RequestServerSideAccess(bool forceRefreshToken, std::function<void(const std::string& code)> callback);

  static int authenticateCount();
  static int manualAuthenticateCount();

 private:
  void Ask(std::function<void(SignInStatus)> callback);
  std::string userId_;
  std::string displayName_;
};

namespace detail {
void Reset();
}

}  // namespace engine::signin::playgames
