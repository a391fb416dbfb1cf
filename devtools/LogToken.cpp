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
#include "restaurant/bars/GoldenShells.h"
#include "server/APICaller.h"
#include "server/DataManager.h"

namespace Utilities {

namespace {

CustomerControllerSpecial* SpecialController() {
  if (engine::SceneManager::GetActiveScene().name != "Restaurant") return nullptr;
  RestaurantSceneMaster* master = RestaurantSceneMaster::Instance();
  if (master == nullptr || !master->customerController) return nullptr;
  return master->customerController->customerControllerSpecial.get();
}

}  // namespace

std::string LogToken::Redacted(const std::string& token) {
  if (token.empty()) return "(none)";
  return fmt::format("[redacted, {0} characters]", token.size());
}

void LogToken::LogMyToken() {
  DataManager* data = Data();
  if (data == nullptr) return;
  engine::Log::Warning(fmt::format("userID: {0} | token: {1}", data->userID, Redacted(data->bearerTokenSaved)));
}

void LogToken::ClaimFreePearls() {
  if (APICaller* api = Api()) api->ClaimMoreFreePearlsAtPremiumShop();
}

bool LogToken::SpawnCustomerById(Restaurant::CustomerID id) {
  DataManager* data = Data();
  if (data == nullptr) return false;
  const auto& customers = data->profileData.customers;
  const bool unlocked = std::any_of(customers.begin(), customers.end(),
                                    [id](const CustomerData& c) { return c.id == static_cast<int>(id); });
  if (!unlocked) return false;
  CustomerControllerSpecial* controller = SpecialController();
  if (controller == nullptr) return false;
  return controller->SpawnCustomer(id) != nullptr;
}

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
  if (DataManager* data = Data()) data->profileData.isGoldenShellBagWasClaimedToday = false;
}

void LogToken::ToggleGusServerWorking() {
  if (DataManager* data = Data()) data->gusTheServerIsWorking = !data->gusTheServerIsWorking;
}

void LogToken::RegisterCommands() {
  using DevTools::ConsoleCommands;
  ConsoleCommands::Register("LogMyToken", "LogMyToken", LogMyToken);
  ConsoleCommands::Register("ClaimFreePearls", "", ClaimFreePearls);
  ConsoleCommands::Register("Tom_Dravsy", "SpecialCustomer - Dravsy", Tom_Dravsy);
  ConsoleCommands::Register("Cranky", "SpecialCustomer - Cranky", Cranky);
  ConsoleCommands::Register("Brutus", "SpecialCustomer - BrutusTheBully", Brutus);
  ConsoleCommands::Register("Diva_Daisy", "SpecialCustomer - Daisy", Diva_Daisy);
  ConsoleCommands::Register("Skipper", "SpecialCustomer - Skipper", Skipper);
  ConsoleCommands::Register("Greedy", "SpecialCustomer - Greedy", Greedy);
  ConsoleCommands::Register("PostBird", "SpecialCustomer - PostBird", PostBird);
  ConsoleCommands::Register("Owlbert", "SpecialCustomer - Owlbert", Owlbert);
  ConsoleCommands::Register("Spawn a Golden Shells bag", "", Spawn_GoldBag);
  ConsoleCommands::Register("Toggle Can Claim Gold Bag", "", ToggleCanClaimGoldBag);
  ConsoleCommands::Register("Toogle Gus Server Working Status", "", ToggleGusServerWorking);
}

}  // namespace Utilities
