/*
 * Works out purchase state and style name from a FurnitureItem's fields on every call, caching
 * nothing.
 */
#include "server/Records/FurnitureRecords.h"

namespace GameData::Furniture {

// The match is exact, so an empty or unfamiliar status counts as not purchased.
bool FurnitureItem::ItemPurchased() const { return status == "unlocked" || status == "can_upgrade"; }

bool FurnitureItem::ItemCanUpgrade() const { return status == "can_upgrade"; }

std::string FurnitureItem::ActiveStyleName() const {
  const StyleData* active = nullptr;
  for (const StyleData& style : styles) {
    // There is no break, so with A and C active in A, B, C the result is C.
    if (style.isActive) active = &style;
  }
  return active != nullptr ? active->styleName : std::string("Wooden");
}

}  // namespace GameData::Furniture
