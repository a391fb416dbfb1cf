/*
 * Keeps duplicates out of a room's lists by searching before appending, furniture by position and
 * special items by id.
 */
#include "server/Records/CabinRecords.h"

#include <algorithm>

namespace Cabin {

void DecorRoomData::Add(const DecorItemData& item) {
  const bool occupied = std::any_of(items.begin(), items.end(), [&](const DecorItemData& placed) {
    // Compares squares: 1e-10 stands for a distance of 0.00001.
    return (placed.pos - item.pos).SqrMagnitude() < 1e-10f;
  });
  if (!occupied) items.push_back(item);
}

void DecorRoomData::AddSpecial(int id) {
  if (std::find(specialUnlock.begin(), specialUnlock.end(), id) == specialUnlock.end()) specialUnlock.push_back(id);
}

}  // namespace Cabin
