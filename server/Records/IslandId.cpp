/*
 * Gives an island id its enumerator's name as text, or its decimal number when no case matches.
 */
#include "server/Records/IslandId.h"

namespace Map {

std::string ToString(IslandId id) {
  // Without a default case, a compiler that warns about unhandled enumerators shows that a new
  // island needs its line.
  switch (id) {
    case IslandId::KavraFujiSan: return "KavraFujiSan";
    case IslandId::BenjiRanch: return "BenjiRanch";
    case IslandId::CaveIsland: return "CaveIsland";
    case IslandId::InconvenientStore: return "InconvenientStore";
    case IslandId::TropicalParadise: return "TropicalParadise";
    case IslandId::HanamiIsland: return "HanamiIsland";
    case IslandId::EasterNest: return "EasterNest";
    case IslandId::ToyFare: return "ToyFare";
    case IslandId::WaterfallBoost: return "WaterfallBoost";
    case IslandId::MapleTown: return "MapleTown";
    case IslandId::ZeusCreek: return "ZeusCreek";
    case IslandId::WinterWonderland: return "WinterWonderland";
  }
  // Reached when the id was cast from a number that has no enumerator.
  return std::to_string(static_cast<int>(id));
}

}  // namespace Map
