#pragma once
// The restaurant's scene (restaurant/RestaurantScene.h), which the loading
// views carry the player back to. The world map and the islands register
// their own scenes (world/WorldScenes.h).

// Adds the scene to the build list.
void RegisterEntryScenes();
