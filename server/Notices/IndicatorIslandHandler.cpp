#include "server/Notices/IndicatorIslandHandler.h"

#include "engine/MessageBus.h"
#include "frame/Events.h"
#include "frame/Services.h"
#include "server/DataManager.h"

void IndicatorIslandHandler::UpdateIslandRefreshedIndicators(
    const std::optional<std::vector<Listener::IslandsHarvestRefreshFS>>& canHarvestIslands,
    const std::optional<std::vector<Listener::IslandsStoreRefreshFS>>& canStoreIslands) {
  if (DataManager* data = Data()) {
    data->islandNotificationData.clear();
    if (canHarvestIslands) {
      for (const auto& island : *canHarvestIslands) data->islandNotificationData.push_back(island.island_id);
    }
    if (canStoreIslands) {
      for (const auto& island : *canStoreIslands) data->islandNotificationData.push_back(island.island_id);
    }
  }
  engine::Messenger::Broadcast(UIEvent::RefreshNotiIsland);
}
