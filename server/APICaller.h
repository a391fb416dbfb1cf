#pragma once
// The game server's only client, a component of the service object
// (DDOL::ApiCaller).
//
// Every endpoint operation builds one request with GetRequest, adds its form
// fields and hands it to SendRequest<T> (callbacks) or SendRequestAsync<T>
// (an awaitable task). What every request shares lives in the pipeline
// (server/Api/Pipeline.cpp): the headers and the bearer token, the rule that
// nothing is sent without network, the in-flight list that the
// slow-connection icon watches, the sweep that drops old in-flight entries,
// and the decision that turns each answer into exactly one outcome:
//
//   HTTP 200 and envelope code 200    the success callback with the data
//   HTTP 401 or envelope code 401     the unauthenticated view (60000), no callback
//   time-out (also connecting)        onError(0, MESSAGE_NO_CONNECTION), then the no-internet view (60004)
//   transport error                   onError(0, MESSAGE_NO_CONNECTION), then the no-internet view;
//                                     curl's text goes to the log
//   an answer past the size limit     onError(0, "The server's answer is too large.")
//   aborted                           onError(0, "Request aborted!")
//   an answer that cannot be read     onError(HTTP status, "The server's answer could not be read.")
//   anything else                     onError(HTTP status, the server's message)
//   not sent (no network at send      the no-internet view (60004) when there is no network; nothing
//   time, or refused by the client)   is sent, and onError(0, MESSAGE_NO_CONNECTION) runs on the next
//                                     frame, never inside the call that asked
//
// So every request ends exactly once: its success, its error (code 0 when
// the server never answered, CODE_NO_ANSWER), or the unauthenticated view.
// The player reads MESSAGE_NO_CONNECTION for every connection that failed;
// the log says why.
//
// The envelope's code and message decide; its data is read only for a
// success, so a refusal whose data has another shape than the operation's
// record still ends as that refusal (an accepted answer whose data cannot
// be read is an answer that cannot be read).
//
// An awaited request always completes: not sent, its task ends at once with
// (0, MESSAGE_NO_CONNECTION); where the callback style runs no callback
// (401), with (401, the server's message or "Unauthenticated.").
//
// Answers are logged with their secrets masked (server/Api/LogMask.h);
// request headers and bodies are never logged.
//
// The endpoint operations are grouped by family in server/Api/*Calls.cpp.
// Main thread only: the HTTP client completes requests inside a frame.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Task.h"
#include "engine/net/Http.h"
#include "frame/Utilities/YJsonUtil.h"
#include "server/Records/AccountRecords.h"
#include "server/Records/CabinRecords.h"
#include "server/Records/FishRecords.h"
#include "server/Records/FurnitureRecords.h"
#include "server/Records/GachaponRecords.h"
#include "server/Records/MiniGameRecords.h"
#include "server/Records/ProfileRecords.h"
#include "server/Records/ResData.h"
#include "server/Records/ServeRecords.h"
#include "server/Records/ShopRecords.h"
#include "server/Records/StaffRecords.h"
#include "server/Records/DailySignRecords.h"
#include "server/Records/IslandId.h"
#include "server/Records/IslandRecords.h"
#include "server/Records/MissionId.h"
#include "server/Records/PremiumShopRecords.h"
#include "server/Records/RewardRecords.h"
#include "server/Records/TaskRecords.h"

class DataManager;
namespace Utilities {
class InternetChecker;
}

// One request in flight, as the sweep and the slow-connection icon see it.
struct ConnectionData {
  std::string url;  // the request's whole URL text
  std::int64_t timeRequest = 0;  // epoch milliseconds when it was sent or last re-sent
  engine::HttpRequestState state = engine::HttpRequestState::Processing;

  ConnectionData() = default;
  ConnectionData(std::string url_, std::int64_t timeRequest_, engine::HttpRequestState state_)
      : url(std::move(url_)), timeRequest(timeRequest_), state(state_) {}

  // Milliseconds since timeRequest.
  std::int64_t WaitTime() const;
};

class APICaller : public engine::Component {
 public:
  using Request = std::shared_ptr<engine::HttpRequest>;
  // The payload of an answer the operation does not read.
  using Untyped = nlohmann::json;

  template <class T>
  using OnSuccess = std::function<void(T)>;
  using OnError = std::function<void(int code, const std::string& message)>;
  using Action = std::function<void()>;

  // The result of an awaited request.
  template <class T>
  struct ApiResponse {
    double code = 0;
    std::string message;
    T data{};

    ApiResponse() = default;
    ApiResponse(double code_, std::string message_) : code(code_), message(std::move(message_)) {}
    ApiResponse(double code_, std::string message_, T data_)
        : code(code_), message(std::move(message_)), data(std::move(data_)) {}
  };

  // Seconds between two sweeps of the in-flight list.
  static constexpr std::int64_t INTERVAL_CHECK_OBSOLETE_REQUEST = 5;
  // Age in milliseconds beyond which the sweep drops an in-flight entry.
  static constexpr std::int64_t THRESHOLD_OBSOLETE_REQUEST = 10000;

  // The code of an error when no answer came from the server.
  static constexpr int CODE_NO_ANSWER = 0;
  // What the player reads when a request could not reach the server: not
  // sent, a failed connection, a time-out.
  static constexpr const char* MESSAGE_NO_CONNECTION =
      "Can't reach the game server. Check your connection and try again.";
  static constexpr const char* MESSAGE_ABORTED = "Request aborted!";
  static constexpr const char* MESSAGE_UNREADABLE = "The server's answer could not be read.";
  static constexpr const char* MESSAGE_UNAUTHENTICATED = "Unauthenticated.";

  // URL fragments whose answers are processed but not logged.
  const std::vector<std::string> EXCLUDED_LOG_APIS{"api/achievement", "api/attendance", "api/task", "/prep-serve"};

  engine::Ref<Utilities::InternetChecker> internetChecker;  // set on the service object; not read here
  engine::Ref<::DataManager> dataManager;  // the bearer token's source; the service object's when unset
  std::vector<ConnectionData> connectionDatas;  // requests in flight, oldest first

  // Requests to abort when the player leaves the restaurant.
  std::vector<Request> _preserveRecipeRequests;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // ---- the pipeline

  // A new request for verb and url, not sent yet.
  static Request GetRequest(engine::HttpVerb verb, const std::string& url);
  // text without every trailing suffix (none removed when suffix is empty).
  static std::string TrimEnd(std::string text, std::string_view suffix, bool ignoreCase);

  // Sends the request; its answer reaches onSuccess with the data or onError
  // with (code, message). With neither callback the answer is not processed.
  // False when it was not sent: onError then runs on the next frame.
  template <class T>
  bool SendRequest(const Request& request, OnSuccess<T> onSuccess, OnError onError);
  // Sends the request; the task always completes (see the top of this file).
  template <class T>
  engine::Task<ApiResponse<T>> SendRequestAsync(const Request& request);

  // Waits frame by frame until the task has completed.
  template <class T>
  static engine::Routine WaitForAsyncRequest_Float(engine::Task<T> task);
  // The same, logging an error when the task ended with an exception.
  template <class T>
  static engine::Routine WaitForAsyncRequest(engine::Task<T> task);

  // The default error handler: logs "Error api returns: " and the message.
  static void OnErrorResponse(int code, const std::string& message);

  // Sets the headers and sends, keeping the in-flight list; without network
  // shows the no-internet view instead. False when nothing was sent (the
  // caller's failure path is the caller's to run, see SendRequest).
  bool SetHeadersAndTokenAndSend(const Request& request);
  void SetHeaders(engine::HttpRequest& request) const;

  // Turns an ended request into its one outcome. onUnauthenticated, when
  // given, also runs after the unauthenticated view was shown.
  template <class T>
  void ProcessData(engine::HttpRequest& request, const OnError& onError,
                   const std::function<void(int, const std::string&, T&)>& onSuccess,
                   const OnError& onUnauthenticated = nullptr);

  // Logs every in-flight entry, then drops those older than THRESHOLD_OBSOLETE_REQUEST.
  void CO_CheckObsoleteRequest();
  void AbortAllRequests_PreserveRecipe();

  // The envelope of an answer body through the lenient reader; false (and
  // out untouched or partly read) when the text is not an envelope of T.
  template <class T>
  static bool ReadEnvelope(std::string_view text, ResData<T>& out);
  // Only the code and the message of an answer body, whatever its payload;
  // false when the text is not an envelope at all.
  static bool ReadHead(std::string_view text, int& code, std::string& message);

  // ---- account and sign-in

  // Asks the server to e-mail a sign-in code; on failure returns the player
  // to the e-mail entry view.
  void Login(const std::string& email, Action success);
  void VerifyOtp(const std::string& otp, Action success, OnError error);
  // Signs in with an outside account: the provider's user id, the provider
  // name ("apple" or "facebook") and the provider's own credential for that
  // account (Apple's identity token, the Play Games server authorization
  // code, the Facebook access token), which the server verifies. Like every
  // form field, the credential travels in the body and is never logged.
  void LoginBySocialAccount(const std::string& userId, const std::string& provider, const std::string& credential,
                            Action success, OnError error);
  void Logout(Action success, OnError error);
  void DeleteAccount(Action success, OnError error);
  // The shared ending of both login answers.
  void SaveUserProfileToManager(const ResLogin& resLoginData);

  // ---- configuration and profile

  void GetConfigs(Action success, OnError error);
  void GetProfile_All(Action success, Action error);
  // The same, the error hearing the code and the message (CODE_NO_ANSWER when
  // the server never answered).
  void GetProfile_All(Action success, OnError error);
  void GetProfile_All(Action success, std::nullptr_t);
  void GetProfile_Core(bool isLevelUp, Action OnSuccess);
  void GetProfile_Minimum(Action OnSuccess);
  void GetProfile_UpdateCurrency(Action onSuccess);
  // error (when given) runs after the default handler on a failure.
  void CallProfileToGetMiniGameTicket(Action success, OnError error = nullptr);
  void GetProfile_Statistics(OnSuccess<StatisticData> OnSuccess);
  // error (after the default handler) hears a refusal; the server then
  // spent no ticket.
  void UseSkipAdTicket(Action OnSuccess, OnError error = nullptr);

  // The chef's "decrease_cooking_time" bonus in a profile: 0 without a chef,
  // without the attribute, or when its value is not a number.
  static float ChefCookingTimeBonus(const ProfileData& profile);

  // ---- tutorial records

  void UpdateIntroPlayed(const std::string& introName, Action success);
  // The developer's level keys: sets the level on a server that takes
  // developer commands (the embedded one with the developer setting). A
  // refusal reaches `error` and writes an info line, no error line.
  void SetDeveloperLevel(int level, Action success, OnError error);
  void SaveTutorial_Lv2_MiniGame();
  void SaveTutorial_Lv3_Harvest();
  void SaveTutorial_Lv3_UnlockRecipe();
  void SaveTutorial_Lv5_Travel();
  void SaveTutorial_MiniGame_Level(int level);
  // The reward a tutorial grants once (the harvest tutorial's pearls): the
  // server credits it and answers the currencies; the caller shows them.
  void ClaimTutorialReward(const std::string& introName, OnSuccess<ProfileDataCurrency> success,
                           OnError error = nullptr);

  // ---- restaurant (server/Api/RestaurantCalls.cpp)

  // Ids 0 and -1 complete at once with (404, "recipe id is invalid") and
  // send nothing; an exception while sending completes with 500.
  engine::Task<ApiResponse<PreServeData>> CheckCanServeRecipe(int selectedRecipeId);
  // On success: one serve towards the staff bear's Serve20Customers, then
  // success. On failure: the default error handler, then failed, so the
  // customer still frees its table.
  void ServeRecipe(int customerID, int tableID, int recipeID, OnSuccess<ServeRecipeItemData> success, Action failed);
  // One tap's collection. Each list goes out joined by commas, "0" when
  // empty; the answer is not read. A claim id (one per tap) lets the server
  // pay a claim sent again only once. With special customers' shells, their
  // visits go with them ("visit_ids", in the same order).
  void ClaimShells(int trashCount, const std::vector<std::string>& shellServeIds,
                   const std::vector<int>& specialCustomerIDs, const std::vector<int>& incentiveIDs,
                   const std::string& claimId = {}, const std::vector<std::int64_t>& specialVisitIds = {});
  // A special customer walks in: visit gets the visit the server handed out
  // (PATCH customer/{id}/visit), which everything the customer gives names;
  // error runs after the default handler when there is none.
  void StartSpecialVisit(int customerId, OnSuccess<std::int64_t> visit, OnError error);
  // success gets the shells the server granted; the caller credits them.
  void ClaimOfflineEarning(bool isDouble, OnSuccess<int> success, OnError error);
  // Marks today's bag as claimed in the local profile, then success.
  void ClaimGoldenShells(Action success, OnError error);
  // The quiz customer: shells gets the reward, then the local total rises by
  // it (Earning). The answer always counts as correct; only watchAd varies.
  // visitId names the customer's visit (StartSpecialVisit), which the
  // server pays once; error (when given) runs after the default handler on
  // a failure.
  void ServeOwlbert(bool watchAd, OnSuccess<int> shells, OnError error = nullptr, std::int64_t visitId = 0);
  // The parcel customer's ingredients; visitId and error as for the quiz.
  void ServeGully(OnSuccess<std::vector<RewardItemData>> OnSuccess, OnError error = nullptr,
                  std::int64_t visitId = 0);
  void GetCustomers(OnSuccess<CustomerWiki::CustomerWikiData> success, OnError error);
  // The stove's first current attribute (its value and star only). An answer
  // without one is logged as an error and OnSuccess is not called.
  void GetStove_ReducePrepTime(int stoveID, OnSuccess<GameData::Furniture::Attribute> OnSuccess);

  // ---- shop, furniture and staff (server/Api/ShopCalls.cpp)

  // Error callbacks run after the default error handler. Only the paying
  // furniture operations change currency: on success they lower
  // DataManager::shell by the price given, from the total current when the
  // answer arrives (Spending).
  void GetShopData(OnSuccess<ShopData> success, OnError error = nullptr);
  void UnlockShopItem(int itemId, OnSuccess<ShopUnlockAndUpgradeItemData> success, OnError error);
  void UpgradeShopItem(int itemId, OnSuccess<ShopUnlockAndUpgradeItemData> success, OnError error = nullptr);
  // success, then quantity towards the staff bear's TopUpIngredient10Qty.
  void BuyIngredientQuantity(int ingredientId, int quantity, OnSuccess<::BuyIngredientQuantity> success,
                             OnError error);
  // recipesInvolved keeps the first entry of each recipe id, in first-seen order.
  void GetDetailOfShopItem_All(int itemId, OnSuccess<DetailOfShopItemData> success, OnError error = nullptr);
  void GetDetailOfShopItem_OnlyRequirement(int itemId, OnSuccess<DetailOfShopItemData> success,
                                           OnError error = nullptr);

  void LoadRestaurantData(OnSuccess<GameData::Furniture::RestaurantData> success, OnError error = nullptr);
  void LoadKitchenData(OnSuccess<GameData::Furniture::KitchenData> success, OnError error = nullptr);
  void LoadDetailOfFurniture(int furnitureID, OnSuccess<GameData::Furniture::FurnitureItem> success,
                             OnError error = nullptr);
  void UnlockFurnitureItem(int furnitureId, int unlockPrice, Action success, OnError error);
  // The same unlock, awaited; it changes nothing locally.
  engine::Task<ApiResponse<Untyped>> UnlockFurnitureItemAsyn(int furnitureId);
  void UpgradeFurnitureItem(int furnitureId, int upgradePrice, Action success, OnError error);
  void UnlockStyleOfFurniture(int furnitureId, int styleIDForUnlock, int unlockPrice, Action success, OnError error);
  void ActiveStyleOfFurniture(int furnitureId, int styleId, Action success, OnError error);

  void GetListStaff(OnSuccess<std::vector<Staff::StaffData>> success, OnError error);
  // Without includeRequirement only the attributes are asked for.
  void GetStaffDetail(int staffID, OnSuccess<Staff::Detail> success, bool includeRequirement);
  void UpgradeStaff(int staffID, OnSuccess<Staff::UpgradeStaff> success);
  // The same with the refusal: error (after the default handler) hears it.
  void GetStaffDetail(int staffID, OnSuccess<Staff::Detail> success, OnError error, bool includeRequirement);
  void UpgradeStaff(int staffID, OnSuccess<Staff::UpgradeStaff> success, OnError error);

  // ---- islands (server/Api/IslandCalls.cpp)

  // Island ids go out as their decimal values. Error callbacks run after the
  // default error handler; the callers on the map and the islands use them
  // to put a spot, the store or the map back the way it was and say why.
  void GetIslands(OnSuccess<std::vector<IslandData>> success, OnError error);
  // DataManager::currentIslandId becomes islandID once the server agreed,
  // then success; a refused visit leaves the island the ship was at.
  void SaveIslandsVisiting(Map::IslandId islandID, Action success = nullptr, OnError error = nullptr);
  // is_tutorial is "1" while the Fish Race tutorial (30005) runs, read when
  // the request is built. On success the staff bear forgets its harvest
  // reminder and counts one harvest or purchase, then OnSuccess with what
  // the server granted.
  void HarvestAtIsland(Map::IslandId islandID, OnSuccess<std::vector<IngredientGotFromHarvest>> OnSuccess,
                       OnError error = nullptr);
  // Ends a harvest cooldown, paid by an ad (watchAd), shells (useShell) or
  // else pearls; the server charges.
  void RefreshHarvest(Map::IslandId islandID, bool watchAd, bool useShell, Action success, OnError error = nullptr);
  // What the next harvest yields; the tutorial's reading asks for a rare
  // ingredient and a fish in it.
  void GetIngredientForHarvest(Map::IslandId islandID, OnSuccess<std::vector<IngredientGotFromHarvest>> success,
                               OnError error = nullptr);
  void GetIngredientForHarvest_Tutorial(Map::IslandId islandID,
                                        OnSuccess<std::vector<IngredientGotFromHarvest>> success,
                                        OnError error = nullptr);
  void GetIslandStoreData(Map::IslandId islandID, OnSuccess<Island::IslandStoreData> success, OnError error = nullptr);
  // On success the staff bear counts one harvest or purchase, the currency
  // refresh starts, and success runs without waiting for it.
  void BuyItemAtIslandStore(Map::IslandId islandID, int buyID, Action success, OnError error);
  void RefreshIslandStore(Map::IslandId islandID, bool watchAd, bool useShell, Action success,
                          OnError error = nullptr);

  // ---- daily sign-in, gift code, premium shop, missions (server/Api/DailyCalls.cpp)

  // Error callbacks run after the default error handler, except where noted.
  void GetListDailySignIn(OnSuccess<DailySign::AttendanceData> success, OnError error);
  // On success the staff bear forgets its check-in reminder, success runs,
  // then the currency refresh starts.
  void ClaimRewardDailySignInToday(Action success, OnError error);
  // success, then the currency refresh.
  void ClaimRewardDailySignInMissedDay(Action success, OnError error);
  // success with the rewards, then the currency refresh. A refusal reaches
  // error alone, with the server's message.
  void RedeemCode(const std::string& redemptionCode, OnSuccess<std::vector<RewardItemData>> success, OnError error);

  void GetPremiumShop(OnSuccess<std::vector<GameData::PremiumShopCate>> success, OnError error = nullptr);
  // More free pearls (package 4) after a rewarded ad: success, then the
  // currency refresh.
  void ClaimMoreFreePearlsAtPremiumShop(Action success = nullptr, OnError error = nullptr);
  // The first of a purchase's two calls. Broadcasts "PremiumShopBuyProcess"
  // with the package id as soon as the request is sent (never for one that
  // was not); the answer becomes DataManager::transactionData, then
  // success. A failure broadcasts "PremiumShopBuyError" and leaves
  // transactionData alone.
  void IAP_CreateTransaction(int premiumShopPackageID, Action success);
  // The second call, for the transaction in DataManager::transactionData;
  // currency is "pearl", "shell" or "free", and iapProductId goes out only
  // when not empty. On success: the currency refresh, the free-pearls flag
  // of the local profile for package 4, then "PremiumShopBuySuccess" with
  // the package id. A failure broadcasts "PremiumShopBuyError". A package
  // paid for money ("money") carries the store's receipt of this purchase.
  // Either failure shows the server's message as a toast.
  void IAP_BuyPackage(const std::string& iapProductId, const std::string& currency, const std::string& receipt = {});

  // The lists, wrapped into a GameData::TaskData.
  void GetTaskData(OnSuccess<GameData::TaskData> actionComplete, OnError onError);
  void GetAchievementData(OnSuccess<GameData::TaskData> actionComplete, OnError onError);
  // A task's reward when isTaskView, else an achievement's.
  void ClaimTaskReward(bool isTaskView, int taskRewardId, OnSuccess<std::vector<GameData::Reward>> actionComplete,
                       OnError error = nullptr);
  // "type", then "quantity" for CLEAN_UP_TRASH only or "customer_id" for
  // CHASE and INTERACT only; the other arguments are not sent.
  void UpdateTaskProgress(MissionId type, int customerId, int quantity, Action OnSuccess);
  // "type", then "quantity" for PROMOTE_RESTAURANT only. error (after the
  // default handler) hears a refusal.
  void UpdateAchievementProgress(MissionId type, int quantity, Action OnSuccess, OnError error = nullptr);
  // Reports the day's login as task progress when the application quits,
  // while a player is signed in.
  void OnApplicationQuit() override;

  // ---- mini-games, fish, gachapon (server/Api/MiniGameCalls.cpp)

  // Ids: 1 Prep Rumble, 2 Fish Race, 3 Vedovere Zizozi. Operations that take
  // an error callback run it after the default error handler, except where
  // noted.
  void ListAllMiniGame(OnSuccess<std::vector<MiniGameData::ListMiniGame>> success, OnError error = nullptr);
  void GetListLevel(int gameId, OnSuccess<MiniGameData::GameLevelData> success, OnError error);
  // type is a PlayMiniGameType text; fishId -1 sends no fish (only Fish Race races one).
  // level (when not 0) names the level the round is played for, by its
  // number or its record id, as the round's result will.
  void PlayMiniGame(int gameId, const std::string& type, Action success, OnError error, int fishId = -1,
                    int level = 0);
  // On success: success, then the staff bear's AfterMiniGame, then a currency
  // refresh. A failure reaches error alone, with the server's message.
  void SubmitEndGame(int gameId, int levelId, int star,
                     OnSuccess<std::vector<MiniGameData::RewardAfterPlayingRoundData>> success, OnError error);
  // A failure is dropped: no callback, no error line.
  void GetListStarRewards(int miniGameId, OnSuccess<std::vector<RewardByStarData>> success);
  // starRewardId is a RewardByStarData::userMiniGameRewardID. Starts the
  // currency refresh, then calls success without waiting for it. error (when
  // given) runs after the default handler on a refusal or failure.
  void ClaimMiniGameStarReward(int miniGameId, int starRewardId, Action success, OnError error = nullptr);

  // The fish kinds; the task always completes with the pipeline's response.
  engine::Task<ApiResponse<std::vector<FishRace::ApiFishData>>> GetAllFishAsync();
  // The player's stable.
  void GetListFish(OnSuccess<std::vector<FishRace::ApiFishData>> success, OnError error);
  void ReleaseFish(int fishID, Action success, OnError error);
  // The pearl price is the server's to charge: it is neither sent nor deducted here.
  void ResetCooldownFish(int fishID, int pearl, Action success, OnError error);
  // subFishId: the fish fed to fishID.
  void UpgradeFish(int fishID, int subFishId, Action success, OnError error);
  void GetFishReward_Tutorial();
  // The same, with a completion: success once the fish is in the stable.
  void GetFishReward_Tutorial(Action success, OnError error);

  // time: capsules drawn; type: the payment chosen in the gachapon view. A
  // failure reaches onError alone, with the server's message.
  void DrawGachapon(int time, const std::string& type, OnSuccess<std::vector<GachaponItem>> onSuccess,
                    OnError onError);
  void GetListAccessory(OnSuccess<std::vector<AccessoryItemDetail>> onSuccess, OnError onError);
  void EquipAccessory(int accessoriId, int staffId);
  void UnEquipAccessory(int staffId);
  // The same with the answer: success once the server wears the change,
  // error (after the default handler) with its refusal.
  void EquipAccessory(int accessoriId, int staffId, Action success, OnError error);
  void UnEquipAccessory(int staffId, Action success, OnError error);

  // ---- cabin (server/Api/CabinCalls.cpp)

  // Every error callback runs after the default error handler.
  void GetCabinRoom(OnSuccess<std::vector<Cabin::ApiCabinRoomData>> success, OnError error);
  void GetCabinShop(OnSuccess<Cabin::ApiCabinShopData> success, OnError error);
  // id: the catalogue id; itemId: the server's item number.
  void BuyCabinShopItem(int id, int itemId, Action success, OnError error);
  void GetCabinBoughtFurniture(OnSuccess<std::vector<Cabin::ApiCabinBoughtFurnitureData>> success, OnError error);
  // Saves the decoration room by room, one request each, all sent at once:
  // first one per room that holds items, in the order the rooms first
  // appear among the items (its rooms entries and its items), then one per
  // rooms entry of a room without items (that entry alone), so a room
  // emptied of its furniture is saved with its floor and wallpaper. Every
  // request carries all special unlocks, so a revealed postcard stays
  // revealed whichever rooms hold furniture. The outcome comes once, when
  // every request has been answered: success when all succeeded (at once
  // when there is nothing to send), else error with the first failure.
  void SubmitCabin(const Cabin::DecorRoomData& roomData, Action success, OnError error);
  void UnlockRoomCabin(Action success, OnError error);

 private:
  enum class Verdict { Success, Unauthenticated, Failed };

  // Steps shared by every answer up to the body: the log line, time-outs,
  // the in-flight entries, transport errors and aborts. True when the body
  // is to be read.
  bool ProcessHead(engine::HttpRequest& request, const OnError& onError);
  // The outcome of a read (or unreadable) body; shows 60000 when unauthenticated.
  Verdict Judge(long httpStatus, bool readable, int envelopeCode);
  ::DataManager* Data() const;
  bool IsExcludedFromLog(std::string_view url) const;
  // The failure of a request that was not sent, on the next frame (real
  // time: the no-internet view pauses the game).
  void FailNotSent(OnError onError);
  // One frame at a time until done() holds, then then(). The waiting
  // routines above go through it because a coroutine that is a template
  // does not build with the sanitizers on this platform's clang.
  static engine::Routine WaitFrameByFrame(std::function<bool()> done, std::function<void()> then);
  void OnLeaveRestaurant() { AbortAllRequests_PreserveRecipe(); }

  bool listeningLeaveRestaurant_ = false;
};

// ---------------------------------------------------------------- templates

namespace api_detail {
// The envelope without its payload, for answers whose payload is untyped.
struct ResHead {
  int code = 0;
  std::string message;
  static auto Fields() {
    using engine::json::Field;
    return std::tuple{Field("code", &ResHead::code), Field("message", &ResHead::message)};
  }
};
// The member "data" of a JSON object text (matched ignoring case, an exact
// match first), or null.
nlohmann::json UntypedData(std::string_view text);
}  // namespace api_detail

template <class T>
bool APICaller::ReadEnvelope(std::string_view text, ResData<T>& out) {
  try {
    if constexpr (std::is_same_v<T, Untyped>) {
      const auto head = Utilities::YJsonUtil::DESERIALIZE<api_detail::ResHead>(text);
      out.code = head.code;
      out.message = head.message;
      out.data = api_detail::UntypedData(text);
    } else {
      out = Utilities::YJsonUtil::DESERIALIZE<ResData<T>>(text);
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

template <class T>
void APICaller::ProcessData(engine::HttpRequest& request, const OnError& onError,
                            const std::function<void(int, const std::string&, T&)>& onSuccess,
                            const OnError& onUnauthenticated) {
  if (!ProcessHead(request, onError)) return;
  // The code and the message decide; the payload is read only for a
  // success, so a refusal whose data has another shape still reaches its
  // outcome with the server's message.
  int code = 0;
  std::string message;
  const bool readable = ReadHead(request.responseText(), code, message);
  const long status = request.statusCode();
  switch (Judge(status, readable, code)) {
    case Verdict::Success: {
      ResData<T> envelope;
      if (!ReadEnvelope(request.responseText(), envelope)) {
        engine::Log::Warning("APICaller: the data of an accepted answer could not be read");
        if (onError) onError(static_cast<int>(status), MESSAGE_UNREADABLE);
        return;
      }
      if (onSuccess) onSuccess(envelope.code, envelope.message, envelope.data);
      return;
    }
    case Verdict::Unauthenticated:
      if (onUnauthenticated) onUnauthenticated(401, readable && !message.empty() ? message : MESSAGE_UNAUTHENTICATED);
      return;
    case Verdict::Failed:
      if (onError) onError(static_cast<int>(status), readable ? message : MESSAGE_UNREADABLE);
      return;
  }
}

template <class T>
bool APICaller::SendRequest(const Request& request, OnSuccess<T> onSuccess, OnError onError) {
  if (!request) return false;
  if (onSuccess || onError) {
    engine::Ref<APICaller> self(this);
    request->SetOnComplete([self, onSuccess = std::move(onSuccess), onError](engine::HttpRequest& ended) {
      if (!self) return;  // the service object is gone: nothing left to tell
      self->ProcessData<T>(ended, onError, [&onSuccess](int, const std::string&, T& data) {
        if (onSuccess) onSuccess(std::move(data));
      });
    });
  }
  if (SetHeadersAndTokenAndSend(request)) return true;
  // Not sent: its completion never runs, the failure path does.
  request->SetOnComplete(nullptr);
  FailNotSent(std::move(onError));
  return false;
}

template <class T>
engine::Task<APICaller::ApiResponse<T>> APICaller::SendRequestAsync(const Request& request) {
  engine::TaskCompletionSource<ApiResponse<T>> source;
  if (!request) {
    source.SetResult(ApiResponse<T>(CODE_NO_ANSWER, MESSAGE_NO_CONNECTION));
    return source.task();
  }
  engine::Ref<APICaller> self(this);
  request->SetOnComplete([self, source](engine::HttpRequest& ended) mutable {
    if (!self) {
      source.SetResult(ApiResponse<T>(static_cast<double>(ended.statusCode()), MESSAGE_ABORTED));
      return;
    }
    auto fail = [&source](int code, const std::string& message) { source.SetResult(ApiResponse<T>(code, message)); };
    self->ProcessData<T>(
        ended, fail,
        [&source](int code, const std::string& message, T& data) {
          source.SetResult(ApiResponse<T>(code, message, std::move(data)));
        },
        fail);
  });
  if (!SetHeadersAndTokenAndSend(request)) {
    request->SetOnComplete(nullptr);
    source.SetResult(ApiResponse<T>(CODE_NO_ANSWER, MESSAGE_NO_CONNECTION));
  }
  return source.task();
}

template <class T>
engine::Routine APICaller::WaitForAsyncRequest_Float(engine::Task<T> task) {
  return WaitFrameByFrame([task] { return task.IsCompleted(); }, nullptr);
}

template <class T>
engine::Routine APICaller::WaitForAsyncRequest(engine::Task<T> task) {
  return WaitFrameByFrame([task] { return task.IsCompleted(); },
                          [task] {
                            if (!task.IsFaulted()) return;
                            try {
                              task.Result();
                            } catch (const std::exception& e) {
                              engine::Log::Error(std::string("An awaited request failed: ") + e.what());
                            } catch (...) {
                              engine::Log::Error("An awaited request failed: unknown exception");
                            }
                          });
}
