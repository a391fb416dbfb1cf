/*
 * Keeps the log-in session, settings and call records in one static State that FB's methods read
 * and change. Both log-in methods end in StartLogIn, which asks the chooser, then the identity
 * service for a credential, and stores it as the current token before telling the caller. API
 * sends that token, or one from the call's own headers, with a graph read. Init has to have
 * completed without failure before a log-in reaches the chooser; graph reads do not check it.
 */
#include "engine/signin/Facebook.h"

#include <cctype>
#include <string_view>
#include <optional>

#include "engine/signin/Identity.h"

namespace engine::signin::facebook {

namespace {

struct State {
  bool initialized = false;
  bool initFails = false;
  std::function<void(bool)> onHide;
  std::optional<AccessToken> token;
  int activations = 0;
  int logins = 0;
  std::vector<std::string> nonces;
  std::vector<std::string> permissions;
  std::vector<GraphCall> graphCalls;
};

State& TheState() {
  static State state;
  return state;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // tolower is undefined for negative values other than EOF, so a char with its high bit set has
    // to be made unsigned first.
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

// The token of an "Authorization: Bearer <token>" header, or "".
std::string BearerOf(const Headers& headers) {
  for (const auto& [name, value] : headers) {
    if (!EqualsNoCase(name, "Authorization")) continue;
    // "Bearer " is 7 characters, so "bearer abc" gives "abc"; a header with nothing after the
    // scheme is passed over and the search goes on.
    if (value.size() > 7 && EqualsNoCase(std::string_view(value).substr(0, 7), "Bearer ")) return value.substr(7);
  }
  return {};
}

void Reply(std::function<void(const LoginResult&)> callback, LoginResult result) {
  signin::detail::Later([callback = std::move(callback), result = std::move(result)] {
    if (callback) callback(result);
  });
}

void StartLogIn(const std::vector<std::string>& permissions, std::function<void(const LoginResult&)> callback) {
  State& state = TheState();
  // Attempts are recorded before the initialisation check, so a refused log-in also counts and
  // replaces the last permissions.
  ++state.logins;
  state.permissions = permissions;
  if (!state.initialized) {
    Reply(std::move(callback), LoginResult{"The Facebook SDK is not initialised.", false, {}});
    return;
  }
  // Ask answers through Later, so the callback does not run inside StartLogIn and can be called
  // directly, without Reply.
  SignInChooser::Ask(Provider::Facebook, [callback](const Decision& decision) {
    if (decision.choice == Choice::Cancel) {
      if (callback) callback(LoginResult{{}, true, R"({"cancelled":true})"});
      return;
    }
    if (decision.choice == Choice::Fail) {
      if (callback) callback(LoginResult{"The log-in failed.", false, {}});
      return;
    }
    const std::string user = decision.userId;
    IdentityService::Issue(Provider::Facebook, user, [callback, user](const IdentityService::Issued& issued) {
      if (!issued.ok) {
        if (callback) callback(LoginResult{issued.error, false, {}});
        return;
      }
      // Stored before the callback, which can then start a graph read with it; a cancelled or
      // failed log-in leaves an earlier token in place.
      TheState().token = AccessToken{issued.credential, user};
      if (callback) callback(LoginResult{{}, false, R"({"granted_permissions":"public_profile"})"});
    });
  });
}

}  // namespace

bool FB::IsInitialized() { return TheState().initialized; }

void FB::Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideUnity) {
  TheState().onHide = std::move(onHideUnity);
  signin::detail::Later([onInitComplete = std::move(onInitComplete)] {
    State& state = TheState();
    // initFails is read when this deferred step runs, so a SetInitFails made after Init but before
    // it still counts. The completion callback runs either way, and IsInitialized tells the
    // outcome.
    state.initialized = !state.initFails;
    if (onInitComplete) onInitComplete();
  });
}

void FB::ActivateApp() { ++TheState().activations; }

bool FB::IsLoggedIn() { return TheState().token.has_value(); }

const AccessToken* FB::CurrentAccessToken() {
  const auto& token = TheState().token;
  // Points into the shared state, so LogOut or Reset ends it and it is not for keeping across
  // frames.
  return token ? &*token : nullptr;
}

void FB::LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                  std::function<void(const LoginResult&)> callback) {
  StartLogIn(permissions, std::move(callback));
}

void FB::LogIn(LoginTracking /*tracking*/, const std::vector<std::string>& permissions, const std::string& nonce,
               std::function<void(const LoginResult&)> callback) {
  TheState().nonces.push_back(nonce);
  StartLogIn(permissions, std::move(callback));
}

void FB::API(const std::string& query, HttpMethod /*method*/, std::function<void(const GraphResult&)> callback,
             const Headers& headers) {
  State& state = TheState();
  state.graphCalls.push_back(GraphCall{query, headers});
  std::string token = BearerOf(headers);
  // The header's token wins; with neither source the read fails here without reaching the service,
  // though it is already in graphCalls.
  if (token.empty() && state.token) token = state.token->TokenString;
  if (token.empty()) {
    signin::detail::Later([callback] {
      if (callback) {
        callback(GraphResult{"An active access token must be used to query information about the current user.",
                             false, {}});
      }
    });
    return;
  }
  IdentityService::FacebookGraph(token, query, [callback](const IdentityService::GraphAnswer& answer) {
    if (callback) callback(GraphResult{answer.error, false, answer.raw});
  });
}

void FB::LogOut() { TheState().token.reset(); }

void FB::SetInitFails(bool fails) { TheState().initFails = fails; }

void FB::SetGameShown(bool shown) {
  // Runs at once within the call, unlike the log-in and graph callbacks.
  if (TheState().onHide) TheState().onHide(shown);
}

int FB::activateCount() { return TheState().activations; }
int FB::loginCount() { return TheState().logins; }
const std::vector<std::string>& FB::loginNonces() { return TheState().nonces; }
const std::vector<std::string>& FB::lastPermissions() { return TheState().permissions; }
const std::vector<GraphCall>& FB::graphCalls() { return TheState().graphCalls; }

namespace detail {
void Reset() { TheState() = State{}; }
}  // namespace detail

}  // namespace engine::signin::facebook
