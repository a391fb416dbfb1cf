/*
 * Checks raw mini-game ids against the declared ones and picks the word before a level number,
 * both by a switch on the integer.
 */
#include "server/Records/MiniGameRecords.h"

namespace API::MiniGame {

Id ConvertToEnum(int id) {
  switch (id) {
    case static_cast<int>(Id::PREP_RUMBLE):
    case static_cast<int>(Id::FISH_RACE):
    case static_cast<int>(Id::CHIRASHI):
    case static_cast<int>(Id::UNKNOWN):
      // The cast runs only after a match, so callers get no undeclared Id.
      return static_cast<Id>(id);
    default:
      return Id::UNKNOWN;
  }
}

std::string GetPrefixLevelName(int id) {
  switch (id) {
    case static_cast<int>(Id::PREP_RUMBLE): return "Shift ";
    case static_cast<int>(Id::FISH_RACE): return "Race ";
    case static_cast<int>(Id::CHIRASHI): return "Round ";
    default: return "";
  }
}

std::string GetPrefixLevelName(Id id) { return GetPrefixLevelName(static_cast<int>(id)); }

}  // namespace API::MiniGame
