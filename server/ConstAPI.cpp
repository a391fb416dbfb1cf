/*
 * Turns endpoint names and ids into full URL strings for the game server, and offers the same
 * endpoints as a table with verbs. One base URL, held in a function-local static, is shared by the
 * whole class; SetBaseUrl writes it, and each builder reads it anew through Full, then appends ids
 * and endings. The base therefore has to be set before a URL is built, and a string built earlier
 * keeps the old base. Nothing is sent or validated here: the HTTP verb is known only to the table
 * and the caller, and some actions differ by verb alone. A path changed in a builder must be
 * changed in its table row as well.
 */
#include "server/ConstAPI.h"

#include <utility>

namespace {

// Holding the string inside the function means it is created on first use, so code that runs
// during static initialisation in another source file can't meet it before it exists. It is
// returned by reference so that SetBaseUrl can assign to it.
std::string& BaseUrl() {
  static std::string url;
  return url;
}

// Paths are given without a leading slash, because the base already ends in one. The view is
// turned into a string first, since a std::string and a string_view can't be joined with + before
// C++26.
std::string Full(std::string_view path) { return ConstAPI::URL() + std::string(path); }

// Ids are not checked: 0 and negative numbers are written into the path like the rest.
std::string Num(int id) { return std::to_string(id); }

using V = engine::HttpVerb;

// Kept beside the members below; the tests hold both to the same paths.
constexpr ConstAPI::Endpoint kEndpoints[] = {
    // Account, profile and configuration.
    {V::Post, "auth/send-email-otp", "SendEmailToGetOtp"},
    {V::Post, "auth/verify-email-otp", "VerifyEmailOtp"},
    {V::Post, "auth/login/social", "LoginBySocial"},
    {V::Post, "auth/logout", "Logout"},
    {V::Delete, "me", "DeleteAccount"},
    {V::Get, "me/profile?all=0&restaurant=1&kitchen=1&staffs=1&customers=1&orderable_recipes=1", "ProfileAll"},
    {V::Get, "me/profile?all=0&customers=1&orderable_recipes=1&staffs=1", "Profile_CustomerAndRecipeAndStaffs"},
    {V::Get, "me/profile?all=0", "GetProfileAllMinimum"},
    {V::Get, "me/statistic", "Statistic"},
    {V::Patch, "me/used-skip-ad-ticket", "UsedSkipAdTicket"},
    {V::Patch, "v2/me/tutorial", "UpdateTutorialsPlayed"},
    {V::Patch, "v2/me/tutorial/reward", "ClaimTutorialReward"},
    {V::Patch, "dev/level", "DeveloperLevel"},
    {V::Get, "configs", "GetConfigs"},
    // Serving and restaurant rewards.
    {V::Patch, "shop/{recipeId}/prep-serve", "Api_PreServe(selectedRecipeId)"},
    {V::Patch, "v2/shop/{recipeId}/serve", "ServeRecipeItemUrl(recipeId)"},
    {V::Patch, "v2/shell/claim", "UrlClaimBunchOfShells()"},
    {V::Patch, "offline-earnings/claim", "ClaimX1OfflineEarnings"},
    {V::Patch, "offline-earnings/double", "ClaimX2OfflineEarnings"},
    {V::Patch, "shell/bag/claim", "ClaimGoldenShells"},
    {V::Patch, "customer/28/reward", "UrlSpecialCustomer_ClaimRewards(28)"},
    {V::Patch, "customer/30/reward", "UrlSpecialCustomer_ClaimRewards(30)"},
    {V::Patch, "customer/{customerId}/visit", "UrlSpecialCustomerVisit(customerId)"},
    {V::Get, "customer", "Customer"},
    {V::Get, "furniture/{stoveID}?attributes=true", "GetPrepTimeOfStove(stoveID)"},
    // Recipe, ingredient and sauce shop.
    {V::Get, "v2/shop", "ShopV2"},
    {V::Patch, "shop/{itemId}/unlock", "ShopItemPrefix + id + UnlockShopItemSuffix"},
    {V::Patch, "shop/{itemId}/upgrade", "ShopItemPrefix + id + UpgradeShopItemSuffix"},
    {V::Patch, "shop/{ingredientId}/buy", "ShopItemPrefix + id + \"/buy\""},
    {V::Get, "shop/{itemId}?all=true", "GetDetailOfShopItem_All(itemId)"},
    {V::Get, "shop/{itemId}?requirements=true", "GetDetailOfShopItem_OnlyRequirement(itemId)"},
    // Furniture.
    {V::Get, "v2/furniture?place=restaurant", "FurnitureInRestaurant"},
    {V::Get, "v2/furniture?place=kitchen", "FurnitureInKitchen"},
    {V::Get, "furniture/{furnitureID}?all=true", "RestaurantFurnitureV1 + id + ParamAll"},
    {V::Patch, "furniture/{furnitureId}/unlock", "RestaurantFurnitureV1 + id + \"/unlock\""},
    {V::Patch, "furniture/{furnitureId}/upgrade", "RestaurantFurnitureV1 + id + \"/upgrade\""},
    {V::Patch, "furniture/{furnitureId}/styles/{styleId}/unlock",
     "RestaurantFurnitureV1 + id + \"/styles/\" + styleId + \"/unlock\""},
    {V::Patch, "furniture/{furnitureId}/styles/{styleId}/active",
     "RestaurantFurnitureV1 + id + \"/styles/\" + styleId + \"/active\""},
    // Staff.
    {V::Get, "staff", "Staff"},
    {V::Get, "staff/{id}?all=true", "GetStaffDetailById_IncludeRequirement(id)"},
    {V::Get, "staff/{id}?attributes=true", "GetStaffDetailById_ExceptRequirement(id)"},
    {V::Patch, "staff/{id}/upgrade", "Patch_StaffById(id)"},
    // Islands, harvest and island stores.
    {V::Get, "world-map/islands", "Islands"},
    {V::Patch, "world-map/islands/{islandID}", "SaveIslandVisiting + id"},
    {V::Patch, "world-map/islands/{islandID}/harvest", "Islands + \"/\" + id + \"/harvest\""},
    {V::Patch, "world-map/islands/{islandID}/harvest/refresh", "RefreshHarvestItem(islandID)"},
    {V::Get, "world-map/islands/{islandID}/harvest/detail", "LoadHarvestDetail_BeforeDoHarvest(islandID)"},
    {V::Get, "world-map/islands/{islandID}/harvest/detail?must_include_rare=true&must_include_fish=true",
     "LoadHarvestDetail_BeforeDoHarvest_Tutorial(islandID)"},
    {V::Get, "world-map/islands/{islandID}/shop", "LoadData_IslandStore(islandID)"},
    {V::Patch, "world-map/islands/{islandID}/shop/{buyID}/buy", "BuyingItemAtIslandStoreUrl(islandID, buyID)"},
    {V::Patch, "world-map/islands/{islandID}/shop/refresh", "Refresh_IslandStore(islandID)"},
    // Daily sign-in and gift codes.
    {V::Get, "attendance", "ListAttendance"},
    {V::Patch, "attendance/mark", "MarkAttendance"},
    {V::Patch, "attendance/makeup", "MakeUpAttendance"},
    {V::Post, "gift-code/redeem", "RedeemRedemptionCode"},
    // Premium shop.
    {V::Get, "premium-shop", "PremiumShop"},
    {V::Patch, "premium-shop/4/claim", "UrlClaimFreePearlsPackageAtPS()"},
    {V::Post, "premium-shop/{premiumShopPackageID}/transaction", "IAP_CreateTransaction(premiumShopPackageID)"},
    {V::Patch, "premium-shop/{premiumShopPackageID}/buy", "PremiumShopBuyPackageByID(premiumShopPackageID)"},
    // Tasks and achievements.
    {V::Get, "task", "Tasks"},
    {V::Get, "achievement", "Achievements"},
    {V::Patch, "task/{taskId}/reward", "UrlClaimTaskReward(taskId)"},
    {V::Patch, "achievement/{taskId}/reward", "UrlClaimAchievementReward(taskId)"},
    {V::Patch, "task/progress", "TaskProgress"},
    {V::Patch, "achievement/progress", "AchievementProgress"},
    // Mini-games.
    {V::Get, "mini-game", "ListAllMiniGame"},
    {V::Get, "mini-game/{gameId}", "GetListGame(gameId)"},
    {V::Patch, "mini-game/{gameId}/play", "GetPlayGame(gameId)"},
    {V::Patch, "mini-game/{gameId}/level/{levelId}/reward", "SubmmitEndGame(gameId, levelId)"},
    {V::Get, "mini-game/{gameId}/reward", "ListStarRewardsOfMiniGame(gameId)"},
    {V::Patch, "mini-game/{gameId}/reward/{userMiniGameRewardId}", "ClaimStarReward(gameId, userMiniGameRewardId)"},
    // Fish Race stable.
    {V::Get, "fish/all", "FishAll"},
    {V::Get, "fish", "Fish"},
    {V::Delete, "fish/{fishId}", "ReleaseFish(fishId)"},
    {V::Patch, "fish/{fishId}/refresh", "ResetCooldownFish(fishId)"},
    {V::Patch, "fish/{fishId}/upgrade", "UpgradeFish(fishId)"},
    {V::Patch, "fish/reward", "GetFishReward"},
    // Gachapon and accessories.
    {V::Patch, "gachapon/gacha", "\"gachapon/gacha\" written out by the request"},
    {V::Get, "gachapon/accessory", "AccessoryAll"},
    {V::Patch, "gachapon/accessory/{accessoryId}/equip", "EquipAcessory(accessoryId)"},
    {V::Patch, "gachapon/accessory/unequip", "UnEquipAcessory()"},
    // Cabin.
    {V::Get, "cabin/room", "Cabin"},
    {V::Patch, "cabin/room/{roomId}", "CabinSubmit(id)"},
    {V::Patch, "cabin/room/unlock", "CabinUnlockRoom"},
    {V::Get, "cabin/shop", "CabinShop"},
    {V::Patch, "cabin/shop/{id}", "BuyShopURL(itemId)"},
    {V::Get, "cabin/furniture?style=", "CabinFurniture"},
    // Members that no request uses.
    {std::nullopt, "me/profile?all=0&orderable_recipes=1", "ProfileOnlyOrderableRecipes"},
    {std::nullopt, "shop", "Shop"},
    {std::nullopt, "offline-earnings", "GetTipEarnings"},
    {std::nullopt, "mini-game/1/reward", "PrepRumbleGetListStarRewards"},
    {std::nullopt, "mini-game/play", "PlayMiniGameByUsingTicket"},
    {std::nullopt, "gachapon", "Gachapon"},
    {std::nullopt, "mini-game/2", "FishRaceGetListStar"},
    {std::nullopt, "mini-game/2/play", "PlayFishRace"},
    {std::nullopt, "mini-game/{gameID}", "UrlOfListLevelsOfMiniGame(gameID)"},
    {std::nullopt, "mini-game/{gameID}/level/{roundIDStarsFrom1}/reward",
     "UrlOfRoundFinishedSaveStarAndGetReward(gameID, roundIDStarsFrom1)"},
    {std::nullopt, "mini-game/2/level/{levelId}/reward", "SubmmitEndGame(levelId)"},
    {std::nullopt, "mini-game/1/reward/{userMiniGameRewardId}",
     "PrepRumble_Claim_MiniGame_RewardByStarWithID(userMiniGameRewardId)"},
    {std::nullopt, "shop/{recipeId}/claim-serve", "ClaimServeUrl(recipeId)"},
    {std::nullopt, "customer/{customerID}/reward", "CustomerClaimRewardUrl(customerID)"},
};

}  // namespace

// Returns a reference to the shared string, not a copy, so a caller that keeps the reference sees
// a later SetBaseUrl.
const std::string& ConstAPI::URL() { return BaseUrl(); }

void ConstAPI::SetBaseUrl(std::string url) {
  // Without the slash, "base/api" and "shop" would join to "base/apishop". An empty base stays
  // empty, so the builders then return bare paths such as "shop" instead of "/shop". The empty
  // test must come first, as back() on an empty string is undefined.
  if (!url.empty() && url.back() != '/') url.push_back('/');
  BaseUrl() = std::move(url);
}

// The span points at a constant array with static lifetime, so it can be kept without copying. The
// path views inside it point at string literals and last as long.
std::span<const ConstAPI::Endpoint> ConstAPI::Endpoints() { return kEndpoints; }

// Account, profile and configuration.
std::string ConstAPI::SendEmailToGetOtp() { return Full("auth/send-email-otp"); }
std::string ConstAPI::VerifyEmailOtp() { return Full("auth/verify-email-otp"); }
std::string ConstAPI::LoginBySocial() { return Full("auth/login/social"); }
std::string ConstAPI::Logout() { return Full("auth/logout"); }
// The path names only the account; the table pairs it with the Delete verb, and that verb is what
// makes the request a deletion.
std::string ConstAPI::DeleteAccount() { return Full("me"); }
std::string ConstAPI::ProfileAll() {
  // The query starts from all=0 and then asks for single sections by name. The shorter profile
  // URLs below use the same scheme with fewer sections, so a new section has to be added to each
  // URL that needs it.
  return Full("me/profile?all=0&restaurant=1&kitchen=1&staffs=1&customers=1&orderable_recipes=1");
}
std::string ConstAPI::Profile_CustomerAndRecipeAndStaffs() {
  return Full("me/profile?all=0&customers=1&orderable_recipes=1&staffs=1");
}
std::string ConstAPI::GetProfileAllMinimum() { return Full("me/profile?all=0"); }
// Gives the same URL as GetProfileAllMinimum. The table has one row for this path, under that
// other name.
std::string ConstAPI::ProfileOnlyGetMiniGameTicket() { return Full("me/profile?all=0"); }
std::string ConstAPI::ProfileOnlyOrderableRecipes() { return Full("me/profile?all=0&orderable_recipes=1"); }
std::string ConstAPI::Statistic() { return Full("me/statistic"); }
std::string ConstAPI::UsedSkipAdTicket() { return Full("me/used-skip-ad-ticket"); }
std::string ConstAPI::UpdateTutorialsPlayed() { return Full("v2/me/tutorial"); }
std::string ConstAPI::ClaimTutorialReward() { return Full("v2/me/tutorial/reward"); }
std::string ConstAPI::DeveloperLevel() { return Full("dev/level"); }
std::string ConstAPI::GetConfigs() { return Full("configs"); }

// Serving and restaurant rewards.
std::string ConstAPI::Api_PreServe(int selectedRecipeId) {
  // Recipe 12 gives "shop/12/prep-serve" after the base. This one is outside "v2/", while the
  // serve URL below is inside it, so the two prefixes can't be shared.
  return Full("shop/") + Num(selectedRecipeId) + "/prep-serve";
}
std::string ConstAPI::ServeRecipeItemUrl(int recipeId) {
  // The Serve fragment brings its own leading slash, so recipe 12 ends as "v2/shop/12/serve". It
  // is a string_view and needs the conversion before it can be appended.
  return Full("v2/shop/") + Num(recipeId) + std::string(Serve);
}
std::string ConstAPI::ClaimServeUrl(int recipeId) { return Full("shop/") + Num(recipeId) + "/claim-serve"; }
std::string ConstAPI::UrlClaimBunchOfShells() { return Full("v2/shell/claim"); }
std::string ConstAPI::GetTipEarnings() { return Full("offline-earnings"); }
// The plain and the doubled claim are separate endpoints, so the choice is made by the URL and not
// by a parameter.
std::string ConstAPI::ClaimX1OfflineEarnings() { return Full("offline-earnings/claim"); }
std::string ConstAPI::ClaimX2OfflineEarnings() { return Full("offline-earnings/double"); }
std::string ConstAPI::ClaimGoldenShells() { return Full("shell/bag/claim"); }
// Accepts whatever id it is given, but the table lists requests for customers 28 and 30 only. A
// further customer with a reward needs its own row there.
std::string ConstAPI::UrlSpecialCustomer_ClaimRewards(int customerId) {
  return Full("customer/") + Num(customerId) + "/reward";
}
std::string ConstAPI::UrlSpecialCustomerVisit(int customerId) {
  return Full("customer/") + Num(customerId) + "/visit";
}
// Builds the same URL as UrlSpecialCustomer_ClaimRewards for the same id; the table marks this
// member as used by no request.
std::string ConstAPI::CustomerClaimRewardUrl(int customerID) {
  return Full("customer/") + Num(customerID) + "/reward";
}
std::string ConstAPI::Customer() { return Full("customer"); }
std::string ConstAPI::GetPrepTimeOfStove(int stoveID) {
  // FurnitureV1 already ends in a slash, so the id follows directly: stove 180 gives
  // "furniture/180?attributes=true".
  return Full(FurnitureV1) + Num(stoveID) + "?attributes=true";
}

// Recipe, ingredient and sauce shop.
std::string ConstAPI::Shop() { return Full("shop"); }
std::string ConstAPI::ShopV2() { return Full("v2/shop"); }
// Ends in a slash so that callers can add an id and one of the suffix fragments: item 61 with
// UnlockShopItemSuffix gives "shop/61/unlock". Dropping the slash would break those callers as
// well as the two detail builders below.
std::string ConstAPI::ShopItemPrefix() { return Full("shop/"); }
std::string ConstAPI::GetDetailOfShopItem_All(int itemId) { return ShopItemPrefix() + Num(itemId) + "?all=true"; }
// Asks for the same item as GetDetailOfShopItem_All; only the query differs, and it limits the
// request to the requirements.
std::string ConstAPI::GetDetailOfShopItem_OnlyRequirement(int itemId) {
  return ShopItemPrefix() + Num(itemId) + "?requirements=true";
}

// Furniture.
std::string ConstAPI::FurnitureInRestaurant() { return Full(FurnitureV2) + "?place=restaurant"; }
// FurnitureV2 has no final slash, unlike FurnitureV1, so a query can follow it directly. The two
// fragments can't be swapped without changing the text around them.
std::string ConstAPI::FurnitureInKitchen() { return Full(FurnitureV2) + "?place=kitchen"; }
// This and the next two members return the same prefix, ending in a slash. Callers add the
// furniture id and then an action, for example "180/styles/2/active"; the table lists those paths
// under this name.
std::string ConstAPI::RestaurantFurnitureV1() { return Full(FurnitureV1); }
std::string ConstAPI::ActiveStyleOfFurnitureV1() { return Full(FurnitureV1); }
std::string ConstAPI::FurnitureDetailV1() { return Full(FurnitureV1); }

// Staff.
std::string ConstAPI::Staff() { return Full("staff"); }
std::string ConstAPI::GetStaffDetailById_IncludeRequirement(int id) { return Full("staff/") + Num(id) + "?all=true"; }
// The counterpart of the all=true request above, for callers that can do without the requirements.
std::string ConstAPI::GetStaffDetailById_ExceptRequirement(int id) {
  return Full("staff/") + Num(id) + "?attributes=true";
}
std::string ConstAPI::Patch_StaffById(int id) { return Full("staff/") + Num(id) + "/upgrade"; }

// Islands, harvest and island stores.
std::string ConstAPI::Islands() { return Full("world-map/islands"); }
// Unlike Islands, this ends in a slash because the caller adds the island id. With nothing added
// it is not a complete endpoint.
std::string ConstAPI::SaveIslandVisiting() { return Full("world-map/islands/"); }
std::string ConstAPI::RefreshHarvestItem(int islandID) {
  return Full("world-map/islands/") + Num(islandID) + "/harvest/refresh";
}
// Must stay free of a query string, because the tutorial variant below appends its own, starting
// with "?".
std::string ConstAPI::LoadHarvestDetail_BeforeDoHarvest(int islandID) {
  return Full("world-map/islands/") + Num(islandID) + "/harvest/detail";
}
std::string ConstAPI::LoadHarvestDetail_BeforeDoHarvest_Tutorial(int islandID) {
  // Extends the normal detail URL instead of repeating it, so both keep the same path. Island 3
  // gives "world-map/islands/3/harvest/detail" and then the two flags that ask for a rare item and
  // a fish.
  return LoadHarvestDetail_BeforeDoHarvest(islandID) + "?must_include_rare=true&must_include_fish=true";
}
// IslandStore holds the general island prefix, not a store path; the "/shop" part comes after the
// id.
std::string ConstAPI::LoadData_IslandStore(int islandID) { return Full(IslandStore) + Num(islandID) + "/shop"; }
std::string ConstAPI::BuyingItemAtIslandStoreUrl(int islandID, int buyID) {
  // Both arguments are ints, so swapping them still compiles. The island comes first: island 3 and
  // buy id 12 give "world-map/islands/3/shop/12/buy".
  return Full(IslandStore) + Num(islandID) + "/shop/" + Num(buyID) + "/buy";
}
std::string ConstAPI::Refresh_IslandStore(int islandID) {
  // Refreshes the store as a whole, so "refresh" stands where the buy URL has its buy id.
  return Full(IslandStore) + Num(islandID) + "/shop/refresh";
}

// Daily sign-in, gift codes, premium shop, tasks and achievements.
std::string ConstAPI::ListAttendance() { return Full("attendance"); }
std::string ConstAPI::MarkAttendance() { return Full("attendance/mark"); }
std::string ConstAPI::MakeUpAttendance() { return Full("attendance/makeup"); }
std::string ConstAPI::RedeemRedemptionCode() { return Full("gift-code/redeem"); }
std::string ConstAPI::PremiumShop() { return Full("premium-shop"); }
// The package number 4 is fixed in the path, and the ending is "/claim", not the "/buy" or
// "/transaction" of the packages below.
std::string ConstAPI::UrlClaimFreePearlsPackageAtPS() { return Full("premium-shop/4/claim"); }
// The table sends this with Post and the "/buy" URL below with Patch, so the two aren't
// interchangeable even for the same package.
std::string ConstAPI::IAP_CreateTransaction(int premiumShopPackageID) {
  return Full("premium-shop/") + Num(premiumShopPackageID) + "/transaction";
}
std::string ConstAPI::PremiumShopBuyPackageByID(int premiumShopPackageID) {
  return Full("premium-shop/") + Num(premiumShopPackageID) + "/buy";
}
std::string ConstAPI::Tasks() { return Full("task"); }
std::string ConstAPI::Achievements() { return Full("achievement"); }
std::string ConstAPI::UrlClaimTaskReward(int taskId) { return Full("task/") + Num(taskId) + "/reward"; }
// The parameter is called taskId here too, but the number is looked up under "achievement/": 7
// gives "achievement/7/reward", while UrlClaimTaskReward(7) gives "task/7/reward".
std::string ConstAPI::UrlClaimAchievementReward(int taskId) { return Full("achievement/") + Num(taskId) + "/reward"; }
// Carries no id; "progress" takes the place a task id has in the claim URL.
std::string ConstAPI::TaskProgress() { return Full("task/progress"); }
std::string ConstAPI::AchievementProgress() { return Full("achievement/progress"); }

// Mini-games.
std::string ConstAPI::ListAllMiniGame() { return Full("mini-game"); }
// UrlOfListLevelsOfMiniGame below builds the same URL, and so does FishRaceGetListStar for game 2.
// The table names this member for the real request.
std::string ConstAPI::GetListGame(int gameId) { return Full("mini-game/") + Num(gameId); }
std::string ConstAPI::UrlOfListLevelsOfMiniGame(int gameID) { return Full("mini-game/") + Num(gameID); }
// The game is part of the path here, whereas PlayMiniGameByUsingTicket below names none.
std::string ConstAPI::GetPlayGame(int gameId) { return Full("mini-game/") + Num(gameId) + "/play"; }
std::string ConstAPI::PlayMiniGameByUsingTicket() { return Full("mini-game/play"); }
std::string ConstAPI::SubmmitEndGame(int gameId, int levelId) {
  // Game 1 and level 5 give "mini-game/1/level/5/reward". Two further members pass through here,
  // so a change to this path reaches them too.
  return Full("mini-game/") + Num(gameId) + "/level/" + Num(levelId) + "/reward";
}
// Fixes the game to 2. Leaving out the game id in a call still compiles and picks this overload,
// with the single number taken as the level.
std::string ConstAPI::SubmmitEndGame(int levelId) { return SubmmitEndGame(2, levelId); }
std::string ConstAPI::UrlOfRoundFinishedSaveStarAndGetReward(int gameID, int roundIDStarsFrom1) {
  // The round number is passed on unchanged, so the caller must already count from 1.
  return SubmmitEndGame(gameID, roundIDStarsFrom1);
}
// The reward list belongs to the game as a whole, so no level appears in the path. ClaimStarReward
// below builds on it.
std::string ConstAPI::ListStarRewardsOfMiniGame(int gameId) { return Full("mini-game/") + Num(gameId) + "/reward"; }
// Equals ListStarRewardsOfMiniGame(1), written out as fixed text, so a change to that path must be
// repeated here.
std::string ConstAPI::PrepRumbleGetListStarRewards() { return Full("mini-game/1/reward"); }
std::string ConstAPI::ClaimStarReward(int gameId, int userMiniGameRewardId) {
  // Game 1 and reward 9 give "mini-game/1/reward/9". The list URL has no final slash, so it is
  // added here.
  return ListStarRewardsOfMiniGame(gameId) + "/" + Num(userMiniGameRewardId);
}
std::string ConstAPI::PrepRumble_Claim_MiniGame_RewardByStarWithID(int userMiniGameRewardId) {
  // Fixes the game to 1 and leaves the path to ClaimStarReward.
  return ClaimStarReward(1, userMiniGameRewardId);
}
std::string ConstAPI::FishRaceGetListStar() { return Full("mini-game/2"); }
// The same URL as GetPlayGame(2).
std::string ConstAPI::PlayFishRace() { return Full("mini-game/2/play"); }

// Fish Race stable.
std::string ConstAPI::FishAll() { return Full("fish/all"); }
std::string ConstAPI::Fish() { return Full("fish"); }
// Also the stem of the two builders below, so a change here moves them as well. On its own it is a
// release only because the table pairs it with Delete.
std::string ConstAPI::ReleaseFish(int fishId) { return Full("fish/") + Num(fishId); }
// Fish 7 gives "fish/7/refresh". Despite the call to ReleaseFish, nothing is released: that call
// only returns a string.
std::string ConstAPI::ResetCooldownFish(int fishId) { return ReleaseFish(fishId) + "/refresh"; }
std::string ConstAPI::UpgradeFish(int fishId) { return ReleaseFish(fishId) + "/upgrade"; }
// "reward" fills the place of a fish id, and the request names no fish.
std::string ConstAPI::GetFishReward() { return Full("fish/reward"); }

// Gachapon and accessories.
std::string ConstAPI::Gachapon() { return Full("gachapon"); }
std::string ConstAPI::AccessoryAll() { return Full("gachapon/accessory"); }
// Equipping names the accessory: 501 gives "gachapon/accessory/501/equip". Taking it off, below,
// needs no id.
std::string ConstAPI::EquipAcessory(int accessoryId) { return AccessoryAll() + "/" + Num(accessoryId) + "/equip"; }
std::string ConstAPI::UnEquipAcessory() { return AccessoryAll() + "/unequip"; }

// Cabin.
std::string ConstAPI::Cabin() { return Full("cabin/room"); }
// Cabin has no final slash because it is also used alone to list the rooms, so the separator is
// added here.
std::string ConstAPI::CabinSubmit(int id) { return Cabin() + "/" + Num(id); }
// The path doesn't say which room is unlocked; "unlock" stands where CabinSubmit puts the room id.
std::string ConstAPI::CabinUnlockRoom() { return Full("cabin/room/unlock"); }
std::string ConstAPI::CabinShop() { return Full("cabin/shop"); }
// Differs from the shop listing only by the item id, and the table sends it with Patch where the
// listing uses Get.
std::string ConstAPI::BuyShopURL(int itemId) { return CabinShop() + "/" + Num(itemId); }
// Ends at the equals sign on purpose: the caller appends the style. The table row keeps the same
// open ending.
std::string ConstAPI::CabinFurniture() { return Full("cabin/furniture?style="); }
