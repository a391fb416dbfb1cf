#pragma once
// Stand-in for the Facebook SDK: initialisation, log-in, the current access
// token, graph reads and log-out. A log-in asks the sign-in chooser
// (Identity.h) and, signed in, holds an access token from the identity
// service; graph reads go to that service. Callbacks arrive on a later
// frame, on the main thread.
//
// A graph read takes its access token from an "Authorization: Bearer"
// header when one is given, else the current token; the token never goes
// into a path. Every graph read and every log-in nonce is recorded, so
// tests can see what the game asked.
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine::signin::facebook {

using Headers = std::vector<std::pair<std::string, std::string>>;

struct LoginResult {
  std::string error;  // empty unless the log-in failed
  bool cancelled = false;
  std::string rawResult;
};

struct GraphResult {
  std::string error;  // empty unless the read failed
  bool cancelled = false;
  std::string rawResult;  // the graph's JSON text
};

enum class HttpMethod { GET, POST };
enum class LoginTracking { ENABLED, LIMITED };

struct AccessToken {
  std::string TokenString;
  std::string UserId;
};

struct GraphCall {
  std::string path;
  Headers headers;
};

class FB {
 public:
  static bool IsInitialized();
  static void Init(std::function<void()> onInitComplete, std::function<void(bool isGameShown)> onHideUnity);
  static void ActivateApp();
  static bool IsLoggedIn();
  // The current access token; null when logged out.
  static const AccessToken* CurrentAccessToken();

  static void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                       std::function<void(const LoginResult&)> callback);
  // The iOS log-in with a tracking preference and a nonce.
  static void LogIn(LoginTracking tracking, const std::vector<std::string>& permissions, const std::string& nonce,
                    std::function<void(const LoginResult&)> callback);
  static void API(const std::string& query, HttpMethod method, std::function<void(const GraphResult&)> callback,
                  const Headers& headers = {});
  static void LogOut();

  // ---- the stand-in's controls and records
  // Makes the next Init fail (IsInitialized stays false).
  static void SetInitFails(bool fails);
  // The app went to the background (false) or came back (true).
  static void SetGameShown(bool shown);
  static int activateCount();
  static int loginCount();
  static const std::vector<std::string>& loginNonces();
  static const std::vector<std::string>& lastPermissions();
  static const std::vector<GraphCall>& graphCalls();
};

namespace detail {
void Reset();
}

}  // namespace engine::signin::facebook
