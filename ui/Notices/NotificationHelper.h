#pragma once
// Turns what the game server announces through the player's document into
// short in-game banners (header, icon, message): recipes that can now be
// unlocked, islands that were unlocked, islands whose harvest or store has
// refreshed. Banners wait here, never two equal ones, until
// ShowNotifications hands them all to the view manager as the notification
// view; from then on their order and timing are the view manager's.
//
// A component of the persistent service object; the document-store listener
// holds a reference to it as its notice board. Icons are sprite names set on the component; an
// empty name is "no icon".
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "server/FirebaseDbManager.h"
#include "server/Notices.h"

namespace GameView {

// Two banners are the same banner when header and message are; the icon does
// not count.
struct NotificationData {
  std::string header;
  std::string message;
  std::string iconSprite;  // empty: no icon

  friend bool operator==(const NotificationData& a, const NotificationData& b) {
    return a.message == b.message && a.header == b.header;
  }
};

}  // namespace GameView

template <>
struct std::hash<GameView::NotificationData> {
  std::size_t operator()(const GameView::NotificationData& data) const noexcept {
    const std::size_t h = std::hash<std::string>{}(data.header);
    return h ^ (std::hash<std::string>{}(data.message) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2));
  }
};

class NotificationHelper : public NoticeBoard {
 public:
  static constexpr const char* HEADER_ISLANDS_REFRESHED = "Islands Refreshed";
  static constexpr const char* HEADER_RECIPE_UNLOCKED = "New Recipe Unlocked";
  static constexpr const char* SUFFIX_ONE_ISLAND_READY = " is ready!";
  static constexpr const char* MESSAGE_ISLANDS_READY = "Multiple islands are ready! Let's go explorin'!";

  // Recipe banners show the chef, island-refresh banners the sailor.
  std::string chefIcon = "icon_chef";
  std::string sailorIcon = "icon_sailor";
  // One icon per island that has one; the other islands have none.
  std::string iconKavraFujiSan = "icon_island_1";
  std::string iconBenjiRanch = "icon_island_2";
  std::string iconCaveIsland = "icon_island_3";
  std::string iconInconvenientStore = "icon_island_4";
  std::string iconTropicalParadise = "icon_island_7";
  std::string iconHanamiIsland = "icon_island_8";
  std::string iconEasterNest = "icon_island_9";
  std::string iconToyFare = "icon_island_10";
  std::string iconWaterfallBoost = "icon_island_11";
  std::string iconMapleTown = "icon_island_14";
  std::string iconZeusCreek = "icon_island_15";

  // Banners waiting for the next ShowNotifications, in order of arrival.
  std::vector<GameView::NotificationData> notificationList;
  // Islands already announced as refreshed in this run of the app: each is
  // announced once, even when it refreshes again later.
  std::vector<int> lastRefreshedIslandIds;

  // One banner per recipe (equal messages give one); each recipe is
  // remembered in the player data once per id. Empties the list.
  void UpdateListNotiForUnlockRecipes(std::vector<Listener::UnlockRecipe>& unlockList) override;
  // One banner per island, titled with its name and showing its icon; each
  // island is remembered in the player data once per id. Empties the list.
  void UpdateListNotiForUnlockIslands(std::vector<Listener::UnlockIsland>& unlockedIslands) override;
  // At most one banner for every island newly refreshed (harvest entries
  // not yet notified, and store entries); an absent list counts none.
  void UpdateListNotiForRefreshedIslands(
      const std::optional<std::vector<Listener::IslandsHarvestRefreshFS>>& canHarvestIslands,
      const std::optional<std::vector<Listener::IslandsStoreRefreshFS>>& canStoreIslands) override;
  // Shows the notification view once per waiting banner, in order, and
  // empties the list.
  void ShowNotifications() override;
  bool HasNoti() const { return !notificationList.empty(); }
  // The island's icon; empty for an island without one.
  std::string GetIconOfIslandByID(int id) const;

 private:
  // Appends the banner unless an equal one waits already.
  void Queue(GameView::NotificationData data);
};
