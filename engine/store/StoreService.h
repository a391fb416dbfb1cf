#pragma once
// Stand-in for the platform store that sells the game's paid packages. A
// purchase names the store product and the game server's transaction it
// pays for; a completed one hands back a receipt that the game server
// verifies with the store service before it credits anything. The receipt
// is bound to that product and that transaction (and through it to the
// player and the package), which completes once.
//
// The store service is the platform's purchase server for local play and
// tests, hosted by the local game server ("<game API>/store/"); its URL is
// read at each purchase from the source installed with SetUrlSource, and
// without one every purchase fails. Whether the player buys, cancels or the
// store fails comes from a script in tests (Script), otherwise from a small
// panel of its own. Every answer arrives on a later frame, on the main
// thread. A cancelled or failed purchase charges nothing and yields no
// receipt.
#include <cstddef>
#include <functional>
#include <string>

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace engine::store {

enum class Choice { Buy, Cancel, Fail };

struct Result {
  enum class Outcome { Purchased, Cancelled, Failed };
  Outcome outcome = Outcome::Cancelled;
  std::string receipt;  // only when purchased
  std::string error;    // only when failed; never holds a receipt
};

class StoreService {
 public:
  static constexpr const char* kBuyText = "Buy";
  static constexpr const char* kCancelText = "Cancel";
  static constexpr const char* kFailText = "Fail";

  // The service's base URL, ending in "/", e.g. "http://127.0.0.1:PORT/api/store/".
  static void SetUrlSource(std::function<std::string()> source);
  static std::string Url();

  // Asks the player to buy the product (shown with its price text) for the
  // game server's transaction; done hears the result on a later frame. A
  // panel still open for an earlier purchase answers that one Cancelled.
  static void Purchase(const std::string& productId, const std::string& priceText, const std::string& transactionId,
                       std::function<void(const Result&)> done);

  // Queues the player's answer to the next purchase.
  static void Script(Choice choice);
  static std::size_t ScriptedCount();
  static int purchaseRequests();

  // The open panel and its buttons; null when none is open.
  static GameObject* panel();
  static Button* button(Choice choice);
  // Closes an open panel with this answer (the buttons do the same).
  static void Answer(Choice choice);

  // No script, no count, no panel; the URL source stays.
  static void Reset();
};

}  // namespace engine::store
