// Daily sign-in, gift code, premium shop and mission calls: the seven-day
// calendar, gift-code redemption, premium-shop purchases (a transaction,
// then the payment), and the daily tasks and achievements with the progress
// the game reports.
//
// Operations that take an error callback from their caller run it after the
// default error handler, so a caller waiting on a failure always hears of
// it; the gift code is the exception, its caller shows the server's message
// itself.
#include <string>
#include <utility>
#include <vector>

#include "engine/MessageBus.h"
#include "engine/platform/Toast.h"
#include "frame/BroadCastEvent.h"
#include "frame/Events.h"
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

// The package whose purchase is the day's free pearls.
constexpr int kFreePearlsPackage = 4;

APICaller::OnSuccess<std::vector<TaskItemData>> Wrapping(APICaller::OnSuccess<GameData::TaskData> actionComplete) {
  return [actionComplete = std::move(actionComplete)](std::vector<TaskItemData> list) {
    GameData::TaskData data;
    data.tasks = std::move(list);
    if (actionComplete) actionComplete(std::move(data));
  };
}

// The shop's loading pop-up closes on the message; the player reads why.
void BroadcastBuyError(int, const std::string& message) {
  engine::Toast::Show(message);
  engine::Messenger::Broadcast(UIEvent::PremiumShopBuyError);
}

}  // namespace

// ---------------------------------------------------------------- sign-in calendar and gift code

void APICaller::GetListDailySignIn(OnSuccess<DailySign::AttendanceData> success, OnError error) {
  Request request = GetRequest(HttpVerb::Get, ConstAPI::ListAttendance());
  SendRequest<DailySign::AttendanceData>(request, Passing(std::move(success)), DefaultThen(std::move(error)));
}

void APICaller::ClaimRewardDailySignInToday(Action success, OnError error) {
  Request request = GetRequest(HttpVerb::Patch, ConstAPI::MarkAttendance());
  SendRequest<Untyped>(
      request,
      [this, success = std::move(success)](const Untyped&) {
        PlayerProgress::Report(Condition::NoCheckInWithin2Mins, -1);
        if (success) success();
        GetProfile_UpdateCurrency(nullptr);
      },
      DefaultThen(std::move(error)));
}

void APICaller::ClaimRewardDailySignInMissedDay(Action success, OnError error) {
  Request request = GetRequest(HttpVerb::Patch, ConstAPI::MakeUpAttendance());
  SendRequest<Untyped>(
      request,
      [this, success = std::move(success)](const Untyped&) {
        if (success) success();
        GetProfile_UpdateCurrency(nullptr);
      },
      DefaultThen(std::move(error)));
}

void APICaller::RedeemCode(const std::string& redemptionCode, OnSuccess<std::vector<RewardItemData>> success,
                           OnError error) {
  Request request = GetRequest(HttpVerb::Post, ConstAPI::RedeemRedemptionCode());
  request->AddField("code", redemptionCode);
  SendRequest<std::vector<RewardItemData>>(
      request,
      [this, success = std::move(success)](std::vector<RewardItemData> rewards) {
        if (success) success(std::move(rewards));
        GetProfile_UpdateCurrency(nullptr);
      },
      [error = std::move(error)](int code, const std::string& message) {
        if (error) error(code, message);
      });
}

// ---------------------------------------------------------------- premium shop

void APICaller::GetPremiumShop(OnSuccess<std::vector<GameData::PremiumShopCate>> success, OnError error) {
  Request request = GetRequest(HttpVerb::Get, ConstAPI::PremiumShop());
  SendRequest<std::vector<GameData::PremiumShopCate>>(request, Passing(std::move(success)),
                                                      DefaultThen(std::move(error)));
}

void APICaller::ClaimMoreFreePearlsAtPremiumShop(Action success, OnError error) {
  Request request = GetRequest(HttpVerb::Patch, ConstAPI::UrlClaimFreePearlsPackageAtPS());
  // Written as it is, not through the form encoder; the pipeline's form
  // content type still applies.
  request->SetBody("watched_ad=1");
  SendRequest<Untyped>(
      request,
      [this, success = std::move(success)](const Untyped&) {
        if (success) success();
        GetProfile_UpdateCurrency(nullptr);
      },
      DefaultThen(std::move(error)));
}

void APICaller::IAP_CreateTransaction(int premiumShopPackageID, Action success) {
  DataManager* data = Data();
  Request request = GetRequest(HttpVerb::Post, ConstAPI::IAP_CreateTransaction(premiumShopPackageID));
  request->AddField("platform", data != nullptr ? data->MobilePlatform : std::string());
  const bool sent = SendRequest<IAP::TransactionData>(
      request,
      [this, success = std::move(success)](const IAP::TransactionData& answer) {
        if (DataManager* player = Data()) {
          player->transactionData = IAP::TransactionData(answer.premiumShopPackageID, answer.transactionIDUseForCancel,
                                                         answer.transactionIDUseForBuyItem);
        }
        if (success) success();
      },
      BroadcastBuyError);
  // The shop shows the purchase under way before any answer, once it is
  // under way: a request not sent ends through BroadcastBuyError alone.
  if (sent) {
    engine::Messenger::Broadcast<std::string>(UIEvent::PremiumShopBuyProcess, std::to_string(premiumShopPackageID));
  }
}

void APICaller::IAP_BuyPackage(const std::string& iapProductId, const std::string& currency,
                               const std::string& receipt) {
  DataManager* data = Data();
  // Without a transaction stored, the empty one goes out as it is (package
  // 0, no transaction id) and the server refuses it.
  const IAP::TransactionData transaction = data != nullptr ? data->transactionData : IAP::TransactionData();
  const std::string platform = data != nullptr ? data->MobilePlatform : std::string();
  Request request =
      GetRequest(HttpVerb::Patch, ConstAPI::PremiumShopBuyPackageByID(transaction.premiumShopPackageID));
  request->AddField("transaction_id", transaction.transactionIDUseForBuyItem);
  request->AddField("platform", platform);
  request->AddField("currency", currency);
  if (!iapProductId.empty()) request->AddField("product_id", iapProductId);
  if (!receipt.empty()) request->AddField("receipt", receipt);
  SendRequest<IAP::PurchaseAnswer>(
      request,
      [this](const IAP::PurchaseAnswer& answer) {
        GetProfile_UpdateCurrency(nullptr);
        DataManager* player = Data();
        if (player != nullptr) player->purchasedRewards = answer.rewards;
        const int packageId = player != nullptr ? player->transactionData.premiumShopPackageID : 0;
        if (player != nullptr && packageId == kFreePearlsPackage) player->profileData.isFreePearlClaimedToday = true;
        Utilities::BroadCastEvent::BroadcastEvent_PremiumShopBuySuccess(packageId);
      },
      BroadcastBuyError);
}

// ---------------------------------------------------------------- tasks and achievements

void APICaller::GetTaskData(OnSuccess<GameData::TaskData> actionComplete, OnError onError) {
  Request request = GetRequest(HttpVerb::Get, ConstAPI::Tasks());
  SendRequest<std::vector<TaskItemData>>(request, Wrapping(std::move(actionComplete)),
                                         DefaultThen(std::move(onError)));
}

void APICaller::GetAchievementData(OnSuccess<GameData::TaskData> actionComplete, OnError onError) {
  Request request = GetRequest(HttpVerb::Get, ConstAPI::Achievements());
  SendRequest<std::vector<TaskItemData>>(request, Wrapping(std::move(actionComplete)),
                                         DefaultThen(std::move(onError)));
}

void APICaller::ClaimTaskReward(bool isTaskView, int taskRewardId,
                                OnSuccess<std::vector<GameData::Reward>> actionComplete, OnError error) {
  const std::string url =
      isTaskView ? ConstAPI::UrlClaimTaskReward(taskRewardId) : ConstAPI::UrlClaimAchievementReward(taskRewardId);
  Request request = GetRequest(HttpVerb::Patch, url);
  SendRequest<std::vector<GameData::Reward>>(request, Passing(std::move(actionComplete)),
                                             DefaultThen(std::move(error)));
}

void APICaller::UpdateTaskProgress(MissionId type, int customerId, int quantity, Action OnSuccess) {
  Request request = GetRequest(HttpVerb::Patch, ConstAPI::TaskProgress());
  request->AddField("type", ToLowerName(type));
  if (type == MissionId::CLEAN_UP_TRASH) {
    request->AddField("quantity", std::to_string(quantity));
  } else if (type == MissionId::CHASE || type == MissionId::INTERACT) {
    request->AddField("customer_id", std::to_string(customerId));
  }
  SendRequest<Untyped>(request, Ignoring(std::move(OnSuccess)), OnErrorResponse);
}

void APICaller::UpdateAchievementProgress(MissionId type, int quantity, Action OnSuccess, OnError error) {
  Request request = GetRequest(HttpVerb::Patch, ConstAPI::AchievementProgress());
  request->AddField("type", ToLowerName(type));
  if (type == MissionId::PROMOTE_RESTAURANT) request->AddField("quantity", std::to_string(quantity));
  SendRequest<Untyped>(request, Ignoring(std::move(OnSuccess)), DefaultThen(std::move(error)));
}

void APICaller::OnApplicationQuit() {
  // Only a signed-in player has a day's login to report; without a token the
  // server would only turn the request away.
  const ::DataManager* data = Data();
  if (data == nullptr || data->bearerTokenSaved.empty()) return;
  UpdateTaskProgress(MissionId::LOGIN, -1, -1, nullptr);
}
