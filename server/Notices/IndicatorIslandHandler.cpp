/*
 * Rebuilds the player data's list of badged islands, then tells the indicators to read it. The
 * broadcast comes last because it carries no ids of its own.
 */
#include "server/Notices/IndicatorIslandHandler.h"

#include <algorithm>

#include "engine/MessageBus.h"
#include "frame/Events.h"
#include "frame/Services.h"
#include "server/DataManager.h"

void IndicatorIslandHandler::UpdateIslandRefreshedIndicators(
    const std::optional<std::vector<Listener::IslandsHarvestRefreshFS>>& canHarvestIslands,
    const std::optional<std::vector<Listener::IslandsStoreRefreshFS>>& canStoreIslands) {
  if (DataManager* data = Data()) {
    std::vector<int>& ids = data->islandNotificationData;
    ids.clear();
    // Harvest ids 3, 5, 3 and store ids 5, 7 give 3, 5, 7.
    const auto add = [&ids](int id) {
      if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    };
    if (canHarvestIslands) {
      for (const auto& island : *canHarvestIslands) add(island.island_id);
    }
    if (canStoreIslands) {
      for (const auto& island : *canStoreIslands) add(island.island_id);
    }
  }
  // Sent without player data too; no list has been touched then.
  engine::Messenger::Broadcast(UIEvent::RefreshNotiIsland);
}
