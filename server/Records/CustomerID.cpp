/*
 * Maps a customer id to text with a switch over the declared values and a numeric fallback after
 * it. Both paths return a string, so a caller gets usable text even for an id that has no
 * enumerator.
 */
#include "server/Records/CustomerID.h"

namespace Restaurant {

std::string ToString(CustomerID id) {
  // There is no default case, so a compiler that checks enum switches can point out a customer
  // added to KAVRA_CUSTOMER_IDS but not here.
  switch (id) {
    // The value is -1, yet the result is the word and not "-1".
    case CustomerID::UNKNOWN: return "UNKNOWN";
    case CustomerID::Chuckles: return "Chuckles";
    case CustomerID::Ika: return "Ika";
    case CustomerID::Flipper: return "Flipper";
    case CustomerID::Octo: return "Octo";
    case CustomerID::OldManShelby: return "OldManShelby";
    case CustomerID::Bubblegum: return "Bubblegum";
    case CustomerID::Gummy: return "Gummy";
    case CustomerID::Splash: return "Splash";
    case CustomerID::Gloria: return "Gloria";
    case CustomerID::Loona: return "Loona";
    case CustomerID::Stingwell: return "Stingwell";
    case CustomerID::Pebbles: return "Pebbles";
    case CustomerID::Herman: return "Herman";
    case CustomerID::Orion: return "Orion";
    case CustomerID::Rocco: return "Rocco";
    case CustomerID::Gulliver: return "Gulliver";
    case CustomerID::Alberta: return "Alberta";
    case CustomerID::Hoppy: return "Hoppy";
    case CustomerID::Snowball: return "Snowball";
    case CustomerID::Abby: return "Abby";
    case CustomerID::Dillard: return "Dillard";
    case CustomerID::Perry: return "Perry";
    case CustomerID::SkipperTheMusician: return "SkipperTheMusician";
    case CustomerID::CrankyInky: return "CrankyInky";
    case CustomerID::GreedyCrowley: return "GreedyCrowley";
    case CustomerID::TomDravsy: return "TomDravsy";
    case CustomerID::BrutusTheBully: return "BrutusTheBully";
    case CustomerID::OwlbertBrainwick: return "OwlbertBrainwick";
    case CustomerID::xXDivaDaisyXx: return "xXDivaDaisyXx";
    case CustomerID::GullyThePostBird: return "GullyThePostBird";
    case CustomerID::Monstro: return "Monstro";
    case CustomerID::Freckles: return "Freckles";
    case CustomerID::Mdm_Shelly: return "Mdm_Shelly";
    case CustomerID::Lil_Shelly: return "Lil_Shelly";
    case CustomerID::Goliath: return "Goliath";
    case CustomerID::Mr_Otter: return "Mr_Otter";
  }
  // Reached by a value cast from a number outside the list: 36 gives "36" and 1000 gives "1000",
  // since the ids jump from 35 to 1001.
  return std::to_string(static_cast<int>(id));
}

}  // namespace Restaurant
