/*
 * Signs the player in through the chooser, then trades the stored user id for a server credential.
 * Both authenticate calls count themselves and go through Ask, which needs Activate first and
 * keeps the id and name when the sign-in succeeds; RequestServerSideAccess reads that id
 * afterwards. Counters and switches sit in one process-wide state and the account in the platform
 * instance, so Reset has to clear both.
 */
#include "engine/signin/PlayGames.h"

#include <utility>

#include "engine/signin/Identity.h"

namespace engine::signin::playgames {

namespace {

struct State {
  bool activated = false;
  bool supported = true;
  int authentications = 0;
  int manualAuthentications = 0;
};

State& TheState() {
  static State state;
  return state;
}

}  // namespace

bool PlayGamesPlatform::DebugLogEnabled = false;

const char* ToString(SignInStatus status) {
  switch (status) {
    case SignInStatus::Success: return "Success";
    case SignInStatus::InternalError: return "InternalError";
    case SignInStatus::Canceled: return "Canceled";
  }
  return "";
}

PlayGamesPlatform& PlayGamesPlatform::Instance() {
  static PlayGamesPlatform platform;
  return platform;
}

void PlayGamesPlatform::Activate() { TheState().activated = true; }
bool PlayGamesPlatform::activated() { return TheState().activated; }
bool PlayGamesPlatform::IsSupported() { return TheState().supported; }
void PlayGamesPlatform::SetSupported(bool supported) { TheState().supported = supported; }

void PlayGamesPlatform::Ask(std::function<void(SignInStatus)> callback) {
  if (!TheState().activated) {
    signin::detail::Later([callback] {
      if (callback) callback(SignInStatus::InternalError);
    });
    return;
  }
  SignInChooser::Ask(Provider::Google, [this, callback](const Decision& decision) {
    // Only SignIn touches the account: after a cancelled or failed repeat attempt the earlier
    // player stays signed in, and IsAuthenticated still answers true.
    SignInStatus status = SignInStatus::InternalError;
    if (decision.choice == Choice::SignIn) {
      userId_ = decision.userId;
      displayName_ = decision.displayName;
      status = SignInStatus::Success;
    } else if (decision.choice == Choice::Cancel) {
      status = SignInStatus::Canceled;
    }
    if (callback) callback(status);
  });
}

void PlayGamesPlatform::Authenticate(std::function<void(SignInStatus)> callback) {
  ++TheState().authentications;
  Ask(std::move(callback));
}

void PlayGamesPlatform::ManuallyAuthenticate(std::function<void(SignInStatus)> callback) {
  ++TheState().manualAuthentications;
  Ask(std::move(callback));
}

void PlayGamesPlatform::RequestServerSideAccess(bool /*forceRefreshToken*/,
                                                std::function<void(const std::string& code)> callback) {
  // Nobody signed in means an empty code, sent through Later so that the callback does not run
  // inside this call.
  if (userId_.empty()) {
    signin::detail::Later([callback] {
      if (callback) callback(std::string());
    });
    return;
  }
  IdentityService::Issue(Provider::Google, userId_, [callback](const IdentityService::Issued& issued) {
    if (callback) callback(issued.ok ? issued.credential : std::string());
  });
}

int PlayGamesPlatform::authenticateCount() { return TheState().authentications; }
int PlayGamesPlatform::manualAuthenticateCount() { return TheState().manualAuthentications; }

namespace detail {
void Reset() {
  TheState() = State{};
  PlayGamesPlatform::DebugLogEnabled = false;
  PlayGamesPlatform& platform = PlayGamesPlatform::Instance();
  // Assigns over the singleton's contents, so references obtained from Instance() stay valid and
  // read as signed out.
  platform = PlayGamesPlatform{};
}
}  // namespace detail

}  // namespace engine::signin::playgames
