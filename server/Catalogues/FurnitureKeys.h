/*
 * Declares the furniture and style keys from X-macro lists, so that each name and number is
 * written once. Every list is expanded twice, first into an enum class and then into a name table,
 * and the value arrays and name lookups at the end are built through the Utilities templates. A
 * new key therefore belongs in its list, and the rest of this header follows.
 */
#pragma once
// Keys of the furniture picture catalogues: the furniture (whose values are
// the server's furniture ids) and the styles (whose value names are the
// server's style names, "Wooden" and so on).
#include <string>

#include "frame/Utilities/EnumTable.h"

// The numbers are server ids and must not be renumbered for tidiness. They run from 178 to 200
// without a gap and do not overlap the kitchen's 201 to 220, so an id alone tells the room.
#define KAVRA_FURNITURE_RESTAURANT_IDS(X) \
  X(Table1, 178)                          \
  X(Table2, 179)                          \
  X(Table3, 180)                          \
  X(Table4, 181)                          \
  X(Table5, 182)                          \
  X(Table6, 183)                          \
  X(Table7, 184)                          \
  X(Table8, 185)                          \
  X(Counter, 186)                         \
  X(DrinkStation, 187)                    \
  X(Cashier, 188)                         \
  X(Wallpaper, 189)                       \
  X(Flooring, 190)                        \
  X(Windows, 191)                         \
  X(WallDecor1, 192)                      \
  X(WallDecor2, 193)                      \
  X(Door, 194)                            \
  X(Rug, 195)                             \
  X(Decor1, 196)                          \
  X(Decor2, 197)                          \
  X(Decor3, 198)                          \
  X(Decor4, 199)                          \
  X(Decor5, 200)

// Windows has 220 yet stands before Decor1 with 215, so the list is not in numeric order; code
// that needs ascending ids has to sort them.
#define KAVRA_FURNITURE_KITCHEN_IDS(X) \
  X(Stove1, 201)                       \
  X(Stove2, 202)                       \
  X(Stove3, 203)                       \
  X(Stove4, 204)                       \
  X(Stove5, 205)                       \
  X(Stove6, 206)                       \
  X(Stove7, 207)                       \
  X(Stove8, 208)                       \
  X(Oven, 209)                         \
  X(Counter, 210)                      \
  X(Wallpaper, 211)                    \
  X(Flooring, 212)                     \
  X(WallDecor1, 213)                   \
  X(WallDecor2, 214)                   \
  X(Windows, 220)                      \
  X(Decor1, 215)                       \
  X(Decor2, 216)                       \
  X(Decor3, 217)                       \
  X(Decor4, 218)                       \
  X(Decor5, 219)

// X receives a name and a number, and the macro passed in decides what each pair becomes.
#define KAVRA_RESTAURANT_STYLE_NAMES(X) \
  X(Wooden, 1)                          \
  X(American, 2)                        \
  X(Cottage, 3)                         \
  X(Kawaii, 4)                          \
  X(Jungle, 5)                          \
  X(Japanese, 6)                        \
  X(Christmas, 7)                       \
  X(Rustic, 8)

// The same eight names as in the restaurant, but with other numbers and in another order: Rustic
// is 10 here and 8 there. Convert between rooms by name, never by casting the number.
#define KAVRA_KITCHEN_STYLE_NAMES(X) \
  X(Wooden, 7)                       \
  X(American, 8)                     \
  X(Kawaii, 9)                       \
  X(Rustic, 10)                      \
  X(Jungle, 11)                      \
  X(Japanese, 12)                    \
  X(Christmas, 13)                   \
  X(Cottage, 14)

namespace GameData {

// Separate enum classes let names such as Counter exist in both rooms and stop one room's key from
// being passed as the other's.
enum class FurnitureRestaurantID : int { KAVRA_FURNITURE_RESTAURANT_IDS(KAVRA_ENUM_VALUE) };
enum class FurnitureKitchenID : int { KAVRA_FURNITURE_KITCHEN_IDS(KAVRA_ENUM_VALUE) };
enum class RestaurantStyleName : int { KAVRA_RESTAURANT_STYLE_NAMES(KAVRA_ENUM_VALUE) };
enum class KitchenStyleName : int { KAVRA_KITCHEN_STYLE_NAMES(KAVRA_ENUM_VALUE) };

}  // namespace GameData

// Stands outside the namespace, hence the qualified type names, and after the enums because it
// refers to them.
KAVRA_ENUM_TABLE(GameData::FurnitureRestaurantID, KAVRA_FURNITURE_RESTAURANT_IDS)
KAVRA_ENUM_TABLE(GameData::FurnitureKitchenID, KAVRA_FURNITURE_KITCHEN_IDS)
KAVRA_ENUM_TABLE(GameData::RestaurantStyleName, KAVRA_RESTAURANT_STYLE_NAMES)
KAVRA_ENUM_TABLE(GameData::KitchenStyleName, KAVRA_KITCHEN_STYLE_NAMES)

namespace GameData {

// Every value in declaration order.
inline constexpr auto kAllFurnitureRestaurantIDs = Utilities::EnumValues<FurnitureRestaurantID>();
// Follows the list and not the numbers, so Windows (220) comes between WallDecor2 (214) and Decor1
// (215).
inline constexpr auto kAllFurnitureKitchenIDs = Utilities::EnumValues<FurnitureKitchenID>();
inline constexpr auto kAllRestaurantStyleNames = Utilities::EnumValues<RestaurantStyleName>();
// Positions do not line up with kAllRestaurantStyleNames: index 2 is Kawaii here and Cottage
// there, so one index must not be used for both arrays.
inline constexpr auto kAllKitchenStyleNames = Utilities::EnumValues<KitchenStyleName>();

// The value's name; the number for an undeclared value.
inline std::string ToString(FurnitureRestaurantID id) { return Utilities::EnumName(id); }
inline std::string ToString(FurnitureKitchenID id) { return Utilities::EnumName(id); }
inline std::string ToString(RestaurantStyleName style) { return Utilities::EnumName(style); }
inline std::string ToString(KitchenStyleName style) { return Utilities::EnumName(style); }

}  // namespace GameData
