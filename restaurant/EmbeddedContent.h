#pragma once
// The data files of content/restaurant/, compiled into the game so it runs
// from any folder. The build generates the definition.
#include <string_view>
#include <vector>

namespace restaurantcontent {

struct EmbeddedFile {
  std::string_view name;  // file name, e.g. "layout.json"
  std::string_view text;
};

const std::vector<EmbeddedFile>& EmbeddedContent();

}  // namespace restaurantcontent
