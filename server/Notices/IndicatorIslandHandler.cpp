#include "server/Notices/IndicatorIslandHandler.h"

#include "engine/MessageBus.h"
#include "frame/DDOL.h"
#include "frame/Events.h"
#include "server/DataManager.h"

void IndicatorIslandHandler::UpdateIslandRefreshedIndicators(
    const std::optional<std::vector<Listener::IslandsHarvestRefreshFS>>& canHarvestIslands,
    const std::optional<std::vector<Listener::IslandsStoreRefreshFS>>& canStoreIslands) {
  DDOL* ddol = DDOL::Instance();
  if (DataManager* data = ddol != nullptr ? ddol->DataManager.get() : nullptr) {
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
