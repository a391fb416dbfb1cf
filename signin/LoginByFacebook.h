#pragma once
// Facebook sign-in, ending in the game server's social login with the
// Facebook access token, which the server verifies.
//
// A stored id and token are tried first (a graph read of the stored id);
// when that fails, or nothing is stored, the SDK's log-in runs. The token
// goes to the graph in an Authorization header, never in a path, and every
// iOS log-in gets a fresh random nonce.
#include <string>
#include <tuple>
#include <vector>

#include "engine/JsonRecord.h"
#include "engine/signin/Facebook.h"
#include "frame/Singleton.h"

// The graph answer's id.
struct FbRawResult {
  std::string id;
  static auto Fields() { return std::tuple{engine::json::Field("id", &FbRawResult::id)}; }
};

class LoginByFacebook : public Singleton<LoginByFacebook> {
 public:
  using LoginResult = engine::signin::facebook::LoginResult;
  using GraphResult = engine::signin::facebook::GraphResult;

  static constexpr const char* RequestFields = "/me?fields=id";
  static constexpr const char* Id = "id";
  static constexpr const char* ProviderName = "facebook";
  // What the sign-in choice says when Facebook did not sign the player in.
  static constexpr const char* MessageCancelled = "Facebook sign-in was cancelled.";
  static constexpr const char* MessageFailed = "Facebook sign-in did not work. Please try again.";
  // Characters of a log-in nonce (hexadecimal, 128 random bits).
  static constexpr std::size_t NonceLength = 32;

  std::vector<std::string> _perms{"public_profile"};

  // The Facebook button's action.
  void SignIn();
  void CallFbLogin();
  void AuthCallback(const LoginResult& result);
  void PromptUserForReLogin();
  void HandleFacebookLogin(const LoginResult& result);

  static void InitCallback();
  // The SDK hides or shows the game around its own screens.
  static void OnHideUnity(bool isGameShown);
  static void ReceivedFacebookID_CallLoginApi(const std::string& id, const std::string& accessToken);

  // A fresh nonce from the system's secure random source.
  static std::string NewNonce();

 protected:
  void OnAwake() override;

 private:
  void OnStoredTokenAnswer(const GraphResult& result, const std::string& token);
  void OnMeAnswer(const GraphResult& result);
};
