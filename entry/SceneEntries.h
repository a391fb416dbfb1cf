#pragma once
// What the loading views hand a scene to once it is up: the world map's
// manager (Init, after "WorldMap" is loaded) and an island's manager
// (Start_, when the map-to-island view's animation ends). The managers live
// with their scenes, in a layer above the loading views, and implement these;
// the loading views find them among the scene's components.
class WorldMapEntry {
 public:
  virtual ~WorldMapEntry() = default;
  virtual void Init() = 0;
};

class IslandEntry {
 public:
  virtual ~IslandEntry() = default;
  virtual void Start_() = 0;
};
