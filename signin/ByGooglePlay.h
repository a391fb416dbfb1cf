#pragma once
// Google Play Games sign-in, ending in the game server's social login, and
// the app-wide short system message ("toast").
//
// The login carries a fresh Play Games server authorization code, which the
// server verifies, so the code is asked for before the login is sent. The
// player id is stored as soon as the sign-in succeeds, whatever the server
// answers later.
#include <string>

#include "engine/Object.h"
#include "engine/signin/PlayGames.h"

class ByGooglePlay : public engine::Component {
 public:
  static constexpr const char* GooglePlayIdKey = "GooglePlayUserId";
  // Play Games sign-ins reach the server under the Apple provider name.
  static constexpr const char* ProviderName = "apple";
  static constexpr const char* NoPlayGamesMessage = "You need to install Google Play app to login";
  static constexpr const char* NoAuthorizationCode = "Failed to retrieve Google play games authorization code";
  // What the sign-in choice says when Play Games did not sign the player in.
  static constexpr const char* MessageCancelled = "Sign in with Google Play was cancelled.";
  static constexpr const char* MessageFailed = "Sign in with Google Play did not work. Please try again.";

  std::string Token;  // the last server authorization code received
  std::string Error;  // the last failure text

  void Awake() override;

  // The Google Play button's action.
  void SignIn();
  void ProcessAuthentication(engine::signin::playgames::SignInStatus status);

  static void StoreGooglePlayUserID(const std::string& id);
  // Signs in on the game server; a refusal or a failed connection is said
  // on the sign-in choice that `on` sits on (when given).
  static void ReceivedFGoogleID_CallLoginApi(const std::string& id, const std::string& serverAuthCode,
                                             const engine::Component* on = nullptr);

  // A short system message on the device (every platform has one here).
  static void ShowAndroidToastMessage(const std::string& message);

 private:
  void OnAuthenticated(engine::signin::playgames::SignInStatus status);
  // Reads the player, stores the id, gets a server code and signs in.
  void SignInAsPlayer();
};
