#pragma once
// The islands of the sea map. The values are the server's island ids; an
// island's scene is named exactly like its value, so the names keep their
// spelling. Ids 5, 12 and 13 do not exist; WinterWonderland is declared last.
#include <string>

namespace Map {

enum class IslandId : int {
  KavraFujiSan = 1,
  BenjiRanch = 2,
  CaveIsland = 3,
  InconvenientStore = 4,
  TropicalParadise = 7,
  HanamiIsland = 8,
  EasterNest = 9,
  ToyFare = 10,
  WaterfallBoost = 11,
  MapleTown = 14,
  ZeusCreek = 15,
  WinterWonderland = 6,
};

// Every island in declaration order.
inline constexpr IslandId kAllIslandIds[] = {
    IslandId::KavraFujiSan,     IslandId::BenjiRanch, IslandId::CaveIsland, IslandId::InconvenientStore,
    IslandId::TropicalParadise, IslandId::HanamiIsland, IslandId::EasterNest, IslandId::ToyFare,
    IslandId::WaterfallBoost,   IslandId::MapleTown,  IslandId::ZeusCreek,  IslandId::WinterWonderland,
};

// The value's name, which is also the island's scene name; the number for an
// id that is not an island.
std::string ToString(IslandId id);

}  // namespace Map
