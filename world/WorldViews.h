#pragma once
// The prefabs of the world's views: the start-journey view (50000) with its
// ingredient cell, the harvest-refresh view (50001) and the island store
// view (50002), whose pages per store island come from content/world/.
#include "frame/Views/ViewAssets.h"

struct WorldViewPrefabs {
  static constexpr const char* StartJourney = "StartJourneyView";
  static constexpr const char* IngredientCell = "StartJourneyIngredientCell";
  static constexpr const char* HarvestRefresh = "HarvestRefreshView";
  static constexpr const char* IslandStore = "IslandStoreView";
};

// Registers the prefabs and adds the three views to the catalogue.
void RegisterWorldViews(Utilities::UI_Manager_System::ViewAssets& assets);
