// Restaurant calls: the serve check and the serve report every seated
// customer goes through, the shell claim of one tap, offline earnings, the
// daily golden shell bag, the two special customers that reward the player
// directly, the customer wiki and a stove's preparation-time bonus.
//
// Operations that take an error callback from their caller run it after the
// default error handler, so a caller waiting on a failure always hears of it.
#include <fmt/format.h>

#include <exception>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "frame/ChangeActions.h"
#include "server/APICaller.h"
#include "server/Api/Callbacks.h"
#include "server/ConstAPI.h"
#include "server/DataManager.h"
#include "server/PlayerProgress.h"
#include "server/Records/CustomerID.h"

namespace {

using apicalls::DefaultThen;
using apicalls::Passing;

using engine::HttpVerb;
using Condition = PlayerProgress::Condition;
using Restaurant::CustomerID;

constexpr const char* kInvalidRecipe = "recipe id is invalid";
constexpr const char* kCheckFailedPrefix = "Unexpected Error, Check Can Serve Recipe failed: ";

// A claim list as the server reads it: "0" for none, else the elements
// joined by commas with no comma at the end.
template <class T>
std::string JoinClaimList(const std::vector<T>& list) {
  if (list.empty()) return "0";
  std::string text;
  for (const T& element : list) {
    if constexpr (std::is_same_v<T, std::string>) {
      text += element;
    } else {
      text += std::to_string(element);
    }
    text += ",";
  }
  return APICaller::TrimEnd(std::move(text), ",", true);
}

}  // namespace

engine::Task<APICaller::ApiResponse<PreServeData>> APICaller::CheckCanServeRecipe(int selectedRecipeId) {
  if (selectedRecipeId == 0 || selectedRecipeId == -1) {
    return engine::FromResult(ApiResponse<PreServeData>(404, kInvalidRecipe));
  }
  try {
    Request request = GetRequest(HttpVerb::Patch, ConstAPI::Api_PreServe(selectedRecipeId));
    const DataManager* data = Data();
    request->AddField("is_server_working", data != nullptr && data->gusTheServerIsWorking ? "1" : "0");
    return SendRequestAsync<PreServeData>(request);
  } catch (const std::exception& e) {
    return engine::FromResult(ApiResponse<PreServeData>(500, std::string(kCheckFailedPrefix) + e.what()));
  }
}

void APICaller::ServeRecipe(int customerID, int tableID, int recipeID, OnSuccess<ServeRecipeItemData> success,
                            Action failed) {
  Request request = GetRequest(HttpVerb::Patch, ConstAPI::ServeRecipeItemUrl(recipeID));
  request->AddField("customer_id", std::to_string(customerID));
  request->AddField("table_id", std::to_string(tableID));
  SendRequest<ServeRecipeItemData>(
      request,
      [success = std::move(success)](ServeRecipeItemData answer) {
        PlayerProgress::Report(Condition::Serve20Customers, 1);
        if (success) success(std::move(answer));
      },
      [failed = std::move(failed)](int code, const std::string& message) {
        OnErrorResponse(code, message);
        if (failed) failed();
      });
}

void APICaller::ClaimShells(int trashCount, const std::vector<std::string>& shellServeIds,
                            const std::vector<int>& specialCustomerIDs, const std::vector<int>& incentiveIDs,
                            const std::string& claimId, const std::vector<std::int64_t>& specialVisitIds) {
  Request request = GetRequest(HttpVerb::Patch, ConstAPI::UrlClaimBunchOfShells());
  request->AddField("trash", std::to_string(trashCount));
  request->AddField("shell_serve_ids", JoinClaimList(shellServeIds));
  request->AddField("customer_ids", JoinClaimList(specialCustomerIDs));
  request->AddField("style_ids", JoinClaimList(incentiveIDs));
  if (!claimId.empty()) request->AddField("claim_id", claimId);
  if (!specialCustomerIDs.empty()) request->AddField("visit_ids", JoinClaimList(specialVisitIds));
  // The shells were credited locally when collected; the answer is not read.
  SendRequest<Untyped>(
      request, [](const Untyped&) {}, OnErrorResponse);
}

void APICaller::StartSpecialVisit(int customerId, OnSuccess<std::int64_t> visit, OnError error) {
  Request request = GetRequest(HttpVerb::Patch, ConstAPI::UrlSpecialCustomerVisit(customerId));
  SendRequest<SpecialVisitData>(
      request,
      [visit = std::move(visit)](const SpecialVisitData& answer) {
        if (visit) visit(answer.visit_id);
      },
      DefaultThen(std::move(error)));
}

void APICaller::ClaimOfflineEarning(bool isDouble, OnSuccess<int> success, OnError error) {
  Request request =
      GetRequest(HttpVerb::Patch, isDouble ? ConstAPI::ClaimX2OfflineEarnings() : ConstAPI::ClaimX1OfflineEarnings());
  SendRequest<ClaimShellData>(
      request,
      [success = std::move(success)](const ClaimShellData& answer) {
        if (success) success(answer.shell);
      },
      DefaultThen(std::move(error)));
}

void APICaller::ClaimGoldenShells(Action success, OnError error) {
  Request request = GetRequest(HttpVerb::Patch, ConstAPI::ClaimGoldenShells());
  SendRequest<Untyped>(
      request,
      [this, success = std::move(success)](const Untyped&) {
        if (DataManager* data = Data()) data->profileData.isGoldenShellBagWasClaimedToday = true;
        if (success) success();
      },
      DefaultThen(std::move(error)));
}

void APICaller::ServeOwlbert(bool watchAd, OnSuccess<int> shells, OnError error, std::int64_t visitId) {
  Request request = GetRequest(
      HttpVerb::Patch, ConstAPI::UrlSpecialCustomer_ClaimRewards(static_cast<int>(CustomerID::OwlbertBrainwick)));
  request->AddField("watched_ad", watchAd ? "1" : "0");
  // The quiz view only rewards a right answer or an ad watched for a second try.
  request->AddField("correct_answer", "1");
  if (visitId != 0) request->AddField("visit_id", std::to_string(visitId));
  SendRequest<GameData::OwlbertRewardData>(
      request,
      [this, shells = std::move(shells)](const GameData::OwlbertRewardData& answer) {
        if (shells) shells(answer.shells);
        if (DataManager* data = Data()) {
          data->UpdateShell(data->shell + answer.shells, -1, Listener::ShellChangeAction::Earning);
        }
      },
      DefaultThen(std::move(error)));
}

void APICaller::ServeGully(OnSuccess<std::vector<RewardItemData>> OnSuccess, OnError error, std::int64_t visitId) {
  Request request = GetRequest(
      HttpVerb::Patch, ConstAPI::UrlSpecialCustomer_ClaimRewards(static_cast<int>(CustomerID::GullyThePostBird)));
  if (visitId != 0) request->AddField("visit_id", std::to_string(visitId));
  SendRequest<GameData::GullyRewardData>(
      request,
      [OnSuccess = std::move(OnSuccess)](GameData::GullyRewardData answer) {
        if (OnSuccess) OnSuccess(std::move(answer.ingredients));
      },
      DefaultThen(std::move(error)));
}

void APICaller::GetCustomers(OnSuccess<CustomerWiki::CustomerWikiData> success, OnError error) {
  Request request = GetRequest(HttpVerb::Get, ConstAPI::Customer());
  SendRequest<CustomerWiki::CustomerWikiData>(request, Passing(std::move(success)), DefaultThen(std::move(error)));
}

void APICaller::GetStove_ReducePrepTime(int stoveID, OnSuccess<GameData::Furniture::Attribute> OnSuccess) {
  Request request = GetRequest(HttpVerb::Get, ConstAPI::GetPrepTimeOfStove(stoveID));
  SendRequest<GameData::Furniture::FurnitureItem>(
      request,
      [stoveID, OnSuccess = std::move(OnSuccess)](const GameData::Furniture::FurnitureItem& answer) {
        const auto& current = answer.attributes.currentAttributes;
        // Without an attribute there is no bonus to report, and guessing one
        // (0) would hide a catalogue fault on the server.
        if (current.empty()) {
          OnErrorResponse(200, fmt::format("Stove {0} has no current attribute.", stoveID));
          return;
        }
        GameData::Furniture::Attribute attribute;
        attribute.value = current.front().value;
        attribute.star = current.front().star;
        if (OnSuccess) OnSuccess(std::move(attribute));
      },
      OnErrorResponse);
}
