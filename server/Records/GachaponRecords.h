/*
 * Models what a draw gives and which accessories the player owns. A GachaponItem states the
 * prize's kind in type and its amount in quantity, and nests a GachaponItemDetail for the
 * description. AccessoryItemDetail stands apart from both, a smaller record with an active flag.
 */
#pragma once
// Gachapon draws and the staff accessories they give.
#include <string>
#include <tuple>

#include "engine/JsonRecord.h"

struct GachaponItemDetail {
  int id = 0;
  std::string name;
  std::string description;
  std::string image;
  std::string rarity;
  int unlock_price = 0;
  int upgrade_price = 0;
  int price = 0;
  int max_star = 0;
  int cat_id = 0;
  int is_default = 0;
  std::string tag_id;
  // Bound to the key "order", the one member of this record named differently from its key. It is
  // text, so a plain comparison puts "10" before "9".
  std::string orderl;

  static auto Fields() {
    using engine::json::Field;
    using T = GachaponItemDetail;
    return std::tuple{Field("id", &T::id),
                      Field("name", &T::name),
                      Field("description", &T::description),
                      Field("image", &T::image),
                      Field("rarity", &T::rarity),
                      Field("unlock_price", &T::unlock_price),
                      Field("upgrade_price", &T::upgrade_price),
                      Field("price", &T::price),
                      Field("max_star", &T::max_star),
                      Field("cat_id", &T::cat_id),
                      Field("is_default", &T::is_default),
                      Field("tag_id", &T::tag_id),
                      Field("orderl", "order", &T::orderl)};
  }
};

// One prize of a draw.
struct GachaponItem {
  // The kinds of prize, as the server writes them in type.
  struct Type {
    // Compare these with the std::string type, where == looks at the text; between two const char*
    // pointers it compares addresses.
    static constexpr const char* TYPE_SHELL = "shell";
    static constexpr const char* TYPE_PEARL = "pearl";
    static constexpr const char* TYPE_GACHAPON = "gachapon_token";
    // Match the whole string: a search for "ticket" would also find "skip_ad_ticket".
    static constexpr const char* TYPE_MINI_GAME_TICKET = "ticket";
    static constexpr const char* TYPE_SKIP_AD_TICKET = "skip_ad_ticket";
    static constexpr const char* TYPE_ACCESSORY = "accessory";
  };

  int item_id = 0;
  std::string type;
  int quantity = 0;
  // Held by value, so a default GachaponItem still has a detail, with id 0 and empty strings.
  GachaponItemDetail item;
  bool isDuplicated = false;

  static auto Fields() {
    using engine::json::Field;
    using T = GachaponItem;
    return std::tuple{Field("item_id", &T::item_id), Field("type", &T::type), Field("quantity", &T::quantity),
                      Field("item", &T::item), Field("isDuplicated", "is_duplicated", &T::isDuplicated)};
  }
};

// One staff accessory the player owns.
struct AccessoryItemDetail {
  int id = 0;
  std::string name;
  std::string description;
  bool is_active = false;

  static auto Fields() {
    using engine::json::Field;
    using T = AccessoryItemDetail;
    return std::tuple{Field("id", &T::id), Field("name", &T::name), Field("description", &T::description),
                      Field("is_active", &T::is_active)};
  }
};
