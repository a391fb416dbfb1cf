// Each server record read from a representative answer (wire names, names
// in any case, nulls, unknown members) and written back in the plain form
// with the declared names: one text comparison shows every member landed in
// the right field.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/JsonRecord.h"
#include "frame/Utilities/YJsonUtil.h"
#include "server/Records/AccountRecords.h"
#include "server/Records/CabinRecords.h"
#include "server/Records/DailySignRecords.h"
#include "server/Records/FishRecords.h"
#include "server/Records/FurnitureRecords.h"
#include "server/Records/GachaponRecords.h"
#include "server/Records/IslandRecords.h"
#include "server/Records/MiniGameRecords.h"
#include "server/Records/PremiumShopRecords.h"
#include "server/Records/ProfileRecords.h"
#include "server/Records/ResData.h"
#include "server/Records/RewardRecords.h"
#include "server/Records/ServeRecords.h"
#include "server/Records/ShopRecords.h"
#include "server/Records/StaffRecords.h"
#include "server/Records/TaskRecords.h"

namespace {

// The record type appears only as an explicit template argument, so each instantiation has the
// same plain signature: text in, text out. That is what lets single records, lists and nested
// types such as ResData of a vector share one table. A new record needs no helper of its own, as
// long as both DESERIALIZE and Write can handle the type.
template <class T>
std::string ReadThenWritePlain(std::string_view wire) {
  // The two steps use different naming schemes on purpose. DESERIALIZE matches the server's names,
  // while Write prints the declared ones, so a value has to pass through the right field to come
  // out under the right name. For IAP::TransactionData, "id":55 goes in and
  // "transactionIDUseForCancel":55 comes out. Fields the answer leaves out are written too, with
  // their defaults, which makes a name that failed to match visible as a 0 or an empty text
  // instead of a silent gap.
  return engine::json::Write(Utilities::YJsonUtil::DESERIALIZE<T>(wire));
}

// Rows are filled by position, so the order of these members is part of the table's format. The
// wire and plain texts have the same type, and swapping them in a row would still compile; the
// mistake would show up only when the test runs.
struct Case {
  // This is a label for failure messages and selects nothing. The type under test comes from the
  // template argument in the next member, so the two have to be kept in step by hand when a row is
  // copied.
  const char* record;
  // Points at one instantiation of ReadThenWritePlain. The record type disappears behind the
  // common signature, which is why rows for unrelated records can sit in one array and be run by
  // one loop.
  std::string (*readThenWrite)(std::string_view);
  // Long texts are built from adjacent raw literals, which the language joins without a separator,
  // so a comma between two members must stand inside one of the pieces. Raw literals also leave
  // backslashes alone: the \" in the TaskData reward reaches the JSON reader as an escape, which
  // keeps the inner reward text a single string value.
  const char* wire;
  // The expected text is compared exactly: no spaces, declared order rather than wire order, and
  // each written member present. In the RestaurantData row the answer gives id before name, but
  // the expected item starts with name. Floating-point fields keep a decimal point, so the fish
  // attribute 1 comes back as 1.0, while integer fields stay without one.
  const char* plain;
};

// When adding a row, give fields of the same type different values, or a swapped pair of names
// goes unnoticed; the three ad counters in ProfileDataMinimum use 6, 7 and 8 for this. Rows also
// pin what a null does. A null text becomes empty and the null id of ConfigDataChild becomes 0,
// but the star of StaffData and inEvent of the sign-in reward stay null, so for them "no value"
// differs from 0. The shell amount 5000000000 does not fit in 32 bits, so that currency field must
// be wider.
const Case kCases[] = {
    // Configuration.
    {"ResData<ConfigDataChild list>", ReadThenWritePlain<ResData<std::vector<ConfigDataChild>>>,
     R"({"code":200,"message":"ok","data":[{"Name":"COOKING_TIME","ID":3,"value":"7","unknown":{"a":1}},)"
     R"({"name":"MAX_TICKET","id":null,"value":"2"}]})",
     R"({"code":200,"message":"ok","data":[{"name":"COOKING_TIME","id":3,"value":"7"},)"
     R"({"name":"MAX_TICKET","id":0,"value":"2"}]})"},
    {"PearlCost", ReadThenWritePlain<PearlCost>,
     R"({"REFRESH_HARVEST_COOLDOWN_PRICE":5,"REFRESH_ISLAND_STORE_PRICE":6,"MAKEUP_ATTENDANCE_PRICE":7})",
     R"({"PearlCost_RefreshHarvestItem":5,"PearlCost_RefreshIslandStore":6,"PearlCost_MakeUpSignIn":7})"},
    {"ShellCost", ReadThenWritePlain<ShellCost>,
     R"({"refresh_harvest_cooldown_price":100,"REFRESH_ISLAND_STORE_PRICE":200})",
     R"({"ShellCost_RefreshHarvestItem":100,"ShellCost_RefreshIslandStore":200})"},
    {"GoldenShellData", ReadThenWritePlain<GoldenShellData>,
     R"({"MAX":3,"INTERVAL_MINUTES":30,"EXPIRED_IN_MINUTES":10,"SHELLS":500})",
     R"({"Max":3,"IntervalMinutes":30,"ExpiredInMinutes":10,"Shells":500})"},
    // Profile readings.
    {"ProfileDataCurrency", ReadThenWritePlain<ProfileDataCurrency>,
     R"({"shell":5000000000,"pearl":40,"ticket":3,"gachapon_token":2,"skip_ad_ticket":1})",
     R"({"shell":5000000000,"pearl":40,"miniGameTicket":3,"gachapon_token":2,"skipAdTicket":1})"},
    {"ProfileDataMinimum", ReadThenWritePlain<ProfileDataMinimum>,
     R"({"id":7,"email":"p@example.org","level":12,"shell":900,"pearl":40,"ticket":3,"gachapon_token":2,)"
     R"("skip_ad_ticket":1,"tutorials_showed":"harvest","is_signup":true,"is_sign_up_this_week":true,)"
     R"("is_claimed_today_golden_bag":true,"free_gachapon_token":5,"is_claimed_today_free_pearl":true,)"
     R"("ad_watch_ticket_time_left":6,"ad_watch_free_pearl_time_left":7,"ad_watch_gachapon_token_time_left":8,)"
     R"("staffs":[{"id":1}]})",
     R"({"id":7,"email":"p@example.org","level":12,"shell":900,"pearl":40,"miniGameTicket":3,"gachapon_token":2,)"
     R"("skipAdTicket":1,"tutorialsShowed":"harvest","isSignup":true,"is_new_user":true,)"
     R"("isGoldenShellBagWasClaimedToday":true,"freeGachaponToken":5,"isFreePearlClaimedToday":true,)"
     R"("numberWatchAdToMakeUpForMiniGameTicket":6,"numberWatchAdToMakeUpForFreePearl":7,)"
     R"("numberWatchAdToMakeUpForFreeGachapon":8})"},
    {"StatisticData", ReadThenWritePlain<StatisticData>,
     R"({"customers_served":120,"unlocked_recipes":8,"shell_per_hour":900,"harvests_done":4})",
     R"({"customers_served":120,"unlocked_recipes":8,"shell_per_hour":900,"harvests_done":4})"},
    // Rewards.
    {"RewardItemData list", ReadThenWritePlain<std::vector<RewardItemData>>,
     R"([{"id":221,"quantity":500,"name":"Shell"},{"id":65,"quantity":2,"name":null}])",
     R"([{"id":221,"quantity":500,"rewardName":"Shell"},{"id":65,"quantity":2,"rewardName":""}])"},
    {"GameData::Reward list", ReadThenWritePlain<std::vector<GameData::Reward>>,
     R"([{"item_id":70,"quantity":3,"item":{"name":"Tuna","image":"x"}},{"item_id":71,"quantity":1,"item":null}])",
     R"([{"item_id":70,"quantity":3,"info":{"name":"Tuna"}},{"item_id":71,"quantity":1,"info":{"name":""}}])"},
    // Recipe, ingredient and sauce shop.
    {"ShopData", ReadThenWritePlain<ShopData>,
     R"({"categories":[{"name":"Soups","id":4,"parent_id":1}],)"
     R"("items":[{"name":"Miso","id":12,"description":"d","rarity":"rare","unlock_price":100,"upgrade_price":50,)"
     R"("max_star":5,"star":2,"quantity":0,"cat_id":4,"status":"unlocked"},{"id":null,"name":"X"}]})",
     R"({"categories":[{"name":"Soups","id":4,"parentID":1}],)"
     R"("items":[{"name":"Miso","id":12,"description":"d","rarity":"rare","unlockPrice":100,"upgradePrice":50,)"
     R"("maxStar":5,"star":2,"quantity":0,"catID":4,"status":"unlocked"},)"
     R"({"name":"X","id":-1,"description":"","rarity":"","unlockPrice":0,"upgradePrice":0,"maxStar":0,"star":0,)"
     R"("quantity":0,"catID":0,"status":""}]})"},
    {"ShopUnlockAndUpgradeItemData", ReadThenWritePlain<ShopUnlockAndUpgradeItemData>,
     R"({"id":1,"quantity":2,"user_id":3,"item_id":4,"star":5,"status":"can_upgrade"})",
     R"({"id":1,"quantity":2,"userID":3,"itemID":4,"star":5,"status":"can_upgrade"})"},
    {"BuyIngredientQuantity", ReadThenWritePlain<BuyIngredientQuantity>,
     R"({"id":1,"user_id":2,"item_id":61,"star":0,"quantity":10,"purchase_at":"2024-01-02T03:04:05Z","item_skin_id":7})",
     R"({"id":1,"userID":2,"itemID":61,"star":0,"quantity":10,"purchaseAt":"2024-01-02T03:04:05Z","itemSkinID":7})"},
    {"DetailOfShopItemData", ReadThenWritePlain<DetailOfShopItemData>,
     R"({"status":"locked","id":12,"name":"Miso","description":"d","rarity":"common","purchase_price":10,)"
     R"("upgrade_price":20,"realUpgradePriceWithStar":99,"price":30,"quantity":4,"max_star":5,"star":1,"cat_id":4,)"
     R"("unlocked_at":"u","can_unlock_or_upgrade":true,)"
     R"("ingredients":[{"name":"Rice","id":1,"item_id":12,"ingredient_id":61,"quantity":2,"owned_quantity":5}],)"
     R"("requirements":[{"id":2,"item_id":12,"star":1,"target":10,"progress":3,"name":"Serve","description":"s"}],)"
     R"("sources":[{"id":3,"title":"Harvest"}],"recipes_involved":[{"star":2,"id":13,"name":"Soup","rarity":"rare"}]})",
     R"({"status":"locked","id":12,"name":"Miso","description":"d","rarity":"common","purchasePrice":10,)"
     R"("upgradePrice":20,"price":30,"quantity":4,"maxStar":5,"star":1,"catID":4,"unlockedAt":"u",)"
     R"("canUnlockOrUpgrade":true,)"
     R"("ingredients":[{"name":"Rice","id":1,"itemID":12,"ingredientID":61,"quantity":2,"ownedQuantity":5}],)"
     R"("requirements":[{"id":2,"itemID":12,"star":1,"target":10,"progress":3,"name":"Serve","description":"s"}],)"
     R"("sources":[{"id":3,"title":"Harvest"}],"recipesInvolved":[{"star":2,"id":13,"name":"Soup","rarity":"rare"}]})"},
    // Serving and restaurant rewards.
    {"PreServeData", ReadThenWritePlain<PreServeData>,
     R"({"can_serve":false,"missing_ingredients":[{"item_id":61,"item_name":"Rice"}]})",
     R"({"canServe":false,"missingIngredients":[{"itemID":61,"itemName":"Rice"}]})"},
    {"ServeRecipeItemData", ReadThenWritePlain<ServeRecipeItemData>,
     R"({"id":12,"name":"Miso","can_serve":true,"shell":40,"shell_serve_id":"abc"})",
     R"({"recipeID":12,"name":"Miso","canServe":true,"shell":40,"shellServeID":"abc"})"},
    {"ClaimShellData", ReadThenWritePlain<ClaimShellData>, R"({"shell":300})", R"({"shell":300})"},
    {"GameData::OwlbertRewardData", ReadThenWritePlain<GameData::OwlbertRewardData>, R"({"shell":150})",
     R"({"shells":150})"},
    {"GameData::GullyRewardData", ReadThenWritePlain<GameData::GullyRewardData>,
     R"({"ingredients":[{"id":61,"quantity":2,"name":"Rice"}]})",
     R"({"ingredients":[{"id":61,"quantity":2,"rewardName":"Rice"}]})"},
    {"GameData::OwlbertQuizData list", ReadThenWritePlain<std::vector<GameData::OwlbertQuizData>>,
     R"([{"Question":"2+2?","Options":[{"value":"4","is_answer":true},{"value":"5","is_answer":false}]}])",
     R"([{"question":"2+2?","options":[{"value":"4","isAnswer":true},{"value":"5","isAnswer":false}]}])"},
    // Furniture.
    {"GameData::Furniture::RestaurantData", ReadThenWritePlain<GameData::Furniture::RestaurantData>,
     R"({"categories":[{"name":"table","id":16,"parent_id":0}],"items":[{"id":178,"name":"Table 1","status":"unlocked"}]})",
     R"({"categories":[{"name":"table","id":16,"parent_id":0}],"items":[{"name":"Table 1","id":178,"description":"",)"
     R"("unlockPrice":0,"maxStar":0,"star":0,"catID":0,"styleName":"","status":"unlocked","nextLv_IncentiveShell":0.0,)"
     R"("attributes":{"currentAttributes":[],"nextAttributes":[]},"unlockedAt":"","upgradePrice":0,)"
     R"("canUnlockOrUpgrade":false,"styles":[],"incentiveStyleID":0,"incentiveShellReward":0}]})"},
    {"GameData::Furniture::KitchenData", ReadThenWritePlain<GameData::Furniture::KitchenData>,
     R"({"categories":[{"name":"stove","id":32,"parent_id":0}],"items":[]})",
     R"({"categories":[{"name":"stove","id":32,"parent_id":0}],"items":[]})"},
    {"GameData::Furniture::FurnitureItem", ReadThenWritePlain<GameData::Furniture::FurnitureItem>,
     R"({"name":"Stove 1","id":201,"description":"d","unlock_price":1000,"max_star":5,"star":2,"cat_id":32,)"
     R"("style_name":"Wooden","status":"can_upgrade","next_star_incentive_shell":2.5,)"
     R"("attributes":{"current_attribute_new":[{"name":"reduce_prep_time","id":1,"description":"d","value":0.5,"star":2}],)"
     R"("next_attribute_new":[{"name":"reduce_prep_time","id":1,"description":"d","value":0.75,"star":3}]},)"
     R"("unlocked_at":"t","upgrade_price":300,"can_unlock_or_upgrade":true,)"
     R"("styles":[{"name":"Wooden","id":7,"description":"w","price":0,"unlocked_at":"t","is_active":true,"incentive_shell":5}],)"
     R"("style_id":7,"incentive_shell":12})",
     R"({"name":"Stove 1","id":201,"description":"d","unlockPrice":1000,"maxStar":5,"star":2,"catID":32,)"
     R"("styleName":"Wooden","status":"can_upgrade","nextLv_IncentiveShell":2.5,)"
     R"("attributes":{"currentAttributes":[{"name":"reduce_prep_time","id":1,"description":"d","value":0.5,"star":2}],)"
     R"("nextAttributes":[{"name":"reduce_prep_time","id":1,"description":"d","value":0.75,"star":3}]},)"
     R"("unlockedAt":"t","upgradePrice":300,"canUnlockOrUpgrade":true,)"
     R"("styles":[{"styleName":"Wooden","styleID":7,"description":"w","price":0,"unlockedAt":"t","isActive":true,)"
     R"("incentiveShellReward":5}],"incentiveStyleID":7,"incentiveShellReward":12})"},
    {"FurnitureRequirement", ReadThenWritePlain<FurnitureRequirement>,
     R"({"id":1,"name":"n","target":5,"is_complete":1,"progress":3})",
     R"({"id":1,"name":"n","target":5,"is_complete":1,"progress":3})"},
    {"FurnitureAttribute", ReadThenWritePlain<FurnitureAttribute>,
     R"({"id":1,"name":"n","description":"d","value":1.5})", R"({"id":1,"name":"n","description":"d","value":1.5})"},
    // Staff and the customer wiki.
    {"Staff::StaffData list", ReadThenWritePlain<std::vector<Staff::StaffData>>,
     R"([{"name":"Gus","id":3,"upgrade_price":500,"star":null,"max_star":5,"description":"d","role":"server",)"
     R"("image":"img","unlocked_at":"t","attributes":[{"id":1,"name":"increase_work_time","value":"12.5","star":2,)"
     R"("description":"d"}],"special_effect_description":"s","is_locked":false},{"id":1,"star":0,"IS_LOCKED":true}])",
     R"([{"name":"Gus","id":3,"upgradePrice":500,"star":null,"maxStar":5,"description":"d","role":"server",)"
     R"("image":"img","unlockedAt":"t","attributes":[{"id":1,"name":"increase_work_time","value":"12.5","star":2,)"
     R"("description":"d"}],"special_effect_description":"s","is_locked":false},)"
     R"({"name":"","id":1,"upgradePrice":0,"star":0,"maxStar":0,"description":"","role":"","image":"",)"
     R"("unlockedAt":"","attributes":[],"special_effect_description":"","is_locked":true}])"},
    {"Staff::Detail", ReadThenWritePlain<Staff::Detail>,
     R"({"id":1,"upgrade_price":100,"max_star":5,"star":2,"can_unlock_or_upgrade":true,"name":"Chef",)"
     R"("description":"d","role":"chef","image":"i","unlocked_at":"t",)"
     R"("requirements":[{"id":1,"staff_id":1,"requirement_id":4,"star":3,"progress":2,"name":"n","description":"d"}],)"
     R"("attributes":{"current_attribute_new":[{"id":1,"name":"decrease_cooking_time","value":"0.5","star":2,)"
     R"("description":"d"}],"next_attribute_new":[]}})",
     R"({"id":1,"upgradePrice":100,"maxStar":5,"star":2,"canUnlockOrUpgrade":true,"name":"Chef",)"
     R"("description":"d","role":"chef","image":"i","unlockedAt":"t",)"
     R"("requirements":[{"id":1,"staffID":1,"requirementID":4,"star":3,"progress":2,"name":"n","description":"d"}],)"
     R"("attributes":{"currentAttributes":[{"id":1,"name":"decrease_cooking_time","value":"0.5","star":2,)"
     R"("description":"d"}],"nextAttribute":[]}})"},
    {"Staff::UpgradeStaff", ReadThenWritePlain<Staff::UpgradeStaff>,
     R"({"id":9,"user_id":7,"staff_id":3,"star":4})", R"({"id":9,"userID":7,"staffID":3,"star":4})"},
    {"CustomerWiki::CustomerWikiData", ReadThenWritePlain<CustomerWiki::CustomerWikiData>,
     R"({"normal_customers":[{"id":1,"name":"Chuckles"}],"special_customers":[]})",
     R"({"normal_customers":[{"name":"Chuckles","id":1,"upgradePrice":0,"star":null,"maxStar":0,"description":"",)"
     R"("role":"","image":"","unlockedAt":"","attributes":[],"special_effect_description":"","is_locked":false}],)"
     R"("special_customers":[]})"},
    // Islands and harvest.
    {"IslandData list", ReadThenWritePlain<std::vector<IslandData>>,
     R"([{"name":"Fuji","id":1,"description":"d","image":"i","type":"harvest","harvested_at":"","is_unlocked":true,)"
     R"("is_visiting":true,"all_ingredients":[{"name":"Rice","id":61,"rarity":"common"}]}])",
     R"([{"name":"Fuji","id":1,"description":"d","image":"i","type":"harvest","harvestedAt":"","isUnlocked":true,)"
     R"("isVisiting":true,"allIngredients":[{"name":"Rice","id":61,"rarity":"common"}]}])"},
    {"IngredientGotFromHarvest list", ReadThenWritePlain<std::vector<IngredientGotFromHarvest>>,
     R"([{"name":"Tuna","id":230,"quantity":1,"type":"fish-race"}])",
     R"([{"ingredientName":"Tuna","id":230,"quantity":1,"type":"fish-race"}])"},
    {"Island::IslandStoreData", ReadThenWritePlain<Island::IslandStoreData>,
     R"({"items_count":2,"refresh_at":"2024-05-01T10:00:00Z","items":{"special_slot":[{"buy_id":11,"price":50,)"
     R"("name":"Truffle\n","id":90,"quantity":1}],"normal_slot":[{"buy_id":12,"price":5,"name":"Rice","id":61,"quantity":0}]}})",
     R"({"itemsCount":2,"refreshAt":"2024-05-01T10:00:00Z","normalAndSpecialSlots":{"specials":[{"buyID":11,)"
     R"("itemPrice":50,"name":"Truffle\n","id":90,"quantity":1}],"normals":[{"buyID":12,"itemPrice":5,"name":"Rice",)"
     R"("id":61,"quantity":0}]}})"},
    // Daily sign-in, tasks, premium shop.
    {"DailySign::AttendanceData", ReadThenWritePlain<DailySign::AttendanceData>,
     R"({"makeup_times_left":2,"background_id":3,"current_day_of_week":4,"rewards":[{"id":221,"quantity":100,)"
     R"("day_of_week":1,"name":"Shell","image":"i","rarity":"common","received_at":"t","in_event":1},)"
     R"({"id":61,"in_event":null}]})",
     R"({"makeUpTimeLeft":2,"backgroundID":3,"currentDayOfWeek":4,"rewards":[{"id":221,"quantity":100,)"
     R"("dayOfWeek":1,"rewardName":"Shell","image":"i","rarity":"common","receivedAt":"t","inEvent":1},)"
     R"({"id":61,"quantity":0,"dayOfWeek":0,"rewardName":"","image":"","rarity":"","receivedAt":"","inEvent":null}]})"},
    {"GameData::TaskData", ReadThenWritePlain<GameData::TaskData>,
     R"({"tasks":[{"id":5,"name":"Serve","description":"Serve 10","progress":3,"target":10,)"
     R"("reward":"{\"item_id\":221,\"quantity\":50,\"info\":{\"name\":\"Shell\"}}","reward_received_at":null,)"
     R"("completed_at":"t"}]})",
     R"({"tasks":[{"id":5,"name":"Serve","description":"Serve 10","progress":3,"target":10,)"
     R"("reward":"{\"item_id\":221,\"quantity\":50,\"info\":{\"name\":\"Shell\"}}","reward_received_at":"",)"
     R"("completed_at":"t"}]})"},
    {"GameData::PremiumShopCate list", ReadThenWritePlain<std::vector<GameData::PremiumShopCate>>,
     R"([{"name":"Pearls","id":53,"premium_shop":[{"product_id":"pearl.1","name":"Handful","id":4,"quantity":10,)"
     R"("cat_id":53,"price_money":"0.99","price_shell":"0","price_pearl":"0","is_free":1,"is_special":0,)"
     R"("is_claimed_today":true,"description":"d","can_buy":false,"purchase_limit":1,)"
     R"("purchase_limit_reach":"cooldown","purchase_limit_type":"daily","purchase_left":0}]}])",
     R"([{"cateName":"Pearls","id":53,"items":[{"product_id":"pearl.1","itemName":"Handful","id":4,"quantity":10,)"
     R"("cateID":53,"price_money":"0.99","price_shell":"0","price_pearl":"0","is_free":1,"is_special":0,)"
     R"("today_was_claimed":true,"description":"d","canBuy":false,"purchase_limit":1,)"
     R"("purchase_limit_reach":"cooldown","purchase_limit_type":"daily","purchase_left":0}]}])"},
    {"IAP::TransactionData", ReadThenWritePlain<IAP::TransactionData>,
     R"({"premium_shop_package_id":7,"id":55,"transaction_id":"tx-1"})",
     R"({"premiumShopPackageID":7,"transactionIDUseForCancel":55,"transactionIDUseForBuyItem":"tx-1"})"},
    // Mini-games and gachapon.
    {"MiniGameData::ListMiniGame list", ReadThenWritePlain<std::vector<MiniGameData::ListMiniGame>>,
     R"([{"name":"Prep Rumble","id":1,"description":"d","is_locked":false}])",
     R"([{"name":"Prep Rumble","id":1,"description":"d","isLocked":false}])"},
    {"MiniGameData::GameLevelData", ReadThenWritePlain<MiniGameData::GameLevelData>,
     R"({"current_level":3,"total_stars":7,"has_reward":true,"levels":[{"id":10,"mini_game_id":1,"level":1,"star":3}]})",
     R"({"currentLevel":3,"totalStars":7,"hasReward":true,"levels":[{"id":10,"mini_game_id":1,"level":1,"star":3}]})"},
    {"MiniGameData::RewardAfterPlayingRoundData list",
     ReadThenWritePlain<std::vector<MiniGameData::RewardAfterPlayingRoundData>>,
     R"([{"name":"Rice","id":61,"quantity":2,"image":"u"}])",
     R"([{"rewardName":"Rice","id":61,"quantity":2,"ingredientImageUrl":"u"}])"},
    {"RewardByStarData list", ReadThenWritePlain<std::vector<RewardByStarData>>,
     R"([{"star":3,"reward":{"item_id":222,"amount":5},"can_claim":true,"claimed_at":null,"user_mini_game_reward_id":77}])",
     R"([{"star":3,"rewardData":{"id":222,"quantity":5},"canClaim":true,"claimedAt":"","userMiniGameRewardID":77}])"},
    {"GachaponItem list", ReadThenWritePlain<std::vector<GachaponItem>>,
     R"([{"item_id":300,"type":"accessory","quantity":1,"item":{"id":300,"name":"Hat","description":"d","image":"i",)"
     R"("rarity":"rare","unlock_price":1,"upgrade_price":2,"price":3,"max_star":4,"cat_id":5,"is_default":0,)"
     R"("tag_id":"t","order":"9"},"is_duplicated":true}])",
     R"([{"item_id":300,"type":"accessory","quantity":1,"item":{"id":300,"name":"Hat","description":"d","image":"i",)"
     R"("rarity":"rare","unlock_price":1,"upgrade_price":2,"price":3,"max_star":4,"cat_id":5,"is_default":0,)"
     R"("tag_id":"t","orderl":"9"},"isDuplicated":true}])"},
    {"AccessoryItemDetail list", ReadThenWritePlain<std::vector<AccessoryItemDetail>>,
     R"([{"id":300,"name":"Hat","description":"d","is_active":true}])",
     R"([{"id":300,"name":"Hat","description":"d","is_active":true}])"},
    // Fish Race and cabin.
    {"FishRace::ApiFishData list", ReadThenWritePlain<std::vector<FishRace::ApiFishData>>,
     R"([{"id":1,"item_id":226,"name":"Goldie","description":"d","star":1,"last_raced_at":"2024-01-01 10:00:00",)"
     R"("can_upgrade":true,"attributes":[1,1.25,1.5]}])",
     R"([{"id":1,"item_id":226,"name":"Goldie","description":"d","star":1,"last_raced_at":"2024-01-01 10:00:00",)"
     R"("can_upgrade":true,"attributes":[1.0,1.25,1.5]}])"},
    {"Cabin::ApiCabinRoomData list", ReadThenWritePlain<std::vector<Cabin::ApiCabinRoomData>>,
     R"([{"user_id":1,"item_id":2,"decoration":null,"updated_at":"u","created_at":"c","id":5}])",
     R"([{"user_id":1,"item_id":2,"decoration":"","updated_at":"u","created_at":"c","id":5}])"},
    {"Cabin::ApiCabinBoughtFurnitureData list", ReadThenWritePlain<std::vector<Cabin::ApiCabinBoughtFurnitureData>>,
     R"([{"id":320,"name":"Bed","item_id":8,"style_name":"Cozy","quantity":2,"description":"d"}])",
     R"([{"id":320,"name":"Bed","item_id":8,"style_name":"Cozy","quantity":2,"description":"d"}])"},
    {"Cabin::ApiCabinShopData", ReadThenWritePlain<Cabin::ApiCabinShopData>,
     R"({"categories":[{"id":1,"name":"Beds"}],"items":[{"id":320,"name":"Bed","cat_id":1,"item_id":8,)"
     R"("style_name":"Cozy","price":500,"description":"d","gridsize":"2x3"}]})",
     R"({"categories":[{"id":1,"name":"Beds"}],"items":[{"id":320,"name":"Bed","cat_id":1,"item_id":8,)"
     R"("style_name":"Cozy","price":500,"description":"d","gridsize":"2x3"}]})"},
};

// A failing row usually tells its cause by the shape of the difference. A default value on the
// actual side, where the wire text has a real one, points to a wire name that was not matched. Two
// values under each other's names point to swapped mappings. A member that is extra, absent or in
// another place points to a change in the record's declared members, in which case the expected
// text has to follow. The same wire name may belong to different fields in different records:
// "shell" fills shell in ClaimShellData but shells in OwlbertRewardData.
TEST(ServerRecords, EveryRecordReadsItsWireNamesIntoItsDeclaredFields) {
  // The rows are independent, since each call builds its own record from its own text, so they can
  // be reordered or extended freely.
  for (const Case& c : kCases) {
    // All rows fail at the same source line, so without this label the message would not say which
    // record is meant. The trace ends with the loop body and does not leak into the next row.
    SCOPED_TRACE(c.record);
    // The left side is a std::string, so this compares contents and not pointers, although plain
    // is a C string. The wire text is measured up to its terminating zero when it turns into a
    // string_view, so both texts of a row must be set. An expectation that fails does not stop the
    // loop, and one run reports every broken record. Escapes make the full trip as well: the \n in
    // the "Truffle\n" name is decoded on reading and escaped again on writing.
    EXPECT_EQ(c.readThenWrite(c.wire), c.plain);
  }
}

// The table compares whole records; here single fields are checked after awkward input: mixed-case
// names mixed with unknown members, a member the server must not fill, and an answer that is
// nothing but null.
TEST(ServerRecords, ReadingIsLenient) {
  // Names in any case, nulls keep the constructor's values, unknown members are skipped.
  const auto item = Utilities::YJsonUtil::DESERIALIZE<ItemsInShop>(
      R"({"ID":null,"Unlock_Price":250,"STATUS":"locked","itemsInSubCate":[1],"extra":{"deep":[1,2]}})");
  // The name "ID" does match, but its null value leaves the field as the constructor set it. For
  // this record that is -1, not 0, so an item without an id cannot be mistaken for one with id 0.
  // The ShopData row in the table relies on the same rule for its item "X". Changing the
  // constructor's default would change both results.
  EXPECT_EQ(item.id, -1);
  // Case is ignored but the underscore is still there: "Unlock_Price" matches the wire name
  // unlock_price and fills unlockPrice. The null before it does not stop the members that follow
  // from being read.
  EXPECT_EQ(item.unlockPrice, 250);
  // The unknown members after this one hold an array and a nested object. The reader has to step
  // over such values whole; stopping inside them would break the parse of an otherwise usable
  // answer.
  EXPECT_EQ(item.status, "locked");

  // The answer offers an item under the exact declared name of the list, so an empty result shows
  // that the field is deliberately kept out of the mapping and was not just missed because of a
  // different spelling. The same holds for writing: the categories in the ShopData row come out
  // with name, id and parentID and without this list. Mapping it would let an answer put entries
  // into a grouping that the shop builds itself.
  const auto category = Utilities::YJsonUtil::DESERIALIZE<CategoryInShop>(R"({"id":4,"itemsInSubCate":[{"id":1}]})");
  EXPECT_TRUE(category.itemsInSubCate.empty()) << "filled by the shop, never by the server";

  // A bare null is a valid JSON document, so reading it does not fail; it gives a record in its
  // default state, down to the nested ShopData.
  const auto empty = Utilities::YJsonUtil::DESERIALIZE<ResData<ShopData>>("null");
  // Code 0 keeps this case apart from a real answer, such as the one with code 200 in the first
  // table row. A caller has to look at the code, because the data alone looks like a shop with
  // nothing in it.
  EXPECT_EQ(empty.code, 0);
  // The nested lists exist and are empty, so code that loops over the items needs no extra check
  // for a null answer.
  EXPECT_TRUE(empty.data.items.empty());
}

}  // namespace
