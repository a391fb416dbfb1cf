/*
 * Gives developers console commands that act on the running game: logging the account, claiming
 * pearls, spawning special customers and golden bags, and changing two flags in the player data.
 * RegisterCommands puts them in the console's table. The eight customer spawns share
 * SpawnCustomerById, which checks its conditions in turn and reports through an optional string;
 * SpawnAndSay hands that string to the console. The objects acted on are looked up at each call,
 * since a scene change may replace them.
 */
#include "devtools/LogToken.h"

#include <algorithm>

#include <fmt/format.h>

#include "devtools/DeveloperConsole.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "frame/Services.h"
#include "restaurant/CustomerController.h"
#include "restaurant/CustomerControllerSpecial.h"
#include "restaurant/RestaurantSceneMaster.h"
#include "restaurant/SpecialCustomer.h"
#include "bars/GoldenShells.h"
#include "server/APICaller.h"
#include "server/DataManager.h"

namespace Utilities {

namespace {

// Null outside the restaurant scene, and also while its master or customer controller is not
// there, so callers need just one check.
CustomerControllerSpecial* SpecialController() {
  if (engine::SceneManager::GetActiveScene().name != "Restaurant") return nullptr;
  RestaurantSceneMaster* master = RestaurantSceneMaster::Instance();
  if (master == nullptr || !master->customerController) return nullptr;
  return master->customerController->customerControllerSpecial.get();
}

}  // namespace

std::string LogToken::Redacted(const std::string& token) {
  if (token.empty()) return "(none)";
  // A 32-character token reads "[redacted, 32 characters]".
  return fmt::format("[redacted, {0} characters]", token.size());
}

void LogToken::LogMyToken() {
  DataManager* data = Data();
  if (data == nullptr) return;
  engine::Log::Warning(fmt::format("userID: {0} | token: {1}", data->userID, Redacted(data->bearerTokenSaved)));
}

void LogToken::ClaimFreePearls(const std::function<void(bool, std::string)>& done) {
  APICaller* api = Api();
  if (api == nullptr) {
    if (done) done(false, "Not claimed: there is no server connection to ask.");
    return;
  }
  // Both callbacks keep their own copy of done, because the caller's reference may be gone when
  // the server answers. An empty done is tolerated on each path.
  api->ClaimMoreFreePearlsAtPremiumShop(
      [done] {
        if (done) done(true, "Free pearls claimed.");
      },
      [done](int, const std::string& message) {
        if (done) done(false, "Not claimed: " + message);
      });
}

// Works through the conditions from player data to scene to vacancy and returns at the first that
// fails, having told the reason. Nothing in the game changes before the call to SpawnCustomer at
// the end, so these early refusals leave no trace.
bool LogToken::SpawnCustomerById(Restaurant::CustomerID id, std::string* said) {
  // Joins the customer's name and its number, so messages identify the customer either way.
  const std::string name = fmt::format("{0} ({1})", Restaurant::ToString(id), static_cast<int>(id));
  auto tell = [said](std::string text) {
    if (said != nullptr) *said = std::move(text);
  };
  DataManager* data = Data();
  if (data == nullptr) {
    tell("Nothing spawned: there is no player data; sign in first.");
    return false;
  }
  const auto& customers = data->profileData.customers;
  // The profile stores plain integers, hence the cast before comparing.
  const bool unlocked = std::any_of(customers.begin(), customers.end(),
                                    [id](const CustomerData& c) { return c.id == static_cast<int>(id); });
  if (!unlocked) {
    tell("Nothing spawned: " + name + " is not among this player's customers.");
    return false;
  }
  CustomerControllerSpecial* controller = SpecialController();
  if (controller == nullptr) {
    tell("Nothing spawned: special customers come only in the restaurant; open it first.");
    return false;
  }
  // The restaurant has one special customer at a time; a second would stand
  // in a room that the game never lets hold two.
  for (const auto& present : controller->customers) {
    // An empty reference is not a customer in the room, so it does not block the spawn.
    if (!present) continue;
    tell(fmt::format("Nothing spawned: {0} is in the restaurant; one special customer comes at a time.",
                     Restaurant::ToString(present->id)));
    return false;
  }
  if (controller->SpawnCustomer(id) == nullptr) {
    tell("Nothing spawned: " + name + " has no free place in the restaurant's pools (see the log).");
    return false;
  }
  tell("Spawned " + name + ": it comes in at a door.");
  return true;
}

std::string LogToken::SpawnAndSay(Restaurant::CustomerID id) {
  std::string said;
  // The boolean can be dropped here, as each outcome also writes its sentence.
  SpawnCustomerById(id, &said);
  return said;
}

// These eight wrappers discard the outcome: without a string to fill, a refused spawn gives no
// message. The console commands call SpawnAndSay instead.
void LogToken::Tom_Dravsy() { SpawnCustomerById(Restaurant::CustomerID::TomDravsy); }
void LogToken::Cranky() { SpawnCustomerById(Restaurant::CustomerID::CrankyInky); }
void LogToken::Brutus() { SpawnCustomerById(Restaurant::CustomerID::BrutusTheBully); }
void LogToken::Diva_Daisy() { SpawnCustomerById(Restaurant::CustomerID::xXDivaDaisyXx); }
void LogToken::Skipper() { SpawnCustomerById(Restaurant::CustomerID::SkipperTheMusician); }
void LogToken::Greedy() { SpawnCustomerById(Restaurant::CustomerID::GreedyCrowley); }
void LogToken::PostBird() { SpawnCustomerById(Restaurant::CustomerID::GullyThePostBird); }
void LogToken::Owlbert() { SpawnCustomerById(Restaurant::CustomerID::OwlbertBrainwick); }

void LogToken::Spawn_GoldBag() {
  if (engine::SceneManager::GetActiveScene().name != "Restaurant") return;
  RestaurantSceneMaster* master = RestaurantSceneMaster::Instance();
  if (master != nullptr && master->goldenShellsManager) master->goldenShellsManager->SpawnGoldenBag();
}

void LogToken::ToggleCanClaimGoldBag() {
  // Clears the flag in the local profile; no request goes to the server here.
  if (DataManager* data = Data()) data->profileData.isGoldenShellBagWasClaimedToday = false;
}

void LogToken::ToggleGusServerWorking() {
  if (DataManager* data = Data()) data->gusTheServerIsWorking = !data->gusTheServerIsWorking;
}

void LogToken::RegisterCommands() {
  using DevTools::ConsoleCommands;
  ConsoleCommands::Register("LogMyToken", "LogMyToken", LogMyToken);
  // An empty description leaves the command's line in the listing as its bare name.
  ConsoleCommands::RegisterLater("ClaimFreePearls", "", [](DevTools::ConsoleCommand::Done done) {
    ClaimFreePearls(done);
  });
  // The spawns tell on the console what happened.
  using Restaurant::CustomerID;
  struct Spawn {
    const char* name;
    const char* description;
    CustomerID id;
  };
  for (const Spawn& spawn : {Spawn{"Tom_Dravsy", "SpecialCustomer - Dravsy", CustomerID::TomDravsy},
                             Spawn{"Cranky", "SpecialCustomer - Cranky", CustomerID::CrankyInky},
                             Spawn{"Brutus", "SpecialCustomer - BrutusTheBully", CustomerID::BrutusTheBully},
                             Spawn{"Diva_Daisy", "SpecialCustomer - Daisy", CustomerID::xXDivaDaisyXx},
                             Spawn{"Skipper", "SpecialCustomer - Skipper", CustomerID::SkipperTheMusician},
                             Spawn{"Greedy", "SpecialCustomer - Greedy", CustomerID::GreedyCrowley},
                             Spawn{"PostBird", "SpecialCustomer - PostBird", CustomerID::GullyThePostBird},
                             Spawn{"Owlbert", "SpecialCustomer - Owlbert", CustomerID::OwlbertBrainwick}}) {
    // Copied out because the lambda outlives the temporary list this loop walks over; capturing
    // spawn by reference would leave it dangling.
    const CustomerID id = spawn.id;
    ConsoleCommands::RegisterWithReply(spawn.name, spawn.description, [id] { return SpawnAndSay(id); });
  }
  ConsoleCommands::Register("Spawn a Golden Shells bag", "", Spawn_GoldBag);
  ConsoleCommands::Register("Toggle Can Claim Gold Bag", "", ToggleCanClaimGoldBag);
  ConsoleCommands::Register("Toogle Gus Server Working Status", "", ToggleGusServerWorking);
}

}  // namespace Utilities
