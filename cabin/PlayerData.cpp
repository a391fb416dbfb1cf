/*
 * Keeps the counts of stored and owned furniture in step with what the rooms show, and compares
 * two decorations for saving. Placing a piece or changing a floor takes a unit from storage, and
 * taking it back returns one through UnlockDecord without touching the owned count. The comparison
 * functions work on plain decoration data instead: they count the uses of each id per room and
 * change neither pool.
 */
#include "cabin/PlayerData.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <set>

#include "cabin/Catalogue.h"
#include "frame/DebugUtil.h"

namespace Cabin {

using Utilities::DebugUtil;

// The limit is a distance of 0.00001, which absorbs rounding yet keeps neighbouring cell corners,
// one unit apart, distinct.
bool SamePosition(engine::Vector3 a, engine::Vector3 b) { return (a - b).SqrMagnitude() < 1e-10f; }

namespace {

// Per room, the uses of each id: pieces, floor and wallpaper (0, the basic one, uncounted).
using Uses = std::map<int, std::map<int, int>>;

Uses UsesOf(const DecorRoomData& data) {
  Uses uses;
  for (const RoomItemData& room : data.rooms) {
    if (room.floorId != 0) ++uses[room.roomId][room.floorId];
    if (room.wallId != 0) ++uses[room.roomId][room.wallId];
  }
  for (const DecorItemData& item : data.items) ++uses[item.roomId][item.id];
  return uses;
}

// Looks up with find, since the maps are const here and a missing room or id simply means 0 uses.
int CountIn(const Uses& uses, int roomId, int id) {
  auto room = uses.find(roomId);
  if (room == uses.end()) return 0;
  auto it = room->second.find(id);
  return it != room->second.end() ? it->second : 0;
}

const RoomItemData* RoomIn(const DecorRoomData& data, int roomId) {
  for (const RoomItemData& room : data.rooms) {
    if (room.roomId == roomId) return &room;
  }
  return nullptr;
}

}  // namespace

bool MovesBetweenRooms(const DecorRoomData& saved, const DecorRoomData& wanted) {
  const Uses before = UsesOf(saved);
  const Uses after = UsesOf(wanted);
  std::set<int> gained, given;
  // Both sides are walked because an id may be used in a room on one side only. Piece 7 going from
  // room 1 to room 2 is given by one and gained by the other, so the answer is true; a piece
  // coming from storage is only gained.
  for (const Uses* side : {&before, &after}) {
    for (const auto& [roomId, ids] : *side) {
      for (const auto& [id, n] : ids) {
        const int was = CountIn(before, roomId, id), is = CountIn(after, roomId, id);
        if (is > was) gained.insert(id);
        if (is < was) given.insert(id);
      }
    }
  }
  return std::any_of(gained.begin(), gained.end(), [&](int id) { return given.count(id) > 0; });
}

DecorRoomData KeptOf(const DecorRoomData& saved, const DecorRoomData& wanted) {
  const Uses before = UsesOf(saved);
  DecorRoomData kept;
  for (const RoomItemData& room : wanted.rooms) {
    const RoomItemData* was = RoomIn(saved, room.roomId);
    kept.rooms.push_back({room.roomId, was != nullptr && was->floorId == room.floorId ? room.floorId : 0,
                          was != nullptr && was->wallId == room.wallId ? room.wallId : 0});
  }
  Uses taken;
  for (const DecorItemData& item : wanted.items) {
    // Keeps as many pieces of an id in a room as were saved there, in wanted order: with two saved
    // and three wanted, the first two stay and the third is left out. Positions are not compared,
    // so a piece moved within its room stays, at its wanted place.
    if (++taken[item.roomId][item.id] <= CountIn(before, item.roomId, item.id)) kept.items.push_back(item);
  }
  kept.specialUnlock = wanted.specialUnlock;
  return kept;
}

namespace {

// The pointer leads into the vector, so it holds only until an entry is added or erased.
DecorData* Find(std::vector<DecorData>& pool, int id) {
  for (DecorData& entry : pool) {
    if (entry.id == id) return &entry;
  }
  return nullptr;
}

DecorData FindCopy(const std::vector<DecorData>& pool, int id) {
  for (const DecorData& entry : pool) {
    if (entry.id == id) return entry;
  }
  // The default entry has quantity 0, so the count methods need no test for a missing id.
  return {};
}

}  // namespace

DecorData* PlayerDataAsset::StorageEntry(int id) { return Find(_decordAll, id); }
DecorData* PlayerDataAsset::OwnedEntry(int id) { return Find(_decordMainAll, id); }

DecorData PlayerDataAsset::getDecorDataById(int id) const { return FindCopy(_decordAll, id); }
DecorData PlayerDataAsset::getDecorMainDataById(int id) const { return FindCopy(_decordMainAll, id); }
int PlayerDataAsset::StorageCount(int id) const { return getDecorDataById(id).quantity; }
int PlayerDataAsset::OwnedCount(int id) const { return getDecorMainDataById(id).quantity; }

void PlayerDataAsset::UnlockMainDecord(int id) {
  DebugUtil::Log(fmt::format("UnlockMainDecord, id: {0}", id));
  if (DecorData* entry = OwnedEntry(id)) {
    ++entry->quantity;
    DebugUtil::Log(fmt::format("UnlockMainDecord, id: {0} --> FOUND --> quantity ++ --> {1}", id, entry->quantity));
    return;
  }
  _decordMainAll.push_back({id, 1});
  DebugUtil::Log(fmt::format("UnlockMainDecord, id: {0} --> NOT FOUND --> quantity = 1", id));
}

void PlayerDataAsset::UnlockDecord(int id, bool shouldUpdateMain) {
  // True suits a newly gained piece, which raises both counts; false suits one coming back from a
  // room, which was owned all along.
  if (shouldUpdateMain) UnlockMainDecord(id);
  DebugUtil::Log(fmt::format("UnlockDecord, id: {0}", id));
  if (DecorData* entry = StorageEntry(id)) {
    DebugUtil::Log(fmt::format("UnlockDecord, id: {0} --> FOUND --> quantity ++ --> {1}", id, entry->quantity));
    ++entry->quantity;
    return;
  }
  _decordAll.push_back({id, 1});
  DebugUtil::Log(fmt::format("UnlockDecord, id: {0} --> NOT FOUND --> quantity = 1", id));
}

void PlayerDataAsset::RemovePoolById(int id) {
  auto it = std::find_if(_decordAll.begin(), _decordAll.end(), [id](const DecorData& d) { return d.id == id; });
  if (it == _decordAll.end()) return;
  // The last unit takes its entry with it, so storage holds no entry with count 0.
  if (it->quantity <= 1) {
    _decordAll.erase(it);
  } else {
    --it->quantity;
  }
}

void PlayerDataAsset::AddDecordEmbed() {
  for (std::vector<DecorData>* pool : {&_decordAll, &_decordMainAll}) {
    // Entries are appended without a search, so the pools should not hold these ids yet: lookups
    // stop at the first entry and would miss the second one's quantity.
    pool->push_back({FLOOR_BASIC_ID, 2});
    pool->push_back({WALL_BASIC_ID, 2});
  }
}

void PlayerDataAsset::RemoveDecorFromPoolByRoomEmpty() {
  RemovePoolById(FLOOR_BASIC_ID);
  RemovePoolById(WALL_BASIC_ID);
}

void PlayerDataAsset::Clear() {
  _decordAll.clear();
  decorRoomData.Clear();
  _decordMainAll.clear();
  _special.clear();
}

void PlayerDataAsset::RemovePoolAndNewDecor(int id, int roomId, engine::Vector3 position, int direction,
                                            DecorMask decorMark, bool isOn, bool isLimit) {
  RemovePoolById(id);
  DecorItemData item;
  item.id = id;
  item.roomId = roomId;
  item.isLimit = isLimit;
  item.pos = position;
  item.direction = direction;
  item.decorMark = decorMark;
  item.isOn = isOn;
  decorRoomData.Add(item);
}

void PlayerDataAsset::SaveDataRecord(engine::Vector3 positionTrack, int id, int roomId, engine::Vector3 position,
                                     int direction, DecorMask /*decorMark*/, bool isOn, bool /*isLimit*/) {
  for (DecorItemData& item : decorRoomData.items) {
    // The record is found by its old position, so the caller must pass where the piece stood
    // before the move. The kind and the limit flag passed in are not used; the record keeps its
    // own.
    if (item.id != id || !SamePosition(item.pos, positionTrack)) continue;
    item.roomId = roomId;
    item.pos = position;
    item.direction = direction;
    item.isOn = isOn;
  }
}

void PlayerDataAsset::ReverDecor(int id, engine::Vector3 positionTrack) {
  DebugUtil::Log(fmt::format("ReverDecor {0}", id));
  auto& items = decorRoomData.items;
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    if (it->id == id && SamePosition(it->pos, positionTrack)) {
      // A reverse iterator's base is one element further on, so the next one's base is the element
      // just matched. Erasing invalidates the iterator, hence the break.
      items.erase(std::next(it).base());
      break;
    }
  }
  UnlockDecord(id, false);
}

void PlayerDataAsset::SaveEnv(int roomId, int itemId) {
  // An empty catalogue answers when none is set, which spares the lookup a null test.
  static const CabinItemInfoAsset kNoCatalogue;
  const ItemInfo& item = (infoAsset != nullptr ? *infoAsset : kNoCatalogue).GetItemInfoById(itemId);
  const bool floor = item.isFoorOrWallpaper;
  auto entry = std::find_if(decorRoomData.rooms.begin(), decorRoomData.rooms.end(),
                            [roomId](const RoomItemData& r) { return r.roomId == roomId; });
  if (entry == decorRoomData.rooms.end()) {
    // A room without a record shows both basics, so the basic of the changed kind goes back to
    // storage, while the other kind stays 0.
    decorRoomData.rooms.push_back({roomId, floor ? itemId : 0, floor ? 0 : itemId});
    UnlockDecord(floor ? FLOOR_BASIC_ID : WALL_BASIC_ID, false);
  } else {
    int& shown = floor ? entry->floorId : entry->wallId;
    // The old id is returned before it is overwritten, with 0 counted as the basic one: a room at
    // floor 0 gives back one 317.
    UnlockDecord(shown != 0 ? shown : (floor ? FLOOR_BASIC_ID : WALL_BASIC_ID), false);
    shown = itemId;
  }
  // Taking the new unit out comes last, so choosing what the room already shows adds one and
  // removes one. The other way round, with none in storage, the removal would do nothing and the
  // count would grow.
  RemovePoolById(itemId);
}

}  // namespace Cabin
