/*
 * Turns furniture and style keys into their names, with one switch per enum and the decimal number
 * as the fallback. The style names are what the catalogue lookup compares with the server's style
 * names, so their spelling is part of the matching and not just display text.
 */
#include "server/Catalogues/FurnitureKeys.h"

namespace GameData {

std::string ToString(FurnitureRestaurantID id) {
  using F = FurnitureRestaurantID;
  // There is no default case, so compilers that check switches over enums can point out an
  // enumerator added to the list but not here.
  switch (id) {
    case F::Table1: return "Table1";
    case F::Table2: return "Table2";
    case F::Table3: return "Table3";
    case F::Table4: return "Table4";
    case F::Table5: return "Table5";
    case F::Table6: return "Table6";
    case F::Table7: return "Table7";
    case F::Table8: return "Table8";
    case F::Counter: return "Counter";
    case F::DrinkStation: return "DrinkStation";
    case F::Cashier: return "Cashier";
    case F::Wallpaper: return "Wallpaper";
    case F::Flooring: return "Flooring";
    case F::Windows: return "Windows";
    case F::WallDecor1: return "WallDecor1";
    case F::WallDecor2: return "WallDecor2";
    case F::Door: return "Door";
    case F::Rug: return "Rug";
    case F::Decor1: return "Decor1";
    case F::Decor2: return "Decor2";
    case F::Decor3: return "Decor3";
    case F::Decor4: return "Decor4";
    case F::Decor5: return "Decor5";
  }
  // Reached for a number cast to the enum without a matching enumerator: 250 gives "250".
  return std::to_string(static_cast<int>(id));
}

std::string ToString(FurnitureKitchenID id) {
  using F = FurnitureKitchenID;
  // Some names, such as Counter and Windows, also occur among the restaurant keys, so a name alone
  // does not tell which room a piece belongs to.
  switch (id) {
    case F::Stove1: return "Stove1";
    case F::Stove2: return "Stove2";
    case F::Stove3: return "Stove3";
    case F::Stove4: return "Stove4";
    case F::Stove5: return "Stove5";
    case F::Stove6: return "Stove6";
    case F::Stove7: return "Stove7";
    case F::Stove8: return "Stove8";
    case F::Oven: return "Oven";
    case F::Counter: return "Counter";
    case F::Wallpaper: return "Wallpaper";
    case F::Flooring: return "Flooring";
    case F::WallDecor1: return "WallDecor1";
    case F::WallDecor2: return "WallDecor2";
    case F::Windows: return "Windows";
    case F::Decor1: return "Decor1";
    case F::Decor2: return "Decor2";
    case F::Decor3: return "Decor3";
    case F::Decor4: return "Decor4";
    case F::Decor5: return "Decor5";
  }
  return std::to_string(static_cast<int>(id));
}

std::string ToString(RestaurantStyleName style) {
  using S = RestaurantStyleName;
  // A respelled name here would make StyleSprite find no style and return an empty sprite.
  switch (style) {
    case S::Wooden: return "Wooden";
    case S::American: return "American";
    case S::Cottage: return "Cottage";
    case S::Kawaii: return "Kawaii";
    case S::Jungle: return "Jungle";
    case S::Japanese: return "Japanese";
    case S::Christmas: return "Christmas";
    case S::Rustic: return "Rustic";
  }
  return std::to_string(static_cast<int>(style));
}

std::string ToString(KitchenStyleName style) {
  using S = KitchenStyleName;
  // The overload is chosen by enum type, which matters because the numbers overlap: 7 is Wooden
  // here but Christmas in the restaurant.
  switch (style) {
    case S::Wooden: return "Wooden";
    case S::American: return "American";
    case S::Kawaii: return "Kawaii";
    case S::Rustic: return "Rustic";
    case S::Jungle: return "Jungle";
    case S::Japanese: return "Japanese";
    case S::Christmas: return "Christmas";
    case S::Cottage: return "Cottage";
  }
  return std::to_string(static_cast<int>(style));
}

}  // namespace GameData
