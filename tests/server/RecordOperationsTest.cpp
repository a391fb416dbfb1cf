/*
 * Checks the small decisions that server record types make from their own fields: status strings,
 * reward ids, claim dates, purchase limits and placed decorations. Most tests walk a local table,
 * fill the fields a method reads, and stream the input into the failure message so the bad row can
 * be found. Some methods change the record they are called on, so in the purchase limit and decor
 * room tests the order of calls is part of the check. The task and decor tests also pass through
 * JSON: DESERIALIZE reads a server answer, while Write and ReadPlain handle the plain text with
 * declared names.
 */
#include <gtest/gtest.h>

#include <string>
#include <unordered_set>
#include <vector>

#include "engine/JsonRecord.h"
#include "frame/Utilities/YJsonUtil.h"
#include "server/Records/CabinRecords.h"
#include "server/Records/DailySignRecords.h"
#include "server/Records/FurnitureRecords.h"
#include "server/Records/IslandId.h"
#include "server/Records/IslandRecords.h"
#include "server/Records/MiniGameRecords.h"
#include "server/Records/PremiumShopRecords.h"
#include "server/Records/StaffRecords.h"
#include "server/Records/TaskRecords.h"

namespace {

using GameData::PremiumShopItem;
using Limit = GameData::PremiumShopItem::SHOP_LIMIT_ITEM_TYPE;

// The status match is exact and case-sensitive, so "Unlocked" counts as not purchased.
// "can_upgrade" implies purchased as well.
TEST(FurnitureItem, PurchaseStateFollowsStatus) {
  const struct {
    const char* status;
    bool purchased;
    bool canUpgrade;
  } cases[] = {
      {"unlocked", true, false}, {"can_upgrade", true, true}, {"locked", false, false},
      {"", false, false},        {"Unlocked", false, false},
  };
  for (const auto& c : cases) {
    GameData::Furniture::FurnitureItem item;
    item.status = c.status;
    EXPECT_EQ(item.ItemPurchased(), c.purchased) << c.status;
    EXPECT_EQ(item.ItemCanUpgrade(), c.canUpgrade) << c.status;
  }
}

// With no active style, or no styles at all, the name falls back to "Wooden". With several active,
// the later one wins: Kawaii and Rustic give Rustic, and the inactive Cottage after them does not
// reset it.
TEST(FurnitureItem, ActiveStyleNameIsTheLastActiveStyle) {
  auto style = [](const char* name, bool active) {
    StyleData s;
    s.styleName = name;
    s.isActive = active;
    return s;
  };
  GameData::Furniture::FurnitureItem item;
  EXPECT_EQ(item.ActiveStyleName(), "Wooden");
  item.styles = {style("Kawaii", false), style("Jungle", false)};
  EXPECT_EQ(item.ActiveStyleName(), "Wooden");
  item.styles = {style("Kawaii", true), style("Jungle", false), style("Rustic", true), style("Cottage", false)};
  EXPECT_EQ(item.ActiveStyleName(), "Rustic");
}

// Equality and hash must rest on the same field, or equal staff could land in different buckets of
// an unordered container.
TEST(StaffData, EqualityAndHashFollowTheIdAlone) {
  Staff::StaffData a(3, "Gus", "server", {});
  Staff::StaffData b(3, "Other", "chef", {Staff::DetailAttribute(1, "x", "2")});
  Staff::StaffData c(4, "Gus", "server", {});
  EXPECT_TRUE(a.Equals(b));
  EXPECT_TRUE(a == b);
  EXPECT_FALSE(a == c);
  EXPECT_EQ(a.GetHashCode(), 3);
  // Ids 3, 3 and 4 leave two entries; b is dropped although its name, role and attributes differ
  // from a's.
  std::unordered_set<Staff::StaffData> set{a, b, c};
  EXPECT_EQ(set.size(), 2u);
}

// Ids without a declared value, on either side of the range, become Unknown instead of being cast
// to an undeclared enumerator.
TEST(StaffData, ConvertToEnumKeepsDeclaredStaffIds) {
  using GameController::StaffController::StaffID;
  const struct {
    int id;
    StaffID expected;
  } cases[] = {{0, StaffID::Unknown}, {1, StaffID::Chef},     {6, StaffID::Influencer},
               {8, StaffID::Fisher},  {9, StaffID::Unknown},  {-1, StaffID::Unknown}};
  for (const auto& c : cases) EXPECT_EQ(Staff::StaffData::ConvertToEnum(c.id), c.expected) << c.id;
}

// The prefixes carry their trailing space, and unknown ids give an empty prefix. The int and enum
// overloads have to agree.
TEST(MiniGameIds, ConvertAndPrefix) {
  using API::MiniGame::Id;
  const struct {
    int id;
    Id converted;
    const char* prefix;
  } cases[] = {{1, Id::PREP_RUMBLE, "Shift "}, {2, Id::FISH_RACE, "Race "}, {3, Id::CHIRASHI, "Round "},
               {0, Id::UNKNOWN, ""},           {4, Id::UNKNOWN, ""},        {5, Id::UNKNOWN, ""},
               {-1, Id::UNKNOWN, ""}};
  for (const auto& c : cases) {
    EXPECT_EQ(API::MiniGame::ConvertToEnum(c.id), c.converted) << c.id;
    EXPECT_EQ(API::MiniGame::GetPrefixLevelName(c.id), c.prefix) << c.id;
  }
  EXPECT_EQ(API::MiniGame::GetPrefixLevelName(Id::FISH_RACE), "Race ");
  EXPECT_EQ(API::MiniGame::GetPrefixLevelName(Id::UNKNOWN), "");
}

// A non-empty claimedAt alone means claimed. The notice needs canClaim and no claim date, so the
// second row, still claimable but dated, stays quiet.
TEST(RewardByStarData, ClaimAndNoticeState) {
  const struct {
    bool canClaim;
    const char* claimedAt;
    bool wasClaimed;
    bool showNoti;
  } cases[] = {{true, "", false, true},
               {true, "2024-01-01", true, false},
               {false, "", false, false},
               {false, "2024-01-01", true, false}};
  for (const auto& c : cases) {
    RewardByStarData r;
    r.canClaim = c.canClaim;
    r.claimedAt = c.claimedAt;
    EXPECT_EQ(r.WasClaimed(), c.wasClaimed) << c.canClaim << c.claimedAt;
    EXPECT_EQ(r.ShouldShowNoti(), c.showNoti) << c.canClaim << c.claimedAt;
  }
}

// Ingredient is the fallback: an id that is neither 221 nor 222 counts as one, even 0. Exactly one
// of the three answers holds in each row.
TEST(DailySignReward, ShellPearlOrIngredient) {
  const struct {
    int id;
    bool shell, pearl, ingredient;
  } cases[] = {{221, true, false, false}, {222, false, true, false}, {223, false, false, true},
               {61, false, false, true},  {0, false, false, true}};
  for (const auto& c : cases) {
    DailySign::Reward r;
    r.id = c.id;
    EXPECT_EQ(r.IsShell(), c.shell) << c.id;
    EXPECT_EQ(r.IsPear(), c.pearl) << c.id;
    EXPECT_EQ(r.IsIngredient(), c.ingredient) << c.id;
  }
  // An unset inEvent is distinct from 0, so test for a value before reading it.
  EXPECT_FALSE(DailySign::Reward{}.inEvent.has_value());
}

TEST(IslandData, StoreIslandsHaveTypeStore) {
  IslandData island;
  island.type = "store";
  EXPECT_TRUE(island.IsStore());
  island.type = "harvest";
  EXPECT_FALSE(island.IsStore());
  island.type = "Store";
  EXPECT_FALSE(island.IsStore());
}

TEST(IslandId, NamesAreTheSceneNames) {
  EXPECT_EQ(Map::ToString(Map::IslandId::KavraFujiSan), "KavraFujiSan");
  EXPECT_EQ(Map::ToString(Map::IslandId::ZeusCreek), "ZeusCreek");
  EXPECT_EQ(Map::ToString(Map::IslandId::WinterWonderland), "WinterWonderland");
  // The enum value is 6 while the list position below is 11, so an index into kAllIslandIds must
  // not be cast to an id.
  EXPECT_EQ(static_cast<int>(Map::IslandId::WinterWonderland), 6);
  // A value without a name, such as 5, is written as its number.
  EXPECT_EQ(Map::ToString(static_cast<Map::IslandId>(5)), "5");
  EXPECT_EQ(std::size(Map::kAllIslandIds), 12u);
  EXPECT_EQ(Map::kAllIslandIds[11], Map::IslandId::WinterWonderland);
}

// The reward member is JSON inside a JSON string, so it is parsed a second time, by MapDataView. A
// null or empty date means not received or not completed.
TEST(TaskData, MapDataViewMakesOneRowPerTask) {
  const auto tasks = Utilities::YJsonUtil::DESERIALIZE<GameData::TaskData>(R"({"tasks":[
    {"id":5,"description":"Serve 10","progress":3,"target":10,
     "reward":"{\"item_id\":221,\"quantity\":50,\"info\":{\"name\":\"Shell\"}}",
     "reward_received_at":null,"completed_at":"2024-01-01"},
    {"id":6,"description":"Harvest","progress":1,"target":1,
     "reward":"{\"item_id\":61,\"quantity\":2,\"item\":{\"name\":\"Wire name\"}}",
     "reward_received_at":"2024-01-02","completed_at":"2024-01-01"},
    {"id":7,"reward":"","completed_at":""},
    {"id":8,"reward":"not json"}]})");
  // Rows keep the order of the tasks, and a task with an unreadable reward still gets its row.
  const std::vector<MissionItemViewData> rows = tasks.MapDataView();
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].taskId, 5);
  EXPECT_EQ(rows[0].taskDescription, "Serve 10");
  EXPECT_EQ(rows[0].currentProcess, 3);
  EXPECT_EQ(rows[0].maxProcess, 10);
  EXPECT_EQ(rows[0].reward.item_id, 221);
  EXPECT_EQ(rows[0].reward.quantity, 50);
  EXPECT_EQ(rows[0].reward.info.name, "Shell");
  EXPECT_TRUE(rows[0].isCompleted);
  EXPECT_FALSE(rows[0].isRewardReceived);
  // The reward text uses the declared names: the server's "item" is not the info.
  EXPECT_EQ(rows[1].reward.item_id, 61);
  EXPECT_EQ(rows[1].reward.info.name, "");
  EXPECT_TRUE(rows[1].isRewardReceived);
  // An empty or broken reward text gives an empty reward.
  for (int i : {2, 3}) {
    EXPECT_EQ(rows[i].reward.item_id, 0) << i;
    EXPECT_EQ(rows[i].reward.info.name, "") << i;
    EXPECT_FALSE(rows[i].isCompleted) << i;
  }
}

TEST(PremiumShopItem, LimitTypeAndVisibility) {
  const struct {
    const char* type;
    Limit expected;
  } types[] = {{"once", Limit::Once},       {"daily", Limit::Daily}, {"weekly", Limit::Weekly},
               {"monthly", Limit::Monthly}, {"", Limit::None},       {"Daily", Limit::None}};
  for (const auto& c : types) {
    PremiumShopItem item;
    item.purchase_limit_type = c.type;
    EXPECT_EQ(item.GetLimitItemType(), c.expected) << c.type;
  }
  // purchase_limit_reach matters only while canBuy is false; a buyable item is neither hidden nor
  // cooling down, whatever the text says.
  const struct {
    bool canBuy;
    const char* reach;
    bool hidden, cooldown;
  } visibility[] = {{false, "hidden", true, false},
                    {false, "cooldown", false, true},
                    {true, "hidden", false, false},
                    {true, "cooldown", false, false},
                    {false, "", false, false}};
  for (const auto& c : visibility) {
    PremiumShopItem item;
    item.canBuy = c.canBuy;
    item.purchase_limit_reach = c.reach;
    EXPECT_EQ(item.NotShowItem(), c.hidden) << c.canBuy << c.reach;
    EXPECT_EQ(item.IsCooldown(), c.cooldown) << c.canBuy << c.reach;
  }
}

// The query has a side effect: while purchase_left is positive, each call takes one away and
// answers false. Starting at 2, two calls reach 0 and the third gives the real answer: hidden for
// "once" and "", still shown for the periodic types. Asking twice for one display therefore counts
// twice.
TEST(PremiumShopItem, PurchaseLimitCountsDown) {
  const struct {
    const char* type;
    bool hiddenWhenUsedUp;
  } cases[] = {{"once", true}, {"", true}, {"daily", false}, {"weekly", false}, {"monthly", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    PremiumShopItem item;
    item.purchase_limit_type = c.type;
    item.purchase_left = 2;
    EXPECT_FALSE(item.IsNotShowByPurchaseLimit());
    EXPECT_FALSE(item.IsNotShowByPurchaseLimit());
    EXPECT_EQ(item.purchase_left, 0);
    EXPECT_EQ(item.IsNotShowByPurchaseLimit(), c.hiddenWhenUsedUp);
    EXPECT_EQ(item.purchase_left, 0);
  }
  // A count of -1 means no limit: it is not counted down and does not hide the item.
  PremiumShopItem unlimited;
  unlimited.purchase_limit_type = "once";
  unlimited.purchase_left = -1;
  EXPECT_FALSE(unlimited.IsNotShowByPurchaseLimit());
  EXPECT_EQ(unlimited.purchase_left, -1);
}

TEST(TransactionData, ResetClearsAllThree) {
  IAP::TransactionData t(7, 55, "tx-1");
  EXPECT_EQ(t.premiumShopPackageID, 7);
  EXPECT_EQ(t.transactionIDUseForCancel, 55);
  EXPECT_EQ(t.transactionIDUseForBuyItem, "tx-1");
  t.Reset();
  EXPECT_EQ(t.premiumShopPackageID, 0);
  EXPECT_EQ(t.transactionIDUseForCancel, 0);
  EXPECT_EQ(t.transactionIDUseForBuyItem, "");
}

// Room 5 matches the roomId used in the room entries below; direction, decorMark and the flags
// keep their defaults.
Cabin::DecorItemData Item(int id, engine::Vector3 pos) {
  Cabin::DecorItemData item;
  item.id = id;
  item.roomId = 5;
  item.pos = pos;
  return item;
}

// Position decides what is a duplicate, not id, and the first item stays. A y of -2.001 is a new
// place, but -2.000002 equals -2 within the tolerance, so two of the four items remain.
TEST(DecorRoomData, OneItemPerPositionAndEachSpecialOnce) {
  Cabin::DecorRoomData room;
  room.Add(Item(320, {1.5f, -2, 0}));
  room.Add(Item(321, {1.5f, -2, 0}));         // same place, other item: ignored
  room.Add(Item(320, {1.5f, -2.001f, 0}));    // a different place
  room.Add(Item(322, {1.5f, -2.000002f, 0}));   // within the equality tolerance
  ASSERT_EQ(room.items.size(), 2u);
  EXPECT_EQ(room.items[0].id, 320);
  EXPECT_FLOAT_EQ(room.items[1].pos.y, -2.001f);

  room.AddSpecial(400);
  room.AddSpecial(401);
  room.AddSpecial(400);
  // The repeated 400 is dropped and the order of first unlock is kept.
  EXPECT_EQ(room.specialUnlock, (std::vector<int>{400, 401}));

  // The values are roomId, floorId and wallId in that order. Clear empties the items but leaves
  // rooms and special unlocks alone.
  room.rooms.push_back({5, 317, 0});
  room.Clear();
  EXPECT_TRUE(room.items.empty());
  EXPECT_EQ(room.rooms.size(), 1u);
  EXPECT_EQ(room.specialUnlock.size(), 2u);
}

// The text is compared exactly, so member order, number format (-2.0) and enums as numbers (Wall
// is 2) are all part of the stored form.
TEST(DecorRoomData, TheDecorationTextIsThePlainForm) {
  Cabin::DecorRoomData room;
  room.rooms.push_back({5, 0, 313});
  Cabin::DecorItemData item = Item(320, {1.5f, -2, 0});
  item.direction = 1;
  item.decorMark = Cabin::DecorMask::Wall;
  room.Add(item);
  const std::string text = engine::json::Write(room);
  EXPECT_EQ(text,
            R"({"rooms":[{"roomId":5,"floorId":0,"wallId":313}],)"
            R"("items":[{"id":320,"roomId":5,"isLimit":false,"pos":{"x":1.5,"y":-2.0,"z":0.0},)"
            R"("direction":1,"decorMark":2,"isOn":false}],"specialUnlock":[]})");
  // Writing the re-read room must give the same text, so nothing is lost between saving and
  // loading.
  const Cabin::DecorRoomData back = engine::json::ReadPlain<Cabin::DecorRoomData>(text);
  EXPECT_EQ(engine::json::Write(back), text);
  EXPECT_EQ(back.items[0].decorMark, Cabin::DecorMask::Wall);

  // Texts from earlier clients may carry members we no longer write, or lack some.
  const auto older = engine::json::ReadPlain<Cabin::DecorRoomData>(
      R"({"items":[{"id":7,"pos":{"x":1,"y":2},"legacy":true}],"version":1})");
  ASSERT_EQ(older.items.size(), 1u);
  // The absent z reads as 0.
  EXPECT_EQ(older.items[0].pos, (engine::Vector3{1, 2, 0}));
  EXPECT_TRUE(older.rooms.empty());
}

}  // namespace
