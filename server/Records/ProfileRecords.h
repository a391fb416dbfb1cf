#pragma once
// The player's profile as the server sends it (full, minimum and
// currency-only readings of one endpoint), the statistics answer, the
// profile's customers, and the tutorial keys kept in the profile.
//
// Texts and lists the server leaves out read as empty, and every reader here
// treats an empty text or list as absent; an absent embedded record reads as
// its defaults (no offline earnings).
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/JsonRecord.h"
#include "frame/ViewId.h"
#include "server/Records/CustomerID.h"
#include "server/Records/FurnitureRecords.h"
#include "server/Records/ShopRecords.h"
#include "server/Records/StaffRecords.h"

struct CustomerAttribute {
  std::string attributeName;
  int attributeID = 0;
  std::string attributeDesc;
  std::string valueStr;  // a number or a JSON text; readers convert it themselves

  static auto Fields() {
    using engine::json::Field;
    using T = CustomerAttribute;
    return std::tuple{Field("attributeName", "name", &T::attributeName), Field("attributeID", "id", &T::attributeID),
                      Field("attributeDesc", "description", &T::attributeDesc),
                      Field("valueStr", "value", &T::valueStr)};
  }
};

// A customer that can visit the player's restaurant.
struct CustomerData {
  static constexpr const char* TYPE_NORMAL = "normal";
  static constexpr const char* TYPE_SPECIAL = "special";

  std::string name;
  std::string type;  // TYPE_NORMAL or TYPE_SPECIAL
  int id = 0;
  std::string description;
  std::vector<CustomerAttribute> attributes;

  bool IsSpecialCustomer() const { return type == TYPE_SPECIAL; }
  // The id as a CustomerID when it is a declared one, else UNKNOWN (-1).
  Restaurant::CustomerID IdEnum() const;

  static auto Fields() {
    using engine::json::Field;
    using T = CustomerData;
    return std::tuple{Field("name", &T::name), Field("type", &T::type), Field("id", &T::id),
                      Field("description", &T::description), Field("attributes", &T::attributes)};
  }
};

struct OfflineEarningJson {
  int shell = 0;

  static auto Fields() { return std::tuple{engine::json::Field("shell", &OfflineEarningJson::shell)}; }
};

// The full profile, held by the player data and kept on the device between runs.
struct ProfileData {
  // Tutorial keys, as the server records them in tutorialsShowed.
  static constexpr const char* KEY_TUTORIAL_BUY_FURNITURE_INGREDIENT = "buying-furniture-ingredient";
  static constexpr const char* KEY_TUTORIAL_MINI_GAME = "mini-game";
  static constexpr const char* KEY_TUTORIAL_HARVEST = "harvest";
  static constexpr const char* KEY_TUTORIAL_TRAVEL = "travel";
  static constexpr const char* KEY_TUTORIAL_UNLOCK_RECIPE = "unlock-recipe";
  static constexpr const char* KEY_TUTORIAL_FISH_RACE = "fish-race-mini-game";
  static constexpr const char* KEY_TUTORIAL_CABIN = "cabin";
  static constexpr const char* KEY_TUTORIAL_CHIRASHI = "chirashi-mini-game";
  // The paged Prep Rumble intro of level 2, told to its end. Not "mini-game":
  // that key also stands for the first shift's own tutorial, still to come.
  static constexpr const char* KEY_TUTORIAL_PREP_RUMBLE_INTRO = "prep-rumble-intro";

  int id = 0;
  std::string email;
  int level = 0;
  std::int64_t shell = 0;
  int pearl = 0;
  int miniGameTicket = 0;
  int gachapon_token = 0;
  int skipAdTicket = 0;
  OfflineEarningJson offlineEarning;
  int trashCountWhenOffline = 0;
  float customer_spawn_rate = 0;
  float rareCustomerSpawnRate = 0;
  std::vector<Staff::StaffData> staffs;
  std::vector<CustomerData> customers;
  std::vector<ItemsInShop> orderableRecipes;
  std::vector<GameData::Furniture::FurnitureItem> restaurants;
  std::vector<GameData::Furniture::FurnitureItem> kitchens;
  std::string tutorialsShowed;  // keys of the tutorials already shown
  bool isSignup = false;
  bool is_new_user = false;
  bool isGoldenShellBagWasClaimedToday = false;
  int freeGachaponToken = 0;
  bool isFreePearlClaimedToday = false;
  int numberWatchAdToMakeUpForMiniGameTicket = 0;
  int numberWatchAdToMakeUpForFreePearl = 0;
  int numberWatchAdToMakeUpForFreeGachapon = 0;

  // The tutorial key of a tutorial view; "Unknown" for any other view.
  static std::string GetStringOfIntro(ViewId viewId);

  // The key is one of the comma-separated keys of tutorialsShowed, whole:
  // "mini-game" is not shown because "fish-race-mini-game" is, nor
  // "mini-game_1" because "mini-game_12" is.
  bool IsShowedTutorial(std::string_view tutorialKey) const;
  // "mini-game" is not among the keys shown.
  bool HaveToShowTutorialLv2_MiniGame() const;

  // Adds the key to the list as the server keeps it: joined to the keys
  // before it with a comma, once. The server sends its own list back with
  // the next profile.
  void UpdateIntroShowedLocally(std::string_view introName);
  void TutorialLv2Done();        // "mini-game"
  void TutorialLv3HarvestDone(); // "harvest"
  void TutorialLv3RecipeDone();  // "unlock-recipe"
  void TutorialLv5Done();        // "travel"
  void TutorialPrepRumbleLevelDone(int level);  // "mini-game_<level>"

  // The special customers, in profile order.
  std::vector<CustomerData> SpecialCustomers() const;

  // Forgets the account: id, level and tickets to 0, no e-mail, and the
  // staff, furniture, customer and recipe lists emptied. Currencies other
  // than tickets, tutorials and the daily flags keep their values.
  void Reset_Profile();

  static auto Fields() {
    using engine::json::Field;
    using T = ProfileData;
    return std::tuple{
        Field("id", &T::id),
        Field("email", &T::email),
        Field("level", &T::level),
        Field("shell", &T::shell),
        Field("pearl", &T::pearl),
        Field("miniGameTicket", "ticket", &T::miniGameTicket),
        Field("gachapon_token", &T::gachapon_token),
        Field("skipAdTicket", "skip_ad_ticket", &T::skipAdTicket),
        Field("offlineEarning", "offline_earnings", &T::offlineEarning),
        Field("trashCountWhenOffline", "trash_count", &T::trashCountWhenOffline),
        Field("customer_spawn_rate", &T::customer_spawn_rate),
        Field("rareCustomerSpawnRate", "rare_customer_spawn_rate", &T::rareCustomerSpawnRate),
        Field("staffs", &T::staffs),
        Field("customers", &T::customers),
        Field("orderableRecipes", "orderable_recipes", &T::orderableRecipes),
        Field("restaurants", "restaurant", &T::restaurants),
        Field("kitchens", "kitchen", &T::kitchens),
        Field("tutorialsShowed", "tutorials_showed", &T::tutorialsShowed),
        Field("isSignup", "is_signup", &T::isSignup),
        Field("is_new_user", "is_sign_up_this_week", &T::is_new_user),
        Field("isGoldenShellBagWasClaimedToday", "is_claimed_today_golden_bag", &T::isGoldenShellBagWasClaimedToday),
        Field("freeGachaponToken", "free_gachapon_token", &T::freeGachaponToken),
        Field("isFreePearlClaimedToday", "is_claimed_today_free_pearl", &T::isFreePearlClaimedToday),
        Field("numberWatchAdToMakeUpForMiniGameTicket", "ad_watch_ticket_time_left",
              &T::numberWatchAdToMakeUpForMiniGameTicket),
        Field("numberWatchAdToMakeUpForFreePearl", "ad_watch_free_pearl_time_left",
              &T::numberWatchAdToMakeUpForFreePearl),
        Field("numberWatchAdToMakeUpForFreeGachapon", "ad_watch_gachapon_token_time_left",
              &T::numberWatchAdToMakeUpForFreeGachapon)};
  }
};

// Currencies, tutorials, daily flags and ad counters of the profile.
struct ProfileDataMinimum {
  int id = 0;
  std::string email;
  int level = 0;
  std::int64_t shell = 0;
  int pearl = 0;
  int miniGameTicket = 0;
  int gachapon_token = 0;
  int skipAdTicket = 0;
  std::string tutorialsShowed;
  bool isSignup = false;
  bool is_new_user = false;
  bool isGoldenShellBagWasClaimedToday = false;
  int freeGachaponToken = 0;
  bool isFreePearlClaimedToday = false;
  int numberWatchAdToMakeUpForMiniGameTicket = 0;
  int numberWatchAdToMakeUpForFreePearl = 0;
  int numberWatchAdToMakeUpForFreeGachapon = 0;

  static auto Fields() {
    using engine::json::Field;
    using T = ProfileDataMinimum;
    return std::tuple{
        Field("id", &T::id),
        Field("email", &T::email),
        Field("level", &T::level),
        Field("shell", &T::shell),
        Field("pearl", &T::pearl),
        Field("miniGameTicket", "ticket", &T::miniGameTicket),
        Field("gachapon_token", &T::gachapon_token),
        Field("skipAdTicket", "skip_ad_ticket", &T::skipAdTicket),
        Field("tutorialsShowed", "tutorials_showed", &T::tutorialsShowed),
        Field("isSignup", "is_signup", &T::isSignup),
        Field("is_new_user", "is_sign_up_this_week", &T::is_new_user),
        Field("isGoldenShellBagWasClaimedToday", "is_claimed_today_golden_bag", &T::isGoldenShellBagWasClaimedToday),
        Field("freeGachaponToken", "free_gachapon_token", &T::freeGachaponToken),
        Field("isFreePearlClaimedToday", "is_claimed_today_free_pearl", &T::isFreePearlClaimedToday),
        Field("numberWatchAdToMakeUpForMiniGameTicket", "ad_watch_ticket_time_left",
              &T::numberWatchAdToMakeUpForMiniGameTicket),
        Field("numberWatchAdToMakeUpForFreePearl", "ad_watch_free_pearl_time_left",
              &T::numberWatchAdToMakeUpForFreePearl),
        Field("numberWatchAdToMakeUpForFreeGachapon", "ad_watch_gachapon_token_time_left",
              &T::numberWatchAdToMakeUpForFreeGachapon)};
  }
};

// The currencies of the profile.
struct ProfileDataCurrency {
  std::int64_t shell = 0;
  int pearl = 0;
  int miniGameTicket = 0;
  int gachapon_token = 0;
  int skipAdTicket = 0;

  static auto Fields() {
    using engine::json::Field;
    using T = ProfileDataCurrency;
    return std::tuple{Field("shell", &T::shell), Field("pearl", &T::pearl),
                      Field("miniGameTicket", "ticket", &T::miniGameTicket),
                      Field("gachapon_token", &T::gachapon_token),
                      Field("skipAdTicket", "skip_ad_ticket", &T::skipAdTicket)};
  }
};

// The answer of the statistics endpoint.
struct StatisticData {
  int customers_served = 0;
  int unlocked_recipes = 0;
  int shell_per_hour = 0;
  int harvests_done = 0;

  StatisticData() = default;
  StatisticData(int customersServed, int harvestsDone, int shellPerHour, int unlockedRecipes)
      : customers_served(customersServed),
        unlocked_recipes(unlockedRecipes),
        shell_per_hour(shellPerHour),
        harvests_done(harvestsDone) {}

  static auto Fields() {
    using engine::json::Field;
    using T = StatisticData;
    return std::tuple{Field("customers_served", &T::customers_served), Field("unlocked_recipes", &T::unlocked_recipes),
                      Field("shell_per_hour", &T::shell_per_hour), Field("harvests_done", &T::harvests_done)};
  }
};
