#pragma once
// The scenes the loading views carry the player between: "Restaurant" (see
// restaurant/RestaurantScene.h), "WorldMap" and one scene per island, named
// after its island id. The map and the islands are for now a camera and a
// root object named after the scene; the world map's root holds its
// MapManager, an island's root its IslandUIManager.

// Adds the scenes to the build list, restaurant first.
void RegisterEntryScenes();
