/*
 * Checks the URLs that ConstAPI builds against a hand-written table, kCases, and against
 * ConstAPI's own endpoint table. A case joins the two tables by its builtFrom text: its url
 * function is called and compared with the base URL plus the expected path, then the row with the
 * same text must carry the same verb and a path pattern that fits. One test goes from cases to
 * rows and another from rows to cases, so an endpoint added on one side alone fails. The base URL
 * is static state inside ConstAPI, which the fixture sets before a test and empties after it. The
 * remaining tests cover ids at the edges of their range, text fragments and the base URL setting
 * itself.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "server/ConstAPI.h"

namespace {

// Ends in a slash because the expected paths are appended to it directly, as in kBase + "me".
constexpr const char* kBase = "http://127.0.0.1:8123/api/";

// The base URL belongs to ConstAPI and not to this object, so it outlives a test unless TearDown
// resets it.
class ConstAPITest : public ::testing::Test {
 protected:
  void SetUp() override { ConstAPI::SetBaseUrl(kBase); }
  // Also undoes the URLs that TheBaseUrlIsASetting puts in, so the next test does not inherit
  // them.
  void TearDown() override { ConstAPI::SetBaseUrl(""); }
};

// One expected endpoint. The ids in url and in path have to agree: a case that calls
// Api_PreServe(53) expects "shop/53/prep-serve".
struct Case {
  // Serves as the key between the two tables, so it must equal the row's text exactly, including
  // parentheses, argument names and quotes.
  const char* builtFrom;  // the row of ConstAPI::Endpoints()
  // Empty for a member that no request uses.
  std::optional<engine::HttpVerb> verb;
  // Holds the call and not its result. kCases is built before SetUp has run, so a URL computed
  // there would lack the base; called inside the test, it picks up kBase.
  std::function<std::string()> url;
  const char* path;  // expected after the base URL
};

using A = ConstAPI;
using V = engine::HttpVerb;
// An empty verb compares equal only to another empty one, so a case marked with this fails as soon
// as its row gains a verb.
constexpr std::nullopt_t kUnused = std::nullopt;

// Members without parameters are named directly, while those that take ids are wrapped in a lambda
// that fixes the ids, because url takes no arguments. Overloads need separate keys:
// "SubmmitEndGame(gameId, levelId)" and "SubmmitEndGame(levelId)" are two cases, and the second
// expects game 2 in its path without being given it.
const Case kCases[] = {
    {"SendEmailToGetOtp", V::Post, A::SendEmailToGetOtp, "auth/send-email-otp"},
    {"VerifyEmailOtp", V::Post, A::VerifyEmailOtp, "auth/verify-email-otp"},
    {"LoginBySocial", V::Post, A::LoginBySocial, "auth/login/social"},
    {"Logout", V::Post, A::Logout, "auth/logout"},
    {"DeleteAccount", V::Delete, A::DeleteAccount, "me"},
    {"ProfileAll", V::Get, A::ProfileAll,
     "me/profile?all=0&restaurant=1&kitchen=1&staffs=1&customers=1&orderable_recipes=1"},
    {"Profile_CustomerAndRecipeAndStaffs", V::Get, A::Profile_CustomerAndRecipeAndStaffs,
     "me/profile?all=0&customers=1&orderable_recipes=1&staffs=1"},
    {"GetProfileAllMinimum", V::Get, A::GetProfileAllMinimum, "me/profile?all=0"},
    {"Statistic", V::Get, A::Statistic, "me/statistic"},
    {"UsedSkipAdTicket", V::Patch, A::UsedSkipAdTicket, "me/used-skip-ad-ticket"},
    {"UpdateTutorialsPlayed", V::Patch, A::UpdateTutorialsPlayed, "v2/me/tutorial"},
    {"ClaimTutorialReward", V::Patch, A::ClaimTutorialReward, "v2/me/tutorial/reward"},
    {"DeveloperLevel", V::Patch, A::DeveloperLevel, "dev/level"},
    {"GetConfigs", V::Get, A::GetConfigs, "configs"},
    {"Api_PreServe(selectedRecipeId)", V::Patch, [] { return A::Api_PreServe(53); }, "shop/53/prep-serve"},
    {"ServeRecipeItemUrl(recipeId)", V::Patch, [] { return A::ServeRecipeItemUrl(53); }, "v2/shop/53/serve"},
    {"UrlClaimBunchOfShells()", V::Patch, A::UrlClaimBunchOfShells, "v2/shell/claim"},
    {"ClaimX1OfflineEarnings", V::Patch, A::ClaimX1OfflineEarnings, "offline-earnings/claim"},
    {"ClaimX2OfflineEarnings", V::Patch, A::ClaimX2OfflineEarnings, "offline-earnings/double"},
    {"ClaimGoldenShells", V::Patch, A::ClaimGoldenShells, "shell/bag/claim"},
    {"UrlSpecialCustomer_ClaimRewards(28)", V::Patch, [] { return A::UrlSpecialCustomer_ClaimRewards(28); },
     "customer/28/reward"},
    {"UrlSpecialCustomer_ClaimRewards(30)", V::Patch, [] { return A::UrlSpecialCustomer_ClaimRewards(30); },
     "customer/30/reward"},
    {"UrlSpecialCustomerVisit(customerId)", V::Patch, [] { return A::UrlSpecialCustomerVisit(26); },
     "customer/26/visit"},
    {"Customer", V::Get, A::Customer, "customer"},
    {"GetPrepTimeOfStove(stoveID)", V::Get, [] { return A::GetPrepTimeOfStove(201); },
     "furniture/201?attributes=true"},
    {"ShopV2", V::Get, A::ShopV2, "v2/shop"},
    {"ShopItemPrefix + id + UnlockShopItemSuffix", V::Patch,
     [] { return A::ShopItemPrefix() + "12" + std::string(A::UnlockShopItemSuffix); }, "shop/12/unlock"},
    {"ShopItemPrefix + id + UpgradeShopItemSuffix", V::Patch,
     [] { return A::ShopItemPrefix() + "12" + std::string(A::UpgradeShopItemSuffix); }, "shop/12/upgrade"},
    {"ShopItemPrefix + id + \"/buy\"", V::Patch, [] { return A::ShopItemPrefix() + "61/buy"; }, "shop/61/buy"},
    {"GetDetailOfShopItem_All(itemId)", V::Get, [] { return A::GetDetailOfShopItem_All(12); }, "shop/12?all=true"},
    {"GetDetailOfShopItem_OnlyRequirement(itemId)", V::Get,
     [] { return A::GetDetailOfShopItem_OnlyRequirement(12); }, "shop/12?requirements=true"},
    {"FurnitureInRestaurant", V::Get, A::FurnitureInRestaurant, "v2/furniture?place=restaurant"},
    {"FurnitureInKitchen", V::Get, A::FurnitureInKitchen, "v2/furniture?place=kitchen"},
    {"RestaurantFurnitureV1 + id + ParamAll", V::Get,
     [] { return A::RestaurantFurnitureV1() + "201" + std::string(A::ParamAll); }, "furniture/201?all=true"},
    {"RestaurantFurnitureV1 + id + \"/unlock\"", V::Patch, [] { return A::RestaurantFurnitureV1() + "178/unlock"; },
     "furniture/178/unlock"},
    {"RestaurantFurnitureV1 + id + \"/upgrade\"", V::Patch,
     [] { return A::RestaurantFurnitureV1() + "178/upgrade"; }, "furniture/178/upgrade"},
    {"RestaurantFurnitureV1 + id + \"/styles/\" + styleId + \"/unlock\"", V::Patch,
     [] { return A::RestaurantFurnitureV1() + "178/styles/3/unlock"; }, "furniture/178/styles/3/unlock"},
    {"RestaurantFurnitureV1 + id + \"/styles/\" + styleId + \"/active\"", V::Patch,
     [] { return A::RestaurantFurnitureV1() + "178/styles/3/active"; }, "furniture/178/styles/3/active"},
    {"Staff", V::Get, A::Staff, "staff"},
    {"GetStaffDetailById_IncludeRequirement(id)", V::Get, [] { return A::GetStaffDetailById_IncludeRequirement(3); },
     "staff/3?all=true"},
    {"GetStaffDetailById_ExceptRequirement(id)", V::Get, [] { return A::GetStaffDetailById_ExceptRequirement(3); },
     "staff/3?attributes=true"},
    {"Patch_StaffById(id)", V::Patch, [] { return A::Patch_StaffById(3); }, "staff/3/upgrade"},
    {"Islands", V::Get, A::Islands, "world-map/islands"},
    {"SaveIslandVisiting + id", V::Patch, [] { return A::SaveIslandVisiting() + "2"; }, "world-map/islands/2"},
    {"Islands + \"/\" + id + \"/harvest\"", V::Patch, [] { return A::Islands() + "/2/harvest"; },
     "world-map/islands/2/harvest"},
    {"RefreshHarvestItem(islandID)", V::Patch, [] { return A::RefreshHarvestItem(2); },
     "world-map/islands/2/harvest/refresh"},
    {"LoadHarvestDetail_BeforeDoHarvest(islandID)", V::Get, [] { return A::LoadHarvestDetail_BeforeDoHarvest(2); },
     "world-map/islands/2/harvest/detail"},
    {"LoadHarvestDetail_BeforeDoHarvest_Tutorial(islandID)", V::Get,
     [] { return A::LoadHarvestDetail_BeforeDoHarvest_Tutorial(1); },
     "world-map/islands/1/harvest/detail?must_include_rare=true&must_include_fish=true"},
    {"LoadData_IslandStore(islandID)", V::Get, [] { return A::LoadData_IslandStore(4); },
     "world-map/islands/4/shop"},
    {"BuyingItemAtIslandStoreUrl(islandID, buyID)", V::Patch, [] { return A::BuyingItemAtIslandStoreUrl(4, 17); },
     "world-map/islands/4/shop/17/buy"},
    {"Refresh_IslandStore(islandID)", V::Patch, [] { return A::Refresh_IslandStore(4); },
     "world-map/islands/4/shop/refresh"},
    {"ListAttendance", V::Get, A::ListAttendance, "attendance"},
    {"MarkAttendance", V::Patch, A::MarkAttendance, "attendance/mark"},
    {"MakeUpAttendance", V::Patch, A::MakeUpAttendance, "attendance/makeup"},
    {"RedeemRedemptionCode", V::Post, A::RedeemRedemptionCode, "gift-code/redeem"},
    {"PremiumShop", V::Get, A::PremiumShop, "premium-shop"},
    {"UrlClaimFreePearlsPackageAtPS()", V::Patch, A::UrlClaimFreePearlsPackageAtPS, "premium-shop/4/claim"},
    {"IAP_CreateTransaction(premiumShopPackageID)", V::Post, [] { return A::IAP_CreateTransaction(9); },
     "premium-shop/9/transaction"},
    {"PremiumShopBuyPackageByID(premiumShopPackageID)", V::Patch, [] { return A::PremiumShopBuyPackageByID(-1); },
     "premium-shop/-1/buy"},
    {"Tasks", V::Get, A::Tasks, "task"},
    {"Achievements", V::Get, A::Achievements, "achievement"},
    {"UrlClaimTaskReward(taskId)", V::Patch, [] { return A::UrlClaimTaskReward(5); }, "task/5/reward"},
    {"UrlClaimAchievementReward(taskId)", V::Patch, [] { return A::UrlClaimAchievementReward(5); },
     "achievement/5/reward"},
    {"TaskProgress", V::Patch, A::TaskProgress, "task/progress"},
    {"AchievementProgress", V::Patch, A::AchievementProgress, "achievement/progress"},
    {"ListAllMiniGame", V::Get, A::ListAllMiniGame, "mini-game"},
    {"GetListGame(gameId)", V::Get, [] { return A::GetListGame(3); }, "mini-game/3"},
    {"GetPlayGame(gameId)", V::Patch, [] { return A::GetPlayGame(2); }, "mini-game/2/play"},
    {"SubmmitEndGame(gameId, levelId)", V::Patch, [] { return A::SubmmitEndGame(1, 21); },
     "mini-game/1/level/21/reward"},
    {"ListStarRewardsOfMiniGame(gameId)", V::Get, [] { return A::ListStarRewardsOfMiniGame(3); },
     "mini-game/3/reward"},
    {"ClaimStarReward(gameId, userMiniGameRewardId)", V::Patch, [] { return A::ClaimStarReward(3, 88); },
     "mini-game/3/reward/88"},
    {"FishAll", V::Get, A::FishAll, "fish/all"},
    {"Fish", V::Get, A::Fish, "fish"},
    {"ReleaseFish(fishId)", V::Delete, [] { return A::ReleaseFish(14); }, "fish/14"},
    {"ResetCooldownFish(fishId)", V::Patch, [] { return A::ResetCooldownFish(14); }, "fish/14/refresh"},
    {"UpgradeFish(fishId)", V::Patch, [] { return A::UpgradeFish(14); }, "fish/14/upgrade"},
    {"GetFishReward", V::Patch, A::GetFishReward, "fish/reward"},
    {"\"gachapon/gacha\" written out by the request", V::Patch, [] { return A::URL() + "gachapon/gacha"; },
     "gachapon/gacha"},
    {"AccessoryAll", V::Get, A::AccessoryAll, "gachapon/accessory"},
    {"EquipAcessory(accessoryId)", V::Patch, [] { return A::EquipAcessory(300); }, "gachapon/accessory/300/equip"},
    {"UnEquipAcessory()", V::Patch, A::UnEquipAcessory, "gachapon/accessory/unequip"},
    {"Cabin", V::Get, A::Cabin, "cabin/room"},
    {"CabinSubmit(id)", V::Patch, [] { return A::CabinSubmit(5); }, "cabin/room/5"},
    {"CabinUnlockRoom", V::Patch, A::CabinUnlockRoom, "cabin/room/unlock"},
    {"CabinShop", V::Get, A::CabinShop, "cabin/shop"},
    {"BuyShopURL(itemId)", V::Patch, [] { return A::BuyShopURL(320); }, "cabin/shop/320"},
    {"CabinFurniture", V::Get, A::CabinFurniture, "cabin/furniture?style="},
    // Members no request uses.
    {"ProfileOnlyOrderableRecipes", kUnused, A::ProfileOnlyOrderableRecipes, "me/profile?all=0&orderable_recipes=1"},
    {"Shop", kUnused, A::Shop, "shop"},
    {"GetTipEarnings", kUnused, A::GetTipEarnings, "offline-earnings"},
    {"PrepRumbleGetListStarRewards", kUnused, A::PrepRumbleGetListStarRewards, "mini-game/1/reward"},
    {"PlayMiniGameByUsingTicket", kUnused, A::PlayMiniGameByUsingTicket, "mini-game/play"},
    {"Gachapon", kUnused, A::Gachapon, "gachapon"},
    {"FishRaceGetListStar", kUnused, A::FishRaceGetListStar, "mini-game/2"},
    {"PlayFishRace", kUnused, A::PlayFishRace, "mini-game/2/play"},
    {"UrlOfListLevelsOfMiniGame(gameID)", kUnused, [] { return A::UrlOfListLevelsOfMiniGame(1); }, "mini-game/1"},
    {"UrlOfRoundFinishedSaveStarAndGetReward(gameID, roundIDStarsFrom1)", kUnused,
     [] { return A::UrlOfRoundFinishedSaveStarAndGetReward(3, 4); }, "mini-game/3/level/4/reward"},
    {"SubmmitEndGame(levelId)", kUnused, [] { return A::SubmmitEndGame(7); }, "mini-game/2/level/7/reward"},
    {"PrepRumble_Claim_MiniGame_RewardByStarWithID(userMiniGameRewardId)", kUnused,
     [] { return A::PrepRumble_Claim_MiniGame_RewardByStarWithID(9); }, "mini-game/1/reward/9"},
    {"ClaimServeUrl(recipeId)", kUnused, [] { return A::ClaimServeUrl(53); }, "shop/53/claim-serve"},
    {"CustomerClaimRewardUrl(customerID)", kUnused, [] { return A::CustomerClaimRewardUrl(28); },
     "customer/28/reward"},
};

// The table's path with each "{name}" replaced, in order, by the ids the
// case's expected path holds at that place.
bool PatternMatches(std::string_view pattern, std::string_view path) {
  // Consumes both texts from the front. With "shop/{id}/buy" and "shop/61/buy", the characters of
  // "shop/" are removed in pairs, "{id}" is dropped against "61", and "/buy" is removed in pairs
  // again until both are empty.
  while (!pattern.empty()) {
    if (pattern.front() == '{') {
      const std::size_t close = pattern.find('}');
      // An unclosed brace counts as a mismatch. Going on would compute npos + 1, which wraps to 0,
      // and the pattern would not advance.
      if (close == std::string_view::npos) return false;
      pattern.remove_prefix(close + 1);
      std::size_t digits = 0;
      // Ids may be negative: "premium-shop/-1/buy" is one of the expected paths.
      if (digits < path.size() && path[digits] == '-') ++digits;
      while (digits < path.size() && path[digits] >= '0' && path[digits] <= '9') ++digits;
      // A placeholder needs at least one digit, so neither an empty id, as in "shop//buy", nor a
      // lone minus sign matches.
      if (digits == 0 || (digits == 1 && path[0] == '-')) return false;
      // The whole run of digits goes to one placeholder, with no backtracking. A pattern with a
      // literal digit right after "}" could therefore not match.
      path.remove_prefix(digits);
    } else {
      // The empty check comes first because front() on an empty view is undefined; it also refuses
      // a path that ends before its pattern does.
      if (path.empty() || path.front() != pattern.front()) return false;
      pattern.remove_prefix(1);
      path.remove_prefix(1);
    }
  }
  // Text left over in the path is a mismatch, so the pattern "shop/{id}" does not accept
  // "shop/53/serve".
  return path.empty();
}

// Compares each case twice: the URL the member really returns, and the row that describes the
// member in the endpoint table. A wrong path in either place fails here even if the other is
// right.
TEST_F(ConstAPITest, EveryEndpointHasItsPathAndVerb) {
  for (const Case& c : kCases) {
    // Names the case in failure messages, which would otherwise all point to the same lines of the
    // loop.
    SCOPED_TRACE(c.builtFrom);
    EXPECT_EQ(c.url(), std::string(kBase) + c.path);
    const ConstAPI::Endpoint* row = nullptr;
    for (const ConstAPI::Endpoint& e : ConstAPI::Endpoints()) {
      // The search does not stop at a match, so with duplicate rows the last one would be
      // compared. EveryTableRowIsCheckedOnce reports such duplicates.
      if (e.builtFrom == c.builtFrom) row = &e;
    }
    // Has to be an ASSERT, since row is dereferenced below. It ends the test, so the cases after
    // one without a row are not examined in that run.
    ASSERT_NE(row, nullptr) << "no row in the endpoint table";
    // Compares optionals: an unused member must be marked as unused in the row too.
    EXPECT_EQ(row->verb, c.verb);
    // The row holds a pattern with placeholders and the case holds real ids, so plain equality
    // would fail for each path that contains an id.
    EXPECT_TRUE(PatternMatches(row->path, c.path)) << row->path << " vs " << c.path;
  }
}

// The other direction of the check above. That test finds a row for each case; this one finds a
// case for each row and refuses repeated keys on both sides, which together makes the tables match
// one to one.
TEST_F(ConstAPITest, EveryTableRowIsCheckedOnce) {
  std::set<std::string_view> checked;
  // insert() returns false in second when the key is already present, so a case pasted twice is
  // reported by its name.
  for (const Case& c : kCases) EXPECT_TRUE(checked.insert(c.builtFrom).second) << c.builtFrom;
  std::set<std::string_view> rows;
  for (const ConstAPI::Endpoint& e : ConstAPI::Endpoints()) {
    EXPECT_TRUE(rows.insert(e.builtFrom).second) << "duplicate row " << e.builtFrom;
    // Fails when an endpoint is added to ConstAPI's table without a case in kCases.
    EXPECT_TRUE(checked.count(e.builtFrom)) << "unchecked row " << e.builtFrom;
  }
}

// The builders pass on whatever id they get: zero, negative numbers and the largest 32-bit int
// appear unchanged, with no clamping, padding or digit grouping.
TEST_F(ConstAPITest, IdsAreWrittenInDecimalWithTheirSign) {
  EXPECT_EQ(A::PremiumShopBuyPackageByID(0), std::string(kBase) + "premium-shop/0/buy");
  EXPECT_EQ(A::Api_PreServe(-1), std::string(kBase) + "shop/-1/prep-serve");
  // Two ids with different signs and lengths also show that the island comes first and the item
  // second.
  EXPECT_EQ(A::BuyingItemAtIslandStoreUrl(-3, 2147483647), std::string(kBase) + "world-map/islands/-3/shop/2147483647/buy");
}

// Some members share a URL or are bare pieces that callers join themselves. These checks pin the
// slashes and question marks at the joints, where a change on one side would double or drop a
// character.
TEST_F(ConstAPITest, SharedTextsAndFragments) {
  EXPECT_EQ(A::ProfileOnlyGetMiniGameTicket(), A::GetProfileAllMinimum());
  // Keeps its trailing slash, so a caller appends the id directly.
  EXPECT_EQ(A::ActiveStyleOfFurnitureV1(), std::string(kBase) + "furniture/");
  EXPECT_EQ(A::FurnitureDetailV1(), A::RestaurantFurnitureV1());
  // Two names for one URL; changing one without the other fails here.
  EXPECT_EQ(A::CustomerClaimRewardUrl(30), A::UrlSpecialCustomer_ClaimRewards(30));
  // The two furniture detail queries differ only in their query.
  EXPECT_EQ(A::RestaurantFurnitureV1() + "201" + std::string(A::FurnitureDetailSuffix),
            std::string(kBase) + "furniture/201?all=true");
  EXPECT_EQ(A::GetPrepTimeOfStove(201), std::string(kBase) + "furniture/201?attributes=true");
  // The fragments hold no base URL. Each carries only its own separator: ParamAll starts with "?",
  // Serve with "/", while IslandStore and FurnitureV1 end with "/".
  EXPECT_EQ(A::ParamAll, "?all=true");
  EXPECT_EQ(A::Serve, "/serve");
  EXPECT_EQ(A::IslandStore, "world-map/islands/");
  EXPECT_EQ(A::FurnitureV2, "v2/furniture");
  EXPECT_EQ(A::FurnitureV1, "furniture/");
}

// Endpoints read the base at the time of the call, so a change takes effect at once and nothing
// built earlier is kept.
TEST_F(ConstAPITest, TheBaseUrlIsASetting) {
  ConstAPI::SetBaseUrl("http://localhost:9000/api/");
  EXPECT_EQ(A::URL(), "http://localhost:9000/api/");
  EXPECT_EQ(A::Fish(), "http://localhost:9000/api/fish");
  // Without the final slash the setting gives the same base as before, because the missing slash
  // is added.
  ConstAPI::SetBaseUrl("http://localhost:9000/api");
  EXPECT_EQ(A::URL(), "http://localhost:9000/api/");
  // An empty base is the exception and gets no slash, so Staff() gives the relative "staff" and
  // not "/staff".
  ConstAPI::SetBaseUrl("");
  EXPECT_EQ(A::URL(), "");
  EXPECT_EQ(A::Staff(), "staff");
}

}  // namespace
