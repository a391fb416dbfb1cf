#pragma once
// The data files of content/sounds/ (the synthesizer's effects and music),
// compiled into the game. The build generates the definition.
#include <string_view>
#include <vector>

namespace soundcontent {

struct EmbeddedFile {
  std::string_view name;  // file name, e.g. "effects.json"
  std::string_view text;
};

const std::vector<EmbeddedFile>& EmbeddedContent();

}  // namespace soundcontent
