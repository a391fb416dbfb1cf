// Gachapon over HTTP: how draws are paid, what the prizes give, and the
// staff accessories they bring.
#include "GameFixture.h"

#include <map>
#include <set>

namespace localservertest::game {
namespace {

using nlohmann::json;

class GachaponTest : public GameTest {
 protected:
  // Both fields travel as text. An empty type pays with the free draw or tokens, "pearl" with
  // pearls, and "watched_ad" with one of the day's ad draws.
  Answer Draw(const char* time, const char* type) const {
    return Patch("gachapon/gacha", {{"time", time}, {"type", type}});
  }
  // Maps each owned accessory to whether it is worn, so a test can compare the whole wardrobe at
  // once.
  std::map<int, bool> Accessories() const {
    std::map<int, bool> owned;
    for (const json& a : DataOf(Read("gachapon/accessory"), "accessories")) {
      ExpectShape(a, {{"id", Kind::Int}, {"name", Kind::Text}, {"description", Kind::Text}, {"is_active", Kind::Bool}},
                  "AccessoryItemDetail");
      owned[a.at("id").get<int>()] = a.at("is_active").get<bool>();
    }
    return owned;
  }
};

TEST_F(GachaponTest, OneDrawUsesTheFreeDrawFirstThenATokenOrPearlsOrAnAd) {
  // The free draw has to be spent first: while it is left, a draw with an empty type would not
  // touch the tokens.
  json before = Profile();
  EXPECT_EQ(before.at("free_gachapon_token"), 1);
  const json prizes = DataOf(Draw("1", ""), "free draw");
  ASSERT_EQ(prizes.size(), 1u);
  ExpectShape(prizes[0],
              {{"item_id", Kind::Int},
               {"type", Kind::Text},
               {"quantity", Kind::Int},
               {"item", Kind::Object},
               {"is_duplicated", Kind::Bool}},
              "GachaponItem");
  ExpectShape(prizes[0].at("item"),
              {{"id", Kind::Int},
               {"name", Kind::Text},
               {"description", Kind::Text},
               {"image", Kind::Text},
               {"rarity", Kind::Text},
               {"max_star", Kind::Int},
               {"is_default", Kind::Int},
               {"tag_id", Kind::Text},
               {"order", Kind::Text}},
              "GachaponItemDetail");
  // The prize is random and may itself be tokens, so it is added to the expected balance. With 3
  // tokens held and a prize of 2, the profile must show 5.
  const int tokenPrize = prizes[0].at("type") == "gachapon_token" ? prizes[0].at("quantity").get<int>() : 0;
  EXPECT_EQ(Profile().at("free_gachapon_token"), 0);
  EXPECT_EQ(Profile().at("gachapon_token"), before.at("gachapon_token").get<int>() + tokenPrize) << "no token taken";

  // One token is taken, leaving 0 before the prize. The upper bound of 1 leaves room for a draw
  // that pays a token back.
  SetPlayerColumn("gachapon_token", 1);
  ASSERT_EQ(Draw("1", "").status, 200);
  EXPECT_LE(Profile().at("gachapon_token").get<int>(), 1);
  // Sets the balance to zero whatever the last prize was, so the refusals below do not depend on
  // luck.
  SetPlayerColumn("gachapon_token", 0);
  EXPECT_EQ(Draw("1", "").message(), "Not enough gachapon tokens.");
  EXPECT_EQ(Draw("10", "").message(), "Not enough gachapon tokens.");

  const int pearls = Pearls();
  const json bought = DataOf(Draw("1", "pearl"), "pearl draw");
  // A pearl draw can win pearls back. From 50 pearls, a prize of 5 must leave 50 - 10 + 5 = 45.
  const int pearlPrize = bought[0].at("type") == "pearl" ? bought[0].at("quantity").get<int>() : 0;
  EXPECT_EQ(Pearls(), pearls - 10 + pearlPrize);
  // One pearl short of the price of 10.
  SetPlayerColumn("pearl", 9);
  EXPECT_EQ(Draw("1", "pearl").message(), "Not enough pearls.");
  EXPECT_EQ(Pearls(), 9) << "a refused draw takes nothing";

  // The test does not advance its clock, so these three draws and the refused fourth are meant to
  // fall on one day.
  for (int i = 0; i < 3; ++i) ASSERT_EQ(Draw("1", "watched_ad").status, 200) << i;
  EXPECT_EQ(Draw("1", "watched_ad").message(), "No more draws for ads today.");
  EXPECT_EQ(Profile().at("ad_watch_gachapon_token_time_left"), 0);

  // Requests the endpoint turns down: a count of 2, ten draws for pearls, an unknown type, and no
  // count at all.
  EXPECT_EQ(Draw("2", "").status, 400);
  EXPECT_EQ(Draw("10", "pearl").status, 400);
  EXPECT_EQ(Draw("1", "gold").status, 400);
  EXPECT_EQ(Patch("gachapon/gacha", {{"type", ""}}).status, 400);
}

TEST_F(GachaponTest, TenDrawsGiveWhatTheyShow) {
  // Exactly enough for ten draws. The new player's free draw is still unused and must not stand in
  // for a token.
  SetPlayerColumn("gachapon_token", 10);
  const json before = Profile();
  const json prizes = DataOf(Draw("10", ""), "ten draws");
  ASSERT_EQ(prizes.size(), 10u);
  // Keyed by prize type, which is also the name of the profile field it raises. A type that was
  // not drawn reads as 0, so the sums below need no special case.
  std::map<std::string, std::int64_t> gained;
  std::set<int> accessories;
  for (const json& prize : prizes) {
    const std::string type = prize.at("type").get<std::string>();
    if (type == "accessory") {
      if (prize.at("is_duplicated").get<bool>()) {
        // An accessory the player already has turns into 500 shells, so two duplicates add 1000 to
        // the shells won directly.
        gained["shell"] += 500;
      } else {
        // The insert fails if the same accessory came earlier in this batch, so a repeat that is
        // not flagged as a duplicate is caught.
        EXPECT_TRUE(accessories.insert(prize.at("item_id").get<int>()).second) << "a new accessory once";
      }
    } else {
      EXPECT_FALSE(prize.at("is_duplicated").get<bool>());
      gained[type] += prize.at("quantity").get<int>();
    }
  }
  const json after = Profile();
  EXPECT_EQ(after.at("shell").get<std::int64_t>(), before.at("shell").get<std::int64_t>() + gained["shell"]);
  EXPECT_EQ(after.at("pearl").get<int>(), before.at("pearl").get<int>() + gained["pearl"]);
  // The starting 10 is left out on purpose: all ten tokens are spent, and just those won remain.
  EXPECT_EQ(after.at("gachapon_token").get<int>(), gained["gachapon_token"]);
  EXPECT_EQ(after.at("ticket").get<int>(), before.at("ticket").get<int>() + gained["ticket"]);
  EXPECT_EQ(after.at("skip_ad_ticket").get<int>(), before.at("skip_ad_ticket").get<int>() + gained["skip_ad_ticket"]);
  std::set<int> listed;
  // The player owned no accessories before, so the list must match the new ones drawn, and none is
  // put on by itself.
  for (const auto& [id, active] : Accessories()) {
    listed.insert(id);
    EXPECT_FALSE(active);
  }
  EXPECT_EQ(listed, accessories);
}

TEST_F(GachaponTest, AccessoriesAreWornByTheirOwnHiredStaff) {
  // Draws are random, so the accessories are written straight into the database. The repeated ?1
  // binds the same player id in all three rows.
  ExecForPlayer(
      "INSERT INTO player_accessories (player_id, accessory_id, obtained_at) "
      "VALUES (?1, 501, ''), (?1, 502, ''), (?1, 503, '')");
  ASSERT_EQ(Patch("gachapon/accessory/501/equip", {{"staff_id", "1"}}).status, 200);
  EXPECT_TRUE(Accessories().at(501));
  ASSERT_EQ(Patch("gachapon/accessory/502/equip", {{"staff_id", "1"}}).status, 200);
  // Comparing the whole map shows that putting on 502 took 501 off and left 503 alone.
  EXPECT_EQ(Accessories(), (std::map<int, bool>{{501, false}, {502, true}, {503, false}})) << "one at a time";

  // Accessory 504 is not among the three inserted, so it is not found, although the staff id is
  // given.
  EXPECT_EQ(Patch("gachapon/accessory/504/equip", {{"staff_id", "5"}}).status, 404) << "not owned";
  EXPECT_EQ(Patch("gachapon/accessory/501/equip", {{"staff_id", "4"}}).status, 400) << "the chef's";
  // This one is owned and fits staff 4; what is missing is the hire, and the message proves that
  // this check was reached.
  EXPECT_EQ(Patch("gachapon/accessory/503/equip", {{"staff_id", "4"}}).message(), "Hire Sweeper Bear first.");
  EXPECT_EQ(Patch("gachapon/accessory/501/equip").status, 400);
  EXPECT_EQ(Patch("gachapon/accessory/unequip", {{"staff_id", "99"}}).status, 400);

  Restart();
  // The refused calls above ran after 502 was put on, so this also shows that they left it in
  // place.
  EXPECT_TRUE(Accessories().at(502)) << "still worn after a restart";
  ASSERT_EQ(Patch("gachapon/accessory/unequip", {{"staff_id", "1"}}).status, 200);
  EXPECT_FALSE(Accessories().at(502));
}

}  // namespace
}  // namespace localservertest::game
