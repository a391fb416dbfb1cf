#pragma once
// The player's cabin furniture while the cabin scene runs: what is in
// storage, what is owned in total, the revealed postcards, and the live
// decoration (what stands where, which floor and wallpaper each room
// shows). Every move of furniture between storage and a room goes through
// these operations, which keep, between operations:
//   owned count of an id = storage count + placed items of that id
//                          + rooms showing it as floor or wallpaper
// (a room with floor id 0 shows the basic floor 317, wallpaper 0 the basic
// wallpaper 313). Every player owns two basic floors and two basic
// wallpapers, one of each per room, whatever the server lists. Nothing of it
// is kept on the device; the game manager refills it at every scene start.
#include <string>
#include <vector>

#include "engine/Math.h"
#include "server/Records/CabinRecords.h"

namespace Cabin {

class CabinItemInfoAsset;

// One pool entry.
struct DecorData {
  int id = 0;
  int quantity = 0;  // in storage or owned; -1 on the storage bar's SPECIAL tab
  bool isSpecial = false;
  bool isTrigger = false;  // that special item's postcard is revealed
  friend bool operator==(const DecorData&, const DecorData&) = default;
};

class PlayerDataAsset {
 public:
  static constexpr int FLOOR_BASIC_ID = 317;
  static constexpr int WALL_BASIC_ID = 313;

  std::vector<DecorData> _decordAll;      // storage: owned and not placed; no entry with count 0
  std::vector<DecorData> _decordMainAll;  // owned, placed or not
  std::vector<int> _special;              // revealed postcards (an id may repeat)
  DecorRoomData decorRoomData;            // the live decoration
  const CabinItemInfoAsset* infoAsset = nullptr;

  // The first storage / owned entry of the id; an entry {0, 0} when none.
  DecorData getDecorDataById(int id) const;
  DecorData getDecorMainDataById(int id) const;
  // Storage / owned count of an id (0 when none).
  int StorageCount(int id) const;
  int OwnedCount(int id) const;
  static bool CheckFloorOrWallDefault(int id) { return id == FLOOR_BASIC_ID || id == WALL_BASIC_ID; }

  void UnlockMainDecord(int id);
  void UnlockDecord(int id, bool shouldUpdateMain);
  // One fewer in storage; the entry goes at 0; nothing without an entry.
  void RemovePoolById(int id);
  // Two basic floors and two basic wallpapers into both pools.
  void AddDecordEmbed();
  // One room shows the basic floor and wallpaper.
  void RemoveDecorFromPoolByRoomEmpty();
  // Empties both pools, the placed items and the revealed postcards; the
  // rooms' floors and wallpapers and the model's revealed ids stay.
  void Clear();

  // A unit leaves storage and a record enters the model (ignored when an
  // item stands at that position already).
  void RemovePoolAndNewDecor(int id, int roomId, engine::Vector3 position, int direction, DecorMask decorMark,
                             bool isOn, bool isLimit);
  // The records of `id` at `positionTrack` move to the item's new place and direction.
  void SaveDataRecord(engine::Vector3 positionTrack, int id, int roomId, engine::Vector3 position, int direction,
                      DecorMask decorMark, bool isOn, bool isLimit);
  // A placed item goes back to storage: its last record at the position
  // leaves the model, one unit enters storage.
  void ReverDecor(int id, engine::Vector3 positionTrack);
  // The room shows the floor or wallpaper `itemId`; the one it showed goes
  // back to storage and the new one leaves it.
  void SaveEnv(int roomId, int itemId);
  void UpdateRoomData(const std::vector<RoomItemData>& rooms) { decorRoomData.rooms = rooms; }

 private:
  DecorData* StorageEntry(int id);
  DecorData* OwnedEntry(int id);
};

// Whether two positions are the same place (squared distance below 1e-10).
bool SamePosition(engine::Vector3 a, engine::Vector3 b);

// The server counts what every room uses against what the player owns, room
// by room as each is saved. A piece, floor or wallpaper that moves from one
// room to another must leave the first before the second may take it:
// whether `wanted` moves one so from what the server holds (`saved`), and
// the rooms with only what each keeps of `saved` (its floor or wallpaper
// the basic one where it changes), which every order of saving allows.
bool MovesBetweenRooms(const DecorRoomData& saved, const DecorRoomData& wanted);
DecorRoomData KeptOf(const DecorRoomData& saved, const DecorRoomData& wanted);

}  // namespace Cabin
