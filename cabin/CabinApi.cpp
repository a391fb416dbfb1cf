/*
 * Forwards the cabin's requests to the API client and wraps the caller's callbacks, so that an
 * empty callback is tolerated. Where an answer also feeds shared data, the asset is updated before
 * the caller's callback runs, so the callback already sees the new contents. The replies arrive
 * through callbacks that may outlive this component, so those that touch its members hold a
 * checked reference instead of a bare this.
 */
#include "cabin/CabinApi.h"

#include <utility>

#include "cabin/Catalogue.h"
#include "cabin/PlayerData.h"
#include "frame/Services.h"
#include "minigames/UIGameManager.h"
#include "server/APICaller.h"
#include "server/Records/ProfileRecords.h"

namespace Cabin {

// Searches the scene on every call and can return null, so callers must test the result.
ApiMapping* ApiMapping::Current() { return engine::Object::FindObjectOfType<ApiMapping>(); }

void ApiMapping::ShowPopupMessage(const std::string& message) {
  // Without a current frame there is nowhere to show the message, and it is dropped.
  if (MiniGame::UIGameManager* frame = MiniGame::CurrentFrame()) frame->ShowNoti(message);
}

void ApiMapping::LoadBoughtFurniture(PlayerDataAsset& pools, const std::vector<ApiCabinBoughtFurnitureData>& answer) {
  pools._decordAll.clear();
  for (const ApiCabinBoughtFurnitureData& line : answer) {
    // The basics are skipped here because AddDecordEmbed adds them at the end; taking them from
    // the answer too would list them twice.
    if (line.id == PlayerDataAsset::FLOOR_BASIC_ID || line.id == PlayerDataAsset::WALL_BASIC_ID) continue;
    // Lines are not merged: an id that comes twice in the answer gets two entries, each with its
    // own quantity.
    pools._decordAll.push_back({line.id, line.quantity});
    pools._decordMainAll.push_back({line.id, line.quantity});
  }
  pools.AddDecordEmbed();
}

void ApiMapping::GetCabinShop(std::function<void(ApiCabinShopData)> onComplete) {
  APICaller* api = Api();
  if (api == nullptr) {
    if (onComplete) onComplete(ApiCabinShopData{});
    return;
  }
  engine::Ref<ApiMapping> self(this);
  api->GetCabinShop(
      [self, onComplete = std::move(onComplete)](ApiCabinShopData data) {
        // Converted before the move below empties data. If the component is gone the conversion is
        // skipped, but the caller still gets the answer.
        if (self && self->_infoAsset != nullptr) self->_infoAsset->ConverDataByAPi(data);
        if (onComplete) onComplete(std::move(data));
      },
      [](int, const std::string& message) { ShowPopupMessage(message); });
}

void ApiMapping::GetCabinBoughtFurniture(std::function<void(std::vector<ApiCabinBoughtFurnitureData>)> onComplete,
                                         OnError onError) {
  APICaller* api = Api();
  if (api == nullptr) {
    if (onComplete) onComplete({});
    return;
  }
  engine::Ref<ApiMapping> self(this);
  api->GetCabinBoughtFurniture(
      [self, onComplete = std::move(onComplete)](std::vector<ApiCabinBoughtFurnitureData> answer) {
        // Unlike GetCabinShop, an answer that arrives after the component is gone is dropped
        // whole, and onComplete is not called.
        if (!self) return;
        if (self->_playerDataAsset) LoadBoughtFurniture(*self->_playerDataAsset, answer);
        if (onComplete) onComplete(std::move(answer));
      },
      [onError = std::move(onError)](int, const std::string& message) {
        ShowPopupMessage(message);
        if (onError) onError(message);
      });
}

void ApiMapping::BuyCabinShopItem(int id, int itemID, std::function<void()> onComplete,
                                  std::function<void()> onError) {
  APICaller* api = Api();
  if (api == nullptr) {
    // With no client the purchase is reported as done, so the caller's flow continues without a
    // server.
    if (onComplete) onComplete();
    return;
  }
  api->BuyCabinShopItem(
      id, itemID,
      [onComplete = std::move(onComplete)] {
        if (onComplete) onComplete();
      },
      [onError = std::move(onError)](int, const std::string& message) {
        ShowPopupMessage(message);
        if (onError) onError();
      });
}

void ApiMapping::ClaimTutorialGift(std::function<void()> onComplete,
                                   std::function<void(const std::string&)> onError) {
  APICaller* api = Api();
  if (api == nullptr) {
    // The exception among these calls: with no client the claim fails, with an empty message,
    // instead of completing.
    if (onError) onError("");
    return;
  }
  api->ClaimTutorialReward(
      ProfileData::KEY_TUTORIAL_CABIN,
      [onComplete = std::move(onComplete)](const ProfileDataCurrency&) {
        if (onComplete) onComplete();
      },
      [onError = std::move(onError)](int, const std::string& message) {
        if (onError) onError(message);
      });
}

void ApiMapping::GetCabinRoom(std::function<void(std::vector<ApiCabinRoomData>)> onComplete, OnError onError) {
  APICaller* api = Api();
  if (api == nullptr) {
    if (onComplete) onComplete({});
    return;
  }
  api->GetCabinRoom(
      [onComplete = std::move(onComplete)](std::vector<ApiCabinRoomData> rooms) {
        if (onComplete) onComplete(std::move(rooms));
      },
      [onError = std::move(onError)](int, const std::string& message) {
        // No popup here, so a caller that passes no onError gets no sign of the failure.
        if (onError) onError(message);
      });
}

void ApiMapping::UnlockRoomCabin(std::function<void()> onComplete, std::function<void()> onError) {
  APICaller* api = Api();
  if (api == nullptr) {
    // As with a purchase, a missing client counts as success and the room is reported unlocked.
    if (onComplete) onComplete();
    return;
  }
  api->UnlockRoomCabin(
      [onComplete = std::move(onComplete)] {
        if (onComplete) onComplete();
      },
      [onError = std::move(onError)](int, const std::string& message) {
        ShowPopupMessage(message);
        if (onError) onError();
      });
}

}  // namespace Cabin
