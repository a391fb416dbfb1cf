#pragma once
// The player's working state on the device. This holds the currencies the
// frame already reads; the rest of the player data joins it with the server
// connection.
#include <cstdint>

#include "engine/Object.h"

class DataManager : public engine::Component {
 public:
  std::int64_t shell = 0;
};
