#pragma once
// What the stand-in sign-in providers (Apple, Play Games, Facebook; see
// Apple.h, PlayGames.h, Facebook.h) share: the identity service that issues
// their credentials, and the chooser that plays the player's part in a
// provider's sign-in sheet.
//
// The identity service is the providers' sign-in server for local play and
// tests, hosted by the local game server ("<game API>/identity/"). A sign-in
// there hands out a short-lived random credential bound to the provider and
// the user id; the game server accepts a social login only with such a
// credential, once. The service's URL is read at each request from the
// source installed with SetUrlSource; without one every request fails. It
// answers only this program's stand-ins: every request carries the server's
// identity key (SetKey), which the program gets from the server it starts.
//
// The chooser answers "how did the player leave the provider's sheet?":
// signed in as a test player, cancelled, or failed. Tests script the
// answers (Script); with nothing scripted a small panel of its own asks the
// player, in the window or headless. Every answer arrives on a later frame,
// on the main thread, as a provider's callbacks do.
#include <cstddef>
#include <functional>
#include <string>

namespace engine {
class GameObject;
class Button;
}  // namespace engine

namespace engine::signin {

enum class Provider { Apple, Google, Facebook };
// "apple", "google", "facebook": the identity service's names.
const char* ToString(Provider provider);
// "Apple", "Google Play Games", "Facebook": what the chooser shows.
const char* DisplayName(Provider provider);

class IdentityService {
 public:
  // The service's base URL, ending in "/", e.g. "http://127.0.0.1:PORT/api/identity/".
  static void SetUrlSource(std::function<std::string()> source);
  static std::string Url();
  // The key the service asks of its callers (sent as "X-Identity-Key").
  static void SetKey(std::string key);
  // The same, read at each request: a service started again hands out a
  // new key, which a source that reads the server's key file picks up.
  static void SetKeySource(std::function<std::string()> source);

  struct Issued {
    bool ok = false;
    std::string credential;  // only when ok
    std::string error;       // only when not ok; never holds a credential
  };
  // A fresh credential for the provider account, on a later frame.
  static void Issue(Provider provider, const std::string& userId, std::function<void(const Issued&)> done);

  struct GraphAnswer {
    std::string error;  // empty when the read succeeded
    std::string raw;    // the graph's JSON answer text
  };
  // A Facebook graph read with the access token (sent in the body, never
  // in a path), on a later frame.
  static void FacebookGraph(const std::string& accessToken, const std::string& path,
                            std::function<void(const GraphAnswer&)> done);
};

enum class Choice { SignIn, Cancel, Fail };

struct Decision {
  Choice choice = Choice::Cancel;
  std::string userId;       // SignIn: the provider account; empty: the provider's test player
  std::string displayName;  // SignIn: empty gives "Test player"
};

class SignInChooser {
 public:
  // Queues the answer to the next ask of that provider.
  static void Script(Provider provider, Decision decision);
  static std::size_t ScriptedCount(Provider provider);
  static void ClearScript();

  // The player's answer, on a later frame: the first scripted one, else the
  // panel's. A panel still open for an earlier ask answers that one Cancel.
  static void Ask(Provider provider, std::function<void(const Decision&)> answer);

  // The open panel and its buttons; null when no panel is open.
  static GameObject* panel();
  static Button* button(Choice choice);
  // Closes an open panel with this answer (the buttons do the same).
  static void Answer(Choice choice);

  // The account "Sign in as a test player" signs in to.
  static std::string TestPlayerId(Provider provider);

  static constexpr const char* kSignInText = "Sign in as a test player";
  static constexpr const char* kCancelText = "Cancel";
  static constexpr const char* kFailText = "Fail";
};

// Back to a device nobody signed in on: scripts, the stand-ins' accounts,
// tokens, records and switches, and no panel (defined in StandIns.cpp).
void ResetStandIns();

namespace detail {
// Runs fn on the next frame, on real time (a game paused at time scale 0
// still hears its sign-in).
void Later(std::function<void()> fn);
void ResetIdentity();
}  // namespace detail

}  // namespace engine::signin
