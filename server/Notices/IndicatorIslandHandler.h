#pragma once
// The islands whose harvest or store has refreshed, for the map's island
// indicators: the player data keeps their ids, and "RefreshNotiIsland" tells
// the indicators to read them again.
#include <optional>
#include <vector>

#include "server/FirebaseDbManager.h"

class IndicatorIslandHandler {
 public:
  IndicatorIslandHandler() = delete;

  // Replaces DataManager::islandNotificationData with the island id of every
  // entry of both lists (harvest first; an absent list adds none), each id
  // once, and broadcasts "RefreshNotiIsland". An island in both lists is
  // listed once, so the harvest that takes it off leaves no badge behind.
  static void UpdateIslandRefreshedIndicators(
      const std::optional<std::vector<Listener::IslandsHarvestRefreshFS>>& canHarvestIslands,
      const std::optional<std::vector<Listener::IslandsStoreRefreshFS>>& canStoreIslands);
};
