#pragma once
// The cabin's server records and its decoration model. Every JSON name is
// the field name. A room's decoration travels as the plain JSON text of one
// DecorRoomData (engine::json::Write / ReadPlain).
#include <string>
#include <tuple>
#include <vector>

#include "engine/JsonRecord.h"
#include "engine/Math.h"

namespace Cabin {

// The grid kind of a piece of furniture; tested bitwise.
enum class DecorMask : int { Floor = 1, Wall = 2 };

// One room the player owns (GET cabin/room answers a list, room index = list position).
struct ApiCabinRoomData {
  int user_id = 0;
  int item_id = 0;
  std::string decoration;  // the room's DecorRoomData text; empty for a room never saved
  std::string updated_at;
  std::string created_at;
  int id = 0;  // the server's room id

  static auto Fields() {
    using engine::json::Field;
    using T = ApiCabinRoomData;
    return std::tuple{Field("user_id", &T::user_id),       Field("item_id", &T::item_id),
                      Field("decoration", &T::decoration), Field("updated_at", &T::updated_at),
                      Field("created_at", &T::created_at), Field("id", &T::id)};
  }
};

// One furniture line the player bought.
struct ApiCabinBoughtFurnitureData {
  int id = 0;  // catalogue id
  std::string name;
  int item_id = 0;
  std::string style_name;
  int quantity = 0;
  std::string description;

  static auto Fields() {
    using engine::json::Field;
    using T = ApiCabinBoughtFurnitureData;
    return std::tuple{Field("id", &T::id),           Field("name", &T::name),
                      Field("item_id", &T::item_id), Field("style_name", &T::style_name),
                      Field("quantity", &T::quantity), Field("description", &T::description)};
  }
};

struct ApiCabinShopCategoryData {
  int id = 0;
  std::string name;

  static auto Fields() {
    using engine::json::Field;
    return std::tuple{Field("id", &ApiCabinShopCategoryData::id), Field("name", &ApiCabinShopCategoryData::name)};
  }
};

// One item for sale in the cabin shop.
struct ApiCabinShopItemData {
  int id = 0;  // catalogue id
  std::string name;
  int cat_id = 0;
  int item_id = 0;  // the server's item number
  std::string style_name;
  int price = 0;  // shells
  std::string description;
  std::string gridsize;  // footprint, "<width>x<height>"

  static auto Fields() {
    using engine::json::Field;
    using T = ApiCabinShopItemData;
    return std::tuple{Field("id", &T::id),
                      Field("name", &T::name),
                      Field("cat_id", &T::cat_id),
                      Field("item_id", &T::item_id),
                      Field("style_name", &T::style_name),
                      Field("price", &T::price),
                      Field("description", &T::description),
                      Field("gridsize", &T::gridsize)};
  }
};

// The answer of GET cabin/shop.
struct ApiCabinShopData {
  std::vector<ApiCabinShopCategoryData> categories;
  std::vector<ApiCabinShopItemData> items;

  static auto Fields() {
    using engine::json::Field;
    return std::tuple{Field("categories", &ApiCabinShopData::categories), Field("items", &ApiCabinShopData::items)};
  }
};

// Floor and wallpaper of one room; 0 means the basic one.
struct RoomItemData {
  int roomId = 0;
  int floorId = 0;
  int wallId = 0;

  static auto Fields() {
    using engine::json::Field;
    return std::tuple{Field("roomId", &RoomItemData::roomId), Field("floorId", &RoomItemData::floorId),
                      Field("wallId", &RoomItemData::wallId)};
  }
  friend bool operator==(const RoomItemData&, const RoomItemData&) = default;
};

// One placed piece of furniture.
struct DecorItemData {
  int id = 0;  // catalogue id
  int roomId = 0;
  bool isLimit = false;
  engine::Vector3 pos;  // origin cell of the footprint, world position
  int direction = 0;    // index into the item's directions
  DecorMask decorMark{};
  bool isOn = false;

  static auto Fields() {
    using engine::json::Field;
    using T = DecorItemData;
    return std::tuple{Field("id", &T::id),         Field("roomId", &T::roomId),
                      Field("isLimit", &T::isLimit), Field("pos", &T::pos),
                      Field("direction", &T::direction), Field("decorMark", &T::decorMark),
                      Field("isOn", &T::isOn)};
  }
};

// The cabin's decoration: floors and wallpapers, placed furniture, and the
// special items whose star the player has tapped.
struct DecorRoomData {
  std::vector<RoomItemData> rooms;
  std::vector<DecorItemData> items;
  std::vector<int> specialUnlock;

  // Appends the item unless one already stands at the same position
  // (squared distance below 1e-10); ids are not compared.
  void Add(const DecorItemData& item);
  // Appends the id unless it is already there.
  void AddSpecial(int id);
  // Empties items only.
  void Clear() { items.clear(); }

  static auto Fields() {
    using engine::json::Field;
    return std::tuple{Field("rooms", &DecorRoomData::rooms), Field("items", &DecorRoomData::items),
                      Field("specialUnlock", &DecorRoomData::specialUnlock)};
  }
};

}  // namespace Cabin
