#pragma once
// The customers' identities, shared by the whole game. The values are the
// server's customer ids; the names are the customers' identity in logs and
// asset catalogues, so they keep their spelling.
#include <string>

#include "frame/Utilities/EnumTable.h"

#define KAVRA_CUSTOMER_IDS(X) \
  X(UNKNOWN, -1)              \
  X(Chuckles, 1)              \
  X(Ika, 2)                   \
  X(Flipper, 3)               \
  X(Octo, 4)                  \
  X(OldManShelby, 5)          \
  X(Bubblegum, 6)             \
  X(Gummy, 7)                 \
  X(Splash, 8)                \
  X(Gloria, 9)                \
  X(Loona, 10)                \
  X(Stingwell, 11)            \
  X(Pebbles, 12)              \
  X(Herman, 13)               \
  X(Orion, 14)                \
  X(Rocco, 15)                \
  X(Gulliver, 16)             \
  X(Alberta, 17)              \
  X(Hoppy, 18)                \
  X(Snowball, 19)             \
  X(Abby, 20)                 \
  X(Dillard, 21)              \
  X(Perry, 22)                \
  X(SkipperTheMusician, 23)   \
  X(CrankyInky, 24)           \
  X(GreedyCrowley, 25)        \
  X(TomDravsy, 26)            \
  X(BrutusTheBully, 27)       \
  X(OwlbertBrainwick, 28)     \
  X(xXDivaDaisyXx, 29)        \
  X(GullyThePostBird, 30)     \
  X(Monstro, 31)              \
  X(Freckles, 32)             \
  X(Mdm_Shelly, 33)           \
  X(Lil_Shelly, 34)           \
  X(Goliath, 35)              \
  X(Mr_Otter, 1001)

namespace Restaurant {

enum class CustomerID : int { KAVRA_CUSTOMER_IDS(KAVRA_ENUM_VALUE) };

}  // namespace Restaurant

KAVRA_ENUM_TABLE(Restaurant::CustomerID, KAVRA_CUSTOMER_IDS)

namespace Restaurant {

// Every declared value in declaration order (UNKNOWN first).
inline constexpr auto kAllCustomerIDs = Utilities::EnumValues<CustomerID>();

// The number is one of the declared values (UNKNOWN, -1, included).
constexpr bool IsDefinedCustomerID(int value) { return Utilities::IsDeclared<CustomerID>(value); }

// The value's name; the number for an undeclared value.
inline std::string ToString(CustomerID id) { return Utilities::EnumName(id); }

}  // namespace Restaurant
