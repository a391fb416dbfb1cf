#pragma once
// The developer console's cheat commands: they act on the running game
// through the player data, the server client and the restaurant, and do
// nothing (silently) when what they act on is not there. The console only
// runs them while the developer setting is on.
#include <functional>
#include <string>

#include "server/Records/CustomerID.h"

namespace Utilities {

class LogToken {
 public:
  LogToken() = delete;

  // Warns the player's user id and the saved bearer token, redacted.
  static void LogMyToken();
  // The day's more free pearls (as after a watched ad); done hears whether
  // the server paid them, and what to say.
  static void ClaimFreePearls(const std::function<void(bool worked, std::string said)>& done);
  static void Tom_Dravsy();
  static void Cranky();
  static void Brutus();
  static void Diva_Daisy();
  static void Skipper();
  static void Greedy();
  static void PostBird();
  static void Owlbert();
  static void Spawn_GoldBag();
  // Not a toggle: the golden bag counts as not claimed today.
  static void ToggleCanClaimGoldBag();
  static void ToggleGusServerWorking();

  // A special customer the player has unlocked, in the restaurant scene,
  // while no other special customer is in; false when nothing was spawned.
  // `said`, when given, gets what happened, for the console.
  static bool SpawnCustomerById(Restaurant::CustomerID id, std::string* said = nullptr);
  // SpawnCustomerById's account of what happened.
  static std::string SpawnAndSay(Restaurant::CustomerID id);
  // What the log shows of a token: its length only, never a character of it.
  static std::string Redacted(const std::string& token);

  // Every command above, with its console name and description.
  static void RegisterCommands();
};

}  // namespace Utilities
