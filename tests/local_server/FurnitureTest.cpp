// The furniture family over HTTP: the lists of the restaurant and the
// kitchen, a piece's detail, unlocking, upgrading and styles.
#include "GameFixture.h"

#include <map>
#include <set>
#include <vector>

namespace localservertest::game {
namespace {

using nlohmann::json;

// A test buys through Patch and then looks the piece up again with Piece, so what the server
// stored is checked as well as what it answered.
class FurnitureTest : public GameTest {
 protected:
  // Asks the server anew on each call. DataOf records a status other than 200 as a failure but
  // does not stop the test.
  json Piece(int id) const { return DataOf(Read("furniture/" + std::to_string(id) + "?all=true"), "piece"); }
};

// List entries and the answer to an unlock go through this same check, so both have to carry the
// full record. A fatal check in ExpectShape leaves just that helper: a record without "attributes"
// or "styles" still reaches the at() calls below, which throw.
void ExpectFurnitureShape(const json& item) {
  ExpectShape(item,
              {{"name", Kind::Text},
               {"id", Kind::Int},
               {"description", Kind::Text},
               {"unlock_price", Kind::Int},
               {"max_star", Kind::Int},
               {"star", Kind::Int},
               {"cat_id", Kind::Int},
               {"style_name", Kind::Text},
               {"status", Kind::Text},
               {"next_star_incentive_shell", Kind::Number},
               {"attributes", Kind::Object},
               {"unlocked_at", Kind::Text},
               {"upgrade_price", Kind::Int},
               {"can_unlock_or_upgrade", Kind::Bool},
               {"styles", Kind::Array},
               {"style_id", Kind::Int},
               {"incentive_shell", Kind::Int}},
              "FurnitureItem");
  ExpectShape(item.at("attributes"), {{"current_attribute_new", Kind::Array}, {"next_attribute_new", Kind::Array}},
              "Attributes");
  // A piece with an empty style list passes, since there is nothing to loop over.
  for (const json& style : item.at("styles")) {
    ExpectShape(style,
                {{"name", Kind::Text},
                 {"id", Kind::Int},
                 {"description", Kind::Text},
                 {"price", Kind::Int},
                 {"unlocked_at", Kind::Text},
                 {"is_active", Kind::Bool},
                 {"incentive_shell", Kind::Int}},
                "StyleData");
  }
}

TEST_F(FurnitureTest, PlacesListTheirCategoriesAndPieces) {
  // Both id bounds are inclusive: 178 to 200 makes 23 restaurant pieces, 201 to 220 makes 20
  // kitchen pieces.
  const struct {
    const char* place;
    std::vector<int> tabs;
    int firstId, lastId;
  } places[] = {{"restaurant", {16, 17, 18, 19, 20}, 178, 200}, {"kitchen", {32, 33, 34, 35, 36}, 201, 220}};
  for (const auto& p : places) {
    const json data = DataOf(Read(std::string("v2/furniture?place=") + p.place), p.place);
    std::vector<int> tabs;
    // Holds tabs and their subcategories alike, because a piece's cat_id may name either. It has
    // to be filled before the items are checked against it.
    std::set<int> categories;
    for (const json& c : data.at("categories")) {
      ExpectShape(c, {{"name", Kind::Text}, {"id", Kind::Int}, {"parent_id", Kind::Int}}, "FurnitureCategory");
      categories.insert(c.at("id").get<int>());
      // A parent_id of 0 marks a top category, which is a tab. The vector keeps the order of the
      // answer, so the comparison below fails on a wrong order too.
      if (c.at("parent_id") == 0) tabs.push_back(c.at("id").get<int>());
    }
    EXPECT_EQ(tabs, p.tabs) << "the shop's tabs, in tab order";
    std::set<int> ids;
    for (const json& item : data.at("items")) {
      ExpectFurnitureShape(item);
      ids.insert(item.at("id").get<int>());
      EXPECT_TRUE(categories.count(item.at("cat_id").get<int>())) << item.at("id");
    }
    // The size and the two ends together prove a range without gaps: 23 different ids with 178 as
    // the lowest and 200 as the highest must be all of them. A piece listed twice would collapse
    // in the set.
    EXPECT_EQ(ids.size(), static_cast<std::size_t>(p.lastId - p.firstId + 1)) << p.place;
    EXPECT_EQ(*ids.begin(), p.firstId);
    EXPECT_EQ(*ids.rbegin(), p.lastId);
  }
  // A new player meets three states: owned from the start, ready to buy, and held back by level.
  EXPECT_EQ(Piece(189).at("status"), "unlocked") << "the wallpaper comes with the restaurant";
  EXPECT_EQ(Piece(178).at("status"), "can_unlock");
  EXPECT_EQ(Piece(182).at("status"), "locked") << "Table 5 needs a higher level";
  // An unknown or absent place is a bad request, while an unknown piece id is not found.
  EXPECT_EQ(Read("v2/furniture?place=deck").status, 400);
  EXPECT_EQ(Read("v2/furniture").status, 400);
  EXPECT_EQ(Read("furniture/999?all=true").status, 404);
}

TEST_F(FurnitureTest, UnlockUpgradeAndStylesChargeTheCataloguePrices) {
  // The expected balance, carried through the whole test. Each check lowers it by the price just
  // paid and compares in one go, which works because EXPECT_EQ evaluates its arguments once. A
  // purchase added in between must be subtracted here too, or every later check fails.
  std::int64_t shells = Shells();
  const json table = DataOf(Patch("furniture/178/unlock"), "unlock");
  ExpectFurnitureShape(table);
  EXPECT_EQ(Shells(), shells -= 15000);
  EXPECT_EQ(table.at("star"), 1);
  EXPECT_EQ(table.at("status"), "can_upgrade");
  EXPECT_FALSE(table.at("unlocked_at").get<std::string>().empty());
  EXPECT_EQ(table.at("style_name"), "Wooden");
  EXPECT_EQ(table.at("style_id"), 17801);
  // Buying the piece brings its first style along, already unlocked and in use.
  EXPECT_TRUE(table.at("styles")[0].at("is_active").get<bool>());
  EXPECT_FALSE(table.at("styles")[0].at("unlocked_at").get<std::string>().empty());

  EXPECT_EQ(DataOf(Patch("furniture/178/upgrade"), "upgrade").at("star"), 2);
  EXPECT_EQ(Shells(), shells -= 3000);  // 2000 x 1.5

  // A style is bought and put on in two separate calls; the price falls due at the first.
  ASSERT_EQ(Patch("furniture/178/styles/17802/unlock").status, 200);
  EXPECT_EQ(Shells(), shells -= 3000);
  EXPECT_EQ(Piece(178).at("style_name"), "Wooden") << "unlocking does not activate";
  const json american = DataOf(Patch("furniture/178/styles/17802/active"), "activate");
  EXPECT_EQ(american.at("style_name"), "American");
  EXPECT_EQ(american.at("style_id"), 17802);

  // A decoration pays an incentive; its style adds to it.
  const json decor = DataOf(Patch("furniture/196/unlock"), "decor");
  EXPECT_EQ(decor.at("incentive_shell"), 4);
  EXPECT_EQ(decor.at("next_star_incentive_shell"), 5);
  EXPECT_EQ(Shells(), shells -= 5500);
  ASSERT_EQ(Patch("furniture/196/styles/19602/unlock").status, 200);
  // The decoration paid 4 at its first star, and wearing the second style lifts that to 5 without
  // an upgrade.
  EXPECT_EQ(DataOf(Patch("furniture/196/styles/19602/active"), "activate").at("incentive_shell"), 5);
  EXPECT_EQ(Shells(), shells -= 3000);

  // Without this flag the checks on piece 178 would pass unnoticed if the list lacked it.
  bool seen = false;
  std::vector<int> listed;
  const json restaurant = Read("me/profile?all=0&restaurant=1").data().at("restaurant");
  for (const json& item : restaurant) {
    listed.push_back(item.at("id").get<int>());
    if (item.at("id") != 178) continue;
    seen = true;
    EXPECT_EQ(item.at("style_name"), "American");
    EXPECT_EQ(item.at("star"), 2);
  }
  EXPECT_TRUE(seen) << "the profile's restaurant carries the piece";
  // The restaurant shows every piece of that list: only what the player owns.
  EXPECT_EQ(listed, (std::vector<int>{178, 189, 190, 196}));

  struct Case {
    const char* path;
    int status;
  };
  // The purchases above cost 15000, 3000, 3000, 5500 and 3000 shells, 29500 in all, and leave
  // 5500. The two rows about prices rely on that remainder, so a change to the spending above can
  // turn a refusal into a sale.
  const Case refused[] = {
      {"furniture/999/unlock", 404},
      {"furniture/178/unlock", 400},               // already bought
      {"furniture/179/upgrade", 400},              // not bought
      {"furniture/189/upgrade", 400},              // one star only
      {"furniture/178/styles/17902/unlock", 404},  // another piece's style
      {"furniture/178/styles/17802/unlock", 400},  // already unlocked
      {"furniture/178/styles/17803/active", 400},  // not unlocked
      {"furniture/179/styles/17902/unlock", 400},  // piece not bought
      {"furniture/182/unlock", 400},               // level
      {"furniture/201/unlock", 400},               // 15000 shells, 5500 held
      {"furniture/178/styles/17807/unlock", 400},  // 6000 shells, 5500 held
  };
  for (const Case& c : refused) {
    const Answer answer = Patch(c.path);
    EXPECT_EQ(answer.status, c.status) << c.path << ": " << answer.body;
    EXPECT_EQ(answer.code(), c.status);
  }
  // The status 400 covers several reasons; the message shows that the price was the one here.
  EXPECT_EQ(Patch("furniture/201/unlock").message(), "Not enough shells.");
  // None of the refused calls took any shells.
  EXPECT_EQ(Shells(), shells);

  // An upgrade the shells do not cover changes nothing either.
  ASSERT_EQ(Patch("furniture/192/unlock").status, 200);
  // This purchase brings 5500 shells down to 2000. Before it, the next upgrade of piece 178 at
  // 4000 would have been affordable.
  EXPECT_EQ(Shells(), shells -= 3500);
  EXPECT_EQ(Patch("furniture/178/upgrade").message(), "Not enough shells.");  // 2000 x 2 at the third star
  EXPECT_EQ(Piece(178).at("star"), 2);
  EXPECT_EQ(Shells(), shells);
}

TEST_F(FurnitureTest, FurnitureSurvivesARestart) {
  ASSERT_EQ(Patch("furniture/178/unlock").status, 200);
  ASSERT_EQ(Patch("furniture/178/styles/17804/unlock").status, 200);
  ASSERT_EQ(Patch("furniture/178/styles/17804/active").status, 200);
  // Taken after the last change and before the restart, so the comparison covers the star, the
  // times and the styles in one record.
  const json before = Piece(178);
  const std::int64_t shells = Shells();

  Restart();

  EXPECT_EQ(Piece(178), before);
  // Equality alone would also hold if the style had never been put on; the name rules that out.
  EXPECT_EQ(Piece(178).at("style_name"), "Kawaii");
  EXPECT_EQ(Shells(), shells);
}

}  // namespace
}  // namespace localservertest::game
