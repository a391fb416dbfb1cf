// The answers of the profile, statistic, skip-ad, configuration, island and
// tutorial endpoints, read with the wire names the client uses.
#include "LocalServerFixture.h"

#include "local_server/Catalogue.h"

#include <map>
#include <set>

namespace localservertest {
namespace {

using nlohmann::json;

// Each test gets a server with a fixed clock and one signed-in player, whose token goes with each
// request.
class FamiliesTest : public LocalServerTest {
 protected:
  void SetUp() override {
    LocalServerTest::SetUp();
    // A fixed time keeps the weekly and daily flags away from their edges.
    server.SetClock([] { return std::int64_t{1'700'000'000}; });
    // Comes after the clock is set, so that the account is created at the fixed time. Otherwise
    // is_sign_up_this_week would compare a sign-up at the real time with a different present.
    token = TokenFor("player@example.org");
  }
  std::string token;
};

// Int is stricter than Number: 2 satisfies both, while 2.0 is a Number only.
enum class Kind { Int, Number, Text, Bool };

bool IsKind(const json& value, Kind kind) {
  switch (kind) {
    case Kind::Int: return value.is_number_integer();
    case Kind::Number: return value.is_number();
    case Kind::Text: return value.is_string();
    case Kind::Bool: return value.is_boolean();
  }
  // Reached only by a value outside the four enumerators.
  return false;
}

// Checks that the listed members are there and have the right type; members beyond the list are
// allowed. A failed ASSERT leaves only this helper, so the calling test runs on.
void ExpectMembers(const json& record, const std::vector<std::pair<const char*, Kind>>& members,
                   const std::string& what) {
  ASSERT_TRUE(record.is_object()) << what << ": " << record.dump();
  for (const auto& [name, kind] : members) {
    // Must stop before the next line, because operator[] on a const object needs the key to exist.
    ASSERT_TRUE(record.contains(name)) << what << " lacks " << name;
    EXPECT_TRUE(IsKind(record[name], kind)) << what << "." << name << " = " << record[name].dump();
  }
}

// What a profile carries whichever lists are asked for. The two spawn rates are Number, so they
// may be written with or without a fraction; the counters must be whole.
const std::vector<std::pair<const char*, Kind>> kProfileScalars = {
    {"id", Kind::Int},
    {"email", Kind::Text},
    {"level", Kind::Int},
    {"shell", Kind::Int},
    {"pearl", Kind::Int},
    {"ticket", Kind::Int},
    {"gachapon_token", Kind::Int},
    {"skip_ad_ticket", Kind::Int},
    {"trash_count", Kind::Int},
    {"customer_spawn_rate", Kind::Number},
    {"rare_customer_spawn_rate", Kind::Number},
    {"tutorials_showed", Kind::Text},
    {"is_signup", Kind::Bool},
    {"is_sign_up_this_week", Kind::Bool},
    {"is_claimed_today_golden_bag", Kind::Bool},
    {"free_gachapon_token", Kind::Int},
    {"is_claimed_today_free_pearl", Kind::Bool},
    {"ad_watch_ticket_time_left", Kind::Int},
    {"ad_watch_free_pearl_time_left", Kind::Int},
    {"ad_watch_gachapon_token_time_left", Kind::Int},
};

// Checks how the switches in the query combine: "all" sets the default for the five lists and a
// switch naming a list overrides it. With all=1&kitchen=0 four lists remain, and with all=0 none.
TEST_F(FamiliesTest, ProfileReadingsCarryTheListsTheyAskFor) {
  struct Case {
    const char* query;
    std::set<std::string> lists;
  };
  const Case cases[] = {
      {"all=0&restaurant=1&kitchen=1&staffs=1&customers=1&orderable_recipes=1",
       {"restaurant", "kitchen", "staffs", "customers", "orderable_recipes"}},
      {"all=0&customers=1&orderable_recipes=1&staffs=1", {"customers", "orderable_recipes", "staffs"}},
      {"all=0", {}},
      {"all=1", {"restaurant", "kitchen", "staffs", "customers", "orderable_recipes"}},
      {"all=1&kitchen=0", {"restaurant", "staffs", "customers", "orderable_recipes"}},
  };
  for (const Case& c : cases) {
    const Answer answer = Get(std::string("me/profile?") + c.query, token);
    ASSERT_EQ(answer.status, 200) << c.query << answer.body;
    const json& profile = answer.data();
    // Checked for each query, since even all=0 has to deliver the full set of scalars.
    ExpectMembers(profile, kProfileScalars, c.query);
    ExpectMembers(profile.at("offline_earnings"), {{"shell", Kind::Int}}, "offline_earnings");
    EXPECT_FALSE(profile.at("is_signup").get<bool>()) << "only the creating sign-in says so";
    // Holds because the player signed up at the same fixed time that the server takes as the
    // present.
    EXPECT_TRUE(profile.at("is_sign_up_this_week").get<bool>());
    for (const char* list : {"restaurant", "kitchen", "staffs", "customers", "orderable_recipes"}) {
      // Works both ways: a list that was asked for must be present, and one that was not must be
      // missing altogether, not merely empty. For all=0 the count is 0, so contains must be false.
      EXPECT_EQ(profile.contains(list), c.lists.count(list) == 1) << c.query << " " << list;
      if (profile.contains(list)) EXPECT_TRUE(profile[list].is_array());
    }
  }
  // A value other than 0 or 1 is refused with 400 instead of being read as on or off, for "all" as
  // well as for a single list.
  for (const char* bad : {"all=maybe", "all=0&staffs=2"}) {
    const Answer answer = Get(std::string("me/profile?") + bad, token);
    EXPECT_EQ(answer.status, 400) << bad;
    EXPECT_EQ(answer.code(), 400);
  }
}

TEST_F(FamiliesTest, NewPlayerStartsWithTheStartingProfile) {
  // auto makes a copy, so the starting values outlive the temporary catalogue they are taken from.
  const auto start = localserver::Catalogue::LoadEmbedded().start();
  // Copied for the same reason: the answer is a temporary, and the chef pointer below refers into
  // this object.
  const json profile = Get("me/profile?all=0&restaurant=1&kitchen=1&staffs=1&customers=1&orderable_recipes=1",
                           token)
                           .data();
  EXPECT_EQ(profile.at("level"), start.level);
  EXPECT_EQ(profile.at("shell"), start.shell);
  EXPECT_EQ(profile.at("pearl"), start.pearl);
  EXPECT_EQ(profile.at("ticket"), start.ticket);
  EXPECT_EQ(profile.at("skip_ad_ticket"), start.skipAdTicket);
  EXPECT_EQ(profile.at("tutorials_showed"), "");

  // The chef's cooking bonus is read by name from the staff list.
  const json* chef = nullptr;
  // The loop variable has to be a reference. Its address is kept in chef, and the address of a
  // copy would dangle after the iteration.
  for (const json& staff : profile.at("staffs")) {
    ExpectMembers(staff, {{"id", Kind::Int}, {"name", Kind::Text}, {"role", Kind::Text}, {"max_star", Kind::Int}},
                  "staff");
    if (staff.at("id") == 1) chef = &staff;
  }
  // Fatal, because the loop below reads through the pointer.
  ASSERT_NE(chef, nullptr);
  bool bonusFound = false;
  for (const json& attribute : chef->at("attributes")) {
    // Attribute values travel as text even when they are numbers, so the bonus needs the
    // conversion tried below.
    ExpectMembers(attribute, {{"id", Kind::Int}, {"name", Kind::Text}, {"value", Kind::Text}}, "attribute");
    if (attribute.at("name") == "decrease_cooking_time") {
      bonusFound = true;
      // stod throws when the text does not begin with a number, which is what would leave the
      // bonus unreadable.
      EXPECT_NO_THROW(std::stod(attribute.at("value").get<std::string>()));
    }
  }
  EXPECT_TRUE(bonusFound);

  for (const json& customer : profile.at("customers")) {
    ExpectMembers(customer, {{"id", Kind::Int}, {"name", Kind::Text}, {"type", Kind::Text},
                             {"description", Kind::Text}}, "customer");
    // These two are the whole set of types a customer may have on the wire.
    EXPECT_TRUE(customer.at("type") == "normal" || customer.at("type") == "special");
  }
  // Without this an empty list would pass the loop below without a single check.
  ASSERT_FALSE(profile.at("orderable_recipes").empty());
  for (const json& recipe : profile.at("orderable_recipes")) {
    ExpectMembers(recipe, {{"id", Kind::Int}, {"name", Kind::Text}, {"star", Kind::Int}, {"max_star", Kind::Int},
                           {"cat_id", Kind::Int}, {"status", Kind::Text}}, "recipe");
  }
  for (const char* place : {"restaurant", "kitchen"}) {
    for (const json& item : profile.at(place)) {
      ExpectMembers(item, {{"id", Kind::Int}, {"name", Kind::Text}, {"cat_id", Kind::Int},
                           {"style_name", Kind::Text}, {"status", Kind::Text}, {"unlock_price", Kind::Int}}, place);
      EXPECT_TRUE(item.at("styles").is_array());
      // at() throws when a level is missing, so this also proves that attributes is an object
      // holding that member.
      EXPECT_TRUE(item.at("attributes").at("current_attribute_new").is_array());
    }
  }
}

TEST_F(FamiliesTest, StatisticHasItsFourCounters) {
  const Answer answer = Get("me/statistic", token);
  ASSERT_EQ(answer.status, 200) << answer.body;
  ExpectMembers(answer.data(), {{"customers_served", Kind::Int}, {"unlocked_recipes", Kind::Int},
                                {"shell_per_hour", Kind::Int}, {"harvests_done", Kind::Int}}, "statistic");
  // A new player already owns a recipe, so the counter cannot start at zero.
  EXPECT_GE(answer.data().at("unlocked_recipes").get<int>(), 1);
}

// Uses up the starting tickets one by one, comparing each answer with a count kept here. Starting
// from 2, the answers must say 1 and then 0, and the next request is refused.
TEST_F(FamiliesTest, SkipAdTicketsRunOutAndAreNotTakenBelowZero) {
  int tickets = Get("me/profile?all=0", token).data().at("skip_ad_ticket").get<int>();
  // Guarantees that the loop runs at least once, so a successful use is tested before the refusal.
  ASSERT_GT(tickets, 0);
  while (tickets > 0) {
    const Answer used = Send("PATCH", "me/used-skip-ad-ticket", {}, token);
    // Fatal, so a refusal that comes too early ends the test instead of setting off a string of
    // wrong counts.
    ASSERT_EQ(used.status, 200) << used.body;
    --tickets;
    ExpectMembers(used.data(), {{"shell", Kind::Int}, {"pearl", Kind::Int}, {"ticket", Kind::Int},
                                {"gachapon_token", Kind::Int}, {"skip_ad_ticket", Kind::Int}}, "currency");
    // ExpectMembers lets extra members through; the exact size makes sure that the answer holds
    // the five currencies and nothing else.
    EXPECT_EQ(used.data().size(), 5u);
    EXPECT_EQ(used.data().at("skip_ad_ticket"), tickets);
  }
  const Answer none = Send("PATCH", "me/used-skip-ad-ticket", {}, token);
  EXPECT_EQ(none.status, 400);
  EXPECT_EQ(none.message(), "You have no skip ad ticket.");
  // Read back from the profile to show that the refused request left the balance at zero and not
  // at -1.
  EXPECT_EQ(Get("me/profile?all=0", token).data().at("skip_ad_ticket"), 0);
}

TEST_F(FamiliesTest, ConfigsHoldEveryKeyTheClientReadsInItsType) {
  const Answer answer = Get("configs", token);
  ASSERT_EQ(answer.status, 200) << answer.body;
  ASSERT_TRUE(answer.data().is_array());
  std::map<std::string, std::string> values;
  std::set<int> ids;
  for (const json& entry : answer.data()) {
    ExpectMembers(entry, {{"name", Kind::Text}, {"id", Kind::Int}, {"value", Kind::Text}}, "config");
    // insert reports false in second when the id is already in the set.
    EXPECT_TRUE(ids.insert(entry.at("id").get<int>()).second) << "id used twice: " << entry.dump();
    // Values are kept as text, as they were sent. The checks below look them up by name, and if a
    // name came twice the later entry would count.
    values[entry.at("name").get<std::string>()] = entry.at("value").get<std::string>();
  }
  // Judges by characters: "12" and "-1" pass, while an empty text and "1.5" do not.
  const auto isInt = [](const std::string& text) {
    return !text.empty() && text.find_first_not_of("-0123456789") == std::string::npos;
  };
  std::vector<std::string> intKeys = {
      "HARVEST_COOLDOWN_HOURS", "MAX_AD_WATCH_TICKET", "MAX_AD_WATCH_FREE_PEARL", "MAX_TICKET",
      "CUSTOMER_WAIT_TIME", "COOKING_TIME", "SHELL_REWARD_CLEAN_TRASH", "LEVEL_TO_SHOW_SWEEPER_INTRO",
      "LEVEL_TO_SHOW_SERVER_INTRO", "LEVEL_TO_SHOW_INFLUENCER_INTRO", "TABLE_1_PRICE", "STOVE_1_PRICE",
      "SIGNUP_REWARD_SHELL", "MAX_TRASH_SPAWN_CAPACITY", "TRASH_SPAWN_INTERVAL_SECONDS", "SHELL_FISH_RELEASE",
      "DUPLICATED_ACCESSORY_SHELL_PRICE", "REFRESH_FISH_COOLDOWN_PRICE", "MAX_USER_LEVEL"};
  std::vector<std::string> floatKeys = {"CUSTOMER_STAY_FOR_INCENTIVE_SECONDS", "KITCHEN_FURNITURE_INCENTIVE_SECONDS"};
  for (const char* family : {"STAFF_UPGRADE_RATIO_", "RECIPE_UPGRADE_RATIO_", "FURNITURE_UPGRADE_RATIO_",
                             "ITEM_PRICE_RATIO_"}) {
    // Adds names such as STAFF_UPGRADE_RATIO_1_STAR. Four families with stars 1 to 5 give 20 keys
    // on top of the two listed above.
    for (int star = 1; star <= 5; ++star) floatKeys.push_back(family + std::to_string(star) + "_STAR");
  }
  for (const std::string& key : intKeys) {
    // Fatal, and placed before values[key], which would otherwise insert an empty text for a key
    // that is missing.
    ASSERT_TRUE(values.count(key)) << key;
    EXPECT_TRUE(isInt(values[key])) << key << " = " << values[key];
  }
  for (const std::string& key : floatKeys) {
    ASSERT_TRUE(values.count(key)) << key;
    EXPECT_NO_THROW(std::stod(values[key])) << key;
    // Zero is ruled out too: a ratio or a duration has to be positive.
    EXPECT_GT(std::stod(values[key]), 0.0) << key;
  }
  // These settings are JSON objects packed into the text value of a single entry, so they are
  // parsed a second time.
  const std::map<std::string, std::vector<std::string>> objectKeys = {
      {"PEARL_COST", {"REFRESH_HARVEST_COOLDOWN_PRICE", "REFRESH_ISLAND_STORE_PRICE", "MAKEUP_ATTENDANCE_PRICE"}},
      {"SHELL_COST", {"REFRESH_HARVEST_COOLDOWN_PRICE", "REFRESH_ISLAND_STORE_PRICE"}},
      {"GOLDEN_SHELLS", {"MAX", "INTERVAL_MINUTES", "EXPIRED_IN_MINUTES", "SHELLS"}},
  };
  for (const auto& [key, members] : objectKeys) {
    ASSERT_TRUE(values.count(key)) << key;
    // The last argument turns exceptions off. Text that does not parse gives a discarded value,
    // which is not an object, so the next line can report the key together with its text.
    const json object = json::parse(values[key], nullptr, false);
    ASSERT_TRUE(object.is_object()) << key << " = " << values[key];
    for (const std::string& member : members) {
      // contains is tested first, so a missing member counts as a failure and is never looked up.
      EXPECT_TRUE(object.contains(member) && object[member].is_number_integer()) << key << "." << member;
    }
  }
}

// Walks the map once, collecting the ids and the island being visited, and compares the totals
// with the expected map and the starting profile afterwards.
TEST_F(FamiliesTest, IslandsListTheMapWithThePlayersState) {
  const Answer answer = Get("world-map/islands", token);
  ASSERT_EQ(answer.status, 200) << answer.body;
  std::set<int> ids;
  int visiting = 0;
  int visitingCount = 0;
  for (const json& island : answer.data()) {
    ExpectMembers(island, {{"id", Kind::Int}, {"name", Kind::Text}, {"description", Kind::Text},
                           {"image", Kind::Text}, {"type", Kind::Text}, {"harvested_at", Kind::Text},
                           {"is_unlocked", Kind::Bool}, {"is_visiting", Kind::Bool}}, "island");
    const int id = island.at("id").get<int>();
    ids.insert(id);
    const std::set<int> stores = {4, 6, 8, 10, 15};
    // Holds in both directions: these five ids must be stores, and no other island may be one.
    EXPECT_EQ(island.at("type") == "store", stores.count(id) == 1) << id;
    for (const json& ingredient : island.at("all_ingredients")) {
      ExpectMembers(ingredient, {{"id", Kind::Int}, {"name", Kind::Text}, {"rarity", Kind::Text}}, "ingredient");
    }
    if (island.at("is_visiting").get<bool>()) {
      visiting = id;
      ++visitingCount;
      // A player can only be at an island that is already unlocked.
      EXPECT_TRUE(island.at("is_unlocked").get<bool>());
    }
  }
  // The ids have gaps: 5, 12 and 13 are not on the map. Comparing sets leaves the order of the
  // answer open.
  EXPECT_EQ(ids, (std::set<int>{1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 14, 15}));
  // Needed beside the id check below, because with two islands marked as visited the variable
  // would hold just the last one.
  EXPECT_EQ(visitingCount, 1);
  EXPECT_EQ(visiting, localserver::Catalogue::LoadEmbedded().start().visitingIsland);
}

// A key seen before is accepted again with 200 but not added twice, and the joined text keeps the
// order of first sight.
TEST_F(FamiliesTest, TutorialsSeenJoinInOrderOnce) {
  // "mini-game_12" begins with a key that is already stored, so a search for the text inside the
  // joined string would wrongly take it as seen.
  for (const char* key : {"mini-game", "harvest", "mini-game", "mini-game_12"}) {
    const Answer answer = Send("PATCH", "v2/me/tutorial", {{"tutorial-type", key}}, token);
    ASSERT_EQ(answer.status, 200) << key << answer.body;
  }
  EXPECT_EQ(Get("me/profile?all=0", token).data().at("tutorials_showed"), "mini-game,harvest,mini-game_12");

  // The comma is refused because it separates the keys in tutorials_showed, where "a,b" would read
  // as two. The others are a missing field, an empty key, a space, a key of 65 characters and a
  // field name with an underscore in place of the hyphen.
  const Fields bad[] = {{}, {{"tutorial-type", ""}}, {{"tutorial-type", "a,b"}}, {{"tutorial-type", "has space"}},
                        {{"tutorial-type", std::string(65, 'a')}}, {{"tutorial_type", "harvest"}}};
  for (const Fields& fields : bad) {
    const Answer answer = Send("PATCH", "v2/me/tutorial", fields, token);
    EXPECT_EQ(answer.status, 400) << EncodeForm(fields);
    EXPECT_EQ(answer.code(), 400);
  }
  // The same text as before shows that none of the refused keys was stored.
  EXPECT_EQ(Get("me/profile?all=0", token).data().at("tutorials_showed"), "mini-game,harvest,mini-game_12");
}

}  // namespace
}  // namespace localservertest
