#pragma once
// The customers' identities, shared by the whole game. The values are the
// server's customer ids; the names are the customers' identity in logs and
// asset catalogues, so they keep their spelling.
#include <string>

namespace Restaurant {

enum class CustomerID : int {
  UNKNOWN = -1,
  Chuckles = 1,
  Ika = 2,
  Flipper = 3,
  Octo = 4,
  OldManShelby = 5,
  Bubblegum = 6,
  Gummy = 7,
  Splash = 8,
  Gloria = 9,
  Loona = 10,
  Stingwell = 11,
  Pebbles = 12,
  Herman = 13,
  Orion = 14,
  Rocco = 15,
  Gulliver = 16,
  Alberta = 17,
  Hoppy = 18,
  Snowball = 19,
  Abby = 20,
  Dillard = 21,
  Perry = 22,
  SkipperTheMusician = 23,
  CrankyInky = 24,
  GreedyCrowley = 25,
  TomDravsy = 26,
  BrutusTheBully = 27,
  OwlbertBrainwick = 28,
  xXDivaDaisyXx = 29,
  GullyThePostBird = 30,
  Monstro = 31,
  Freckles = 32,
  Mdm_Shelly = 33,
  Lil_Shelly = 34,
  Goliath = 35,
  Mr_Otter = 1001,
};

// Every declared value in declaration order (UNKNOWN first).
inline constexpr CustomerID kAllCustomerIDs[] = {
    CustomerID::UNKNOWN,          CustomerID::Chuckles,         CustomerID::Ika,
    CustomerID::Flipper,          CustomerID::Octo,             CustomerID::OldManShelby,
    CustomerID::Bubblegum,        CustomerID::Gummy,            CustomerID::Splash,
    CustomerID::Gloria,           CustomerID::Loona,            CustomerID::Stingwell,
    CustomerID::Pebbles,          CustomerID::Herman,           CustomerID::Orion,
    CustomerID::Rocco,            CustomerID::Gulliver,         CustomerID::Alberta,
    CustomerID::Hoppy,            CustomerID::Snowball,         CustomerID::Abby,
    CustomerID::Dillard,          CustomerID::Perry,            CustomerID::SkipperTheMusician,
    CustomerID::CrankyInky,       CustomerID::GreedyCrowley,    CustomerID::TomDravsy,
    CustomerID::BrutusTheBully,   CustomerID::OwlbertBrainwick, CustomerID::xXDivaDaisyXx,
    CustomerID::GullyThePostBird, CustomerID::Monstro,          CustomerID::Freckles,
    CustomerID::Mdm_Shelly,       CustomerID::Lil_Shelly,       CustomerID::Goliath,
    CustomerID::Mr_Otter,
};

// The number is one of the declared values (UNKNOWN, -1, included).
constexpr bool IsDefinedCustomerID(int value) {
  for (CustomerID id : kAllCustomerIDs) {
    if (static_cast<int>(id) == value) return true;
  }
  return false;
}

// The value's name; the number for an undeclared value.
std::string ToString(CustomerID id);

}  // namespace Restaurant
