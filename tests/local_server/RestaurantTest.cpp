// The restaurant family over HTTP: serving, the shell claim, offline earnings,
// the golden bag, the special customers' rewards, the customer wiki and a
// stove's attributes.
#include "GameFixture.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <vector>

namespace localservertest::game {
namespace {

using nlohmann::json;

constexpr int kLitter = 10;  // a piece of trash's shell (SHELL_REWARD_CLEAN_TRASH)

class RestaurantTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    ASSERT_EQ(Patch("furniture/178/unlock").status, 200);  // Table 1, as the tutorial buys it
    BuyTheTutorialsChilli();
  }

  // Seats a customer who orders Spicy Yakiniku (owned from the start) and
  // serves it at Table 1; the serve answer.
  json ServeYakiniku(const std::string& tokenOverride = {}) const {
    const std::string& who = tokenOverride.empty() ? token : tokenOverride;
    EXPECT_EQ(Send("PATCH", "shop/53/prep-serve", {{"is_server_working", "0"}}, who).status, 200);
    const Answer answer = Send("PATCH", "v2/shop/53/serve", {{"customer_id", "1"}, {"table_id", "178"}}, who);
    return DataOf(answer, "serve");
  }

  Answer Claim(const std::string& trash, const std::string& serves, const std::string& customers,
               const std::string& styles, const std::string& tokenOverride = {}, const std::string& visits = {}) const {
    Fields fields{{"trash", trash}, {"shell_serve_ids", serves}, {"customer_ids", customers}, {"style_ids", styles}};
    if (!visits.empty()) fields.emplace_back("visit_ids", visits);
    return Send("PATCH", "v2/shell/claim", fields, tokenOverride.empty() ? token : tokenOverride);
  }

  // A new player, signed up now, with Table 1 and the Chilli as the tutorial buys them.
  std::string NewPlayer() {
    const std::string fresh = TokenFor("player" + std::to_string(++players_) + "@example.org");
    EXPECT_EQ(Send("PATCH", "furniture/178/unlock", {}, fresh).status, 200);
    BuyTheTutorialsChilli(fresh);
    return fresh;
  }
  std::int64_t ShellsOf(const std::string& who) const {
    return Send("GET", "me/profile?all=0", {}, who).data().at("shell").get<std::int64_t>();
  }

  // "id,id,..." with the id n times.
  static std::string Times(int n, const std::string& id) {
    std::string out;
    for (int i = 0; i < n; ++i) out += (i == 0 ? "" : ",") + id;
    return out;
  }

 private:
  int players_ = 0;
};

TEST_F(RestaurantTest, ServesPayTheCataloguePriceOnceThroughTheClaim) {
  const json check = DataOf(Patch("shop/53/prep-serve", {{"is_server_working", "0"}}), "prep-serve");
  ExpectShape(check, {{"can_serve", Kind::Bool}, {"missing_ingredients", Kind::Array}}, "PreServeData");
  EXPECT_TRUE(check.at("can_serve").get<bool>());

  const std::int64_t before = Shells();
  const int chilli = Stock(kChilli);
  const json first = ServeYakiniku();
  ExpectShape(first,
              {{"id", Kind::Int},
               {"name", Kind::Text},
               {"can_serve", Kind::Bool},
               {"shell", Kind::Int},
               {"shell_serve_id", Kind::Text}},
              "ServeRecipeItemData");
  EXPECT_EQ(first.at("id"), 53);
  EXPECT_EQ(first.at("shell"), 40) << "the dish's price at star 1";
  const json second = ServeYakiniku();
  EXPECT_NE(first.at("shell_serve_id"), second.at("shell_serve_id"));
  EXPECT_EQ(Shells(), before) << "a serve pays when its shells are collected";
  EXPECT_EQ(Stock(kChilli), chilli - 2) << "each dish takes its chilli";

  // Two ids joined by one comma, the empty lists as "0".
  const std::string ids =
      first.at("shell_serve_id").get<std::string>() + "," + second.at("shell_serve_id").get<std::string>();
  const json claimed = DataOf(Claim("0", ids, "0", "0"), "claim");
  ExpectShape(claimed, {{"shell", Kind::Int}}, "ClaimShellData");
  EXPECT_EQ(claimed.at("shell"), 80);
  EXPECT_EQ(Shells(), before + 80);

  const Answer again = Claim("0", first.at("shell_serve_id").get<std::string>(), "0", "0");
  EXPECT_EQ(again.status, 400);
  EXPECT_EQ(again.code(), 400);
  EXPECT_EQ(again.message(), "Those shells were already claimed.");
  EXPECT_EQ(Shells(), before + 80);

  // A higher star pays the configured ratio of the price: 40 x 1.2.
  ASSERT_EQ(Patch("shop/53/upgrade").status, 200);
  EXPECT_EQ(ServeYakiniku().at("shell"), 48);
}

// A serve is paid only for a customer the server seated: an order its
// prep-serve check accepted, used once. Orders outlast a restart and are
// kept up to two per table.
TEST_F(RestaurantTest, AServeNeedsASeatedCustomerWhoseOrderWasAccepted) {
  const Fields yakinikuAtTable1{{"customer_id", "1"}, {"table_id", "178"}};
  const Answer unseated = Patch("v2/shop/53/serve", yakinikuAtTable1);
  EXPECT_EQ(unseated.status, 400);
  EXPECT_EQ(unseated.message(), "No seated customer ordered Spicy Yakiniku.");

  ASSERT_EQ(Patch("shop/53/prep-serve").status, 200);
  const Answer special = Patch("v2/shop/53/serve", {{"customer_id", "26"}, {"table_id", "178"}});
  EXPECT_EQ(special.status, 400) << "special customers order nothing";
  EXPECT_EQ(Patch("v2/shop/53/serve", yakinikuAtTable1).status, 200) << "the refused serve left the order open";
  EXPECT_EQ(Patch("v2/shop/53/serve", yakinikuAtTable1).status, 400) << "one order, one serve";

  ASSERT_EQ(Patch("shop/53/prep-serve").status, 200);
  Restart();
  EXPECT_EQ(Patch("v2/shop/53/serve", yakinikuAtTable1).status, 200) << "an open order outlasts a restart";

  for (int i = 0; i < 17; ++i) ASSERT_EQ(Patch("shop/53/prep-serve").status, 200);
  int served = 0;
  while (served < 20 && Patch("v2/shop/53/serve", yakinikuAtTable1).status == 200) ++served;
  EXPECT_EQ(served, 16) << "the oldest order beyond two per table is dropped";
}

TEST_F(RestaurantTest, ServeAndClaimSurviveARestart) {
  const std::string pending = ServeYakiniku().at("shell_serve_id").get<std::string>();
  const std::string claimedBefore = ServeYakiniku().at("shell_serve_id").get<std::string>();
  ASSERT_EQ(Claim("0", claimedBefore, "0", "0").status, 200);
  const std::int64_t shells = Shells();
  const int served = Read("me/statistic").data().at("customers_served").get<int>();

  Restart();

  EXPECT_EQ(Shells(), shells);
  EXPECT_EQ(Read("me/statistic").data().at("customers_served"), served);
  EXPECT_EQ(Claim("0", claimedBefore + "," + pending, "0", "0").status, 400) << "claimed stays claimed";
  EXPECT_EQ(DataOf(Claim("0", pending, "0", "0"), "claim after restart").at("shell"), 40);
  EXPECT_EQ(Shells(), shells + 40);
}

TEST_F(RestaurantTest, ClaimPaysOnlyWhatTheServerCanCheck) {
  const std::string mine = ServeYakiniku().at("shell_serve_id").get<std::string>();
  const std::string otherToken = TokenFor("deckhand@example.org");
  ASSERT_EQ(Send("PATCH", "furniture/178/unlock", {}, otherToken).status, 200);
  BuyTheTutorialsChilli(otherToken);
  const std::string theirs = ServeYakiniku(otherToken).at("shell_serve_id").get<std::string>();
  const std::string theirVisit = Visit(26, otherToken);
  ASSERT_EQ(Patch("furniture/196/unlock").status, 200);  // a decoration that pays an incentive
  const std::string dravsy = Visit(26);
  Advance(10);
  const std::string inky = Visit(24);
  Advance(kHour);

  struct Case {
    Fields fields;
    const char* why;
  };
  const Case rejected[] = {
      {{{"trash", "0"}, {"shell_serve_ids", "0123456789abcdef"}, {"customer_ids", "0"}, {"style_ids", "0"}},
       "unknown serve"},
      {{{"trash", "0"}, {"shell_serve_ids", theirs}, {"customer_ids", "0"}, {"style_ids", "0"}},
       "another player's serve"},
      {{{"trash", "0"}, {"shell_serve_ids", mine + "," + mine}, {"customer_ids", "0"}, {"style_ids", "0"}},
       "twice in one claim"},
      {{{"trash", "0"}, {"shell_serve_ids", mine + ","}, {"customer_ids", "0"}, {"style_ids", "0"}}, "trailing comma"},
      {{{"trash", "0"}, {"shell_serve_ids", "0"}, {"customer_ids", "1"}, {"style_ids", "0"}, {"visit_ids", dravsy}},
       "a normal customer drops no shells"},
      {{{"trash", "0"}, {"shell_serve_ids", "0"}, {"customer_ids", "26"}, {"style_ids", "0"}},
       "a special customer's shell without its visit"},
      {{{"trash", "0"}, {"shell_serve_ids", "0"}, {"customer_ids", "26,26"}, {"style_ids", "0"}, {"visit_ids", dravsy}},
       "fewer visits than shells"},
      {{{"trash", "0"}, {"shell_serve_ids", "0"}, {"customer_ids", "26"}, {"style_ids", "0"}, {"visit_ids", inky}},
       "another customer's visit"},
      {{{"trash", "0"}, {"shell_serve_ids", "0"}, {"customer_ids", "26"}, {"style_ids", "0"}, {"visit_ids", theirVisit}},
       "another player's visit"},
      {{{"trash", "0"}, {"shell_serve_ids", "0"}, {"customer_ids", "26"}, {"style_ids", "0"}, {"visit_ids", "999"}},
       "a visit never handed out"},
      {{{"trash", "0"}, {"shell_serve_ids", "0"}, {"customer_ids", "0"}, {"style_ids", "20101"}},
       "a style of a piece not owned"},
      {{{"trash", "0"}, {"shell_serve_ids", "0"}, {"customer_ids", "0"}, {"style_ids", "17801"}},
       "a table pays no incentive"},
      {{{"trash", "0"}, {"shell_serve_ids", "0"}, {"customer_ids", "0"}, {"style_ids", "19602"}}, "a style not active"},
      {{{"trash", "500"}, {"shell_serve_ids", "0"}, {"customer_ids", "0"}, {"style_ids", "0"}},
       "more trash than can lie about"},
      {{{"trash", "0"}, {"shell_serve_ids", "0"}, {"customer_ids", "0"}}, "a list missing"},
      {{{"trash", "-1"}, {"shell_serve_ids", "0"}, {"customer_ids", "0"}, {"style_ids", "0"}}, "negative trash"},
      {{{"trash", "0"}, {"shell_serve_ids", mine}, {"customer_ids", "x"}, {"style_ids", "0"}},
       "a customer id that is no number"},
  };
  const std::int64_t before = Shells();
  for (const Case& c : rejected) {
    const Answer answer = Patch("v2/shell/claim", c.fields);
    EXPECT_EQ(answer.status, 400) << c.why << ": " << answer.body;
    EXPECT_FALSE(answer.message().empty()) << c.why;
  }
  EXPECT_EQ(Shells(), before) << "a rejected claim pays nothing, not even its good entries";

  // An hour later everything checkable at once: a serve, Tom Dravsy's shell
  // (1000), the shell a tapped ink blot leaves (1000), a visit's incentive
  // of the decoration at star 1 (4) and three pieces of trash.
  Advance(kHour);
  const json claimed = DataOf(Claim("3", mine, "26,24", "19601", token, dravsy + "," + inky), "claim");
  EXPECT_EQ(claimed.at("shell"), 40 + 1000 + 1000 + 4 + 3 * kLitter);
  EXPECT_EQ(Shells(), before + 2044 + 3 * kLitter);
}

TEST_F(RestaurantTest, TrashPaysNoMoreThanTheGameCouldHaveDropped) {
  // Each row on a new account, some seconds after it signed up: a claim, then
  // the same claim again at once. Trash spawns one piece per 30 s.
  struct Case {
    const char* what;
    std::int64_t after;
    const char* trash;
    bool paid, paidAgain;
  };
  const Case cases[] = {
      {"trash before any could have spawned", 0, "1", false, false},
      {"a piece of trash per spawn interval", 30, "1", true, false},
      {"three pieces after three intervals, not again at once", 90, "3", true, false},
      {"more trash than has spawned", 90, "4", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string player = NewPlayer();
    Advance(c.after);
    const std::int64_t before = ShellsOf(player);
    const Answer first = Claim(c.trash, "0", "0", "0", player);
    EXPECT_EQ(first.status, c.paid ? 200 : 400) << first.body;
    const Answer again = Claim(c.trash, "0", "0", "0", player);
    EXPECT_EQ(again.status, c.paidAgain ? 200 : 400) << again.body;
    const std::int64_t paid = (c.paid ? first.data().at("shell").get<std::int64_t>() : 0) +
                              (c.paidAgain ? again.data().at("shell").get<std::int64_t>() : 0);
    EXPECT_EQ(ShellsOf(player), before + paid) << "a refused claim pays nothing";
    if (!c.paid) EXPECT_FALSE(first.message().empty());
  }
}

TEST_F(RestaurantTest, ASpecialCustomersShellsArePaidAtThePaceOfItsVisit) {
  // Each row on a new account: a visit of the customer, some seconds later
  // a claim of its shells, then the same claim again at once. Tom Dravsy
  // (26) drops up to 6 shells a tap, taps 0.28 s apart, one tap at once, for
  // his 15 s act: 324 shells a visit at most. Cranky Inky (24) leaves one ink
  // blot every 6 s for as long as he stays. A second visit, of another
  // customer `next` seconds after the first, ends the first.
  struct Case {
    const char* what;
    int customer;
    std::int64_t after;
    int shells;
    bool paid, paidAgain;
    std::int64_t next = -1;
  };
  const Case cases[] = {
      {"a tap's six at once, and six more", 26, 0, 6, true, true},
      {"more shells than his taps can drop in a second", 26, 0, 30, false, false},
      {"his whole act's shells, and no more", 26, 60, 324, true, false},
      {"more than his act holds", 26, 3600, 325, false, false},
      {"an ink blot's shell before a blot can come", 24, 0, 1, false, false},
      {"one ink blot per spew interval", 24, 6, 1, true, false},
      {"blots for as long as he stays", 24, 600, 100, true, false},
      {"what he dropped before the next customer came", 26, 3600, 66, true, false, 2},
      {"more than he dropped before the next customer came", 26, 3600, 67, false, false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string player = NewPlayer();
    const std::string visit = Visit(c.customer, player);
    if (c.next >= 0) {
      Advance(c.next);
      Visit(28, player);
    }
    Advance(c.after);
    const std::string customers = Times(c.shells, std::to_string(c.customer));
    const std::string visits = Times(c.shells, visit);
    const std::int64_t before = ShellsOf(player);
    const Answer first = Claim("0", "0", customers, "0", player, visits);
    EXPECT_EQ(first.status, c.paid ? 200 : 400) << first.body;
    const Answer again = Claim("0", "0", customers, "0", player, visits);
    EXPECT_EQ(again.status, c.paidAgain ? 200 : 400) << again.body;
    const std::int64_t paid = (c.paid ? 1000 * c.shells : 0) + (c.paidAgain ? 1000 * c.shells : 0);
    EXPECT_EQ(ShellsOf(player), before + paid) << "a refused claim pays nothing";
    if (!c.paid) EXPECT_FALSE(first.message().empty());
  }
}

TEST_F(RestaurantTest, FurnitureIncentivesPayNoMoreOftenThanTheirInterval) {
  // The kitchen drops one shell per 60 s, the first 65 s after the start; a
  // served customer is paid at most three visits, one per 5 s of stay.
  struct Case {
    const char* what;
    std::int64_t after;  // seconds after the sign-up and the serve
    std::string styles;
    bool paid, paidAgain;
  };
  const Case cases[] = {
      {"a kitchen incentive before the first drop", 60, "21301", false, false},
      {"the first kitchen drop, once", 64, "21301", true, false},
      {"a visit's incentive before the customer has stayed", 3, "19601", false, false},
      {"one visit after the stay, once", 4, "19601", true, false},
      {"four visits of one served customer", kHour, Times(4, "19601"), false, false},
      {"its three visits, then no more", kHour, Times(3, "19601"), true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string player = NewPlayer();
    ASSERT_EQ(Send("PATCH", "furniture/213/unlock", {}, player).status, 200);  // kitchen wall decoration
    ASSERT_EQ(Send("PATCH", "furniture/196/unlock", {}, player).status, 200);  // dining-room decoration
    ServeYakiniku(player);
    Advance(c.after);
    const std::int64_t before = ShellsOf(player);
    const Answer first = Claim("0", "0", "0", c.styles, player);
    EXPECT_EQ(first.status, c.paid ? 200 : 400) << first.body;
    EXPECT_EQ(Claim("0", "0", "0", c.styles, player).status, c.paidAgain ? 200 : 400);
    EXPECT_EQ(ShellsOf(player), before + (c.paid ? first.data().at("shell").get<std::int64_t>() : 0));
  }
}

TEST_F(RestaurantTest, HonestPlayAtTheGamesFullSpeedIsPaidInFull) {
  // The most the game lets a player make, every shell collected the moment
  // it lies on the floor: Tom Dravsy there at the earliest (1.04 s: one
  // customer period of 8 s cut short by promote presses, 5 % each 0.06 s)
  // and tapped as fast as he lets himself be for his 15 s; Cranky Inky right
  // after him with a blot every 6 s; a piece of trash each 30 s; the
  // kitchen's drops; and a customer served at once who visits the
  // decoration three times.
  ASSERT_EQ(Patch("furniture/213/unlock").status, 200);
  ASSERT_EQ(Patch("furniture/196/unlock").status, 200);
  struct Drop {
    double at;  // seconds after the sign-up
    std::string trash = "0", customers = "0", styles = "0";
    int visitOf = 0;  // the special customer whose visit begins, or whose shell drops
    bool arrives = false;
  };
  std::vector<Drop> drops;
  const double dravsy = 8.0 / (1 + 8 * 0.05 / 0.06);
  drops.push_back({dravsy, "0", "0", "0", 26, true});
  double end = dravsy;
  for (double tap = dravsy; tap <= dravsy + 15; tap += 0.28) {
    drops.push_back({tap, "0", Times(6, "26"), "0", 26});
    end = tap;
  }
  drops.push_back({end + 0.5, "0", "0", "0", 24, true});
  for (double blot = end + 0.5 + 6; blot < 180; blot += 6) drops.push_back({blot, "0", "24", "0", 24});
  for (double piece = 30; piece < 180; piece += 30) drops.push_back({piece, "1"});
  for (double kitchen = 65; kitchen < 180; kitchen += 60) drops.push_back({kitchen, "0", "0", "21301"});
  for (double visit = 5; visit <= 15; visit += 5) drops.push_back({visit, "0", "0", "19601"});
  std::stable_sort(drops.begin(), drops.end(), [](const Drop& a, const Drop& b) { return a.at < b.at; });

  const std::string serve = ServeYakiniku().at("shell_serve_id").get<std::string>();
  const std::int64_t before = Shells();
  std::int64_t paid = 0;
  std::map<int, std::string> visits;
  for (const Drop& d : drops) {
    now = kStart + static_cast<std::int64_t>(std::floor(d.at + 0.01));  // the server's whole seconds
    if (d.arrives) {
      visits[d.visitOf] = Visit(d.visitOf);
      continue;
    }
    const int shells = d.customers == "0" ? 0 : static_cast<int>(std::count(d.customers.begin(), d.customers.end(), ',')) + 1;
    const Answer answer =
        Claim(d.trash, "0", d.customers, d.styles, token, shells > 0 ? Times(shells, visits[d.visitOf]) : "");
    ASSERT_EQ(answer.status, 200) << d.at << " s: " << answer.body;
    paid += answer.data().at("shell").get<std::int64_t>();
  }
  EXPECT_EQ(DataOf(Claim("0", serve, "0", "0"), "the serve").at("shell"), 40);
  EXPECT_EQ(Shells(), before + paid + 40);
  EXPECT_GT(paid, 300'000) << "Tom Dravsy's visit alone is worth 300 shells of 1000";
}

TEST_F(RestaurantTest, ASentAgainClaimIsAnsweredAsBeforeAndPaysOnce) {
  const std::string serve = ServeYakiniku().at("shell_serve_id").get<std::string>();
  Advance(30);
  const std::int64_t before = Shells();
  const json first = DataOf(Claim("1", serve, "0", "0"), "claim");
  EXPECT_EQ(first.at("shell"), 40 + kLitter);
  // Its answer was lost; the same claim again.
  const json again = DataOf(Claim("1", serve, "0", "0"), "the same claim");
  EXPECT_EQ(again.at("shell"), 40 + kLitter);
  EXPECT_EQ(Shells(), before + 40 + kLitter);
  // The piece of trash was paid once: there is no other yet.
  EXPECT_EQ(Claim("1", "0", "0", "0").status, 400);
  // Another claim with the same serve is no repetition.
  const Answer other = Claim("0", serve, "0", "0");
  EXPECT_EQ(other.status, 400);
  EXPECT_EQ(other.message(), "Those shells were already claimed.");
  EXPECT_EQ(Shells(), before + 40 + kLitter);
}

TEST_F(RestaurantTest, ANamedClaimWithoutServesSentAgainPaysOnce) {
  Advance(95);  // three pieces of trash could have appeared
  const std::int64_t before = Shells();
  auto named = [&](const std::string& trash, const std::string& id) {
    return Send("PATCH", "v2/shell/claim",
                {{"trash", trash}, {"shell_serve_ids", "0"}, {"customer_ids", "0"}, {"style_ids", "0"}, {"claim_id", id}},
                token);
  };
  EXPECT_EQ(DataOf(named("1", "tap-1"), "first tap").at("shell"), kLitter);
  // The answer was lost and the same tap's claim came again: answered as before, not paid again.
  EXPECT_EQ(DataOf(named("1", "tap-1"), "the same tap again").at("shell"), kLitter);
  EXPECT_EQ(Shells(), before + kLitter);
  // A second tap is a claim of its own.
  EXPECT_EQ(DataOf(named("1", "tap-2"), "second tap").at("shell"), kLitter);
  EXPECT_EQ(Shells(), before + 2 * kLitter);
  // The name is not free text without bounds.
  EXPECT_EQ(named("1", std::string(65, 'a')).status, 400);
  EXPECT_EQ(Shells(), before + 2 * kLitter);
}

TEST_F(RestaurantTest, ServingChecksRecipeTableCustomerAndIngredients) {
  ASSERT_EQ(Patch("shop/10/unlock").status, 200);  // Shoyu Ramen: noodles, pork and soy sauce, only the pork in stock
  const json missing = DataOf(Patch("shop/10/prep-serve", {{"is_server_working", "1"}}), "prep-serve");
  EXPECT_FALSE(missing.at("can_serve").get<bool>());
  std::vector<int> ids;
  for (const json& line : missing.at("missing_ingredients")) {
    ExpectShape(line, {{"item_id", Kind::Int}, {"item_name", Kind::Text}}, "MissingIngredient");
    ids.push_back(line.at("item_id").get<int>());
  }
  EXPECT_EQ(ids, (std::vector<int>{90, 70}));

  struct Case {
    const char* path;
    Fields fields;
    int status;
  };
  const Case cases[] = {
      {"shop/999/prep-serve", {}, 404},
      {"shop/61/prep-serve", {}, 404},  // an ingredient is no recipe
      {"shop/1/prep-serve", {}, 400},   // not unlocked
      {"shop/53/prep-serve", {{"is_server_working", "maybe"}}, 400},
      {"v2/shop/999/serve", {{"customer_id", "1"}, {"table_id", "178"}}, 404},
      {"v2/shop/1/serve", {{"customer_id", "1"}, {"table_id", "178"}}, 400},
      {"v2/shop/10/serve", {{"customer_id", "1"}, {"table_id", "178"}}, 400},  // no ingredients
      {"v2/shop/53/serve", {{"customer_id", "9999"}, {"table_id", "178"}}, 400},
      {"v2/shop/53/serve", {{"customer_id", "1"}, {"table_id", "179"}}, 400},  // a table not bought
      {"v2/shop/53/serve", {{"customer_id", "1"}, {"table_id", "201"}}, 400},  // a stove is no table
      {"v2/shop/53/serve", {{"table_id", "178"}}, 400},
  };
  for (const Case& c : cases) {
    const Answer answer = Patch(c.path, c.fields);
    EXPECT_EQ(answer.status, c.status) << c.path << " " << EncodeForm(c.fields) << ": " << answer.body;
    EXPECT_EQ(answer.code(), c.status);
  }
  EXPECT_EQ(Read("me/statistic").data().at("customers_served"), 0) << "failed serves count nothing";
}

TEST_F(RestaurantTest, GoldenBagOncePerDayAndOfflineEarningsOnce) {
  const std::int64_t before = Shells();
  EXPECT_EQ(DataOf(Patch("shell/bag/claim"), "bag").at("shell"), 100);
  EXPECT_TRUE(Profile().at("is_claimed_today_golden_bag").get<bool>());
  const Answer second = Patch("shell/bag/claim");
  EXPECT_EQ(second.status, 400);
  EXPECT_EQ(Shells(), before + 100);
  Advance(kDay);
  EXPECT_EQ(Patch("shell/bag/claim").status, 200);

  EXPECT_EQ(Patch("offline-earnings/claim").status, 400) << "nothing earned yet";
  SetPlayerColumn("offline_earnings_shell", 250);
  EXPECT_EQ(Profile().at("offline_earnings").at("shell"), 250);
  const std::int64_t shells = Shells();
  EXPECT_EQ(DataOf(Patch("offline-earnings/double"), "double").at("shell"), 500);
  EXPECT_EQ(Shells(), shells + 500);
  EXPECT_EQ(Profile().at("offline_earnings").at("shell"), 0);
  EXPECT_EQ(Patch("offline-earnings/claim").status, 400);
}

TEST_F(RestaurantTest, QuizAndParcelCustomersHandOutLimitedRewards) {
  json owlbert;
  const json customers = Read("me/profile?all=0&customers=1").data().at("customers");
  for (const json& customer : customers) {
    if (customer.at("id") == 28) owlbert = customer;
  }
  ASSERT_TRUE(owlbert.is_object());
  std::map<std::string, std::string> attributes;
  for (const json& a : owlbert.at("attributes"))
    attributes[a.at("name").get<std::string>()] = a.at("value").get<std::string>();
  EXPECT_TRUE(json::parse(attributes["quiz_list"]).is_array());

  // One reward a visit, three a day.
  auto quiz = [&](const char* watchedAd, const char* correct) {
    Advance(kHour / 4);
    return Patch("customer/28/reward",
                 {{"watched_ad", watchedAd}, {"correct_answer", correct}, {"visit_id", Visit(28)}});
  };
  const std::int64_t before = Shells();
  const json right = DataOf(quiz("0", "1"), "right answer");
  ExpectShape(right, {{"shell", Kind::Int}}, "OwlbertRewardData");
  EXPECT_EQ(right.at("shell"), std::stoi(attributes["reward_shell"]));
  const json afterAd = DataOf(quiz("1", "1"), "after ad");
  EXPECT_EQ(afterAd.at("shell"), std::stoi(attributes["reward_shell_sub"]));
  EXPECT_EQ(quiz("0", "0").status, 400);
  Advance(kHour / 4);
  EXPECT_EQ(Patch("customer/28/reward", {{"correct_answer", "1"}, {"visit_id", Visit(28)}}).status, 400);
  EXPECT_EQ(quiz("0", "1").status, 200);
  const Answer spent = quiz("0", "1");
  EXPECT_EQ(spent.status, 400) << "three rewards a day";
  EXPECT_EQ(Shells(), before + 300 + 150 + 300);

  const int petals = Stock(75);
  Advance(kHour / 4);
  const json parcel = DataOf(Patch("customer/30/reward", {{"visit_id", Visit(30)}}), "parcel");
  ASSERT_TRUE(parcel.at("ingredients").is_array());
  ASSERT_FALSE(parcel.at("ingredients").empty());
  for (const json& item : parcel.at("ingredients")) {
    ExpectShape(item, {{"id", Kind::Int}, {"name", Kind::Text}, {"quantity", Kind::Int}}, "RewardItemData");
  }
  EXPECT_EQ(Stock(75), petals + 2);

  EXPECT_EQ(Patch("customer/1/reward").status, 400) << "a normal customer has no reward";
  EXPECT_EQ(Patch("customer/9999/reward").status, 404);
}

TEST_F(RestaurantTest, CustomerWikiAndStoveAttributes) {
  const json wiki = DataOf(Read("customer"), "customer");
  for (const char* list : {"normal_customers", "special_customers"}) {
    ASSERT_TRUE(wiki.at(list).is_array()) << list;
    ASSERT_FALSE(wiki.at(list).empty()) << list;
    for (const json& entry : wiki.at(list)) {
      ExpectShape(entry,
                  {{"name", Kind::Text},
                   {"id", Kind::Int},
                   {"star", Kind::Int},
                   {"max_star", Kind::Int},
                   {"description", Kind::Text},
                   {"image", Kind::Text},
                   {"attributes", Kind::Array},
                   {"is_locked", Kind::Bool}},
                  list);
    }
  }
  std::set<int> specials;
  for (const json& entry : wiki.at("special_customers")) specials.insert(entry.at("id").get<int>());
  EXPECT_EQ(specials, (std::set<int>{23, 24, 25, 26, 27, 28, 29, 30}));

  const auto stove = [&] {
    const json item = DataOf(Read("furniture/201?attributes=true"), "stove");
    const json& current = item.at("attributes").at("current_attribute_new");
    EXPECT_FALSE(current.empty());
    if (!current.empty()) {
      ExpectShape(current[0], {{"name", Kind::Text}, {"value", Kind::Number}, {"star", Kind::Int}}, "Attribute");
    }
    return current.empty() ? json() : current[0];
  };
  EXPECT_EQ(stove().at("value").get<double>(), 0.0) << "a stove not bought takes nothing off";
  ASSERT_EQ(Patch("furniture/201/unlock").status, 200);
  const json bought = stove();
  EXPECT_EQ(bought.at("name"), "reduce_prep_time");
  EXPECT_EQ(bought.at("star"), 1);
  EXPECT_DOUBLE_EQ(bought.at("value").get<double>(), -0.5) << "the attribute is added to the cooking time";
}

}  // namespace
}  // namespace localservertest::game
