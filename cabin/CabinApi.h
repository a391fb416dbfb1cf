#pragma once
// The cabin's way to the game server: the scene component through which the
// cabin's views and manager call the server client. Each call checks for
// the client first; without one (a cabin scene run on its own) it completes
// at once with an empty answer. A refused request shows the server's
// message on the cabin's notice, then runs the caller's error callback.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "server/Records/CabinRecords.h"

namespace Cabin {

class PlayerDataAsset;
class CabinItemInfoAsset;

class ApiMapping : public engine::Component {
 public:
  std::shared_ptr<PlayerDataAsset> _playerDataAsset;
  CabinItemInfoAsset* _infoAsset = nullptr;

  using OnError = std::function<void(const std::string& message)>;

  // The scene's mapping when there is one (never made on demand).
  static ApiMapping* Current();

  // The server's shop list, also converted into the catalogue (nothing calls it).
  void GetCabinShop(std::function<void(ApiCabinShopData)> onComplete);
  // What the player bought, loaded into the storage and owned pools.
  void GetCabinBoughtFurniture(std::function<void(std::vector<ApiCabinBoughtFurnitureData>)> onComplete,
                               OnError onError = nullptr);
  void BuyCabinShopItem(int id, int itemID, std::function<void()> onComplete, std::function<void()> onError);
  // The cabin tutorial's gift (its first bed), granted once by the server;
  // onError gets the server's reason and shows nothing itself.
  void ClaimTutorialGift(std::function<void()> onComplete, std::function<void(const std::string&)> onError);
  void GetCabinRoom(std::function<void(std::vector<ApiCabinRoomData>)> onComplete, OnError onError = nullptr);
  void UnlockRoomCabin(std::function<void()> onComplete, std::function<void()> onError = nullptr);
  static void ShowPopupMessage(const std::string& message);

  // The furniture answer into the pools: storage emptied, one entry per
  // line in both pools (the basic floor and wallpaper skipped), then the
  // built-in basics.
  static void LoadBoughtFurniture(PlayerDataAsset& pools, const std::vector<ApiCabinBoughtFurnitureData>& answer);
};

}  // namespace Cabin
