#pragma once
// Keys of the furniture picture catalogues: the furniture (whose values are
// the server's furniture ids) and the styles (whose value names are the
// server's style names, "Wooden" and so on).
#include <string>

namespace GameData {

enum class FurnitureRestaurantID : int {
  Table1 = 178,
  Table2 = 179,
  Table3 = 180,
  Table4 = 181,
  Table5 = 182,
  Table6 = 183,
  Table7 = 184,
  Table8 = 185,
  Counter = 186,
  DrinkStation = 187,
  Cashier = 188,
  Wallpaper = 189,
  Flooring = 190,
  Windows = 191,
  WallDecor1 = 192,
  WallDecor2 = 193,
  Door = 194,
  Rug = 195,
  Decor1 = 196,
  Decor2 = 197,
  Decor3 = 198,
  Decor4 = 199,
  Decor5 = 200,
};

enum class FurnitureKitchenID : int {
  Stove1 = 201,
  Stove2 = 202,
  Stove3 = 203,
  Stove4 = 204,
  Stove5 = 205,
  Stove6 = 206,
  Stove7 = 207,
  Stove8 = 208,
  Oven = 209,
  Counter = 210,
  Wallpaper = 211,
  Flooring = 212,
  WallDecor1 = 213,
  WallDecor2 = 214,
  Windows = 220,
  Decor1 = 215,
  Decor2 = 216,
  Decor3 = 217,
  Decor4 = 218,
  Decor5 = 219,
};

enum class RestaurantStyleName : int {
  Wooden = 1,
  American = 2,
  Cottage = 3,
  Kawaii = 4,
  Jungle = 5,
  Japanese = 6,
  Christmas = 7,
  Rustic = 8,
};

enum class KitchenStyleName : int {
  Wooden = 7,
  American = 8,
  Kawaii = 9,
  Rustic = 10,
  Jungle = 11,
  Japanese = 12,
  Christmas = 13,
  Cottage = 14,
};

// Every value in declaration order.
inline constexpr FurnitureRestaurantID kAllFurnitureRestaurantIDs[] = {
    FurnitureRestaurantID::Table1,     FurnitureRestaurantID::Table2,       FurnitureRestaurantID::Table3,
    FurnitureRestaurantID::Table4,     FurnitureRestaurantID::Table5,       FurnitureRestaurantID::Table6,
    FurnitureRestaurantID::Table7,     FurnitureRestaurantID::Table8,       FurnitureRestaurantID::Counter,
    FurnitureRestaurantID::DrinkStation, FurnitureRestaurantID::Cashier,    FurnitureRestaurantID::Wallpaper,
    FurnitureRestaurantID::Flooring,   FurnitureRestaurantID::Windows,      FurnitureRestaurantID::WallDecor1,
    FurnitureRestaurantID::WallDecor2, FurnitureRestaurantID::Door,         FurnitureRestaurantID::Rug,
    FurnitureRestaurantID::Decor1,     FurnitureRestaurantID::Decor2,       FurnitureRestaurantID::Decor3,
    FurnitureRestaurantID::Decor4,     FurnitureRestaurantID::Decor5,
};
inline constexpr FurnitureKitchenID kAllFurnitureKitchenIDs[] = {
    FurnitureKitchenID::Stove1,     FurnitureKitchenID::Stove2,     FurnitureKitchenID::Stove3,
    FurnitureKitchenID::Stove4,     FurnitureKitchenID::Stove5,     FurnitureKitchenID::Stove6,
    FurnitureKitchenID::Stove7,     FurnitureKitchenID::Stove8,     FurnitureKitchenID::Oven,
    FurnitureKitchenID::Counter,    FurnitureKitchenID::Wallpaper,  FurnitureKitchenID::Flooring,
    FurnitureKitchenID::WallDecor1, FurnitureKitchenID::WallDecor2, FurnitureKitchenID::Windows,
    FurnitureKitchenID::Decor1,     FurnitureKitchenID::Decor2,     FurnitureKitchenID::Decor3,
    FurnitureKitchenID::Decor4,     FurnitureKitchenID::Decor5,
};
inline constexpr RestaurantStyleName kAllRestaurantStyleNames[] = {
    RestaurantStyleName::Wooden, RestaurantStyleName::American, RestaurantStyleName::Cottage,
    RestaurantStyleName::Kawaii, RestaurantStyleName::Jungle,   RestaurantStyleName::Japanese,
    RestaurantStyleName::Christmas, RestaurantStyleName::Rustic,
};
inline constexpr KitchenStyleName kAllKitchenStyleNames[] = {
    KitchenStyleName::Wooden, KitchenStyleName::American, KitchenStyleName::Kawaii,
    KitchenStyleName::Rustic, KitchenStyleName::Jungle,   KitchenStyleName::Japanese,
    KitchenStyleName::Christmas, KitchenStyleName::Cottage,
};

// The value's name; the number for an undeclared value.
std::string ToString(FurnitureRestaurantID id);
std::string ToString(FurnitureKitchenID id);
std::string ToString(RestaurantStyleName style);
std::string ToString(KitchenStyleName style);

}  // namespace GameData
