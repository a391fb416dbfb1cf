#pragma once
// The islands of the sea map. The values are the server's island ids; an
// island's scene is named exactly like its value, so the names keep their
// spelling. Ids 5, 12 and 13 do not exist; WinterWonderland is declared last.
#include <string>

#include "frame/Utilities/EnumTable.h"

#define KAVRA_ISLAND_IDS(X) \
  X(KavraFujiSan, 1)        \
  X(BenjiRanch, 2)          \
  X(CaveIsland, 3)          \
  X(InconvenientStore, 4)   \
  X(TropicalParadise, 7)    \
  X(HanamiIsland, 8)        \
  X(EasterNest, 9)          \
  X(ToyFare, 10)            \
  X(WaterfallBoost, 11)     \
  X(MapleTown, 14)          \
  X(ZeusCreek, 15)          \
  X(WinterWonderland, 6)

namespace Map {

enum class IslandId : int { KAVRA_ISLAND_IDS(KAVRA_ENUM_VALUE) };

}  // namespace Map

KAVRA_ENUM_TABLE(Map::IslandId, KAVRA_ISLAND_IDS)

namespace Map {

// Every island in declaration order.
inline constexpr auto kAllIslandIds = Utilities::EnumValues<IslandId>();

// The value's name, which is also the island's scene name; the number for an
// id that is not an island.
inline std::string ToString(IslandId id) { return Utilities::EnumName(id); }

}  // namespace Map
