// Cabin calls against the local game server: the requests on the wire, the
// records handed to the caller, and how a save of the decoration is split
// into one request per room.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/JsonRecord.h"
#include "server/APICaller.h"
#include "server/ConstAPI.h"
#include "server/Records/CabinRecords.h"
#include "local_server/Database.h"
#include "tests/support/server/ServerFixture.h"

namespace {

using Cabin::DecorItemData;
using Cabin::DecorRoomData;
using Cabin::RoomItemData;
using Rooms = std::vector<Cabin::ApiCabinRoomData>;

// Builds a floor piece at a fixed height, so the cases differ just in piece, room, x and
// direction. Fields not set here keep the record's defaults.
DecorItemData Item(int id, int roomId, float x, int direction = 0) {
  DecorItemData item;
  item.id = id;
  item.roomId = roomId;
  item.pos = engine::Vector3(x, -1.5f, 0);
  item.direction = direction;
  item.decorMark = Cabin::DecorMask::Floor;
  return item;
}

DecorRoomData Decoration(std::vector<RoomItemData> rooms, std::vector<DecorItemData> items,
                         std::vector<int> specialUnlock) {
  DecorRoomData d;
  d.rooms = std::move(rooms);
  d.items = std::move(items);
  d.specialUnlock = std::move(specialUnlock);
  return d;
}

// Adds cabin set-up on top of the server fixture: reading the rooms, setting the player's shells
// directly in the database, and preparing a cabin with two rooms.
class CabinCallsTest : public servertest::ServerTest {
 protected:
  Rooms GetRooms() {
    Rooms rooms;
    bool done = false;
    // An error is reported with its message and leaves done unset, so the wait then runs out and
    // an empty list is returned.
    api_->GetCabinRoom(
        [&](Rooms list) {
          rooms = std::move(list);
          done = true;
        },
        [](int, const std::string& message) { ADD_FAILURE() << message; });
    EXPECT_TRUE(PumpUntil([&] { return done; }));
    return rooms;
  }

  // The shells the server holds for the player.
  void SetShells(std::int64_t shells) {
    // Writes straight into the server's table, without a WHERE clause, so every player in the
    // database gets the amount. The game's own copy of the shells is not updated by this.
    OnServer([shells](localserver::Database& db) { db.Prepare("UPDATE players SET shell = ?").Bind(shells).Run(); });
  }

  // A player with both rooms and one each of a few more pieces: returns the room ids.
  std::pair<int, int> TwoRoomCabin() {
    SignIn();
    EXPECT_EQ(GetRooms().size(), 1u) << "a cabin starts with one room";
    // One term for each of the four purchases below, 154100 in all: the room unlock, then the
    // three pieces. It has to be set before the unlock, which is the first to be paid.
    SetShells(150000 + 1200 + 2000 + 900);
    EXPECT_TRUE(Await([&](auto ok, auto error) { api_->UnlockRoomCabin(ok, error); }).succeeded);
    // Each pair is the shop id, which goes into the path, and the item number, which goes into the
    // request's fields.
    for (const std::pair<int, int>& piece : std::vector<std::pair<int, int>>{{322, 1322}, {324, 1324}, {326, 1326}}) {
      EXPECT_TRUE(
          Await([&](auto ok, auto error) { api_->BuyCabinShopItem(piece.first, piece.second, ok, error); }).succeeded)
          << piece.first;
    }
    const Rooms rooms = GetRooms();
    EXPECT_EQ(rooms.size(), 2u);
    // ASSERT cannot be used in a function that returns a value, so a failed set-up returns zeros.
    // Callers check that the first id is above 0 before they go on.
    return rooms.size() == 2 ? std::pair{rooms[0].id, rooms[1].id} : std::pair{0, 0};
  }
};

TEST_F(CabinCallsTest, EachOperationSendsItsVerbPathAndFields) {
  SignIn();
  // Each row gives a name, the call, and then the expected verb, path, query and fields. All
  // callbacks are null here, as just the outgoing request is looked at.
  ExpectWire({
      {"rooms", [&] { api_->GetCabinRoom(nullptr, nullptr); }, "GET", "/api/cabin/room", "", {}},
      {"shop", [&] { api_->GetCabinShop(nullptr, nullptr); }, "GET", "/api/cabin/shop", "", {}},
      {"buy", [&] { api_->BuyCabinShopItem(322, 1322, nullptr, nullptr); }, "PATCH", "/api/cabin/shop/322", "",
       {{"item_id", "1322"}}},
      {"bought furniture, the style left empty", [&] { api_->GetCabinBoughtFurniture(nullptr, nullptr); }, "GET",
       "/api/cabin/furniture", "style=", {}},
      {"unlock", [&] { api_->UnlockRoomCabin(nullptr, nullptr); }, "PATCH", "/api/cabin/room/unlock", "", {}},
  });
}

TEST_F(CabinCallsTest, TheAnswersReachTheCallerAsTheCabinsRecords) {
  SignIn();
  const Rooms rooms = GetRooms();
  ASSERT_EQ(rooms.size(), 1u);
  EXPECT_GT(rooms[0].id, 0);
  EXPECT_EQ(rooms[0].decoration, "") << "never saved";

  Cabin::ApiCabinShopData shop;
  bool gotShop = false;
  api_->GetCabinShop(
      [&](Cabin::ApiCabinShopData answer) {
        shop = std::move(answer);
        gotShop = true;
      },
      nullptr);
  ASSERT_TRUE(PumpUntil([&] { return gotShop; }));
  EXPECT_EQ(shop.categories.size(), 4u);
  const auto chest = std::find_if(shop.items.begin(), shop.items.end(), [](const auto& i) { return i.id == 322; });
  // Comparing with end() must stop the test, because the iterator is dereferenced right after and
  // again for the name check at the end.
  ASSERT_NE(chest, shop.items.end());
  EXPECT_EQ(chest->item_id, 1322);
  EXPECT_EQ(chest->price, 1200);
  EXPECT_EQ(chest->gridsize, "1x1");

  // The purchase must succeed before the bought list is read. The list is then matched by shop id,
  // with quantity 1 and the same name as in the shop.
  ASSERT_TRUE(Await([&](auto ok, auto error) { api_->BuyCabinShopItem(322, 1322, ok, error); }).succeeded);
  std::vector<Cabin::ApiCabinBoughtFurnitureData> bought;
  bool gotBought = false;
  api_->GetCabinBoughtFurniture(
      [&](std::vector<Cabin::ApiCabinBoughtFurnitureData> list) {
        bought = std::move(list);
        gotBought = true;
      },
      nullptr);
  ASSERT_TRUE(PumpUntil([&] { return gotBought; }));
  const auto line = std::find_if(bought.begin(), bought.end(), [](const auto& b) { return b.id == 322; });
  ASSERT_NE(line, bought.end());
  EXPECT_EQ(line->quantity, 1);
  EXPECT_EQ(line->name, chest->name);
}

TEST_F(CabinCallsTest, ASaveIsSplitIntoOneRequestPerRoomAndReportsOnceAllAreAnswered) {
  const auto ids = TwoRoomCabin();
  const int first = ids.first;
  const int second = ids.second;
  ASSERT_GT(first, 0);
  const int missing = second + 100;  // a room id the player does not own
  // The members are the room id, the floor id and the wall id, in that order. The first room
  // carries just a floor and the second just a wall, so mixing up the two would show in the text.
  const RoomItemData floorOfFirst{first, 317, 0};
  const RoomItemData wallOfSecond{second, 0, 313};
  // Bed and anchor belong to the first room, chair and chest to the second. The cases rely on this
  // when they group items by room.
  const DecorItemData bed = Item(321, first, 1.5f, 1);
  const DecorItemData chair = Item(322, second, 4.5f);
  const DecorItemData chest = Item(324, second, 6.0f);
  const DecorItemData anchor = Item(326, first, 3.0f);

  struct Request {
    int room;
    DecorRoomData decoration;
  };
  struct Case {
    const char* name;
    DecorRoomData save;
    std::vector<Request> expected;  // in the order sent
  };
  // In the first case the items run chair, bed, chest, anchor. The chair's room comes up first, so
  // the second room is sent first with chair and chest, although the rooms list starts with the
  // first room.
  const std::vector<Case> cases = {
      {"groups in the order their rooms first appear, specials with every room",
       Decoration({floorOfFirst, wallOfSecond}, {chair, bed, chest, anchor}, {327, 347}),
       {{second, Decoration({wallOfSecond}, {chair, chest}, {327, 347})},
        {first, Decoration({floorOfFirst}, {bed, anchor}, {327, 347})}}},
      {"a room emptied of its items goes with its floor and wall after the others",
       Decoration({floorOfFirst, wallOfSecond}, {bed}, {327}),
       {{first, Decoration({floorOfFirst}, {bed}, {327})}, {second, Decoration({wallOfSecond}, {}, {327})}}},
      {"a room of the items without a rooms entry goes with an empty rooms list",
       Decoration({floorOfFirst}, {chair}, {}),
       {{second, Decoration({}, {chair}, {})}, {first, Decoration({floorOfFirst}, {}, {})}}},
      {"without items every room goes with its floor and wall and the specials",
       Decoration({wallOfSecond, floorOfFirst}, {}, {327, 347}),
       {{second, Decoration({wallOfSecond}, {}, {327, 347})}, {first, Decoration({floorOfFirst}, {}, {327, 347})}}},
      {"nothing to save", Decoration({}, {}, {327}), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case counts its own requests, so those of the case before have to be cleared.
    server_.ClearReceived();
    int successes = 0;
    api_->SubmitCabin(c.save, [&] { ++successes; }, [](int, const std::string& message) { ADD_FAILURE() << message; });
    // The requests are all out before any answer, so they may reach the
    // server in any order: the send order is the order of the in-flight list.
    std::vector<std::string> sentOrder;
    for (const ConnectionData& d : api_->connectionDatas) sentOrder.push_back(d.url);
    std::vector<std::string> expectedOrder;
    for (const Request& r : c.expected) expectedOrder.push_back(ConstAPI::CabinSubmit(r.room));
    EXPECT_EQ(sentOrder, expectedOrder);
    ASSERT_TRUE(PumpUntilIdle());
    const auto sent = server_.received();
    ASSERT_EQ(sent.size(), c.expected.size());
    for (const Request& r : c.expected) {
      SCOPED_TRACE(r.room);
      // The request is looked up by its path, because arrival order is not fixed. The equal sizes
      // checked above rule out extra requests.
      const auto got = std::find_if(sent.begin(), sent.end(), [&](const localserver::ReceivedRequest& q) {
        return q.path == "/api/cabin/room/" + std::to_string(r.room);
      });
      ASSERT_NE(got, sent.end());
      EXPECT_EQ(got->method, "PATCH");
      // The decoration is the request's one field, and it is compared as text, so the order of the
      // members and items counts too.
      EXPECT_EQ(got->fields, (Fields{{"decoration", engine::json::Write(r.decoration)}}));
    }
    EXPECT_EQ(successes, 1) << "once, when every room was saved (at once when there is nothing to save)";
  }

  // The server keeps each room's last text.
  const Rooms rooms = GetRooms();
  ASSERT_EQ(rooms.size(), 2u);
  // These texts come from the fourth case, the last one that sent anything. The fifth had nothing
  // to save and so left both rooms as they were.
  EXPECT_EQ(rooms[0].decoration, engine::json::Write(Decoration({floorOfFirst}, {}, {327, 347})));
  EXPECT_EQ(rooms[1].decoration, engine::json::Write(Decoration({wallOfSecond}, {}, {327, 347})));

  // A request the server refuses: the other room is saved, and the outcome
  // is the one failure, after both answers.
  server_.ClearReceived();
  int successes = 0;
  std::vector<std::string> errors;
  // The bed piece 321 appears twice: once in a room the player does not own, once in the first
  // room. That makes two requests, one refused and one saved.
  api_->SubmitCabin(Decoration({floorOfFirst}, {Item(321, missing, 1), bed}, {}), [&] { ++successes; },
                    [&](int, const std::string& message) {
                      // Both checks stand inside the callback, as they are about the moment it
                      // runs. After the wait they would hold whatever the order had been.
                      EXPECT_TRUE(Logged("Error api returns: " + message)) << "the default handler runs first";
                      EXPECT_EQ(server_.received().size(), 2u) << "after both answers";
                      errors.push_back(message);
                    });
  ASSERT_TRUE(PumpUntilIdle());
  EXPECT_EQ(server_.received().size(), 2u);
  EXPECT_EQ(successes, 0);
  EXPECT_EQ(errors, std::vector<std::string>{"Room not found."});
  // The first room now holds the bed, so the refusal of the other request did not undo or hold
  // back this save.
  EXPECT_EQ(GetRooms()[0].decoration, engine::json::Write(Decoration({floorOfFirst}, {bed}, {})));
}

TEST_F(CabinCallsTest, TheDecorationTextIsThePlainRecordAndReadsBack) {
  const int first = TwoRoomCabin().first;
  ASSERT_GT(first, 0);
  DecorItemData bed = Item(321, first, 1.5f, 1);
  // 1.5 and -2.25 are exact in binary floating point, so their written form is exact and can be
  // compared as text.
  bed.pos = engine::Vector3(1.5f, -2.25f, 0);
  server_.ClearReceived();
  ASSERT_TRUE(Await([&](auto ok, auto error) {
                api_->SubmitCabin(Decoration({{first, 317, 0}}, {bed}, {327}), ok, error);
              }).succeeded);
  // Members in declaration order, every field written, the mask as its
  // number, the position as {x, y, z}, no white space.
  const std::string expected = fmt::format(
      R"({{"rooms":[{{"roomId":{0},"floorId":317,"wallId":0}}],)"
      R"("items":[{{"id":321,"roomId":{0},"isLimit":false,"pos":{{"x":1.5,"y":-2.25,"z":0.0}},"direction":1,)"
      R"("decorMark":1,"isOn":false}}],"specialUnlock":[327]}})",
      first);
  ASSERT_EQ(server_.received().size(), 1u);
  const std::string text = server_.received()[0].fields.at(0).second;
  EXPECT_EQ(text, expected);
  EXPECT_EQ(GetRooms().at(0).decoration, text) << "the server keeps the text as sent";

  // Read back and written again, the text is the same to the byte.
  const DecorRoomData back = engine::json::ReadPlain<DecorRoomData>(GetRooms().at(0).decoration);
  EXPECT_EQ(engine::json::Write(back), text);
  ASSERT_EQ(back.items.size(), 1u);
  EXPECT_EQ(back.items[0].id, 321);
  EXPECT_EQ(back.items[0].direction, 1);
  EXPECT_EQ(back.items[0].decorMark, Cabin::DecorMask::Floor);
  // The squared distance is compared, so 1e-10 allows the position to be off by less than 0.00001.
  EXPECT_LT((back.items[0].pos - bed.pos).SqrMagnitude(), 1e-10f);
  EXPECT_EQ(back.specialUnlock, std::vector<int>{327});
}

TEST_F(CabinCallsTest, RefusedPurchasesAndUnlocksReachTheDefaultHandlerThenTheCaller) {
  const auto rooms = TwoRoomCabin();
  ASSERT_GT(rooms.first, 0);
  struct Case {
    const char* name;
    // The table's lambdas take auto parameters, and storing them in this type fixes those to the
    // success and error callbacks.
    std::function<void(APICaller::Action, APICaller::OnError)> call;
    const char* message;
  };
  // The last case depends on the set-up, where both rooms are already owned. In the second, 322 is
  // a real item whose number is 1322, so 1323 has to be refused although the item exists.
  const std::vector<Case> cases = {
      {"an unknown item", [&](auto ok, auto error) { api_->BuyCabinShopItem(999, 1999, ok, error); },
       "Item not found."},
      {"a mismatching item number", [&](auto ok, auto error) { api_->BuyCabinShopItem(322, 1323, ok, error); },
       "The item_id does not match the item."},
      {"every room owned", [&](auto ok, auto error) { api_->UnlockRoomCabin(ok, error); },
       "You own every cabin room."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CallOutcome out = Await(c.call);
    EXPECT_FALSE(out.succeeded);
    EXPECT_TRUE(out.failed);
    EXPECT_EQ(out.message, c.message);
    EXPECT_TRUE(out.defaultHandlerFirst);
  }

  // Spend down to less than a chair costs, then one more chair is refused.
  SetShells(5 * 1200 + 1199);
  for (int i = 0; i < 5; ++i) {
    // Each purchase must succeed. If one failed, more than 1199 shells would be left and the last
    // purchase would no longer be refused.
    ASSERT_TRUE(Await([&](auto ok, auto error) { api_->BuyCabinShopItem(322, 1322, ok, error); }).succeeded) << i;
  }
  const CallOutcome shortOfShells = Await([&](auto ok, auto error) { api_->BuyCabinShopItem(322, 1322, ok, error); });
  EXPECT_TRUE(shortOfShells.failed);
  EXPECT_EQ(shortOfShells.message, "Not enough shells.");
  EXPECT_TRUE(shortOfShells.defaultHandlerFirst);
}

}  // namespace
