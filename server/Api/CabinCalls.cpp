// Cabin calls: the rooms the player owns, the cabin shop and the furniture
// bought in it, buying an item, unlocking the next room, and saving the
// decoration room by room.
//
// Every operation's error callback runs after the default error handler, so
// a caller waiting on a failure always hears of it.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/JsonRecord.h"
#include "server/APICaller.h"
#include "server/Api/Callbacks.h"
#include "server/ConstAPI.h"

namespace {

using apicalls::DefaultThen;
using apicalls::Passing;
using apicalls::Ignoring;

using engine::HttpVerb;

// One room's decoration and the room it goes to.
struct RoomSave {
  int roomId = 0;
  Cabin::DecorRoomData decoration;
};

// The decoration split into one save per room. With items, one per room
// that holds any, in the order each room id first appears among the items:
// that room's rooms entries, its items and every special unlock. A room
// whose items were all taken out is not sent, so the server keeps its last
// decoration. Without items, one per rooms entry, holding that entry alone.
std::vector<RoomSave> SplitByRoom(const Cabin::DecorRoomData& roomData) {
  std::vector<RoomSave> saves;
  if (roomData.items.empty()) {
    for (const Cabin::RoomItemData& room : roomData.rooms) {
      RoomSave save;
      save.roomId = room.roomId;
      save.decoration.rooms.push_back(room);
      saves.push_back(std::move(save));
    }
    return saves;
  }
  std::vector<int> order;
  for (const Cabin::DecorItemData& item : roomData.items) {
    if (std::find(order.begin(), order.end(), item.roomId) == order.end()) order.push_back(item.roomId);
  }
  for (int roomId : order) {
    RoomSave save;
    save.roomId = roomId;
    for (const Cabin::RoomItemData& room : roomData.rooms) {
      if (room.roomId == roomId) save.decoration.rooms.push_back(room);
    }
    for (const Cabin::DecorItemData& item : roomData.items) {
      if (item.roomId == roomId) save.decoration.items.push_back(item);
    }
    save.decoration.specialUnlock = roomData.specialUnlock;
    saves.push_back(std::move(save));
  }
  return saves;
}

}  // namespace

void APICaller::GetCabinRoom(OnSuccess<std::vector<Cabin::ApiCabinRoomData>> success, OnError error) {
  Request request = GetRequest(HttpVerb::Get, ConstAPI::Cabin());
  SendRequest<std::vector<Cabin::ApiCabinRoomData>>(request, Passing(std::move(success)),
                                                    DefaultThen(std::move(error)));
}

void APICaller::GetCabinShop(OnSuccess<Cabin::ApiCabinShopData> success, OnError error) {
  Request request = GetRequest(HttpVerb::Get, ConstAPI::CabinShop());
  SendRequest<Cabin::ApiCabinShopData>(request, Passing(std::move(success)), DefaultThen(std::move(error)));
}

void APICaller::BuyCabinShopItem(int id, int itemId, Action success, OnError error) {
  Request request = GetRequest(HttpVerb::Patch, ConstAPI::BuyShopURL(id));
  request->AddField("item_id", std::to_string(itemId));
  SendRequest<Untyped>(request, Ignoring(std::move(success)), DefaultThen(std::move(error)));
}

void APICaller::GetCabinBoughtFurniture(OnSuccess<std::vector<Cabin::ApiCabinBoughtFurnitureData>> success,
                                        OnError error) {
  Request request = GetRequest(HttpVerb::Get, ConstAPI::CabinFurniture());
  SendRequest<std::vector<Cabin::ApiCabinBoughtFurnitureData>>(request, Passing(std::move(success)),
                                                               DefaultThen(std::move(error)));
}

void APICaller::SubmitCabin(const Cabin::DecorRoomData& roomData, Action success, OnError error) {
  // Sent one after the other without waiting; each answer stands alone.
  for (const RoomSave& save : SplitByRoom(roomData)) {
    Request request = GetRequest(HttpVerb::Patch, ConstAPI::CabinSubmit(save.roomId));
    request->AddField("decoration", engine::json::Write(save.decoration));
    SendRequest<Untyped>(request, Ignoring(success), DefaultThen(error));
  }
}

void APICaller::UnlockRoomCabin(Action success, OnError error) {
  Request request = GetRequest(HttpVerb::Patch, ConstAPI::CabinUnlockRoom());
  SendRequest<Untyped>(request, Ignoring(std::move(success)), DefaultThen(std::move(error)));
}
