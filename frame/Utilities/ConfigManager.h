#pragma once
// Holds one text asset set in the scene; nothing reads it.
#include <string>

#include "engine/Object.h"

namespace Utilities {

class ConfigManager : public engine::Component {
 public:
  std::string jsonFile;  // the text asset's contents
};

}  // namespace Utilities
