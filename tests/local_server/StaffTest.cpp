// The staff family over HTTP: the list, a member's detail in its two
// readings, hiring and upgrading.
#include "GameFixture.h"

#include <map>

namespace localservertest::game {
namespace {

using nlohmann::json;

using StaffTest = GameTest;

// Reads the staff list and single members, then pays for stars and checks the shells, the refusals
// and what a restart keeps. Hiring and upgrading are one request: on a member at star 0 it hires,
// on one already hired it adds a star. Prices, locks and attributes follow the current star and
// the player's level, so each test depends on the order of its requests. Here the list comes
// first, then the detail with everything, then the attributes alone.
TEST_F(StaffTest, ListAndDetailsCarryStarsAndAttributes) {
  std::map<int, json> staff;
  for (const json& member : DataOf(Read("staff"), "staff")) {
    ExpectShape(member,
                {{"name", Kind::Text},
                 {"id", Kind::Int},
                 {"upgrade_price", Kind::Int},
                 {"star", Kind::Int},
                 {"max_star", Kind::Int},
                 {"description", Kind::Text},
                 {"role", Kind::Text},
                 {"image", Kind::Text},
                 {"unlocked_at", Kind::Text},
                 {"attributes", Kind::Array},
                 {"special_effect_description", Kind::Text},
                 {"is_locked", Kind::Bool}},
                "StaffData");
    for (const json& a : member.at("attributes")) {
      ExpectShape(a, {{"id", Kind::Int}, {"name", Kind::Text}, {"value", Kind::Text}, {"star", Kind::Int}},
                  "attribute");
      // The value travels as text but must begin with a number, or std::stod throws.
      EXPECT_NO_THROW(std::stod(a.at("value").get<std::string>()));
    }
    staff[member.at("id").get<int>()] = member;
  }
  // These eight must be present; further members would not fail the test.
  for (int id = 1; id <= 8; ++id) EXPECT_TRUE(staff.count(id)) << "staff member " << id;
  EXPECT_EQ(staff.at(1).at("star"), 1) << "the chef works from the start";
  EXPECT_FALSE(staff.at(1).at("unlocked_at").get<std::string>().empty());
  EXPECT_EQ(staff.at(2).at("star"), 0);
  // Star 0 alone does not mean locked: member 2 can be hired at once, while member 4 also lacks
  // the level.
  EXPECT_FALSE(staff.at(2).at("is_locked").get<bool>());
  EXPECT_TRUE(staff.at(4).at("is_locked").get<bool>()) << "the sweeper needs level 6";

  const json full = DataOf(Read("staff/4?all=true"), "detail");
  ExpectShape(full,
              {{"id", Kind::Int},
               {"upgrade_price", Kind::Int},
               {"max_star", Kind::Int},
               {"star", Kind::Int},
               {"can_unlock_or_upgrade", Kind::Bool},
               {"name", Kind::Text},
               {"description", Kind::Text},
               {"role", Kind::Text},
               {"image", Kind::Text},
               {"unlocked_at", Kind::Text},
               {"requirements", Kind::Array},
               {"attributes", Kind::Object}},
              "Staff.Detail");
  ASSERT_EQ(full.at("requirements").size(), 1u);
  ExpectShape(full.at("requirements")[0],
              {{"id", Kind::Int},
               {"staff_id", Kind::Int},
               {"requirement_id", Kind::Int},
               {"star", Kind::Int},
               {"progress", Kind::Int},
               {"name", Kind::Text},
               {"description", Kind::Text}},
              "DetailRequirement");
  EXPECT_FALSE(full.at("can_unlock_or_upgrade").get<bool>());
  // The same member has one requirement in the full reading, so the empty list comes from the kind
  // of reading and not from the member.
  EXPECT_TRUE(DataOf(Read("staff/4?attributes=true"), "attributes only").at("requirements").empty());

  const json chef = DataOf(Read("staff/1?attributes=true"), "chef");
  // The effect at the star held and the one an upgrade would bring, as two lists with one entry
  // each for the chef.
  const json& current = chef.at("attributes").at("current_attribute_new");
  const json& next = chef.at("attributes").at("next_attribute_new");
  ASSERT_EQ(current.size(), 1u);
  ASSERT_EQ(next.size(), 1u);
  EXPECT_EQ(current[0].at("name"), "decrease_cooking_time");
  EXPECT_EQ(current[0].at("star"), 1);
  EXPECT_EQ(next[0].at("star"), 2);
  EXPECT_EQ(next[0].at("value"), "0.5");
  EXPECT_EQ(Read("staff/99?all=true").status, 404);
}

TEST_F(StaffTest, HiringAndUpgradingPayTheStaffRatio) {
  std::int64_t shells = Shells();
  const json upgraded = DataOf(Patch("staff/1/upgrade"), "upgrade");
  ExpectShape(upgraded, {{"id", Kind::Int}, {"user_id", Kind::Int}, {"staff_id", Kind::Int}, {"star", Kind::Int}},
              "Staff.UpgradeStaff");
  EXPECT_EQ(upgraded.at("staff_id"), 1);
  EXPECT_EQ(upgraded.at("star"), 2);
  EXPECT_EQ(Shells(), shells -= 7500);  // 5000 x 1.5

  // Member 2 is at star 0, so the upgrade request hires and no ratio is applied to the price.
  EXPECT_EQ(DataOf(Patch("staff/2/upgrade"), "hire").at("star"), 1);
  EXPECT_EQ(Shells(), shells -= 6000);  // the hire price itself
  // The chef, present from the start, and the member just hired.
  EXPECT_EQ(Read("me/profile?all=0&staffs=1").data().at("staffs").size(), 2u) << "the profile lists hired staff";

  const Answer locked = Patch("staff/4/upgrade");
  EXPECT_EQ(locked.status, 400);
  // The level is named as the reason, and nothing is charged: the balance check further down would
  // show it.
  EXPECT_EQ(locked.message(), "Reach level 6 to hire Sweeper Bear.");
  EXPECT_EQ(Patch("staff/99/upgrade").status, 404);

  // The chef's next stars cost 10000 and 15000; the second is too much.
  ASSERT_EQ(Patch("staff/1/upgrade").status, 200);
  shells -= 10000;
  // By now 7500, 6000 and 10000 shells are gone, 23500 in all, and what remains does not reach
  // 15000.
  const Answer shortBalance = Patch("staff/1/upgrade");
  EXPECT_EQ(shortBalance.status, 400);
  EXPECT_EQ(shortBalance.message(), "Not enough shells.");
  EXPECT_EQ(Shells(), shells);

  // At its last star a raise is refused, however many shells there are.
  SetPlayerColumn("shell", 10'000'000);
  // Star and limit are both read from the server, so the loop makes just the raises that are left,
  // starting from the star 3 reached above, whatever the maximum is.
  int star = Read("staff/1?attributes=true").data().at("star").get<int>();
  const int last = Read("staff/1?attributes=true").data().at("max_star").get<int>();
  for (; star < last; ++star) ASSERT_EQ(Patch("staff/1/upgrade").status, 200) << star;
  // Taken after the last paid raise, so any difference later is the refused request's doing.
  const std::int64_t atLast = Shells();
  const Answer atTheTop = Patch("staff/1/upgrade");
  EXPECT_EQ(atTheTop.status, 400);
  EXPECT_EQ(atTheTop.message(), "Chef Bear is at the last star.");
  EXPECT_EQ(Shells(), atLast) << "nothing paid";
  EXPECT_EQ(Read("staff/1?attributes=true").data().at("star"), last);
}

TEST_F(StaffTest, StarsSurviveARestart) {
  ASSERT_EQ(Patch("staff/1/upgrade").status, 200);
  // Only the star has to be stored for the chef's attribute to be right again.
  Restart();
  const json chef = DataOf(Read("staff/1?attributes=true"), "chef");
  EXPECT_EQ(chef.at("star"), 2);
  // The value that was listed as next at star 1 is now the current one at star 2.
  EXPECT_EQ(chef.at("attributes").at("current_attribute_new")[0].at("value"), "0.5");
}

}  // namespace
}  // namespace localservertest::game
