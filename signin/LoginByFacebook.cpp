/*
 * Signs in through Facebook and ends in the server's social login. A stored id and token are
 * checked with a graph read first; if they are missing or that read fails, the SDK's log-in runs,
 * followed by a read of the player's own id. That second path saves the new token and id for the
 * next time. Both paths meet in one static call, which sends id and token to the server. The SDK
 * has to be initialized first, which happens when the singleton awakes.
 */
#include "signin/LoginByFacebook.h"

#include <random>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/platform/AppFacts.h"
#include "entry/FlowController.h"
#include "frame/Services.h"
#include "frame/Utilities/YJsonUtil.h"
#include "server/APICaller.h"
#include "server/Saver.h"
#include "signin/LoginSignUpView.h"

namespace fb = engine::signin::facebook;
using GameData::Saver;

void LoginByFacebook::OnAwake() {
  // Init is needed once per run. If the SDK is already up, only the activation is repeated;
  // otherwise InitCallback does it when Init has finished.
  if (fb::FB::IsInitialized()) {
    fb::FB::ActivateApp();
  } else {
    fb::FB::Init(InitCallback, OnHideUnity);
  }
}

void LoginByFacebook::InitCallback() {
  if (fb::FB::IsInitialized()) {
    engine::Log::Info("--- LoginByFacebook.ActivateApp() success ---");
    fb::FB::ActivateApp();
  } else {
    engine::Log::Info("--- LoginByFacebook.ActivateApp() Failed to Initialize the Facebook SDK ---");
  }
}

// A time scale of 0 stops scaled game time while the SDK's screen covers the game, and 1 resumes
// it. The value isn't remembered, so another scale set before is replaced by 1.
void LoginByFacebook::OnHideUnity(bool isGameShown) { engine::Time::SetTimeScale(isGameShown ? 1.0f : 0.0f); }

void LoginByFacebook::SignIn() {
  const std::string id = Saver::LoadFacebookID();
  const std::string token = Saver::LoadFacebookAccessToken();
  // Both are needed: the id forms the graph path and the token authorizes the read. One without
  // the other counts as nothing stored.
  if (id.empty() || token.empty()) {
    CallFbLogin();
    return;
  }
  engine::Ref<LoginByFacebook> self(this);
  fb::FB::API(
      "/" + id, fb::HttpMethod::GET,
      [self, token](const GraphResult& result) {
        if (self) self->OnStoredTokenAnswer(result, token);
      },
      {{"Authorization", "Bearer " + token}});
}

void LoginByFacebook::OnStoredTokenAnswer(const GraphResult& result, const std::string& token) {
  if (!result.error.empty()) {
    CallFbLogin();
    return;
  }
  FbRawResult read;
  // The answer comes from the network, so text that can't be parsed leads to a fresh log-in and
  // not to an exception in the SDK's callback.
  try {
    read = Utilities::YJsonUtil::DESERIALIZE<FbRawResult>(result.rawResult);
  } catch (const std::exception&) {
    CallFbLogin();
    return;
  }
  // Valid JSON without a usable id proves no account, so it counts as a failed check too.
  if (read.id.empty()) {
    CallFbLogin();
    return;
  }
  ReceivedFacebookID_CallLoginApi(read.id, token);
}

void LoginByFacebook::CallFbLogin() {
  engine::Ref<LoginByFacebook> self(this);
  auto answer = [self](const LoginResult& result) {
    if (self) self->AuthCallback(result);
  };
  // The iOS log-in takes a tracking mode and a nonce, which the call for the other platforms has
  // no place for.
  if (engine::AppFacts::platform() == engine::RuntimePlatform::IPhonePlayer) {
    fb::FB::LogIn(fb::LoginTracking::ENABLED, _perms, NewNonce(), answer);
  } else {
    fb::FB::LogInWithReadPermissions(_perms, answer);
  }
}

void LoginByFacebook::AuthCallback(const LoginResult& result) {
  // Asks the SDK for its state and not the result, so the result's fields matter only when nobody
  // is logged in.
  if (fb::FB::IsLoggedIn()) {
    engine::Ref<LoginByFacebook> self(this);
    fb::FB::API(RequestFields, fb::HttpMethod::GET, [self](const GraphResult& answer) {
      if (self) self->OnMeAnswer(answer);
    });
    return;
  }
  if (result.cancelled) {
    engine::Log::Warning("--- LoginByFacebook.AuthCallback - Cancel login facebook");
  } else {
    engine::Log::Info("Fb login error: " + result.error);
  }
  LoginSignUpView::TellPlayer(this, result.cancelled ? MessageCancelled : MessageFailed);
}

void LoginByFacebook::OnMeAnswer(const GraphResult& result) {
  if (!result.error.empty()) {
    // Both numbers must occur in the error text for it to be logged as an expired token. The
    // choice affects the log alone, as either case goes on to a new log-in.
    if (result.error.find("190") != std::string::npos && result.error.find("463") != std::string::npos) {
      engine::Log::Info("Facebook token has expired. Logging out and re-authenticating.");
    } else {
      engine::Log::Info("Facebook Graph API error: " + result.error);
    }
    PromptUserForReLogin();
    return;
  }
  // The SDK may hold no current token, so the pointer is tested and an empty string stands in for
  // it.
  const fb::AccessToken* current = fb::FB::CurrentAccessToken();
  const std::string token = current != nullptr ? current->TokenString : std::string();
  Saver::StoreFbAccessToken(token);
  // With false as the last argument the parser doesn't throw; bad text gives a discarded value,
  // which fails is_object and ends as an empty id.
  const auto object = nlohmann::json::parse(result.rawResult, nullptr, false);
  std::string id;
  if (object.is_object() && object.contains(Id) && object[Id].is_string()) id = object[Id].get<std::string>();
  if (id.empty()) {
    LoginSignUpView::TellPlayer(this, MessageFailed);
    return;
  }
  // Saved only when not empty, so a bad answer can't overwrite an id from an earlier log-in.
  Saver::SaveFacebookID(id);
  ReceivedFacebookID_CallLoginApi(id, token);
}

void LoginByFacebook::PromptUserForReLogin() {
  // Comes first, so the SDK drops the rejected session before the new log-in begins.
  fb::FB::LogOut();
  CallFbLogin();
}

void LoginByFacebook::HandleFacebookLogin(const LoginResult& /*result*/) {
  engine::Log::Info(fb::FB::IsLoggedIn() ? "User successfully re-logged in to Facebook."
                                         : "Failed to re-login to Facebook.");
}

void LoginByFacebook::ReceivedFacebookID_CallLoginApi(const std::string& id, const std::string& accessToken) {
  if (APICaller* api = Api()) {
    api->LoginBySocialAccount(id, ProviderName, accessToken, FlowController::StartGame,
                              [](int, const std::string& message) {
                                // The callback holds no object, and the singleton may be gone when
                                // the server answers, so IsAlive is tested before Instance is
                                // used.
                                if (IsAlive()) LoginSignUpView::TellPlayer(Instance(), message);
                              });
  }
}

std::string LoginByFacebook::NewNonce() {
  std::random_device source;  // the kernel's secure random source
  static constexpr char kHex[] = "0123456789abcdef";
  std::string nonce;
  nonce.reserve(NonceLength);
  while (nonce.size() < NonceLength) {
    const unsigned int bits = source();
    // Takes four bits at a time from the low end, so a draw of 0x1234ABCD adds "dcba4321". Each
    // draw gives 8 characters, and four draws fill the 32; the size test also ends the loop
    // correctly for a length that isn't a multiple of 8.
    for (int shift = 0; shift < 32 && nonce.size() < NonceLength; shift += 4) nonce.push_back(kHex[(bits >> shift) & 0xF]);
  }
  return nonce;
}
