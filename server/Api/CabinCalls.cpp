// Cabin calls: the rooms the player owns, the cabin shop and the furniture
// bought in it, buying an item, unlocking the next room, and saving the
// decoration room by room.
//
// Every operation's error callback runs after the default error handler, so
// a caller waiting on a failure always hears of it.
#include <algorithm>
#include <memory>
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

// The decoration split into one save per room: the rooms holding items,
// each with its rooms entries, its items and every special unlock, in the
// order each room id first appears among the items; then each rooms entry
// of a room without items, alone with the special unlocks.
std::vector<RoomSave> SplitByRoom(const Cabin::DecorRoomData& roomData) {
  std::vector<RoomSave> saves;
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
  for (const Cabin::RoomItemData& room : roomData.rooms) {
    if (std::find(order.begin(), order.end(), room.roomId) != order.end()) continue;
    RoomSave save;
    save.roomId = room.roomId;
    save.decoration.rooms.push_back(room);
    save.decoration.specialUnlock = roomData.specialUnlock;
    saves.push_back(std::move(save));
  }
  return saves;
}

// The answers of one save's requests, reported once the last has come.
struct SaveOutcome {
  std::size_t waiting = 0;
  bool failed = false;
  int code = 0;
  std::string message;
  APICaller::Action success;
  APICaller::OnError error;

  void Answered() {
    if (--waiting > 0) return;
    if (!failed) {
      if (success) success();
    } else if (error) {
      error(code, message);
    }
  }
};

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
  const std::vector<RoomSave> saves = SplitByRoom(roomData);
  if (saves.empty()) {
    if (success) success();
    return;
  }
  auto outcome = std::make_shared<SaveOutcome>();
  outcome->waiting = saves.size();
  outcome->success = std::move(success);
  outcome->error = std::move(error);
  for (const RoomSave& save : saves) {
    Request request = GetRequest(HttpVerb::Patch, ConstAPI::CabinSubmit(save.roomId));
    request->AddField("decoration", engine::json::Write(save.decoration));
    SendRequest<Untyped>(
        request, Ignoring([outcome] { outcome->Answered(); }),
        DefaultThen([outcome](int code, const std::string& message) {
          if (!outcome->failed) {
            outcome->failed = true;
            outcome->code = code;
            outcome->message = message;
          }
          outcome->Answered();
        }));
  }
}

void APICaller::UnlockRoomCabin(Action success, OnError error) {
  Request request = GetRequest(HttpVerb::Patch, ConstAPI::CabinUnlockRoom());
  SendRequest<Untyped>(request, Ignoring(std::move(success)), DefaultThen(std::move(error)));
}
