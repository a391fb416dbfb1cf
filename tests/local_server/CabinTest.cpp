// The cabin over HTTP: rooms and their decoration, buying the next room, the
// cabin shop and what was bought in it.
#include "GameFixture.h"

#include <map>
#include <vector>

namespace localservertest::game {
namespace {

using nlohmann::json;

// Checks what a player owns in the cabin and where it may be placed, all through HTTP requests.
// Purchases change the shells and the quantities that Bought reads back; Decoration builds a room
// record and Save sends it, and the server weighs that record against those quantities and against
// the player's other room. Item numbers are catalogue ids, while a room's id comes from the server
// and must be read from Rooms first. Refused requests are followed by a second read, to show that
// they changed nothing.
class CabinTest : public GameTest {
 protected:
  json Rooms() const { return DataOf(Read("cabin/room"), "rooms"); }
  // Maps each catalogue id to its quantity, after checking the shape of every line. An empty style
  // lists all styles.
  std::map<int, int> Bought(const std::string& style = "") const {
    std::map<int, int> bought;
    for (const json& line : DataOf(Read("cabin/furniture?style=" + style), "bought")) {
      ExpectShape(line,
                  {{"id", Kind::Int},
                   {"name", Kind::Text},
                   {"item_id", Kind::Int},
                   {"style_name", Kind::Text},
                   {"quantity", Kind::Int},
                   {"description", Kind::Text}},
                  "ApiCabinBoughtFurnitureData");
      bought[line.at("id").get<int>()] = line.at("quantity").get<int>();
    }
    return bought;
  }
  // A decoration of one room placing the given items (catalogue ids).
  static std::string Decoration(int room, std::vector<int> items, int floor = 0, int wall = 0, int itemRoom = -1) {
    // A floor or wallpaper of 0 stands for none and needs no ownership. Giving itemRoom puts the
    // items in a different room from the record's own, which is how the tests build a mismatched
    // record.
    json decoration = {{"rooms", json::array({{{"roomId", room}, {"floorId", floor}, {"wallId", wall}}})},
                       {"items", json::array()},
                       {"specialUnlock", json::array({327})}};
    // Grows by 1.5 for each item, so the pieces stand at 1.5, 3.0, 4.5 and so on and no two share
    // a place.
    double x = 0;
    for (int id : items) {
      decoration["items"].push_back({{"id", id},
                                     {"roomId", itemRoom < 0 ? room : itemRoom},
                                     {"isLimit", false},
                                     {"pos", {{"x", x += 1.5}, {"y", 0.5}, {"z", 0}}},
                                     {"direction", 0},
                                     {"decorMark", 1},
                                     {"isOn", false}});
    }
    return decoration.dump();
  }
  Answer Save(int room, const std::string& decoration) const {
    return Patch("cabin/room/" + std::to_string(room), {{"decoration", decoration}});
  }
};

TEST_F(CabinTest, ACabinStartsWithOneRoomAndItsBasics) {
  const json rooms = Rooms();
  ASSERT_EQ(rooms.size(), 1u);
  ExpectShape(rooms[0],
              {{"user_id", Kind::Int},
               {"item_id", Kind::Int},
               {"decoration", Kind::Text},
               {"updated_at", Kind::Text},
               {"created_at", Kind::Text},
               {"id", Kind::Int}},
              "ApiCabinRoomData");
  EXPECT_EQ(rooms[0].at("decoration"), "");
  // The first read may set the cabin up. A second read must give the same room with the same id
  // and times, not another one.
  EXPECT_EQ(Rooms(), rooms) << "set up once";

  const json shop = DataOf(Read("cabin/shop"), "cabin shop");
  for (const json& c : shop.at("categories")) ExpectShape(c, {{"id", Kind::Int}, {"name", Kind::Text}}, "category");
  for (const json& item : shop.at("items")) {
    ExpectShape(item,
                {{"id", Kind::Int},
                 {"name", Kind::Text},
                 {"cat_id", Kind::Int},
                 {"item_id", Kind::Int},
                 {"style_name", Kind::Text},
                 {"price", Kind::Int},
                 {"description", Kind::Text},
                 {"gridsize", Kind::Text}},
                "ApiCabinShopItemData");
  }
  EXPECT_EQ(Bought(), (std::map<int, int>{{321, 1}})) << "the basic floor and wallpaper are every cabin's, unlisted";
  EXPECT_EQ(Bought("SciFi"), (std::map<int, int>{}));
}

TEST_F(CabinTest, BuyingChecksTheItemThePriceAndTheLimitOfFloorsAndWallpapers) {
  const std::int64_t shells = Shells();
  // The request names the item twice, by catalogue id in the path and by item_id in the form, and
  // the server requires the two to belong together.
  const json line = DataOf(Patch("cabin/shop/322", {{"item_id", "1322"}}), "buy");
  EXPECT_EQ(line.at("quantity"), 1);
  ASSERT_EQ(Patch("cabin/shop/322", {{"item_id", "1322"}}).status, 200);
  EXPECT_EQ(Bought("Basic"), (std::map<int, int>{{321, 1}, {322, 2}}));
  // Two purchases at 1200 shells each.
  EXPECT_EQ(Shells(), shells - 2400);

  // An item_id that does not match and a missing one are bad requests; an unknown catalogue id is
  // not found.
  EXPECT_EQ(Patch("cabin/shop/322", {{"item_id", "1323"}}).status, 400);
  EXPECT_EQ(Patch("cabin/shop/322").status, 400);
  EXPECT_EQ(Patch("cabin/shop/999", {{"item_id", "1999"}}).status, 404);

  // At most two of a floor or wallpaper, the built-in basics counted.
  ASSERT_EQ(Patch("cabin/shop/331", {{"item_id", "1331"}}).status, 200);
  ASSERT_EQ(Patch("cabin/shop/331", {{"item_id", "1331"}}).status, 200);
  const std::int64_t beforeThird = Shells();
  EXPECT_EQ(Patch("cabin/shop/331", {{"item_id", "1331"}}).message(), "A cabin holds at most 2 of Sci-Fi Floor.");
  // None of these was bought, yet the purchase is refused: the built-in basics already count as
  // two, one for each room a cabin can have.
  EXPECT_EQ(Patch("cabin/shop/317", {{"item_id", "1317"}}).message(), "A cabin holds at most 2 of Basic Floor.");
  EXPECT_EQ(Shells(), beforeThird) << "a refused purchase costs nothing";
  EXPECT_EQ(Bought("SciFi"), (std::map<int, int>{{331, 2}}));

  // Below the price of 1200, on an item without the limit of two, so that only the shells can be
  // the reason for the refusal.
  SetPlayerColumn("shell", 100);
  EXPECT_EQ(Patch("cabin/shop/322", {{"item_id", "1322"}}).message(), "Not enough shells.");
  EXPECT_EQ(Bought("Basic"), (std::map<int, int>{{321, 1}, {322, 2}}));
}

// The cabin tutorial's bed, for a player who cannot pay for it: once, and
// for nothing. A player who can pay buys it.
TEST_F(CabinTest, TheCabinTutorialsBedIsGivenOnceForNothing) {
  SetPlayerColumn("shell", 5'000'000);
  EXPECT_EQ(Patch("v2/me/tutorial/reward", {{"tutorial-type", "cabin"}}).message(),
            "You have the shells to buy it yourself.");
  EXPECT_EQ(Bought(), (std::map<int, int>{{321, 1}})) << "only the cabin's own bed";
  // Too few shells to buy the bed, so the gift is open. The refusal before this did not use it up.
  SetPlayerColumn("shell", 10);
  const json currencies = DataOf(Patch("v2/me/tutorial/reward", {{"tutorial-type", "cabin"}}), "tutorial reward");
  EXPECT_EQ(currencies.at("shell"), 10) << "no shells paid";
  EXPECT_EQ(Bought(), (std::map<int, int>{{321, 2}})) << "the cabin's own bed and the gift";
  // The player still has only 10 shells, so this refusal comes from the earlier claim and not from
  // being able to pay.
  EXPECT_EQ(Patch("v2/me/tutorial/reward", {{"tutorial-type", "cabin"}}).message(),
            "This tutorial's reward was claimed already.");
  EXPECT_EQ(Bought(), (std::map<int, int>{{321, 2}}));
}

TEST_F(CabinTest, DecorationsPlaceOnlyWhatThePlayerOwnsInTheirRoom) {
  const int room = Rooms()[0].at("id").get<int>();
  const std::string bed = Decoration(room, {321}, 317, 313);
  const json saved = DataOf(Save(room, bed), "save");
  // The record comes back character for character as it was sent, so the server must keep the text
  // and not write it out anew.
  EXPECT_EQ(saved.at("decoration"), bed);
  EXPECT_EQ(Rooms()[0].at("decoration"), bed);

  const std::string other = TokenFor("stowaway@example.org");
  struct Case {
    int room;
    std::string decoration;
    int status;
    const char* why;
  };
  // Each case breaks one rule against a cabin that owns one bed (321) and the basic floor and
  // wallpaper. Two beds therefore fail on quantity, while 322 and 331 fail on not being owned at
  // all.
  const Case refused[] = {
      {room, Decoration(room + 1, {321}), 400, "a record of another room"},
      {room, Decoration(room, {321}, 0, 0, room + 1), 400, "items of another room"},
      {room, Decoration(room, {322}), 400, "an item not bought"},
      {room, Decoration(room, {321, 321}), 400, "more beds than owned"},
      {room, Decoration(room, {}, 331), 400, "a floor not bought"},
      {room, Decoration(room, {999}), 400, "no cabin item"},
      {room, "not json", 400, "not a record"},
      {room, "[1,2]", 400, "not an object"},
      {room, "", 400, "empty"},
      {999, Decoration(999, {}), 404, "no such room"},
  };
  for (const Case& c : refused) EXPECT_EQ(Save(c.room, c.decoration).status, c.status) << c.why;
  // The record itself is valid, so only the token is wrong. The answer is the same 404 as for a
  // room that does not exist.
  EXPECT_EQ(Send("PATCH", "cabin/room/" + std::to_string(room), {{"decoration", Decoration(room, {})}}, other).status,
            404)
      << "another player's room";
  EXPECT_EQ(Rooms()[0].at("decoration"), bed) << "refused saves change nothing";

  Restart();
  EXPECT_EQ(Rooms()[0].at("decoration"), bed);
}

// A piece, a floor and a wallpaper stand in one room at a time: a save counts
// what the player's other room already uses.
TEST_F(CabinTest, WhatOneRoomUsesTheOtherCannot) {
  // Enough for the second room at 150000 shells and the floor after it.
  SetPlayerColumn("shell", 200000);
  ASSERT_EQ(Patch("cabin/room/unlock").status, 200);
  ASSERT_EQ(Patch("cabin/shop/331", {{"item_id", "1331"}}).status, 200);  // one Sci-Fi Floor
  const json rooms = Rooms();
  ASSERT_EQ(rooms.size(), 2u);
  const int first = rooms[0].at("id").get<int>();
  const int second = rooms[1].at("id").get<int>();
  struct Step {
    int room;
    std::string decoration;
    int status;
    const char* why;
  };
  // The order matters, because each step starts from what the last accepted save left behind. The
  // floor 331 is taken by the second room in step five, refused to the first in step six, freed
  // when the second room changes to 317 in step eight, and only then accepted in the first.
  const Step steps[] = {
      {first, Decoration(first, {321}), 200, "the one bed in the first room"},
      {second, Decoration(second, {321}), 400, "the same bed in the second room as well"},
      {first, Decoration(first, {}), 200, "the bed taken out of the first room"},
      {second, Decoration(second, {321}), 200, "and into the second"},
      {second, Decoration(second, {321}, 331), 200, "the one Sci-Fi Floor in the second room"},
      {first, Decoration(first, {}, 331), 400, "the same floor in the first room as well"},
      {first, Decoration(first, {}, 317, 313), 200, "the basic floor and wallpaper: one of each for every room"},
      {second, Decoration(second, {321}, 317, 313), 200, "in the other room too"},
      {first, Decoration(first, {}, 331), 200, "the Sci-Fi Floor moved over"},
  };
  for (const Step& s : steps) {
    const Answer answer = Save(s.room, s.decoration);
    EXPECT_EQ(answer.status, s.status) << s.why << ": " << answer.body;
  }
  // The first room holds the only 331 since the last step, so now the second room is the one
  // refused. It keeps its record from step eight.
  EXPECT_EQ(Save(second, Decoration(second, {321}, 331)).message(), "Item 331 is already used in your other room.");
  EXPECT_EQ(Rooms()[1].at("decoration"), Decoration(second, {321}, 317, 313)) << "refused saves change nothing";
}

// The largest request the game sends: a room full of furniture.
TEST_F(CabinTest, ARoomFullOfFurnitureSaves) {
  const int room = Rooms()[0].at("id").get<int>();
  constexpr int kBeds = 250;
  // The cabin's own bed may already have a row, so the conflict clause sets its quantity to 250
  // instead of failing or adding to it.
  ExecForPlayer("INSERT INTO cabin_items (player_id, item_id, quantity) VALUES (?1, 321, " + std::to_string(kBeds) +
                ") ON CONFLICT (player_id, item_id) DO UPDATE SET quantity = excluded.quantity");
  const std::string full = Decoration(room, std::vector<int>(kBeds, 321), 317, 313);
  // Guards the test itself: if the record became smaller, the save would still pass without trying
  // a large body. More than 32768 bytes for 250 beds means about 131 encoded bytes for each.
  ASSERT_GT(EncodeForm({{"decoration", full}}).size(), 32u * 1024) << "a large body";
  const Answer saved = Save(room, full);
  // Only the start of the answer is printed on failure, since a full echo of the room would flood
  // the output.
  EXPECT_EQ(saved.status, 200) << saved.body.substr(0, 200);
  EXPECT_EQ(Rooms()[0].at("decoration"), full);
}

TEST_F(CabinTest, TheSecondRoomIsBoughtOnce) {
  // One shell short of the price, then exactly the price, which leaves nothing.
  SetPlayerColumn("shell", 149999);
  EXPECT_EQ(Patch("cabin/room/unlock").message(), "Not enough shells.");
  SetPlayerColumn("shell", 150000);
  const json added = DataOf(Patch("cabin/room/unlock"), "unlock");
  EXPECT_EQ(added.at("item_id"), 2);
  EXPECT_EQ(Rooms().size(), 2u);
  EXPECT_EQ(Shells(), 0);
  // With no shells left, the answer is still that every room is owned, so that check comes before
  // the one for the price.
  EXPECT_EQ(Patch("cabin/room/unlock").message(), "You own every cabin room.");
  Restart();
  EXPECT_EQ(Rooms().size(), 2u);
}

}  // namespace
}  // namespace localservertest::game
