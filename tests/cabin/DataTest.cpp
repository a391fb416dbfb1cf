// The cabin's data without a scene: the item catalogue and its tabs, the
// shipped catalogue, and the storage and owned pools with the decoration
// model they keep in step.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "cabin/CabinApi.h"
#include "cabin/Catalogue.h"
#include "cabin/PlayerData.h"

namespace {

using Cabin::CabinItemInfoAsset;
using Cabin::DecorData;
using Cabin::ItemInfo;
using Cabin::PlayerDataAsset;
using Cabin::TabType;

// itemId is set 1000 above id, so a lookup that mixes up the two finds nothing. The floor flag
// tells a floor from a wallpaper among items with isLimit set; fields not named here keep their
// defaults.
ItemInfo Info(int id, int type, std::string name, bool isLimit = false, bool floor = false) {
  ItemInfo item;
  item.id = id;
  item.itemId = 1000 + id;
  item.type = type;
  item.name = std::move(name);
  item.isLimit = isLimit;
  item.isFoorOrWallpaper = floor;
  return item;
}

// Keeps order and duplicates, so comparing the result also checks the order of a list and any item
// listed twice.
std::vector<int> Ids(const std::vector<ItemInfo>& items) {
  std::vector<int> ids;
  for (const ItemInfo& i : items) ids.push_back(i.id);
  return ids;
}

std::vector<int> Ids(const std::vector<DecorData>& entries) {
  std::vector<int> ids;
  for (const DecorData& d : entries) ids.push_back(d.id);
  return ids;
}

// AutoMap() builds the tab lists from itemAll, so it has to run after itemAll is filled. Types 1
// to 4 are the themes basic, sci-fi, fruits and spooky; the rug's type 0 puts it in no theme list.
CabinItemInfoAsset SmallCatalogue() {
  CabinItemInfoAsset asset;
  asset.itemAll = {Info(1, 1, "Oak Bed"),
                   Info(2, 2, "Chair of Stars"),
                   Info(3, 3, "Melon Floor", true, true),
                   Info(4, 4, "Window Wall Decor"),
                   Info(5, 1, "Special Clock"),
                   Info(6, 2, "Embedded Lamp"),  // "bed" inside another word
                   Info(7, 0, "Rug")};
  asset.AutoMap();
  return asset;
}

TEST(Catalogue, TheTabListsComeFromThemesAndNames) {
  const CabinItemInfoAsset asset = SmallCatalogue();
  struct Case {
    TabType tab;
    std::vector<int> ids;
  };
  // An item can be in several tabs: the clock, id 5, is in BASIC by its type, in SPECIAL by its
  // name, and in DECOR because it is no bed, chair, floor or wall piece. ALL gives an empty list,
  // as does a tab number outside the enum's known values.
  const Case cases[] = {
      {TabType::ALL, {}},
      {TabType::BASIC, {1, 5}},
      {TabType::SCI_FI, {2, 6}},
      {TabType::FRUITS, {3}},
      {TabType::SPOOKY, {4}},
      {TabType::BED, {1, 6}},
      {TabType::CHAIR, {2}},
      {TabType::FLOORANDWALL, {3}},
      {TabType::WALLDECOR, {4, 4}},  // "wall decor" and "window": listed twice
      {TabType::DECOR, {5, 7}},
      {TabType::SPECIAL, {5}},
      {static_cast<TabType>(11), {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Ids(asset.getListInfo(c.tab)), c.ids) << static_cast<int>(c.tab);
  }
}

TEST(Catalogue, UnknownIdsGiveEmptyRecordsAndTheFirstPictureListWins) {
  const CabinItemInfoAsset asset = SmallCatalogue();
  // A miss gives a record with id 0 rather than an error, so callers have to test the id. It still
  // holds four positions, so indexing them by direction stays in range.
  const ItemInfo& none = asset.GetItemInfoById(99);
  EXPECT_EQ(none.id, 0);
  EXPECT_EQ(none.type, 0);
  EXPECT_EQ(none.costInShell, 0);
  EXPECT_EQ(none.positions.size(), 4u);

  // One id is put in several lists to show the order of the search. The lists are filled in the
  // reverse of that order, so the result can't come from which one was set first.
  Cabin::CabinItemsImageAsset images;
  images.itemSpookys = {{.id = 8, .icon = "spooky"}};
  images.itemScifis = {{.id = 8, .icon = "scifi"}};
  images.itemFruits = {{.id = 8, .icon = "fruits"}};
  EXPECT_EQ(images.getItemImageById(8).icon, "fruits") << "basics, fruits, sci-fi, spooky";
  // Basics are searched before fruits, so adding this entry changes the answer for the same id.
  images.itemBasics = {{.id = 8, .icon = "basic"}};
  EXPECT_EQ(images.getItemImageById(8).icon, "basic");
  EXPECT_EQ(images.getItemImageById(9).id, 0);
  EXPECT_TRUE(images.getItemImageById(9).spriteDirectionClose.empty());
}

TEST(Catalogue, TabContentsFromAPool) {
  const CabinItemInfoAsset asset = SmallCatalogue();
  // For SCI_FI, 99 drops out because the catalogue doesn't know it and 1 because it is a basic
  // item. That leaves 2 and 6 in the order of the pool, with the pool's quantities.
  const std::vector<DecorData> pool = {{2, 3}, {99, 1}, {1, 2}, {6, 1}};
  EXPECT_TRUE(asset.GetList(TabType::ALL, pool, nullptr).empty());
  const auto scifi = asset.GetList(TabType::SCI_FI, pool, nullptr);
  EXPECT_EQ(Ids(scifi), (std::vector<int>{2, 6})) << "in pool order";
  EXPECT_EQ(scifi[0].quantity, 3);

  // Every special item, owned or not, with its postcard state.
  const std::vector<int> revealed = {5};
  // The pool is empty, yet the clock is listed: this tab is built from the catalogue. Its quantity
  // is -1, which no owned count can be, and the list of revealed ids sets isTrigger.
  const auto special = asset.GetList(TabType::SPECIAL, {}, &revealed);
  ASSERT_EQ(special.size(), 1u);
  EXPECT_EQ(special[0], (DecorData{5, -1, true, true}));
  // A null list counts as nothing revealed; the item is still listed, so index 0 exists.
  EXPECT_FALSE(asset.GetList(TabType::SPECIAL, {}, nullptr)[0].isTrigger);
}

TEST(Catalogue, TheServersShopTextsConvert) {
  struct Case {
    const char* text;
    engine::Vector2 size;
  };
  // A size needs exactly two numbers around one lower-case x. A capital X, a third part, letters
  // or an empty text all give {0, 0} instead of an error.
  const Case cases[] = {{"2x3", {2, 3}}, {"1x1", {1, 1}}, {"2X3", {0, 0}}, {"2x3x4", {0, 0}}, {"axb", {0, 0}},
                        {"", {0, 0}}};
  for (const Case& c : cases) EXPECT_EQ(Cabin::ConvertStringToVector2(c.text), c.size) << c.text;

  Cabin::ApiCabinShopItemData server;
  server.id = 40;
  server.item_id = 1040;
  server.cat_id = 71;
  server.name = "Pod";
  server.price = 99;
  server.description = "d";
  server.gridsize = "2x2";
  const ItemInfo converted = Cabin::ConverItemInfo(server);
  EXPECT_EQ(converted.itemId, 1040);
  // The server's category number is taken as the type unchanged, even though 71 is none of the
  // four themes.
  EXPECT_EQ(converted.type, 71);
  EXPECT_EQ(converted.costInShell, 99);
  EXPECT_EQ(converted.gridSize, (engine::Vector2{0, 0})) << "the footprint is not taken over";

  // Converting a server list empties the catalogue (the list only fills itemApiAll).
  CabinItemInfoAsset asset = SmallCatalogue();
  Cabin::ApiCabinShopData data;
  data.items = {server};
  asset.ConverDataByAPi(data);
  EXPECT_TRUE(asset.itemAll.empty());
  EXPECT_EQ(Ids(asset.itemApiAll), std::vector<int>{40});
  // The tab lists are cleared along with itemAll: items 1 and 5 were in itemBasic before the call.
  EXPECT_TRUE(asset.itemBasic.empty());
}

// The catalogue the game ships, which the local server sells from too.
TEST(ShippedCatalogue, HoldsTheBasicsAPictureForEveryItemAndTheShopsTiles) {
  const Cabin::CabinContent& content = Cabin::CabinContent::Shipped();
  const auto& items = content.info.itemAll;
  // Stops the test here when the catalogue is nearly empty, since the loop below would pass
  // without checking anything.
  ASSERT_GE(items.size(), 8u);
  std::set<int> ids;
  for (const ItemInfo& item : items) {
    SCOPED_TRACE(item.name);
    EXPECT_TRUE(ids.insert(item.id).second) << "ids are unique";
    // A type outside 1 to 4 would leave the item out of the four theme tabs.
    EXPECT_GE(item.type, 1);
    EXPECT_LE(item.type, 4);
    EXPECT_EQ(item.positions.size(), 4u);
    const Cabin::ItemImage& image = content.images.getItemImageById(item.id);
    // A failed picture lookup gives a record with id 0, so comparing ids is what detects an item
    // without pictures.
    EXPECT_EQ(image.id, item.id) << "every item has its pictures";
    EXPECT_FALSE(image.icon.empty());
    // The two kinds exclude each other: a floor or wallpaper has no placing sprites, while
    // furniture needs at least one sprite and a width of one cell or more.
    if (item.isLimit) {
      EXPECT_TRUE(image.spriteDirectionClose.empty()) << "floors and wallpapers are not placed";
    } else {
      EXPECT_FALSE(image.spriteDirectionClose.empty());
      EXPECT_GE(item.gridSize.x, 1);
    }
    if (image.specialItem) EXPECT_FALSE(image.spriteSpecial.empty()) << "a special item has its postcard";
  }
  // An id that isn't in the catalogue would give a record of type 0, so the type check below also
  // proves that both basics exist.
  const ItemInfo& floor = content.info.GetItemInfoById(PlayerDataAsset::FLOOR_BASIC_ID);
  const ItemInfo& wall = content.info.GetItemInfoById(PlayerDataAsset::WALL_BASIC_ID);
  EXPECT_TRUE(floor.isLimit && floor.isFoorOrWallpaper && floor.type == 1);
  EXPECT_TRUE(wall.isLimit && !wall.isFoorOrWallpaper && wall.type == 1);
  EXPECT_FALSE(content.info.itemSpecial.empty());
  EXPECT_FALSE(content.info.itemWallDecor.empty());
  // The authored tiles are what the catalogue gives.
  const Cabin::UIShopData generated = Cabin::GenData(content.info);
  EXPECT_EQ(content.shop.basicData, generated.basicData);
  EXPECT_EQ(content.shop.fruitData, generated.fruitData);
  EXPECT_EQ(content.shop.scifiData, generated.scifiData);
  EXPECT_EQ(content.shop.spookyData, generated.spookyData);
}

// ---------------------------------------------------------------- the pools

class Pools : public ::testing::Test {
 protected:
  Pools() {
    // 317 and 313 are the basic floor and wallpaper throughout these tests. 331 and 332 are a
    // second pair for restyling, and 321 is the one piece of furniture.
    catalogue_.itemAll = {Info(317, 1, "Basic Floor", true, true), Info(313, 1, "Basic Wallpaper", true, false),
                          Info(331, 2, "Sci-Fi Floor", true, true), Info(332, 2, "Sci-Fi Wallpaper", true, false),
                          Info(321, 1, "Bed")};
    catalogue_.AutoMap();
    pools_.infoAsset = &catalogue_;
  }

  // Owned = storage + placed + shown as a floor or wallpaper, for every id;
  // `rooms` lists the rooms without an entry that show the basics.
  void ExpectInvariant(int roomsWithoutEntry) const {
    std::map<int, int> accounted;
    for (const DecorData& d : pools_._decordAll) accounted[d.id] += d.quantity;
    for (const Cabin::DecorItemData& i : pools_.decorRoomData.items) accounted[i.id] += 1;
    for (const Cabin::RoomItemData& r : pools_.decorRoomData.rooms) {
      // A zero in a room's entry means that side was not restyled and shows the basic, so it
      // counts as one unit of 317 or 313.
      accounted[r.floorId != 0 ? r.floorId : 317] += 1;
      accounted[r.wallId != 0 ? r.wallId : 313] += 1;
    }
    accounted[317] += roomsWithoutEntry;
    accounted[313] += roomsWithoutEntry;
    std::map<int, int> owned;
    for (const DecorData& d : pools_._decordMainAll) owned[d.id] += d.quantity;
    for (auto& [id, n] : accounted) {
      // Adding zero rooms above still creates the keys 317 and 313, so entries with no units are
      // skipped.
      if (n == 0) continue;
      EXPECT_EQ(owned[id], n) << "id " << id;
    }
    // The second pass goes the other way and finds units that are owned but neither stored, placed
    // nor shown.
    for (const auto& [id, n] : owned) EXPECT_EQ(accounted[id], n) << "id " << id;
    for (const DecorData& d : pools_._decordAll) EXPECT_GT(d.quantity, 0) << "no empty storage entry";
  }

  // Declared before pools_, which points to it, so it is destroyed after pools_.
  CabinItemInfoAsset catalogue_;
  PlayerDataAsset pools_;
};

TEST_F(Pools, TheFurnitureAnswerNeverListsTheBasicsAndEveryPlayerOwnsTwoOfEach) {
  pools_._decordMainAll.push_back({321, 9});  // the owned pool is emptied by the scene start, not here
  pools_._decordAll.push_back({321, 9});
  // The answer's own counts for the basics, 5 and 1, are dropped and two of each are appended
  // after the furniture. The stale nine beds in storage are replaced, not added to.
  Cabin::ApiMapping::LoadBoughtFurniture(pools_, {{.id = 317, .quantity = 5}, {.id = 321, .quantity = 1},
                                                  {.id = 313, .quantity = 1}});
  EXPECT_EQ(pools_._decordAll, (std::vector<DecorData>{{321, 1}, {317, 2}, {313, 2}}));
  EXPECT_EQ(pools_.OwnedCount(317), 2);
  EXPECT_EQ(pools_.OwnedCount(313), 2);
}

TEST_F(Pools, TheLastUnitTakesItsEntryAndAnOccupiedPlaceTakesNoSecondRecord) {
  pools_._decordAll = {{321, 2}};
  // Each of the two calls takes a unit, so storage goes from 2 to 1 to 0 and the entry is erased.
  // The second finds the same place taken and adds no record.
  pools_.RemovePoolAndNewDecor(321, 7, {1, 1, 0}, 0, Cabin::DecorMask::Floor, false, false);
  pools_.RemovePoolAndNewDecor(321, 7, {1, 1, 0}, 0, Cabin::DecorMask::Floor, false, false);
  EXPECT_EQ(pools_.decorRoomData.items.size(), 1u);
  EXPECT_TRUE(pools_._decordAll.empty());
  // A lookup of an erased id gives an entry with id 0, the same convention as in the catalogue.
  EXPECT_EQ(pools_.getDecorDataById(321).id, 0);
  pools_.RemovePoolById(321);  // nothing left: no change, no entry
  EXPECT_TRUE(pools_._decordAll.empty());
}

TEST_F(Pools, EveryMoveKeepsOwnedEqualToStoragePlacedAndShown) {
  // This leaves two beds, one 331 floor and two of each basic, in the owned pool and in storage
  // alike.
  Cabin::ApiMapping::LoadBoughtFurniture(pools_, {{.id = 321, .quantity = 2}, {.id = 331, .quantity = 1}});
  // Each call moves one basic floor and one basic wallpaper from storage to a room that has no
  // entry; the owned pool doesn't change.
  pools_.RemoveDecorFromPoolByRoomEmpty();  // room 1 shows the basics
  pools_.RemoveDecorFromPoolByRoomEmpty();  // so does the locked room 2
  ExpectInvariant(2);
  EXPECT_EQ(pools_.StorageCount(317), 0) << "one pair for each room";

  // Placing a bed, moving it (a tracked place that matches nothing changes
  // nothing), storing it: storage up by one, owned unchanged.
  pools_.RemovePoolAndNewDecor(321, 7, {1, 1, 0}, 0, Cabin::DecorMask::Floor, false, false);
  ExpectInvariant(2);
  // The record is found by the item's old place, the first argument; the new place and direction
  // then overwrite it.
  pools_.SaveDataRecord({1, 1, 0}, 321, 7, {3, 1, 0}, 1, Cabin::DecorMask::Floor, false, false);
  EXPECT_EQ(pools_.decorRoomData.items[0].pos, (engine::Vector3{3, 1, 0}));
  EXPECT_EQ(pools_.decorRoomData.items[0].direction, 1);
  pools_.SaveDataRecord({9, 9, 0}, 321, 7, {5, 5, 0}, 0, Cabin::DecorMask::Floor, false, false);
  EXPECT_EQ(pools_.decorRoomData.items[0].pos, (engine::Vector3{3, 1, 0}));
  ExpectInvariant(2);
  // Storing also finds the item by place, so it needs the place after the move, {3, 1, 0}, not the
  // one where the bed was first put.
  pools_.ReverDecor(321, {3, 1, 0});
  EXPECT_TRUE(pools_.decorRoomData.items.empty());
  EXPECT_EQ(pools_.StorageCount(321), 2);
  EXPECT_EQ(pools_.OwnedCount(321), 2);
  ExpectInvariant(2);

  // Restyling room 7: the first time its entry appears and a basic floor
  // returns to storage; again, the previous floor returns; the same floor
  // again changes no count.
  pools_.SaveEnv(7, 331);
  EXPECT_EQ(pools_.decorRoomData.rooms, (std::vector<Cabin::RoomItemData>{{7, 331, 0}}));
  EXPECT_EQ(pools_.StorageCount(317), 1);
  ExpectInvariant(1);
  // Going back to the basic floor stores its id, takes the spare 317 from storage and returns 331
  // to it.
  pools_.SaveEnv(7, 317);
  EXPECT_EQ(pools_.StorageCount(331), 1);
  EXPECT_EQ(pools_.StorageCount(317), 0);
  // A copy, so the comparison after the repeated call also covers the order of the entries.
  const auto before = pools_._decordAll;
  pools_.SaveEnv(7, 317);
  EXPECT_EQ(pools_._decordAll, before);
  ExpectInvariant(1);
}

}  // namespace
