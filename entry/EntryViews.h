#pragma once
// The prefabs of the loading views (layer Loading): the splash (10006), the
// entry loading (10000) and the four transition views (10002 to 10005).
#include "frame/Views/ViewAssets.h"

struct EntryViewPrefabs {
  static constexpr const char* Splash = "Loading_Splash";
  static constexpr const char* EnterGame = "EnterGameVideoView";
  static constexpr const char* IslandToRestaurant = "IslandToRestaurantLoadingView";
  static constexpr const char* RestaurantToMap = "RestaurantToMapLoadingView";
  static constexpr const char* MapToIsland = "Loading_MapToIsland";
  static constexpr const char* MiniGameToRestaurant = "MiniGameToRestaurantLoadingView";

  // Authored content: the entry loading's row of icons and the animations.
  static constexpr int ICON_COUNT = 10;
};

// Registers the six prefabs and adds the six views to the catalogue.
void RegisterEntryViews(Utilities::UI_Manager_System::ViewAssets& assets);
