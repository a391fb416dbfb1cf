#pragma once
// The world-map scene's manager, entered once the "WorldMap" scene is
// active. The map itself is still to come: Init only says it was reached.
#include "frame/Singleton.h"

class MapManager : public Singleton<MapManager> {
 public:
  void Init();
};
