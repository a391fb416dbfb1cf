#pragma once
// An island scene's manager, entered when the map-to-island loading view's
// animation has ended. The island itself is still to come: Start_ only says
// it was reached.
#include "engine/Object.h"

class IslandUIManager : public engine::Component {
 public:
  void Start_();
};
