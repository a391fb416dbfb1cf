/*
 * Collects server announcements as banners and later hands them over for display in one go. The
 * three update methods turn listener lists into banners through Queue, which drops repeats, and
 * ShowNotifications drains the waiting list. Recipes and unlocked islands are also written into
 * the shared player data, so the listener can filter them out next time, while refreshed islands
 * are remembered in this component.
 */
#include "ui/Notices/NotificationHelper.h"

#include <algorithm>

#include "engine/Log.h"
#include "frame/Services.h"
#include "frame/ViewId.h"
#include "frame/ViewManager.h"
#include "frame/Widgets/Banners.h"
#include "frame/Widgets/WidgetParts.h"
#include "server/DataManager.h"
#include "server/Records/IslandId.h"

namespace {

// Entries are matched by id alone: a second announcement with a known id but a different message
// leaves the remembered entry as it was.
template <class T>
void RememberOnce(std::optional<std::vector<T>>& remembered, const T& item) {
  // Without a list yet the first announcement starts it, so the listener's
  // filter knows this one from now on.
  if (!remembered) remembered.emplace();
  const bool known =
      std::any_of(remembered->begin(), remembered->end(), [&](const T& entry) { return entry.id == item.id; });
  if (!known) remembered->push_back(item);
}

bool Contains(const std::vector<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

}  // namespace

void NotificationHelper::Queue(GameView::NotificationData data) {
  // Equality ignores the icon, so when two banners differ in nothing else, the one already waiting
  // keeps its place and its icon.
  if (std::find(notificationList.begin(), notificationList.end(), data) != notificationList.end()) return;
  notificationList.push_back(std::move(data));
}

void NotificationHelper::UpdateListNotiForUnlockRecipes(std::vector<Listener::UnlockRecipe>& unlockList) {
  DataManager* data = Data();
  for (const auto& recipe : unlockList) {
    // The header is the same for each recipe, so two recipes with the same message share one
    // banner, yet both are still remembered below by their own ids.
    Queue({HEADER_RECIPE_UNLOCKED, recipe.message, chefIcon});
    engine::Log::Info("Noti...Unlocked Recipes, name: " + recipe.name + ", [" + recipe.message + "]");
    if (data != nullptr) RememberOnce(data->canUnlockRecipes, recipe);
  }
  // The list belongs to the caller; emptying it keeps the next call from announcing the same
  // recipes again.
  unlockList.clear();
}

void NotificationHelper::UpdateListNotiForUnlockIslands(std::vector<Listener::UnlockIsland>& unlockedIslands) {
  DataManager* data = Data();
  for (const auto& island : unlockedIslands) {
    Queue({island.name, island.message, GetIconOfIslandByID(island.id)});
    if (data != nullptr) RememberOnce(data->canUnlockedIslands, island);
  }
  unlockedIslands.clear();
}

void NotificationHelper::UpdateListNotiForRefreshedIslands(
    const std::optional<std::vector<Listener::IslandsHarvestRefreshFS>>& canHarvestIslands,
    const std::optional<std::vector<Listener::IslandsStoreRefreshFS>>& canStoreIslands) {
  // Both passes below share this count and the list of announced ids. With harvest entries for
  // islands 3 and 3 and store entries for 3 and 7, the count ends at 2, so the banner uses the
  // plural text.
  int count = 0;
  std::string name;  // of the counted island, when only one is
  if (canHarvestIslands) {
    std::vector<Listener::CanHarvestIslands> fresh;
    for (const auto& entry : *canHarvestIslands) {
      if (entry.notified == 0 && !Contains(lastRefreshedIslandIds, entry.island_id)) {
        fresh.emplace_back(entry.island_id, entry.island_name, entry.message);
      }
    }
    for (const auto& island : fresh) {
      // The same island twice in one list counts once.
      if (Contains(lastRefreshedIslandIds, island.id)) continue;
      lastRefreshedIslandIds.push_back(island.id);
      ++count;
      name = island.islandName;
    }
  }
  if (canStoreIslands) {
    for (const auto& entry : *canStoreIslands) {
      // An island counted in the harvest pass is already in the list here, so being in both lists
      // does not count it twice.
      if (Contains(lastRefreshedIslandIds, entry.island_id)) continue;
      lastRefreshedIslandIds.push_back(entry.island_id);
      ++count;
      name = entry.island_name;
    }
  }
  if (count == 0) return;
  // The name is that of the last island counted, which is why it is used when the count is exactly
  // 1.
  Queue({HEADER_ISLANDS_REFRESHED, count == 1 ? name + SUFFIX_ONE_ISLAND_READY : std::string(MESSAGE_ISLANDS_READY),
         sailorIcon});
}

void NotificationHelper::ShowNotifications() {
  if (notificationList.empty()) return;
  // Taken first: showing a view may run code that queues new banners.
  const std::vector<GameView::NotificationData> banners = std::move(notificationList);
  // Leaves the member empty before the first view is shown, so banners queued during the loop wait
  // for the next call.
  notificationList.clear();
  ViewManager* views = Views();
  if (views == nullptr) return;
  for (const auto& banner : banners) {
    // An empty sprite still goes along: the view is reused, and a banner
    // without an icon must not show the previous banner's.
    views->Show(ViewId::NotificationView, {{NotificationView::KEY_ICON, Widgets::SpriteName{banner.iconSprite}},
                                           {NotificationView::KEY_HEADER, banner.header},
                                           {NotificationView::KEY_DESCRIPTION, banner.message}});
  }
}

std::string NotificationHelper::GetIconOfIslandByID(int id) const {
  // An id without a case here gives an empty name, which the banner carries as no icon.
  switch (static_cast<Map::IslandId>(id)) {
    case Map::IslandId::KavraFujiSan: return iconKavraFujiSan;
    case Map::IslandId::BenjiRanch: return iconBenjiRanch;
    case Map::IslandId::CaveIsland: return iconCaveIsland;
    case Map::IslandId::InconvenientStore: return iconInconvenientStore;
    case Map::IslandId::TropicalParadise: return iconTropicalParadise;
    case Map::IslandId::HanamiIsland: return iconHanamiIsland;
    case Map::IslandId::EasterNest: return iconEasterNest;
    case Map::IslandId::ToyFare: return iconToyFare;
    case Map::IslandId::WaterfallBoost: return iconWaterfallBoost;
    case Map::IslandId::MapleTown: return iconMapleTown;
    case Map::IslandId::ZeusCreek: return iconZeusCreek;
    default: return {};
  }
}
