// The game content files are checked when the server loads them, and a
// database of the first schema gets the starting possessions on upgrade.
#include "LocalServerFixture.h"

#include "local_server/Catalogue.h"
#include "local_server/Database.h"
#include "local_server/Players.h"

#include <functional>
#include <map>

namespace localservertest {
namespace {

using nlohmann::json;
using Texts = std::map<std::string, std::string, std::less<>>;

// FaultsNameTheFileAndTheEntry looks up its files in the map built from this list. A file left out
// here would yield an empty text there, and json::parse would throw before the try block is
// reached.
const char* const kFiles[] = {"configs.json",      "islands.json",    "starting_profile.json",
                              "items.json",        "furniture.json",  "staff.json",
                              "customers.json",    "attendance.json", "gift_codes.json",
                              "premium_shop.json", "missions.json",   "mini_games.json",
                              "fish.json",         "gachapon.json",   "cabin.json",
                              "cabin_items.json",  "shell_claims.json", "offline_earnings.json"};

// Hands out a fresh copy of each embedded document as text, so a test can damage one and leave the
// rest whole. A document that is absent is reported and stored as the text "null", and the loop
// goes on to the next name.
Texts AllTexts() {
  const auto catalogue = localserver::Catalogue::LoadEmbedded();
  Texts texts;
  for (const char* name : kFiles) {
    // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function that
    // returns void.
    EXPECT_FALSE(catalogue.Document(name).is_null()) << name << " is not compiled in";
    texts[name] = catalogue.Document(name).dump();
  }
  return texts;
}

TEST(GameContent, EmbeddedContentLoadsWhole) {
  const auto catalogue = localserver::Catalogue::LoadEmbedded();
  const localserver::GameContent& content = catalogue.content();
  EXPECT_FALSE(content.shopItems.empty());
  // These sizes pin the embedded content exactly, so adding or removing a piece, a staff member or
  // a fish kind means changing the number here too.
  EXPECT_EQ(content.furniture.size(), 43u);
  EXPECT_EQ(content.staff.size(), 8u);
  EXPECT_EQ(content.fishKinds.size(), 14u);
  EXPECT_EQ(content.attendance.days.size(), 7u);
  for (const localserver::FurniturePiece& piece : content.furniture) {
    // front() and back() rely on each piece having at least one style. The order within the list
    // matters as well: the style at the front is the one FirstStyleOf derives from the piece id.
    EXPECT_EQ(piece.styles.front().id, localserver::FirstStyleOf(piece.id));
    EXPECT_EQ(piece.styles.front().price, 0) << "the first style comes with the piece";
    // Compares addresses, not values: looking up the last style must lead back to this very
    // element of content.furniture. For a piece with a single style this is the same style as
    // above.
    EXPECT_EQ(content.FindFurnitureOfStyle(piece.styles.back().id), &piece);
  }
  // A litter shell is worth the tap: a quarter of the first dish at least.
  const localserver::ShopItem* first = content.FindShopItem(53);
  // Fatal, since the next check dereferences the pointer.
  ASSERT_NE(first, nullptr);
  // The reward is multiplied instead of the price divided, so nothing is rounded away. With a
  // price of 10 and a reward of 2, 8 >= 10 fails as it should, while 2 >= 10 / 4 would pass in
  // integers.
  EXPECT_GE(4 * catalogue.ConfigInt("SHELL_REWARD_CLEAN_TRASH", 1), first->price);
}

// Edits the customer of that id.
void ForCustomer(json& customers, int id, const std::function<void(json&)>& edit) {
  // Does not stop at the first match. If no customer has the id the document stays as it was, and
  // the case then fails because the catalogue loads.
  for (json& c : customers) {
    if (c.at("id") == id) edit(c);
  }
}

// Damages one document per case and leaves the others whole, so the complaint can only come from
// that edit. The error must carry both the expected words and the file name.
TEST(GameContent, FaultsNameTheFileAndTheEntry) {
  struct Case {
    const char* file;
    std::function<void(json&)> edit;
    const char* expected;
  };
  // Most edits pick entries by position while the expected texts name ids, so reordering a content
  // file can break a case: "item 61" holds only while 61 is the first ingredient.
  const Case cases[] = {
      {"items.json",
       [](json& d) {
         // The braces build an array holding one object. 53 is a dish in the shop list, as the
         // test above looks it up there, so it exists but cannot serve as an ingredient.
         d["recipes"][0]["ingredients"] = json::array({{{"id", 53}, {"quantity", 1}}});
       },
       "takes 53, which is not an ingredient"},
      {"items.json", [](json& d) { d["ingredients"].push_back(d["ingredients"][0]); }, "item 61 is listed twice"},
      {"items.json", [](json& d) { d["recipes"][0]["id"] = 70; }, "outside its id range"},
      {"items.json", [](json& d) { d["recipes"][0]["cat_id"] = 12; }, "not one of its tab"},
      {"furniture.json",
       [](json& d) {
         d["pieces"][8]["attributes"][0]["values"] = json::array({1, 2});
       },
       "one value per star"},
      {"furniture.json", [](json& d) { d["pieces"][0]["cat_id"] = 99; }, "unknown category 99"},
      {"gift_codes.json", [](json& d) { d[0]["rewards"][0]["id"] = 53; }, "gift_codes.json: 53 is not an item"},
      {"gift_codes.json",
       [](json& d) {
         // If the file holds a single code, the copy lands at index 1 and the next line respells
         // it, so the respelled code must still count as a duplicate. With more codes the
         // unchanged copy stays at the end.
         d.push_back(d[0]);
         d[1]["code"] = "welcomeaboard";
       },
       "listed twice"},
      {"premium_shop.json", [](json& d) { d["packages"][0]["purchase_limit_type"] = ""; }, "limit without a period"},
      {"attendance.json", [](json& d) { d["days"].erase(6); }, "seven days"},
      {"mini_games.json", [](json& d) { d[1]["star_rewards"][0]["id"] = 101; }, "star reward 101 is listed twice"},
      {"gachapon.json", [](json& d) { d["prizes"][0]["item_id"] = 222; }, "does not match its type"},
      {"gachapon.json", [](json& d) { d["accessories"][0]["staff_id"] = 42; }, "unknown staff member"},
      {"islands.json", [](json& d) { d[3]["store"]["special_slots"] = 9; }, "more slots than offers"},
      {"islands.json", [](json& d) { d[0]["harvest"]["common"][0]["id"] = 5; }, "5 is not an item"},
      {"starting_profile.json", [](json& d) { d["orderable_recipes"][0]["id"] = 999; }, "999 is not a recipe"},
      {"starting_profile.json", [](json& d) { d["staffs"][0]["star"] = 6; }, "above its last star"},
      {"customers.json", [](json& d) { d[0]["type"] = "vip"; }, "has the type vip"},
      {"customers.json", [](json& d) { ForCustomer(d, 26, [](json& c) { c.erase("drops"); }); },
       "customer 26 drops shells but not how fast"},
      {"customers.json",
       [](json& d) { ForCustomer(d, 24, [](json& c) { c["attributes"] = json::array(); }); },
       "customer 24 has no number in its attribute interval_spew_trash"},
      {"customers.json", [](json& d) { ForCustomer(d, 26, [](json& c) { c["drops"]["per_act"] = 0; }); },
       "customer 26 drops 0 shells"},
      {"fish.json", [](json& d) { d["tutorial_fish"] = 225; }, "tutorial fish"},
      {"cabin_items.json", [](json& d) { d["itemAll"][0]["type"] = 9; }, "unknown theme"},
      {"cabin_items.json", [](json& d) { d["itemAll"].push_back(d["itemAll"][0]); }, "cabin item 317 is listed twice"},
      {"offline_earnings.json", [](json& d) { d["most_hours"] = -1; }, "cannot be negative"},
      {"offline_earnings.json", [](json& d) { d.erase("shells_per_hour"); }, "shells_per_hour"},
  };
  for (const Case& c : cases) {
    // Taken anew for each case, otherwise the edits of earlier cases would pile up and an older
    // fault could be reported first.
    Texts texts = AllTexts();
    // Editing the parsed document and dumping it again keeps the text valid JSON, so the content
    // checks are what fails, not the parser.
    json doc = json::parse(texts[c.file]);
    c.edit(doc);
    texts[c.file] = doc.dump();
    try {
      localserver::Catalogue::FromTexts(texts);
      // Reached only when loading did not throw. It is not fatal, so the remaining cases still
      // run.
      ADD_FAILURE() << c.file << " loaded: " << c.expected;
    } catch (const std::runtime_error& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find(c.expected), std::string::npos) << what;
      EXPECT_NE(what.find(c.file), std::string::npos) << what;
    }
  }
}

TEST(GameContent, AFirstSchemaDatabaseGetsTheStartingPossessions) {
  TempDir dir;
  const auto catalogue = localserver::Catalogue::LoadEmbedded();
  // Declared outside the block because the id is needed again after the first Database is gone.
  std::int64_t player = 0;
  {
    // The block ends this Database's life before the file is opened a second time, so the upgrade
    // works from what was stored in old.db.
    localserver::Database db;
    db.Open(dir.path() / "old.db");
    localserver::CreateSchema(db);
    player = localserver::CreatePlayer(db, catalogue.start(), "old@example.org", 1'600'000'000);
    // What the first schema knew: no possessions.
    db.ExecScript(
        "DELETE FROM player_items; DELETE FROM player_furniture; DELETE FROM player_furniture_styles; "
        "DELETE FROM player_staff; PRAGMA user_version = 1;");
  }
  localserver::Database db;
  db.Open(dir.path() / "old.db");
  // The same call that made the schema now meets a file marked as version 1 with a player but no
  // possessions, and has to bring it up to date.
  localserver::CreateSchema(db);
  EXPECT_EQ(localserver::UnlockedRecipeCount(db, catalogue, player), 1);
  const auto profile = localserver::ProfileJson(db, catalogue, localserver::LoadPlayer(db, player).value(),
                                                localserver::ProfileLists::All(), false, 1'600'000'000);
  EXPECT_EQ(profile.at("staffs").size(), 1u);
  int owned = 0;
  // Counts by status, because the kitchen list can also hold pieces the player does not own, and
  // its size would then say nothing about ownership.
  for (const json& item : profile.at("kitchen")) owned += item.at("status") == "unlocked" ? 1 : 0;
  EXPECT_EQ(owned, 2) << "the kitchen's wallpaper and floor";
}

}  // namespace
}  // namespace localservertest
