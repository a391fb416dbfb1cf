// Island calls: the island list, the island the ship visits, harvests with
// their cooldown refresh and preview, and the island stores.
//
// Operations that take an error callback from their caller run it after the
// default error handler, so a caller waiting on a failure always hears of it.
#include <string>
#include <utility>
#include <vector>

#include "frame/DDOL.h"
#include "frame/ViewId.h"
#include "server/APICaller.h"
#include "server/Api/Callbacks.h"
#include "server/ConstAPI.h"
#include "server/DataManager.h"
#include "server/PlayerProgress.h"

namespace {

using apicalls::DefaultThen;
using apicalls::Passing;
using apicalls::Ignoring;

using engine::HttpVerb;
using Condition = PlayerProgress::Condition;

// Turns each island operation into one HTTP request and gives SendRequest a success and an error
// handler for it. Operations that fetch data name the type to read and pass the result on through
// Passing, while those that only change something on the server use Untyped and call back without
// data. Visiting, harvesting and buying also do their own bookkeeping before the caller's success
// callback runs: the current island, progress reports and a currency refresh. A failed request
// skips that bookkeeping and goes to the error handler.
std::string Id(Map::IslandId islandID) { return std::to_string(static_cast<int>(islandID)); }

// The rest is appended as it stands, so it must bring its own leading slash: an id of 3 with
// "/harvest" ends in "/3/harvest".
std::string IslandPath(Map::IslandId islandID, const char* rest) {
  return ConstAPI::Islands() + "/" + Id(islandID) + rest;
}

// Only the Fish Race tutorial's harvest is the server's tutorial harvest;
// the harvesting tutorial's is an ordinary one.
bool FishRaceTutorialRunning() {
  // Without a DDOL instance or an intro controller the result is false, and the harvest goes out
  // as an ordinary one.
  DDOL* ddol = DDOL::Instance();
  return ddol != nullptr && ddol->IntroController &&
         ddol->IntroController->currentIntroId() == ViewId::Tutorial_FishRace;
}

// Shared by the harvest and store refreshes. Both fields are sent whatever their values, so a
// refresh with neither option sends 0 and 0 rather than leaving them out.
void AddRefreshPayment(APICaller::Request& request, bool watchAd, bool useShell) {
  request->AddField("watched_ad", watchAd ? "1" : "0");
  request->AddField("use_shell", useShell ? "1" : "0");
}

}  // namespace

void APICaller::GetIslands(OnSuccess<std::vector<IslandData>> success, OnError error) {
  Request request = GetRequest(HttpVerb::Get, ConstAPI::Islands());
  SendRequest<std::vector<IslandData>>(request, Passing(std::move(success)), DefaultThen(std::move(error)));
}

void APICaller::SaveIslandsVisiting(Map::IslandId islandID, Action success, OnError error) {
  // The id follows the base directly, unlike in IslandPath, so the base has to end with any
  // separator the URL needs.
  Request request = GetRequest(HttpVerb::Patch, ConstAPI::SaveIslandVisiting() + Id(islandID));
  SendRequest<Untyped>(
      request,
      [this, islandID, success = std::move(success)](const Untyped&) {
        // The island changes only once the server has accepted the visit, and before the callback,
        // which can therefore read the new id. Without a data manager the id is not recorded, but
        // the callback still runs.
        if (DataManager* data = Data()) data->currentIslandId = islandID;
        if (success) success();
      },
      DefaultThen(std::move(error)));
}

// Inside this body the parameter OnSuccess hides the callback type of the same name, so the type
// cannot be used here by its short name.
void APICaller::HarvestAtIsland(Map::IslandId islandID, OnSuccess<std::vector<IngredientGotFromHarvest>> OnSuccess,
                                OnError error) {
  Request request = GetRequest(HttpVerb::Patch, IslandPath(islandID, "/harvest"));
  // Decided when the request is built; a tutorial that ends before the answer arrives does not
  // change it.
  request->AddField("is_tutorial", FishRaceTutorialRunning() ? "1" : "0");
  SendRequest<std::vector<IngredientGotFromHarvest>>(
      request,
      [OnSuccess = std::move(OnSuccess)](std::vector<IngredientGotFromHarvest> granted) {
        // Both reports are made even when the caller passed no callback, and they come first so
        // that the callback sees progress already reported.
        PlayerProgress::Report(Condition::NoHarvestWithin5Mins, -1);
        PlayerProgress::Report(Condition::HarvestOrPurchase, 1);
        if (OnSuccess) OnSuccess(std::move(granted));
      },
      DefaultThen(std::move(error)));
}

// The callback carries no harvest data. A caller that wants to show the refreshed harvest asks for
// it with GetIngredientForHarvest.
void APICaller::RefreshHarvest(Map::IslandId islandID, bool watchAd, bool useShell, Action success, OnError error) {
  Request request = GetRequest(HttpVerb::Patch, ConstAPI::RefreshHarvestItem(static_cast<int>(islandID)));
  AddRefreshPayment(request, watchAd, useShell);
  SendRequest<Untyped>(request, Ignoring(std::move(success)), DefaultThen(std::move(error)));
}

// A preview is a GET and reports no progress; that is left to HarvestAtIsland, though both deliver
// the same item type.
void APICaller::GetIngredientForHarvest(Map::IslandId islandID,
                                        OnSuccess<std::vector<IngredientGotFromHarvest>> success, OnError error) {
  Request request =
      GetRequest(HttpVerb::Get, ConstAPI::LoadHarvestDetail_BeforeDoHarvest(static_cast<int>(islandID)));
  SendRequest<std::vector<IngredientGotFromHarvest>>(request, Passing(std::move(success)),
                                                     DefaultThen(std::move(error)));
}

// Differs from the ordinary preview in its endpoint alone, so the same display code can take
// either result.
void APICaller::GetIngredientForHarvest_Tutorial(Map::IslandId islandID,
                                                 OnSuccess<std::vector<IngredientGotFromHarvest>> success,
                                                 OnError error) {
  Request request =
      GetRequest(HttpVerb::Get, ConstAPI::LoadHarvestDetail_BeforeDoHarvest_Tutorial(static_cast<int>(islandID)));
  SendRequest<std::vector<IngredientGotFromHarvest>>(request, Passing(std::move(success)),
                                                     DefaultThen(std::move(error)));
}

void APICaller::GetIslandStoreData(Map::IslandId islandID, OnSuccess<Island::IslandStoreData> success,
                                   OnError error) {
  Request request = GetRequest(HttpVerb::Get, ConstAPI::LoadData_IslandStore(static_cast<int>(islandID)));
  SendRequest<Island::IslandStoreData>(request, Passing(std::move(success)), DefaultThen(std::move(error)));
}

void APICaller::BuyItemAtIslandStore(Map::IslandId islandID, int buyID, Action success, OnError error) {
  // Both ids travel in the URL, and the request has no form fields.
  Request request =
      GetRequest(HttpVerb::Patch, ConstAPI::BuyingItemAtIslandStoreUrl(static_cast<int>(islandID), buyID));
  SendRequest<Untyped>(
      request,
      [this, success = std::move(success)](const Untyped&) {
        // A purchase counts towards the same condition as a harvest, by the same amount of 1.
        PlayerProgress::Report(Condition::HarvestOrPurchase, 1);
        // The shells spent come back with the refresh; the caller need not wait for it.
        GetProfile_UpdateCurrency(nullptr);
        // The refresh has been requested but may not have been answered yet, so currency read in
        // this callback can still be the amount before the purchase.
        if (success) success();
      },
      DefaultThen(std::move(error)));
}

// Success says only that the refresh was accepted; the new stock has to be loaded with
// GetIslandStoreData.
void APICaller::RefreshIslandStore(Map::IslandId islandID, bool watchAd, bool useShell, Action success,
                                   OnError error) {
  Request request = GetRequest(HttpVerb::Patch, ConstAPI::Refresh_IslandStore(static_cast<int>(islandID)));
  AddRefreshPayment(request, watchAd, useShell);
  SendRequest<Untyped>(request, Ignoring(std::move(success)), DefaultThen(std::move(error)));
}
