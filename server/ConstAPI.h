#pragma once
// The game server's REST API: the base URL, one constant per fixed endpoint,
// and builders for the paths that carry ids.
//
// The base URL is a deployment setting: the app sets it at start-up (to the
// embedded local server unless a server is configured). Until then it is
// empty. Every full constant and every builder is the base URL followed by
// its path; an id is written in decimal ("-1" for a negative one) and any
// query string is sent as written.
//
// Endpoints() lists every endpoint with its verb and its path after the base
// URL, ids written as "{name}", so callers and tests read one table.
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/net/Http.h"

class ConstAPI {
 public:
  // The base URL, ending in "/api/".
  static const std::string& URL();
  // A non-empty url without a final "/" gets one; the text is otherwise kept
  // as given (it should end in "/api/").
  static void SetBaseUrl(std::string url);

  // Fragments (not full URLs).
  static constexpr std::string_view ParamAll = "?all=true";
  static constexpr std::string_view FurnitureDetailSuffix = "?all=true";
  static constexpr std::string_view UnlockShopItemSuffix = "/unlock";
  static constexpr std::string_view UpgradeShopItemSuffix = "/upgrade";
  static constexpr std::string_view Serve = "/serve";
  static constexpr std::string_view IslandStore = "world-map/islands/";
  static constexpr std::string_view FurnitureV2 = "v2/furniture";
  static constexpr std::string_view FurnitureV1 = "furniture/";

  // Account, profile and configuration.
  static std::string SendEmailToGetOtp();
  static std::string VerifyEmailOtp();
  static std::string LoginBySocial();
  static std::string Logout();
  static std::string DeleteAccount();
  static std::string ProfileAll();
  static std::string Profile_CustomerAndRecipeAndStaffs();
  static std::string GetProfileAllMinimum();
  static std::string ProfileOnlyGetMiniGameTicket();
  static std::string ProfileOnlyOrderableRecipes();
  static std::string Statistic();
  static std::string UsedSkipAdTicket();
  static std::string UpdateTutorialsPlayed();
  static std::string ClaimTutorialReward();
  // The developer's level keys (a server with developer commands only).
  static std::string DeveloperLevel();
  static std::string GetConfigs();

  // Serving and restaurant rewards.
  static std::string Api_PreServe(int selectedRecipeId);
  static std::string ServeRecipeItemUrl(int recipeId);
  static std::string ClaimServeUrl(int recipeId);
  static std::string UrlClaimBunchOfShells();
  static std::string GetTipEarnings();
  static std::string ClaimX1OfflineEarnings();
  static std::string ClaimX2OfflineEarnings();
  static std::string ClaimGoldenShells();
  static std::string UrlSpecialCustomer_ClaimRewards(int customerId);
  // A special customer's visit, handed out when it walks in.
  static std::string UrlSpecialCustomerVisit(int customerId);
  static std::string CustomerClaimRewardUrl(int customerID);
  static std::string Customer();
  static std::string GetPrepTimeOfStove(int stoveID);

  // Recipe, ingredient and sauce shop.
  static std::string Shop();
  static std::string ShopV2();
  static std::string ShopItemPrefix();
  static std::string GetDetailOfShopItem_All(int itemId);
  static std::string GetDetailOfShopItem_OnlyRequirement(int itemId);

  // Furniture.
  static std::string FurnitureInRestaurant();
  static std::string FurnitureInKitchen();
  static std::string RestaurantFurnitureV1();
  static std::string ActiveStyleOfFurnitureV1();
  static std::string FurnitureDetailV1();

  // Staff.
  static std::string Staff();
  static std::string GetStaffDetailById_IncludeRequirement(int id);
  static std::string GetStaffDetailById_ExceptRequirement(int id);
  static std::string Patch_StaffById(int id);

  // Islands, harvest and island stores.
  static std::string Islands();
  static std::string SaveIslandVisiting();
  static std::string RefreshHarvestItem(int islandID);
  static std::string LoadHarvestDetail_BeforeDoHarvest(int islandID);
  static std::string LoadHarvestDetail_BeforeDoHarvest_Tutorial(int islandID);
  static std::string LoadData_IslandStore(int islandID);
  static std::string BuyingItemAtIslandStoreUrl(int islandID, int buyID);
  static std::string Refresh_IslandStore(int islandID);

  // Daily sign-in, gift codes, premium shop, tasks and achievements.
  static std::string ListAttendance();
  static std::string MarkAttendance();
  static std::string MakeUpAttendance();
  static std::string RedeemRedemptionCode();
  static std::string PremiumShop();
  static std::string UrlClaimFreePearlsPackageAtPS();
  static std::string IAP_CreateTransaction(int premiumShopPackageID);
  static std::string PremiumShopBuyPackageByID(int premiumShopPackageID);
  static std::string Tasks();
  static std::string Achievements();
  static std::string UrlClaimTaskReward(int taskId);
  static std::string UrlClaimAchievementReward(int taskId);
  static std::string TaskProgress();
  static std::string AchievementProgress();

  // Mini-games.
  static std::string ListAllMiniGame();
  static std::string GetListGame(int gameId);
  static std::string UrlOfListLevelsOfMiniGame(int gameID);
  static std::string GetPlayGame(int gameId);
  static std::string PlayMiniGameByUsingTicket();
  static std::string SubmmitEndGame(int gameId, int levelId);
  static std::string SubmmitEndGame(int levelId);  // Fish Race
  static std::string UrlOfRoundFinishedSaveStarAndGetReward(int gameID, int roundIDStarsFrom1);
  static std::string ListStarRewardsOfMiniGame(int gameId);
  static std::string PrepRumbleGetListStarRewards();
  static std::string ClaimStarReward(int gameId, int userMiniGameRewardId);
  static std::string PrepRumble_Claim_MiniGame_RewardByStarWithID(int userMiniGameRewardId);
  static std::string FishRaceGetListStar();
  static std::string PlayFishRace();

  // Fish Race stable.
  static std::string FishAll();
  static std::string Fish();
  static std::string ReleaseFish(int fishId);
  static std::string ResetCooldownFish(int fishId);
  static std::string UpgradeFish(int fishId);
  static std::string GetFishReward();

  // Gachapon and accessories.
  static std::string Gachapon();
  static std::string AccessoryAll();
  static std::string EquipAcessory(int accessoryId);
  static std::string UnEquipAcessory();

  // Cabin.
  static std::string Cabin();
  static std::string CabinSubmit(int id);
  static std::string CabinUnlockRoom();
  static std::string CabinShop();
  static std::string BuyShopURL(int itemId);
  static std::string CabinFurniture();

  struct Endpoint {
    std::optional<engine::HttpVerb> verb;  // none for members that no request uses
    std::string_view path;         // after the base URL; ids as "{name}"
    std::string_view builtFrom;    // the member, or how the request composes the path
  };
  // Every endpoint the game sends, grouped by family, then the members no
  // request uses.
  static std::span<const Endpoint> Endpoints();
};
