#pragma once
// The data files of content/world/ (the world map's and the islands'
// layouts), compiled into the game. The build generates the definition.
#include <string_view>
#include <vector>

namespace worldcontent {

struct EmbeddedFile {
  std::string_view name;  // file name, e.g. "map.json"
  std::string_view text;
};

const std::vector<EmbeddedFile>& EmbeddedContent();

}  // namespace worldcontent
