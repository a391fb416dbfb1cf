#pragma once
// Stand-in for Sign in with Apple: an auth manager that the game pumps once
// per frame, and whose callbacks all arrive from that pump.
//
//   auto manager = std::make_unique<apple::AppleAuthManager>();   // where supported
//   manager->Update();                                            // every frame
//   manager->LoginWithAppleId({}, [](const apple::Credential& c) { ... }, [](const apple::Error& e) { ... });
//
// The device's Apple account lives in this process: a login asks the
// sign-in chooser (Identity.h) and, signed in, gets a fresh identity token
// from the identity service; the user becomes Authorized on the device.
// Tests set credential states and script quick logins; nothing here is kept
// across runs.
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine::signin::apple {

enum class CredentialState { Revoked = 0, Authorized = 1, NotFound = 2, Transferred = 3 };
const char* ToString(CredentialState state);

enum class AuthorizationErrorCode { Unknown = 1000, Canceled = 1001, InvalidResponse = 1002, NotHandled = 1003, Failed = 1004 };

struct Error {
  AuthorizationErrorCode code = AuthorizationErrorCode::Unknown;
  std::string description;
  int GetAuthorizationErrorCode() const { return static_cast<int>(code); }
};

enum class CredentialKind { AppleId, Password };

struct Credential {
  CredentialKind kind = CredentialKind::AppleId;
  std::string user;           // the Apple user identifier (AppleId); the account name (Password)
  std::string identityToken;  // AppleId only: Apple's signed proof of the sign-in, for the game server
};

enum class LoginOptions { None = 0, IncludeEmail = 1, IncludeFullName = 2 };

struct LoginArgs {
  LoginOptions options = LoginOptions::None;
  std::string nonce;
  std::string state;
};

struct QuickLoginArgs {
  std::string nonce;
  std::string state;
};

// A scripted answer to a quick login.
struct QuickLoginOutcome {
  enum class Kind { AppleId, Password, Error } kind = Kind::AppleId;
  std::string user;  // AppleId with an empty user: a credential without identifier
  AuthorizationErrorCode error = AuthorizationErrorCode::Failed;
};

class AppleAuthManager {
 public:
  using OnCredential = std::function<void(const Credential&)>;
  using OnError = std::function<void(const Error&)>;

  AppleAuthManager();
  ~AppleAuthManager();
  AppleAuthManager(const AppleAuthManager&) = delete;
  AppleAuthManager& operator=(const AppleAuthManager&) = delete;

  static bool IsCurrentPlatformSupported();

  // Runs the callbacks that have arrived since the last pump.
  void Update();

  void GetCredentialState(const std::string& userId, std::function<void(CredentialState)> success, OnError error);
  // The Apple sheet: the chooser answers it.
  void LoginWithAppleId(const LoginArgs& args, OnCredential success, OnError error);
  // The silent login with the device's remembered account: a scripted
  // outcome first; else the last Authorized account, else an error.
  void QuickLogin(const QuickLoginArgs& args, OnCredential success, OnError error);

  // ---- the stand-in's device, for tests and local play
  static void SetSupported(bool supported);
  // The state a user id reads as; nullopt makes the lookup fail with an
  // error. Ids never set read NotFound.
  static void SetCredentialState(const std::string& userId, std::optional<CredentialState> state);
  static void ScriptQuickLogin(QuickLoginOutcome outcome);
  // How many logins and quick logins were started.
  static int loginCount();
  static int quickLoginCount();

  // Where callbacks wait for the pump.
  struct Inbox;

 private:
  std::shared_ptr<Inbox> inbox_;
};

namespace detail {
void Reset();
}

}  // namespace engine::signin::apple
