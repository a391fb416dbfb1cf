/*
 * Plays Apple sign-in against one process-wide Device that the managers share, while callbacks
 * wait in the Inbox of the manager that was called. An answer takes two hops: it comes from the
 * chooser, the identity service or a deferred call, then Deliver puts the caller's callback in the
 * inbox for the next Update to run. A manager that is not pumped therefore stays silent. Logins
 * and quick logins that yield a named Apple user meet in SignedIn, which fetches the token and
 * marks the user Authorized.
 */
#include "engine/signin/Apple.h"

#include <deque>
#include <map>
#include <utility>
#include <vector>

#include "engine/signin/Identity.h"

namespace engine::signin::apple {

namespace {

struct Device {
  bool supported = true;
  std::map<std::string, std::optional<CredentialState>> states;
  std::deque<QuickLoginOutcome> quickLogins;
  std::string remembered;  // the last account authorized on this device
  int logins = 0;
  int quickLoginsStarted = 0;
};

Device& TheDevice() {
  static Device device;
  return device;
}

}  // namespace

// Callbacks wait here until the game pumps the manager.
struct AppleAuthManager::Inbox {
  std::vector<std::function<void()>> arrived;
};

const char* ToString(CredentialState state) {
  switch (state) {
    case CredentialState::Revoked: return "Revoked";
    case CredentialState::Authorized: return "Authorized";
    case CredentialState::NotFound: return "NotFound";
    case CredentialState::Transferred: return "Transferred";
  }
  return "";
}

AppleAuthManager::AppleAuthManager() : inbox_(std::make_shared<Inbox>()) {}
AppleAuthManager::~AppleAuthManager() = default;

bool AppleAuthManager::IsCurrentPlatformSupported() { return TheDevice().supported; }

void AppleAuthManager::Update() {
  // The list is moved out first because a callback may start a request or destroy this manager:
  // what is added meanwhile waits for the next Update, and the loop uses only the local list.
  auto arrived = std::move(inbox_->arrived);
  inbox_->arrived.clear();
  for (auto& fn : arrived) fn();
}

namespace {

// Delivers through the pump of the manager that owns the inbox, if it lives.
void Deliver(const std::weak_ptr<AppleAuthManager::Inbox>& inbox, std::function<void()> fn) {
  // Requests hold the inbox weakly, so an answer that comes after its manager was destroyed is
  // dropped here.
  if (auto live = inbox.lock()) live->arrived.push_back(std::move(fn));
}

// An Apple-ID credential for the user with a fresh identity token.
void SignedIn(std::weak_ptr<AppleAuthManager::Inbox> inbox, const std::string& user,
              AppleAuthManager::OnCredential success, AppleAuthManager::OnError error) {
  IdentityService::Issue(Provider::Apple, user, [inbox, user, success, error](const IdentityService::Issued& issued) {
    if (!issued.ok) {
      Deliver(inbox, [error, text = issued.error] {
        if (error) error(Error{AuthorizationErrorCode::Failed, text});
      });
      return;
    }
    // The device records the sign-in here, not in the delivered callback, so GetCredentialState
    // can find the user Authorized before success has run, and a destroyed manager does not undo
    // it.
    TheDevice().states[user] = CredentialState::Authorized;
    TheDevice().remembered = user;
    Deliver(inbox, [success, credential = Credential{CredentialKind::AppleId, user, issued.credential}] {
      if (success) success(credential);
    });
  });
}

}  // namespace

void AppleAuthManager::GetCredentialState(const std::string& userId, std::function<void(CredentialState)> success,
                                          OnError error) {
  std::weak_ptr<Inbox> inbox = inbox_;
  const auto& states = TheDevice().states;
  auto it = states.find(userId);
  // The state is read at the call, so a SetCredentialState made before the callback runs does not
  // change this answer.
  const std::optional<CredentialState> state = it == states.end() ? CredentialState::NotFound : it->second;
  signin::detail::Later([inbox, state, success, error] {
    Deliver(inbox, [state, success, error] {
      if (state) {
        if (success) success(*state);
      } else if (error) {
        error(Error{AuthorizationErrorCode::Unknown, "The credential state could not be read."});
      }
    });
  });
}

void AppleAuthManager::LoginWithAppleId(const LoginArgs& /*args*/, OnCredential success, OnError error) {
  // Counted before the chooser answers, so canceled and failed logins are in loginCount too.
  ++TheDevice().logins;
  std::weak_ptr<Inbox> inbox = inbox_;
  SignInChooser::Ask(Provider::Apple, [inbox, success, error](const Decision& decision) {
    switch (decision.choice) {
      case Choice::SignIn:
        SignedIn(inbox, decision.userId, success, error);
        return;
      case Choice::Cancel:
        Deliver(inbox, [error] {
          if (error) error(Error{AuthorizationErrorCode::Canceled, "The user canceled the authorization."});
        });
        return;
      case Choice::Fail:
        Deliver(inbox, [error] {
          if (error) error(Error{AuthorizationErrorCode::Failed, "The authorization attempt failed."});
        });
        return;
    }
  });
}

void AppleAuthManager::QuickLogin(const QuickLoginArgs& /*args*/, OnCredential success, OnError error) {
  Device& device = TheDevice();
  ++device.quickLoginsStarted;
  std::weak_ptr<Inbox> inbox = inbox_;
  std::optional<QuickLoginOutcome> outcome;
  // Scripted outcomes are used up in order, one for each call. With one scripted Password outcome
  // and a remembered user, the first call yields the password account and the second signs the
  // remembered user in.
  if (!device.quickLogins.empty()) {
    outcome = device.quickLogins.front();
    device.quickLogins.pop_front();
  } else if (!device.remembered.empty()) {
    outcome = QuickLoginOutcome{QuickLoginOutcome::Kind::AppleId, device.remembered, {}};
  } else {
    outcome = QuickLoginOutcome{QuickLoginOutcome::Kind::Error, {}, AuthorizationErrorCode::Unknown};
  }
  // The outcome is fixed at the call and only its delivery is deferred, so scripting another one
  // afterwards affects the next quick login.
  signin::detail::Later([inbox, outcome = *outcome, success, error] {
    switch (outcome.kind) {
      case QuickLoginOutcome::Kind::AppleId:
        // No token is requested without a user, and the device's remembered account stays as it
        // was.
        if (outcome.user.empty()) {
          Deliver(inbox, [success] {
            if (success) success(Credential{CredentialKind::AppleId, {}, {}});
          });
        } else {
          SignedIn(inbox, outcome.user, success, error);
        }
        return;
      case QuickLoginOutcome::Kind::Password:
        Deliver(inbox, [success, user = outcome.user] {
          if (success) success(Credential{CredentialKind::Password, user, {}});
        });
        return;
      case QuickLoginOutcome::Kind::Error:
        Deliver(inbox, [error, code = outcome.error] {
          if (error) error(Error{code, "No credentials are available."});
        });
        return;
    }
  });
}

void AppleAuthManager::SetSupported(bool supported) { TheDevice().supported = supported; }

void AppleAuthManager::SetCredentialState(const std::string& userId, std::optional<CredentialState> state) {
  TheDevice().states[userId] = state;
}

void AppleAuthManager::ScriptQuickLogin(QuickLoginOutcome outcome) { TheDevice().quickLogins.push_back(outcome); }

int AppleAuthManager::loginCount() { return TheDevice().logins; }
int AppleAuthManager::quickLoginCount() { return TheDevice().quickLoginsStarted; }

namespace detail {
// Assigning a fresh Device clears counters, states and scripts in one step; inboxes belong to
// their managers and keep their waiting callbacks.
void Reset() { TheDevice() = Device{}; }
}  // namespace detail

}  // namespace engine::signin::apple
