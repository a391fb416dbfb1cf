#pragma once
// The data files of content/wiki/ (the accessory records), compiled into
// the game. The build generates the definition.
#include <string_view>
#include <vector>

namespace wikicontent {

struct EmbeddedFile {
  std::string_view name;  // file name, e.g. "accessories.json"
  std::string_view text;
};

const std::vector<EmbeddedFile>& EmbeddedContent();

}  // namespace wikicontent
