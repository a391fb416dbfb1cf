#pragma once
// The cabin's item catalogue: every piece of furniture the player can buy
// and place (CabinItemInfoAsset, records ItemInfo), its pictures
// (CabinItemsImageAsset, records ItemImage), the tabs the shop and the
// storage bar sort them by, and the shop's tiles. Both catalogues are
// authored data (content/cabin/cabin_items.json), read once and then only
// looked up; the local game server sells from the same file.
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/JsonRecord.h"
#include "engine/Math.h"
#include "server/Records/CabinRecords.h"

namespace Cabin {

struct DecorData;

// One catalogue item.
struct ItemInfo {
  int id = 0;      // catalogue id: the key of pools, saved decorations and the shop path
  int itemId = 0;  // the server's item number, sent with a purchase
  // Theme: 1 basic, 2 sci-fi, 3 fruits, 4 spooky, 0 none. A room's style
  // index is type - 1. Not the TabType numbering (there FRUITS is 2).
  int type = 0;
  std::string name;
  // The picture's offset per direction index (0-3).
  std::vector<engine::Vector2> positions = std::vector<engine::Vector2>(4);
  engine::Vector2 gridSize;  // footprint in cells, x by y
  int costInShell = 0;
  std::string description;
  bool isLimit = false;            // a floor or wallpaper: restyles a room, at most 2 owned
  bool isFoorOrWallpaper = false;  // for a limited item: true floor, false wallpaper

  static auto Fields() {
    using engine::json::Field;
    using T = ItemInfo;
    return std::tuple{Field("id", &T::id),
                      Field("itemId", &T::itemId),
                      Field("type", &T::type),
                      Field("name", &T::name),
                      Field("positions", &T::positions),
                      Field("gridSize", &T::gridSize),
                      Field("costInShell", &T::costInShell),
                      Field("description", &T::description),
                      Field("isLimit", &T::isLimit),
                      Field("isFoorOrWallpaper", &T::isFoorOrWallpaper)};
  }
};

// The tabs of the shop and the storage bar.
enum class TabType : int {
  ALL = 0,
  BASIC = 1,
  FRUITS = 2,
  SCI_FI = 3,
  SPOOKY = 4,
  BED = 5,
  CHAIR = 6,
  FLOORANDWALL = 7,
  WALLDECOR = 8,
  DECOR = 9,
  SPECIAL = 10,
};

// The pictures of one item.
struct ItemImage {
  int id = 0;
  std::string icon;  // shop tile, info panel, storage button
  std::vector<std::string> spriteDirectionOpen;   // per direction index, open look
  std::vector<std::string> spriteDirectionClose;  // per direction index, closed look
  bool specialItem = false;   // carries a star until tapped
  std::string spriteSpecial;  // the postcard
  std::string card;           // the storage bar's SPECIAL tab button
  bool useAnim = false;       // the looks are the frames of an animation

  static auto Fields() {
    using engine::json::Field;
    using T = ItemImage;
    return std::tuple{Field("id", &T::id),
                      Field("icon", &T::icon),
                      Field("spriteDirectionOpen", &T::spriteDirectionOpen),
                      Field("spriteDirectionClose", &T::spriteDirectionClose),
                      Field("specialItem", &T::specialItem),
                      Field("spriteSpecial", &T::spriteSpecial),
                      Field("card", &T::card),
                      Field("useAnim", &T::useAnim)};
  }
};

// The item catalogue.
class CabinItemInfoAsset {
 public:
  std::vector<ItemInfo> itemAll;
  std::vector<ItemInfo> itemApiAll;
  // Derived from itemAll by AutoMap.
  std::vector<ItemInfo> itemBasic, itemScifi, itemFruits, itemSpooky;
  std::vector<ItemInfo> itemBed, itemChair, itemFloorAndWall, itemWallDecor, itemDecor, itemSpecial;

  // The first item with the id; an empty record (id 0, theme 0) when none.
  const ItemInfo& GetItemInfoById(int id) const;
  // The tab's stored list; empty for ALL and values outside 1-10.
  const std::vector<ItemInfo>& getListInfo(TabType tab) const;
  // The tab's content from a pool. SPECIAL lists every special item of the
  // catalogue, owned or not, with quantity -1 and whether its postcard is
  // revealed (its id in `special`). Any other tab gives, in pool order, the
  // pool entries whose id is in the tab's list (copies: the storage bar
  // rebuilds its tabs after every change of the pool).
  std::vector<DecorData> GetList(TabType tab, const std::vector<DecorData>& decorDatas,
                                 const std::vector<int>* special) const;
  // Rebuilds the ten derived lists from itemAll.
  void AutoMap();
  // Replaces the catalogue with the server's shop list (nothing calls it;
  // itemAll ends up empty, as the server list only fills itemApiAll).
  void ConverDataByAPi(const ApiCabinShopData& data);
};

// The pictures, by theme.
class CabinItemsImageAsset {
 public:
  std::vector<ItemImage> itemBasics, itemFruits, itemScifis, itemSpookys;
  // The first record with the id in basics, fruits, sci-fi, spooky order;
  // an empty record when none.
  const ItemImage& getItemImageById(int id) const;
};

// One tile of the shop.
struct UIShopItemData {
  int id = 0;
  int itemId = 0;
  int price = 0;  // shown on the tile
  std::string itemName;

  static auto Fields() {
    using engine::json::Field;
    using T = UIShopItemData;
    return std::tuple{Field("id", &T::id), Field("itemId", &T::itemId), Field("price", &T::price),
                      Field("itemName", &T::itemName)};
  }
  friend bool operator==(const UIShopItemData&, const UIShopItemData&) = default;
};

// The shop's tiles by theme, authored with the catalogue.
struct UIShopData {
  std::vector<UIShopItemData> basicData, fruitData, scifiData, spookyData;

  static auto Fields() {
    using engine::json::Field;
    using T = UIShopData;
    return std::tuple{Field("basicData", &T::basicData), Field("fruitData", &T::fruitData),
                      Field("scifiData", &T::scifiData), Field("spookyData", &T::spookyData)};
  }
  // The tiles of a theme tab; null for any other tab.
  const std::vector<UIShopItemData>* ForTab(TabType tab) const;
};

// The tiles the catalogue gives: one per item of each theme list, in order.
UIShopData GenData(const CabinItemInfoAsset& info);

// The server's shop item as a catalogue item (footprint, offsets and flags at
// their defaults).
ItemInfo ConverItemInfo(const ApiCabinShopItemData& item);
// "2x3" -> (2, 3); (0, 0) with a warning for anything else.
engine::Vector2 ConvertStringToVector2(std::string_view text);

// The shipped catalogue, pictures and shop tiles (content/cabin/cabin_items.json).
struct CabinContent {
  CabinItemInfoAsset info;
  CabinItemsImageAsset images;
  UIShopData shop;

  // Reads the file's text; throws engine::json errors on a malformed file.
  static CabinContent FromText(std::string_view text);
  // Empty, with an error in the log, when the shipped file cannot be read.
  static const CabinContent& Shipped();
};

}  // namespace Cabin
