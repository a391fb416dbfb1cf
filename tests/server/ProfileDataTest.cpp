/*
 * Checks how a player's profile is read from the server's JSON, kept as a local copy and changed
 * in memory. Several tests read the same login answer, kLoginAnswer, so its numbers return in
 * their checks and must be changed together. Two sets of names are in play: DESERIALIZE takes the
 * server's names, while Write and ReadPlain use the declared member names. The tutorial tests work
 * on tutorialsShowed, a comma-separated list that the marking methods extend and the checks search
 * by whole key. Each test builds its own records, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/JsonRecord.h"
#include "frame/Utilities/YJsonUtil.h"
#include "frame/ViewId.h"
#include "server/Records/AccountRecords.h"
#include "server/Records/ProfileRecords.h"

namespace {

using Restaurant::CustomerID;
using Utilities::YJsonUtil;

// A login answer as the server sends it, with a full profile inside.
constexpr const char* kLoginAnswer = R"({
  "accessToken": "token-1",
  "user": {
    "id": 42, "email": "p@example.org", "level": 12, "shell": 5000000000, "pearl": 40, "ticket": 3,
    "gachapon_token": 2, "skip_ad_ticket": 1, "offline_earnings": {"shell": 250}, "trash_count": 4,
    "customer_spawn_rate": 2.5, "rare_customer_spawn_rate": 0.25,
    "staffs": [{"id": 1, "name": "Chef", "role": "chef", "star": 2,
                "attributes": [{"id": 1, "name": "decrease_cooking_time", "value": "0.5"}]}],
    "customers": [
      {"name": "Chuckles", "type": "normal", "id": 1, "description": "d", "attributes": []},
      {"name": "Owlbert", "type": "special", "id": 28, "description": "quiz",
       "attributes": [{"name": "quiz_list", "id": 7, "description": "q", "value": "[]"}]},
      {"name": "Skipper", "type": "special", "id": 23}
    ],
    "orderable_recipes": [{"id": 53, "name": "Miso", "cat_id": 4}],
    "restaurant": [{"id": 178, "style_name": "Wooden"}],
    "kitchen": [{"id": 201, "style_name": "Kawaii"}, {"id": 202}],
    "tutorials_showed": "buying-furniture-ingredient,mini-game",
    "is_signup": true, "is_sign_up_this_week": true, "is_claimed_today_golden_bag": true,
    "free_gachapon_token": 5, "is_claimed_today_free_pearl": true,
    "ad_watch_ticket_time_left": 6, "ad_watch_free_pearl_time_left": 7, "ad_watch_gachapon_token_time_left": 8,
    "ticket_history": [1, 2, 3]
  }
})";

TEST(ProfileData, ReadsTheFullProfileFromTheLoginAnswer) {
  const ResLogin login = YJsonUtil::DESERIALIZE<ResLogin>(kLoginAnswer);
  EXPECT_EQ(login.accessToken, "token-1");
  const ProfileData& p = login.user;
  EXPECT_EQ(p.id, 42);
  EXPECT_EQ(p.email, "p@example.org");
  EXPECT_EQ(p.level, 12);
  // Larger than a 32-bit integer can hold (at most 2147483647), so a narrower type anywhere on the
  // way would spoil the value.
  EXPECT_EQ(p.shell, 5000000000LL);
  EXPECT_EQ(p.pearl, 40);
  EXPECT_EQ(p.miniGameTicket, 3);
  EXPECT_EQ(p.gachapon_token, 2);
  EXPECT_EQ(p.skipAdTicket, 1);
  EXPECT_EQ(p.offlineEarning.shell, 250);
  EXPECT_EQ(p.trashCountWhenOffline, 4);
  EXPECT_FLOAT_EQ(p.customer_spawn_rate, 2.5f);
  EXPECT_FLOAT_EQ(p.rareCustomerSpawnRate, 0.25f);
  ASSERT_EQ(p.staffs.size(), 1u);
  EXPECT_EQ(p.staffs[0].star, 2);
  ASSERT_EQ(p.staffs[0].attributes.size(), 1u);
  EXPECT_EQ(p.staffs[0].attributes[0].value, "0.5");
  ASSERT_EQ(p.customers.size(), 3u);
  ASSERT_EQ(p.customers[1].attributes.size(), 1u);
  EXPECT_EQ(p.customers[1].attributes[0].attributeName, "quiz_list");
  EXPECT_EQ(p.customers[1].attributes[0].attributeID, 7);
  EXPECT_EQ(p.customers[1].attributes[0].attributeDesc, "q");
  // The quiz list stays the text "[]"; reading the profile does not parse the JSON inside an
  // attribute's value.
  EXPECT_EQ(p.customers[1].attributes[0].valueStr, "[]");
  ASSERT_EQ(p.orderableRecipes.size(), 1u);
  EXPECT_EQ(p.orderableRecipes[0].catID, 4);
  ASSERT_EQ(p.restaurants.size(), 1u);
  EXPECT_EQ(p.restaurants[0].styleName, "Wooden");
  ASSERT_EQ(p.kitchens.size(), 2u);
  // The second kitchen has no style_name in the answer. It must still be read as an entry and not
  // be dropped.
  EXPECT_EQ(p.kitchens[1].id, 202);
  EXPECT_EQ(p.tutorialsShowed, "buying-furniture-ingredient,mini-game");
  EXPECT_TRUE(p.isSignup);
  // Filled from is_sign_up_this_week, although the declared name speaks of a new user.
  EXPECT_TRUE(p.is_new_user);
  EXPECT_TRUE(p.isGoldenShellBagWasClaimedToday);
  EXPECT_EQ(p.freeGachaponToken, 5);
  EXPECT_TRUE(p.isFreePearlClaimedToday);
  // These three come from ad_watch_ticket_time_left, ad_watch_free_pearl_time_left and
  // ad_watch_gachapon_token_time_left. The values 6, 7 and 8 differ so that two swapped names
  // would show.
  EXPECT_EQ(p.numberWatchAdToMakeUpForMiniGameTicket, 6);
  EXPECT_EQ(p.numberWatchAdToMakeUpForFreePearl, 7);
  EXPECT_EQ(p.numberWatchAdToMakeUpForFreeGachapon, 8);
}

// A member that is absent, like customers, and one that is null, like staffs, must both read as
// empty, so code that uses a profile needs no null checks.
TEST(ProfileData, MissingMembersReadAsEmpty) {
  const ProfileData p = YJsonUtil::DESERIALIZE<ProfileData>(
      R"({"id":1,"tutorials_showed":null,"offline_earnings":null,"staffs":null})");
  EXPECT_TRUE(p.customers.empty());
  EXPECT_TRUE(p.staffs.empty());
  EXPECT_EQ(p.offlineEarning.shell, 0);
  EXPECT_TRUE(p.tutorialsShowed.empty());
  EXPECT_TRUE(p.SpecialCustomers().empty());
  // With an empty list no tutorial has been shown yet, so the level-2 one is still due.
  EXPECT_TRUE(p.HaveToShowTutorialLv2_MiniGame());
  EXPECT_FALSE(p.IsShowedTutorial(ProfileData::KEY_TUTORIAL_HARVEST));
}

TEST(ProfileData, TheLocalCopyUsesTheDeclaredNamesAndRestoresEveryMember) {
  const ProfileData original = YJsonUtil::DESERIALIZE<ResLogin>(kLoginAnswer).user;
  const std::string text = engine::json::Write(original);
  for (const char* declared : {R"("miniGameTicket":3)", R"("offlineEarning":{"shell":250})",
                               R"("restaurants":[)", R"("tutorialsShowed":")", R"("is_new_user":true)"}) {
    EXPECT_NE(text.find(declared), std::string::npos) << declared;
  }
  // Each fragment includes the opening quote and the colon, so a longer name can't match by
  // accident: "restaurants": does not contain "restaurant":, nor does "miniGameTicket": contain
  // "ticket": with its quote.
  for (const char* wire : {R"("ticket":)", R"("offline_earnings":)", R"("restaurant":)", R"("tutorials_showed":)"}) {
    EXPECT_EQ(text.find(wire), std::string::npos) << wire;
  }
  const ProfileData restored = engine::json::ReadPlain<ProfileData>(text);
  // Comparing the two texts checks every member that Write puts out, without naming them one by
  // one. The two checks after it look at restored values directly.
  EXPECT_EQ(engine::json::Write(restored), text);
  EXPECT_EQ(restored.shell, 5000000000LL);
  EXPECT_EQ(restored.kitchens.size(), 2u);

  // The plain reader does not take the server's names.
  const ProfileData fromWireNames = engine::json::ReadPlain<ProfileData>(R"({"ticket":9,"miniGameTicket":2})");
  // "ticket" is the server's name for this same member, so the 2 shows that the plain reader went
  // by the declared name and passed over the 9.
  EXPECT_EQ(fromWireNames.miniGameTicket, 2);
}

// The results are the keys stored in tutorialsShowed, so they must match the server's spelling
// exactly. A view without a key gives "Unknown" and not an empty string.
TEST(ProfileData, GetStringOfIntroMapsTheTutorialViews) {
  const struct {
    ViewId view;
    const char* key;
  } cases[] = {
      {ViewId::Tutorial_BuyFurnitureIngredient, "buying-furniture-ingredient"},
      {ViewId::Tutorial_MiniGame, "mini-game"},
      {ViewId::TutorialHarvesting, "harvest"},
      {ViewId::TutorialIslandTraveling, "travel"},
      {ViewId::TutorialUnlockingRecipe, "unlock-recipe"},
      {ViewId::Tutorial_FishRace, "fish-race-mini-game"},
      {ViewId::Tutorial_Cabin, "cabin"},
      {ViewId::Tutorial_Chirashi, "chirashi-mini-game"},
      {ViewId::ShipMenuView, "Unknown"},
      {ViewId::None, "Unknown"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ProfileData::GetStringOfIntro(c.view), c.key) << ToString(c.view);
  }
}

TEST(ProfileData, TutorialChecksMatchWholeKeysOfTheList) {
  const struct {
    const char* shown;
    const char* key;
    bool showed;
    // Depends only on the list and not on key: it is false just where "mini-game" stands in the
    // list as a whole entry.
    bool haveToShowMiniGame;
  } cases[] = {
      {"", "harvest", false, true},
      {"harvest", "harvest", true, true},
      {"buying-furniture-ingredient,harvest", "harvest", true, true},
      {"buying-furniture-ingredient,harvest", "mini-game", false, true},
      // "mini-game" inside the Fish Race key is not the level-2 key.
      {"buying-furniture-ingredient,fish-race-mini-game", "mini-game", false, true},
      {"fish-race-mini-game,mini-game", "mini-game", true, false},
      // A Prep Rumble level key is not a part of a longer one.
      {"mini-game_12", "mini-game_1", false, true},
      {"mini-game_1,mini-game_12", "mini-game_12", true, true},
      // Older copies may start with a comma.
      {",mini-game,harvest", "mini-game", true, false},
      // Case matters; an empty key is never shown.
      {"Harvest", "harvest", false, true},
      {"harvest,", "", false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.shown) + " / " + c.key);
    ProfileData p;
    p.tutorialsShowed = c.shown;
    // For ",mini-game,harvest" the empty piece before the first comma does no harm and "mini-game"
    // is found. For "harvest," the empty piece at the end must not make the empty key count as
    // shown.
    EXPECT_EQ(p.IsShowedTutorial(c.key), c.showed);
    EXPECT_EQ(p.HaveToShowTutorialLv2_MiniGame(), c.haveToShowMiniGame);
  }
}

// Keys are added in the order of the calls, with a comma between them but none before the first.
TEST(ProfileData, MarkingTutorialsAddsTheirKeysAsTheServerListsThem) {
  ProfileData p;
  p.TutorialLv2Done();
  p.TutorialLv3HarvestDone();
  p.TutorialLv3RecipeDone();
  p.TutorialLv5Done();
  p.TutorialPrepRumbleLevelDone(12);
  EXPECT_EQ(p.tutorialsShowed, "mini-game,harvest,unlock-recipe,travel,mini-game_12");
  // "mini-game_1" is only the beginning of the stored "mini-game_12", so finishing level 12 must
  // not mark level 1.
  EXPECT_FALSE(p.IsShowedTutorial("mini-game_1"));

  // After the server's list, once each: "travel" again changes nothing.
  ProfileData q;
  q.tutorialsShowed = "buying-furniture-ingredient";
  q.UpdateIntroShowedLocally("travel");
  q.UpdateIntroShowedLocally("cabin");
  // Adding a key that is already listed leaves the text as it is: "travel" keeps its place before
  // "cabin" and does not move to the end.
  q.UpdateIntroShowedLocally("travel");
  EXPECT_EQ(q.tutorialsShowed, "buying-furniture-ingredient,travel,cabin");
  EXPECT_TRUE(q.IsShowedTutorial("cabin"));
  EXPECT_TRUE(q.IsShowedTutorial("travel"));
  EXPECT_TRUE(q.HaveToShowTutorialLv2_MiniGame());
}

TEST(ProfileData, SpecialCustomersKeepProfileOrder) {
  const ProfileData p = YJsonUtil::DESERIALIZE<ResLogin>(kLoginAnswer).user;
  const std::vector<CustomerData> special = p.SpecialCustomers();
  ASSERT_EQ(special.size(), 2u);
  // 28 comes before 23 because the profile lists them that way; the filter does not sort by id.
  EXPECT_EQ(special[0].id, 28);
  EXPECT_EQ(special[1].id, 23);
  EXPECT_FALSE(p.customers[0].IsSpecialCustomer());
  EXPECT_TRUE(p.customers[1].IsSpecialCustomer());

  CustomerData upper;
  // The type is compared with its case, so only the lower-case "special" counts.
  upper.type = "Special";
  EXPECT_FALSE(upper.IsSpecialCustomer());
}

// The declared ids have gaps, so a plain cast or a single range check would not do. 36 lies just
// past Goliath's 35 and 1000 just below Mr_Otter's 1001, and both must give UNKNOWN.
TEST(CustomerData, IdEnumIsTheDeclaredCustomerOrUnknown) {
  const struct {
    int id;
    CustomerID expected;
  } cases[] = {
      {1001, CustomerID::Mr_Otter},  {28, CustomerID::OwlbertBrainwick}, {1, CustomerID::Chuckles},
      {35, CustomerID::Goliath},     {36, CustomerID::UNKNOWN},          {0, CustomerID::UNKNOWN},
      {-1, CustomerID::UNKNOWN},     {1000, CustomerID::UNKNOWN},
  };
  for (const auto& c : cases) {
    CustomerData customer;
    customer.id = c.id;
    EXPECT_EQ(customer.IdEnum(), c.expected) << c.id;
  }
}

TEST(ProfileData, ResetForgetsTheAccountButKeepsCurrenciesAndTutorials) {
  ProfileData p = YJsonUtil::DESERIALIZE<ResLogin>(kLoginAnswer).user;
  p.Reset_Profile();
  EXPECT_EQ(p.id, 0);
  EXPECT_EQ(p.level, 0);
  EXPECT_EQ(p.email, "");
  // The mini-game tickets go back to 0, unlike shell, pearl, gachapon_token and skipAdTicket,
  // which the reset leaves alone.
  EXPECT_EQ(p.miniGameTicket, 0);
  EXPECT_TRUE(p.staffs.empty());
  EXPECT_TRUE(p.restaurants.empty());
  EXPECT_TRUE(p.kitchens.empty());
  EXPECT_TRUE(p.customers.empty());
  EXPECT_TRUE(p.orderableRecipes.empty());
  EXPECT_EQ(p.shell, 5000000000LL);
  EXPECT_EQ(p.pearl, 40);
  EXPECT_EQ(p.gachapon_token, 2);
  EXPECT_EQ(p.skipAdTicket, 1);
  EXPECT_EQ(p.tutorialsShowed, "buying-furniture-ingredient,mini-game");
  // The golden bag flag and the offline earnings also outlast the reset, so they keep the old
  // account's values until something overwrites them.
  EXPECT_TRUE(p.isGoldenShellBagWasClaimedToday);
  EXPECT_EQ(p.offlineEarning.shell, 250);
}

// The arguments are told apart only by their place, so swapping the middle two would still
// compile. Four different values make such a swap show: 20 must land in harvests_done and 30 in
// shell_per_hour.
TEST(StatisticData, TheFourValueConstructorTakesHarvestsBeforeShellRate) {
  const StatisticData s(10, 20, 30, 40);
  EXPECT_EQ(s.customers_served, 10);
  EXPECT_EQ(s.harvests_done, 20);
  EXPECT_EQ(s.shell_per_hour, 30);
  EXPECT_EQ(s.unlocked_recipes, 40);
}

}  // namespace
